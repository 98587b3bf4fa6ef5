// The compressor's push button written out plainly: its LED column with legends and the cap,
// or the lamp alone for cap "none".
function nearest(x) { return Math.floor(x + 0.5); }
var LED = {r: [1.00, 0.16, 0.10], o: [1.00, 0.55, 0.08], g: [0.25, 0.95, 0.25], y: [1.00, 0.88, 0.15]};
var CAPS = {white: [0.93, 0.93, 0.91], yellow: [0.96, 0.86, 0.16], grey: [0.64, 0.66, 0.68],
            green: [0.10, 0.62, 0.28], red: [0.86, 0.10, 0.10]};

var CAP = jsarguments.length > 1 ? String(jsarguments[1]) : 'grey';
var N = jsarguments.length > 2 ? jsarguments[2] : 2;
var NL = jsarguments.length > 3 ? jsarguments[3] : 0;
var legends = [], colours = [], masks = [], at = 4, i;
for (i = 0; i < NL; i++) legends.push(at < jsarguments.length ? String(jsarguments[at++]).replace(/^_/, '') : '');
for (i = 0; i < NL; i++) colours.push(LED[at < jsarguments.length ? String(jsarguments[at++]) : 'g'] || LED.g);
for (i = 0; i < N; i++) masks.push(at < jsarguments.length ? jsarguments[at++] : (1 << i));
var capColour = CAPS[CAP] || CAPS.grey;

var _i = 0, _led = 0, _press = 0;

function onclick(x, y, button, cmd, shift) {
  if (CAP === 'none') return;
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
  _i = Math.max(0, Math.min(N - 1, nearest(v)));
  mgraphics.redraw();
}
function msg_int(v) { val(v); }
function msg_float(v) { val(v); }
function bang() { mgraphics.redraw(); }
function onresize() { mgraphics.redraw(); }
function led(v) {
  v = Math.max(0, Math.min(1, v));
  if (Math.abs(v - _led) < 0.01) return;
  _led = v;
  mgraphics.redraw();
}

function disc(x, y, r) {
  mgraphics.ellipse(x - r, y - r, 2 * r, 2 * r);
  mgraphics.fill();
}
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

function paint() {
  var w = box.rect[2] - box.rect[0], h = box.rect[3] - box.rect[1], cx = w / 2, k;
  var lit = CAP === 'none' ? 1 : masks[_i];
  mgraphics.select_font_face('Arial Bold');
  mgraphics.set_font_size(8.0);
  var widest = 0, any = false;
  for (k = 0; k < NL; k++) {
    if (!legends[k]) continue;
    any = true;
    widest = Math.max(widest, mgraphics.text_measure(legends[k])[0]);
  }
  var x = any ? nearest(cx - (10 + widest) / 2) + 3.5 : cx;
  for (k = 0; k < NL; k++) {
    var y = 7 + 13 * k;
    drawLed(x, y, colours[k], CAP === 'none' ? _led : ((lit >> k) & 1));
    if (legends[k]) {
      mgraphics.set_source_rgb(0.95, 0.95, 0.94);
      mgraphics.move_to(x + 6, y + 2.7);
      mgraphics.show_text(legends[k]);
    }
  }
  if (CAP === 'none') return;

  // The bezel and the cap's side stay put; the cap's face goes down by d while it is held.
  var bx = cx - 10, by = h - 20, d = _press ? 1 : 0, c = capColour;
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
  for (k = 0; k <= 13; k++) {
    var f = 1.08 - 0.22 * (k / 13);
    mgraphics.set_source_rgb(Math.min(1, c[0] * f), Math.min(1, c[1] * f), Math.min(1, c[2] * f));
    mgraphics.rectangle(bx + 1.2, by + d + 1 + k, 17.6, 1.05);
    mgraphics.fill();
  }
  mgraphics.set_source_rgba(1, 1, 1, 0.45);
  mgraphics.rectangle(bx + 2, by + d + 1.4, 16, 1.2);
  mgraphics.fill();
  mgraphics.set_source_rgba(0, 0, 0, 0.35);
  mgraphics.rectangle(bx + 1.2, by + d + 14.8, 17.6, 1.2);
  mgraphics.fill();
}
