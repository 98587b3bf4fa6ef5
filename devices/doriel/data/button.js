// A square momentary cap that steps through its positions, with a column of LEDs, one per
// printed position, lit by the position's mask. With cap "none" it is a lamp: one LED whose
// brightness the patch drives with "led".
//
// Arguments: cap colour, number of positions, number of LEDs, the LEDs' legends ("_" alone:
// none), their colours ("r", "o", "g", "y"), then one mask per position (bit i lights LED i).

var LED_COLOURS = {r: [1.00, 0.16, 0.10], o: [1.00, 0.55, 0.08], g: [0.25, 0.95, 0.25], y: [1.00, 0.88, 0.15]};
var CAP_COLOURS = {white: [0.93, 0.93, 0.91], yellow: [0.96, 0.86, 0.16], grey: [0.64, 0.66, 0.68],
                   green: [0.10, 0.62, 0.28], red: [0.86, 0.10, 0.10]};
var LEGEND_INK = [0.95, 0.95, 0.94];

var CAP = jsarguments.length > 1 ? String(jsarguments[1]) : 'grey';
var N = jsarguments.length > 2 ? jsarguments[2] : 2;
var NL = jsarguments.length > 3 ? jsarguments[3] : 0;
var LEGENDS = [], LEDS = [], MASKS = [];
(function () {
  var at = 4, i;
  for (i = 0; i < NL; i++) LEGENDS.push(at < jsarguments.length ? unmarked(jsarguments[at++]) : '');
  for (i = 0; i < NL; i++) {
    var c = at < jsarguments.length ? String(jsarguments[at++]) : 'g';
    LEDS.push(LED_COLOURS[c] || LED_COLOURS.g);
  }
  for (i = 0; i < N; i++) MASKS.push(at < jsarguments.length ? jsarguments[at++] : (1 << i));
})();
var CAP_COLOUR = CAP_COLOURS[CAP] || CAP_COLOURS.grey;
var LAMP = CAP === 'none';

var _i = 0;       // position
var _led = 0;     // lamp brightness, 0..1
var _press = 0;   // cap held down

// An LED at (x, y) of brightness e: the bezel, then a lit lens with its halo or a dark one.
function drawLed(x, y, c, e) {
  mgraphics.set_source_rgb(0.02, 0.02, 0.02);
  disc(x, y, 3.3);
  if (e > 0.02) {
    mgraphics.set_source_rgba(c[0], c[1], c[2], 0.22 * e);
    disc(x, y, 6.0);
    mgraphics.set_source_rgba(c[0], c[1], c[2], 0.35 * e);
    disc(x, y, 4.4);
    var k = 0.26 + 0.74 * e;
    mgraphics.set_source_rgb(c[0] * k, c[1] * k, c[2] * k);
    disc(x, y, 2.5);
    mgraphics.set_source_rgba(1, 1, 1, 0.75 * e);
    disc(x - 0.7, y - 0.8, 0.9);
  } else {
    mgraphics.set_source_rgb(c[0] * 0.26, c[1] * 0.26, c[2] * 0.26);
    disc(x, y, 2.5);
    mgraphics.set_source_rgba(1, 1, 1, 0.16);
    disc(x - 0.7, y - 0.8, 0.8);
  }
}

function cap(cx, h) {
  // The bezel and the cap's side stay; its face goes down by d while it is held.
  var bx = cx - 10, by = h - 20, d = _press ? 1 : 0, c = CAP_COLOUR;
  mgraphics.set_source_rgb(0, 0, 0);
  mgraphics.rectangle_rounded(bx - 2, by - 2, 24, 21, 3, 3);
  mgraphics.fill();
  mgraphics.set_source_rgb(0.30, 0.30, 0.30);
  mgraphics.set_line_width(0.8);
  mgraphics.rectangle_rounded(bx - 1.6, by - 1.6, 23.2, 20.2, 3, 3);
  mgraphics.stroke();
  mgraphics.set_source_rgb(c[0] * 0.55, c[1] * 0.55, c[2] * 0.55);
  mgraphics.rectangle_rounded(bx, by, 20, 17, 2.5, 2.5);
  mgraphics.fill();
  for (var i = 0; i <= 13; i++) {
    var k = 1.08 - 0.22 * (i / 13);
    mgraphics.set_source_rgb(Math.min(1, c[0] * k), Math.min(1, c[1] * k), Math.min(1, c[2] * k));
    mgraphics.rectangle(bx + 1.2, by + d + 1 + i, 17.6, 1.05);
    mgraphics.fill();
  }
  mgraphics.set_source_rgba(1, 1, 1, 0.45);
  mgraphics.rectangle(bx + 2, by + d + 1.4, 16, 1.2);
  mgraphics.fill();
  mgraphics.set_source_rgba(0, 0, 0, 0.35);
  mgraphics.rectangle(bx + 1.2, by + d + 14.8, 17.6, 1.2);
  mgraphics.fill();
}

function paint() {
  var w = box.rect[2] - box.rect[0], h = box.rect[3] - box.rect[1], cx = w / 2;
  var lit = LAMP ? 1 : MASKS[_i];
  mgraphics.select_font_face('Arial Bold');
  mgraphics.set_font_size(8.0);
  var widest = 0, anyLegend = false, i;
  for (i = 0; i < LEGENDS.length; i++) {
    if (!LEGENDS[i]) continue;
    anyLegend = true;
    widest = Math.max(widest, mgraphics.text_measure(LEGENDS[i])[0]);
  }
  var x = anyLegend ? nearest(cx - (10 + widest) / 2) + 3.5 : cx;
  for (i = 0; i < NL; i++) {
    var y = 7 + 13 * i;
    drawLed(x, y, LEDS[i], LAMP ? _led : ((lit >> i) & 1));
    if (LEGENDS[i]) {
      mgraphics.set_source_rgb(LEGEND_INK[0], LEGEND_INK[1], LEGEND_INK[2]);
      mgraphics.move_to(x + 6, y + 2.7);
      mgraphics.show_text(LEGENDS[i]);
    }
  }
  if (!LAMP) cap(cx, h);
}

function onclick(x, y, button, cmd, shift) {
  if (LAMP) return;
  _press = 1;
  _i = shift ? (_i + N - 1) % N : (_i + 1) % N;
  outlet(0, _i);
  mgraphics.redraw();
}

function ondrag(x, y, button) {
  if (button || !_press) return;
  _press = 0;
  mgraphics.redraw();
}

function val(v) {
  _i = Math.max(0, Math.min(N - 1, nearest(Number(v))));
  mgraphics.redraw();
}
function msg_int(v) { val(v); }
function msg_float(v) { val(v); }
function bang() { mgraphics.redraw(); }
function onresize() { mgraphics.redraw(); }

// The lamp's brightness from the patch; small moves are not redrawn.
function led(v) {
  v = Math.max(0, Math.min(1, Number(v)));
  if (Math.abs(v - _led) < 0.01) return;
  _led = v;
  mgraphics.redraw();
}
