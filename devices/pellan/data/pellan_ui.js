// pellan_ui.js: what moves on the compressor's panel. The printed art is in the panel images;
// every control draws only its own moving part: knob caps and pointers, needles, lamps,
// push-buttons with their captions, the veil over channel 2 and a value plate while a knob is
// handled. The argument after the box name picks the kind; the rest configure it.
// Uses the shared dome, drag, plate and shadow helpers, joined in front of this file.

autowatch = 1;
inlets = 1;
outlets = 1;
mgraphics.init();
mgraphics.relative_coords = 0;
mgraphics.autofill = 0;

var kind = jsarguments.length > 1 ? String(jsarguments[1]) : "big";
var isKnob = kind === "big" || kind === "small" || kind === "screw";

// Knob kinds: min, max, default, plate format. Lamps: colour, inverted. Button rows: captions.
var lo = 0, hi = 1, def = 0, format = "";
var colour = "red", invert = 0;
var captions = [];
if (isKnob) {
  if (jsarguments.length > 2) lo = parseFloat(jsarguments[2]);
  if (jsarguments.length > 3) hi = parseFloat(jsarguments[3]);
  if (jsarguments.length > 4) def = parseFloat(jsarguments[4]);
  if (jsarguments.length > 5) format = String(jsarguments[5]);
} else if (kind === "led") {
  if (jsarguments.length > 2) colour = String(jsarguments[2]);
  if (jsarguments.length > 3) invert = parseInt(jsarguments[3], 10);
} else if (kind === "radio") {
  for (var c = 2; c < jsarguments.length; c++) captions.push(String(jsarguments[c]));
}

var v = isKnob ? def : 0;
var lampOn = 1;  // 0 darkens needles and lamps
var dimmed = 0;  // 1 while the channel follows the other (ST)
var drag = new KnobDrag();
var plate = new ValuePlate(900);
var LX = -0.62, LY = -0.78;  // towards the light, upper left
// Every dome of the panel: 14 stacked discs, disc t of radius r (1 - 0.82 t) moved r x pull x t
// towards the light, its grey lo + (hi - lo) t^2.
var DOME = new Dome({
  count: function () { return 14; },
  shade: function (t) { return t * t; },
  radius: function (t) { return 1 - 0.82 * t; },
  offset: function (t) { return t; },
  light: [LX, LY]
});

// Pixels of vertical travel for the whole range; the fine key multiplies them.
var DRAG_SPAN = {big: 200, screw: 240, small: 160};
var FINE_FACTOR = 8;

// Compression ratio by knob position, 0.5 % steps; 0 stands for infinity.
var RATIOS = [
  1.00, 1.02, 1.04, 1.06, 1.08, 1.10, 1.12, 1.13, 1.15, 1.17, 1.19, 1.21, 1.23, 1.25, 1.27, 1.29, 1.31,
  1.33, 1.35, 1.37, 1.38, 1.40, 1.42, 1.44, 1.46, 1.48, 1.50, 1.53, 1.55, 1.57, 1.60, 1.63, 1.65, 1.68,
  1.70, 1.72, 1.75, 1.78, 1.80, 1.82, 1.85, 1.87, 1.90, 1.93, 1.95, 1.97, 2.00, 2.03, 2.07, 2.10, 2.14,
  2.17, 2.21, 2.24, 2.28, 2.31, 2.34, 2.38, 2.41, 2.45, 2.48, 2.52, 2.55, 2.59, 2.62, 2.66, 2.69, 2.72,
  2.76, 2.79, 2.83, 2.86, 2.90, 2.93, 2.97, 3.00, 3.04, 3.08, 3.12, 3.16, 3.20, 3.24, 3.28, 3.32, 3.36,
  3.40, 3.44, 3.48, 3.52, 3.56, 3.60, 3.64, 3.68, 3.72, 3.76, 3.80, 3.84, 3.88, 3.92, 3.96, 4.00, 4.06,
  4.12, 4.19, 4.25, 4.31, 4.37, 4.44, 4.50, 4.56, 4.63, 4.69, 4.75, 4.81, 4.87, 4.94, 5.00, 5.06, 5.12,
  5.19, 5.25, 5.31, 5.38, 5.44, 5.50, 5.56, 5.62, 5.69, 5.75, 5.81, 5.87, 5.94, 6.00, 6.13, 6.27, 6.40,
  6.53, 6.67, 6.80, 6.93, 7.07, 7.20, 7.33, 7.47, 7.60, 7.73, 7.87, 8.00, 8.13, 8.27, 8.40, 8.53, 8.67,
  8.80, 8.93, 9.07, 9.20, 9.33, 9.47, 9.60, 9.73, 9.87, 10.00, 10.50, 11.00, 11.50, 12.00, 12.50, 13.00,
  13.50, 14.00, 14.50, 15.00, 15.50, 16.00, 16.50, 17.00, 17.50, 18.00, 18.50, 19.00, 19.50, 20.00, 24.44,
  28.89, 33.33, 37.78, 42.22, 46.67, 51.11, 55.56, 60.00, 64.44, 68.89, 73.33, 77.78, 82.22, 86.67, 91.11,
  95.56, 0];

var LAMP_ON = {red: [1.0, 0.16, 0.10], amber: [1.0, 0.70, 0.16]};
var LAMP_OFF = {red: [0.27, 0.05, 0.04], amber: [0.26, 0.18, 0.05]};

function clamp(x, a, b) {
  return x < a ? a : (x > b ? b : x);
}
function width() {
  return box.rect[2] - box.rect[0];
}
function height() {
  return box.rect[3] - box.rect[1];
}

// ---- Messages from the patch

// The meters send their values many times a second, mostly unchanged: only a change repaints.
function setValue(x) {
  x = Number(x);
  if (isKnob) x = clamp(x, lo, hi);
  if (x === v) return;
  v = x;
  mgraphics.redraw();
}
function msg_float(x) { setValue(x); }
function msg_int(x) { setValue(x); }
function val(x) { setValue(x); }
function needle(x) { setValue(x); }
function led(x) { setValue(x); }
function lamp(x) {
  lampOn = x ? 1 : 0;
  mgraphics.redraw();
}
function dim(x) {
  dimmed = x ? 1 : 0;
  mgraphics.redraw();
}
function bang() { mgraphics.redraw(); }
function onresize() { mgraphics.redraw(); }

// ---- Mouse: x, y, button, cmd, shift, caps lock, option, ctrl

// A gesture's new value goes out only when it differs from the current one.
function send(x) {
  if (x === v) return;
  v = x;
  outlet(0, v);
  mgraphics.redraw();
}

function onclick(x, y, button, cmd, shift, capslock, option, ctrl) {
  if (dimmed) return;
  if (isKnob) {
    plate.touch();
    drag.begin(y, v);
    if (option || ctrl) send(drag.reset(y, def));
    mgraphics.redraw();
  } else if (kind === "radio") {
    var n = Math.max(1, captions.length);
    send(clamp(Math.floor(x / (width() / n)), 0, n - 1));
  } else if (kind === "toggle") {
    send(Math.round(v) ? 0 : 1);
  }
}

function ondrag(x, y, button, cmd, shift, capslock, option, ctrl) {
  if (dimmed || !isKnob) return;
  plate.touch();
  if (!button) {
    mgraphics.redraw();
    return;
  }
  var span = DRAG_SPAN[kind] * (shift ? FINE_FACTOR : 1);
  send(clamp(drag.value(y, hi - lo, span), lo, hi));
  mgraphics.redraw();
}

function ondblclick(x, y, button, cmd, shift, capslock, option, ctrl) {
  if (dimmed || !isKnob) return;
  plate.touch();
  send(drag.reset(y, def));
  mgraphics.redraw();
}

// ---- Value plate texts

function plateText() {
  if (format === "thr") {
    var volts = 0.775 * Math.pow(10, v / 20);
    return volts.toFixed(volts < 1 ? 3 : 2) + " V";
  }
  if (format === "ratio") {
    var r = RATIOS[Math.round(clamp(v / 100, 0, 1) * 200)];
    return r === 0 ? "INF : 1" : r.toFixed(r < 10 ? 2 : 1) + " : 1";
  }
  if (format === "db") return (v > 0.04 ? "+" : "") + v.toFixed(1) + " dB";
  if (format === "pct") return Math.round(v) + " %";
  if (format === "noise") return v < 0.5 ? "OFF" : String(Math.round(v));
  return v.toFixed(2);
}

var PLATE_SIZE = {big: 12, screw: 8.5, small: 9.5};

// The plate is centred on the knob: its top follows from its own height.
var PLATE_STYLE = {face: "Arial Bold", padX: 10, padY: 7, radius: 3.5, fill: [0.03, 0.03, 0.035, 0.92],
                   edge: [0.98, 0.72, 0.10, 0.95], ink: [1.0, 0.86, 0.35, 1], edgeWidth: 1,
                   baseline: function (top, ph, textHeight) { return top + ph / 2 + 0.36 * textHeight; }};

function drawPlate(cx, cy) {
  PLATE_STYLE.size = PLATE_SIZE[kind];
  plate.draw(plateText(), cx, function (ph) { return cy - ph / 2; }, PLATE_STYLE);
}

// ---- Drawing

// Unit vector of an angle in radians from 12 o'clock, clockwise.
function ux(a) { return Math.sin(a); }
function uy(a) { return -Math.cos(a); }

function pointerAngle() {
  var p = hi > lo ? (v - lo) / (hi - lo) : 0;
  return (-135 + 270 * p) * Math.PI / 180;
}

function stroke(x0, y0, x1, y1, lineWidth) {
  mgraphics.set_line_width(lineWidth);
  mgraphics.move_to(x0, y0);
  mgraphics.line_to(x1, y1);
  mgraphics.stroke();
}

// A radial stroke at angle a from radius r0 to r1.
function spoke(cx, cy, a, r0, r1, lineWidth) {
  stroke(cx + r0 * ux(a), cy + r0 * uy(a), cx + r1 * ux(a), cy + r1 * uy(a), lineWidth);
}

// Three soft discs under a knob, offset away from the light: radius R + spread x s for s = 3,
// 2, 1.
function dropShadow(cx, cy, r, spread, dx, dy, alpha) {
  new Shadow({count: 3, radius: function (r, k) { return r + spread * (3 - k); },
              shift: function () { return 1; }, colour: function () { return [0, 0, 0, alpha]; }})
      .draw(cx, cy, r, dx, dy);
}

// The chrome knob: dark knurled skirt, brushed cap with fine turning rings, pointer.
function chromeKnob(cx, cy, R) {
  var a = pointerAngle();
  var lightAngle = Math.atan2(LX, -LY);
  dropShadow(cx, cy, R, 0.6, 1.2, 2.0, 0.16);
  DOME.draw(cx, cy, R, 0.02, 0.13, 0.06, 1, 1, 1);

  // Knurls turning with the pointer, each as bright as it faces the light.
  var knurls = Math.max(48, Math.round(2.6 * R));
  for (var i = 0; i < knurls; i++) {
    var k = a + 2 * Math.PI * i / knurls;
    mgraphics.set_source_rgba(0.55, 0.53, 0.50, 0.10 + 0.35 * Math.max(0, ux(k) * LX + uy(k) * LY));
    spoke(cx, cy, k, R - 1.9, R - 0.3, 0.7);
  }

  var Rc = 0.86 * R;
  mgraphics.set_source_rgb(0.03, 0.03, 0.02);
  disc(cx, cy, Rc + 0.8);
  mgraphics.set_source_rgb(0.835, 0.835 * 0.955, 0.835 * 0.885);
  disc(cx, cy, Rc);
  // Brushed radially from the centre, brighter where the grain faces the light.
  var brushes = Math.max(180, Math.round(12 * Rc));
  var brushWidth = 1.5 * 2 * Math.PI * Rc / brushes;
  for (i = 0; i < brushes; i++) {
    var b = 2 * Math.PI * i / brushes;
    var level = 0.835 + 0.075 * Math.cos(2 * (b - lightAngle)) + 0.022 * Math.sin(7 * b) +
                0.015 * Math.sin(13 * b + 1.3);
    mgraphics.set_source_rgb(level, level * 0.955, level * 0.885);
    spoke(cx, cy, b, 0, 0.99 * Rc, brushWidth);
  }
  // Turning rings every 0.9 px from radius 1, light and dark by the tenths of the radius.
  for (var j = 0, r = 1; r < Rc; j++, r = 1 + 0.9 * j) {
    if (Math.floor(10 * r / Rc) % 2) mgraphics.set_source_rgba(0.25, 0.22, 0.17, 0.022);
    else mgraphics.set_source_rgba(1, 0.98, 0.94, 0.022);
    ring(cx, cy, r, 0.45);
  }
  // Inner-tangent discs pile shade on the far side and light on the near one.
  mgraphics.set_source_rgba(0.25, 0.22, 0.17, 0.035);
  for (i = 1; i <= 5; i++) disc(cx - LX * 0.08 * i * Rc, cy - LY * 0.08 * i * Rc, Rc * (1 - 0.08 * i));
  mgraphics.set_source_rgba(1, 1, 0.97, 0.03);
  for (i = 1; i <= 6; i++) disc(cx + LX * 0.1 * i * Rc, cy + LY * 0.1 * i * Rc, Rc * (1 - 0.1 * i));
  mgraphics.set_source_rgba(0, 0, 0, 0.55);
  ring(cx, cy, Rc, 0.9);

  var pointerWidth = Math.max(1.8, 0.085 * R);
  mgraphics.set_source_rgba(1, 1, 0.95, 0.25);
  spoke(cx + 0.7 * LX, cy + 0.7 * LY, a, 0.08 * Rc, 0.98 * Rc, 0.6 * pointerWidth);
  mgraphics.set_source_rgb(0.03, 0.03, 0.03);
  spoke(cx, cy, a, 0.08 * Rc, 0.98 * Rc, pointerWidth);
}

// The black fluted knob of the settings panel.
function flutedKnob(cx, cy, R) {
  var a = pointerAngle();
  dropShadow(cx, cy, R, 0.5, 1.0, 1.7, 0.18);
  DOME.draw(cx, cy, R, 0.06, 0.30, 0.12, 1, 1, 1);
  mgraphics.set_source_rgba(0, 0, 0, 0.55);
  for (var i = 0; i < 16; i++) spoke(cx, cy, a + 2 * Math.PI * (i + 0.5) / 16, 0.74 * R, R - 0.3, 1.1);
  DOME.draw(cx, cy, 0.72 * R, 0.13, 0.42, 0.18, 1, 1, 1);
  mgraphics.set_source_rgba(0, 0, 0, 0.5);
  ring(cx, cy, 0.72 * R, 0.6);
  mgraphics.set_source_rgba(0, 0, 0, 0.5);
  spoke(cx + 0.6, cy + 0.8, a, 0.1 * R, 0.92 * R, 2.4);
  mgraphics.set_source_rgb(0.93, 0.93, 0.91);
  spoke(cx, cy, a, 0.1 * R, 0.92 * R, 2.2);
}

// The level screw: a dark body with a steel head whose slot is the pointer.
function levelScrew(cx, cy, R) {
  var a = pointerAngle();
  dropShadow(cx, cy, R, 0.5, 0.8, 1.4, 0.20);
  DOME.draw(cx, cy, R, 0.05, 0.22, 0.10, 1, 1, 1);
  mgraphics.set_source_rgba(0, 0, 0, 0.8);
  ring(cx, cy, 0.80 * R, 0.8);
  DOME.draw(cx, cy, 0.78 * R, 0.45, 0.92, 0.22, 1.0, 0.99, 0.96);
  var slotWidth = Math.max(1.6, 0.20 * R), half = 0.70 * R;
  mgraphics.set_source_rgba(1, 1, 1, 0.35);
  stroke(cx - half * ux(a) + 0.5, cy - half * uy(a) + 0.5, cx + half * ux(a) + 0.5, cy + half * uy(a) + 0.5,
         slotWidth);
  mgraphics.set_source_rgb(0.10, 0.10, 0.10);
  stroke(cx - half * ux(a), cy - half * uy(a), cx + half * ux(a), cy + half * uy(a), slotWidth);
  mgraphics.set_source_rgb(0.97, 0.97, 0.95);
  disc(cx + 0.55 * R * ux(a), cy + 0.55 * R * uy(a), Math.max(0.9, 0.10 * R));
}

// A VU needle pivoting below the face: 0.5 stands upright, 0 and 1 lie 26 degrees either side.
function vuNeedle(w, h) {
  var px = w / 2, py = 1.75 * h, length = 1.51 * h;
  var a = (v - 0.5) * 52 * Math.PI / 180;
  var lineWidth = Math.max(1.25, 0.017 * h);
  mgraphics.set_source_rgba(0, 0, 0, 0.18);
  stroke(px + 2, py, px + 2 + length * ux(a), py + length * uy(a), lineWidth + 0.3);
  mgraphics.set_source_rgb(0.07, 0.07, 0.08);
  stroke(px, py, px + length * ux(a), py + length * uy(a), lineWidth);
  mgraphics.set_source_rgba(1, 1, 1, 0.07);
  mgraphics.rectangle(0, 0, w, 0.32 * h);
  mgraphics.fill();
  if (!lampOn) {
    mgraphics.set_source_rgba(0, 0, 0, 0.38);
    mgraphics.rectangle(0, 0, w, h);
    mgraphics.fill();
  }
}

function indicatorLamp(w, h) {
  var r = Math.min(w, h) / 2 - 2.6, cx = w / 2, cy = h / 2;
  var level = lampOn ? (invert ? 1 - v : v) : 0;
  var on = LAMP_ON[colour] || LAMP_ON.red, off = LAMP_OFF[colour] || LAMP_OFF.red;
  if (level > 0.02) {
    for (var i = 4; i >= 1; i--) {
      mgraphics.set_source_rgba(on[0], on[1], on[2], 0.07 * level);
      disc(cx, cy, r + 0.9 * i);
    }
  }
  mgraphics.set_source_rgb(0.03, 0.03, 0.03);
  disc(cx, cy, r + 0.9);
  DOME.draw(cx, cy, r, 0.55, 1.0, 0.25, off[0] + (on[0] - off[0]) * level, off[1] + (on[1] - off[1]) * level,
       off[2] + (on[2] - off[2]) * level);
  mgraphics.set_source_rgba(1, 1, 1, 0.30 + 0.35 * level);
  disc(cx + 0.38 * r * LX, cy + 0.38 * r * LY, 0.28 * r);
}

function pushButton(x, y, w, h, lit) {
  mgraphics.set_source_rgba(0, 0, 0, 0.85);
  mgraphics.rectangle_rounded(x - 1, y - 1, w + 2, h + 2, 2, 2);
  mgraphics.fill();
  if (lit) {
    mgraphics.set_source_rgba(1, 0.98, 0.85, 0.08);
    for (var g = 1; g <= 3; g++) {
      mgraphics.rectangle_rounded(x - g, y - g, w + 2 * g, h + 2 * g, 2 + g, 2 + g);
      mgraphics.fill();
    }
  }
  var top = lit ? 1.00 : 0.62, bottom = lit ? 0.90 : 0.40;
  var bands = Math.max(2, Math.round(h));
  for (var i = 0; i < bands; i++) {
    var t = i / (bands - 1), level = top + (bottom - top) * t, y0 = y + h * i / bands;
    if (lit) mgraphics.set_source_rgb(level, 0.99 * level, 0.93 * level);
    else mgraphics.set_source_rgb(level, level, 0.97 * level);
    mgraphics.rectangle(x, y0, w, y + h - y0);
    mgraphics.fill();
  }
  mgraphics.set_source_rgba(1, 1, 1, lit ? 0.6 : 0.35);
  stroke(x + 0.5, y + 0.4, x + w - 0.5, y + 0.4, 0.8);
  mgraphics.set_source_rgba(0, 0, 0, 0.35);
  stroke(x + 0.5, y + h - 0.4, x + w - 0.5, y + h - 0.4, 0.8);
}

function widestLine(lines) {
  var widest = 0;
  for (var i = 0; i < lines.length; i++) widest = Math.max(widest, mgraphics.text_measure(lines[i])[0]);
  return widest;
}

// A caption over its button: split at its spaces when it does not fit, then shrunk until it does.
function caption(text, x, bw, lh, lit) {
  mgraphics.select_font_face("Arial Bold");
  var size = Math.min(9.5, 0.82 * lh);
  mgraphics.set_font_size(size);
  var lines = [text];
  if (mgraphics.text_measure(text)[0] > bw - 1 && text.indexOf(" ") >= 0) {
    lines = text.split(" ");
    size = Math.min(size, 0.48 * lh);
  }
  mgraphics.set_font_size(size);
  while (widestLine(lines) > bw - 1 && size > 4.5) {
    size = Math.max(4.5, size - 0.25);
    mgraphics.set_font_size(size);
  }
  if (lit) mgraphics.set_source_rgb(0.98, 0.88, 0.10);
  else mgraphics.set_source_rgb(0.72, 0.72, 0.70);
  for (var i = 0; i < lines.length; i++) {
    var baseline = lh - 2 - 1.02 * size * (lines.length - 1 - i);
    mgraphics.move_to(x + (bw - mgraphics.text_measure(lines[i])[0]) / 2, baseline);
    mgraphics.show_text(lines[i]);
  }
}

function buttonRow(w, h) {
  var n = Math.max(1, captions.length), gap = 2;
  var bw = (w - gap * (n - 1)) / n, lh = Math.round(0.36 * h);
  for (var i = 0; i < n; i++) {
    var x = i * (bw + gap), lit = i === Math.round(v);
    if (i < captions.length) caption(captions[i], x, bw, lh, lit);
    pushButton(x + 1, lh + 2, bw - 2, h - lh - 4, lit);
  }
}

function paint() {
  try {
    var w = width(), h = height(), cx = w / 2, cy = h / 2, half = Math.min(w, h) / 2;
    if (kind === "big") chromeKnob(cx, cy, half - 2.5);
    else if (kind === "small") flutedKnob(cx, cy, half - 2.2);
    else if (kind === "screw") levelScrew(cx, cy, 12);
    else if (kind === "needle") vuNeedle(w, h);
    else if (kind === "led") indicatorLamp(w, h);
    else if (kind === "radio") buttonRow(w, h);
    else if (kind === "toggle") pushButton(2, 2, w - 4, h - 4, Math.round(v) === 1);
    else if (kind === "shade" && dimmed) {
      mgraphics.set_source_rgba(0, 0, 0, 0.30);
      mgraphics.rectangle(0, 0, w, h);
      mgraphics.fill();
    }
    if (isKnob && dimmed) {
      mgraphics.set_source_rgba(0.05, 0.05, 0.05, 0.30);
      disc(cx, cy, half);
    }
    if (kind === "toggle" && dimmed) {
      mgraphics.set_source_rgba(0.02, 0.02, 0.02, 0.45);
      mgraphics.rectangle(0, 0, w, h);
      mgraphics.fill();
    }
    if (isKnob && plate.shown) drawPlate(cx, cy);
  } catch (e) {
    post("pellan_ui: " + e + "\n");
  }
}
