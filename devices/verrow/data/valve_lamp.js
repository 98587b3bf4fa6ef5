// An on/off control drawn as a red jewel pilot lamp in a knurled chrome bezel: the lamp glows
// while its parameter is on, and a click anywhere on it flips the parameter. Uses dome.js and
// light.js.
autowatch = 1;
inlets = 1;
outlets = 1;
mgraphics.init();
mgraphics.relative_coords = 0;
mgraphics.autofill = 0;

// On from 0.5 upward, as the engine and the host's text read the parameter.
var v = 1;
function isOn(x) { return x >= 0.5; }

function onclick() {
  v = isOn(v) ? 0 : 1;
  outlet(0, v);
  mgraphics.redraw();
}

function val(x) {
  v = isOn(x) ? 1 : 0;
  mgraphics.redraw();
}
function msg_float(x) { val(x); }
function msg_int(x) { val(x); }
function bang() { mgraphics.redraw(); }
function onresize() { mgraphics.redraw(); }

// Five discs that fall away from the light: the lamp's shadow on the plate.
function softShadow(cx, cy, r, depth) {
  for (var i = 0; i < 5; i++) {
    mgraphics.set_source_rgba(0.02, 0.04, 0.06, 0.06 + 0.04 * i / 4);
    disc(cx - LX * depth, cy - LY * depth, r * (1.22 - 0.18 * i / 4));
  }
}

function glow(cx, cy, R) {
  for (var i = 0; i < 8; i++) {
    var t = i / 7;
    mgraphics.set_source_rgba(1.0, 0.25, 0.12, 0.030 + 0.030 * t);
    disc(cx, cy, R * (1.65 - 0.6 * t));
  }
}

function bezel(cx, cy, R) {
  mgraphics.set_source_rgb(0.12, 0.12, 0.13);
  disc(cx, cy, R + 0.8);
  mgraphics.set_line_width(1.0);
  for (var q = 0; q < 30; q++) {
    var a = 2 * Math.PI * q / 30, c = Math.cos(a), s = Math.sin(a);
    var lit = 0.5 + 0.5 * (c * LX + s * LY), g = 0.35 + 0.60 * lit;
    mgraphics.set_source_rgb(g, g, 1.02 * g);
    mgraphics.move_to(cx + c * 0.74 * R, cy + s * 0.74 * R);
    mgraphics.line_to(cx + c * 0.98 * R, cy + s * 0.98 * R);
    mgraphics.stroke();
  }
}

function jewel(cx, cy, jr, on) {
  mgraphics.set_source_rgb(0.10, 0, 0);
  disc(cx, cy, jr + 0.5);
  if (on) colourDome(cx, cy, jr, [0.62, 0.04, 0.02], [1.0, 0.62, 0.45], 0.20);
  else colourDome(cx, cy, jr, [0.20, 0.02, 0.02], [0.46, 0.10, 0.08], 0.28);
  mgraphics.set_line_width(0.6);
  mgraphics.set_source_rgba(0, 0, 0, on ? 0.12 : 0.25);
  for (var f = 0; f < 6; f++) {
    var a = f * Math.PI / 3 + 0.3, c = Math.cos(a), s = Math.sin(a);
    mgraphics.move_to(cx + c * 0.35 * jr, cy + s * 0.35 * jr);
    mgraphics.line_to(cx + c * 0.95 * jr, cy + s * 0.95 * jr);
    mgraphics.stroke();
  }
  mgraphics.set_source_rgba(1, 1, 1, on ? 0.75 : 0.35);
  mgraphics.ellipse(cx - 0.55 * jr, cy - 0.62 * jr, 0.55 * jr, 0.34 * jr);
  mgraphics.fill();
}

// The jewel's dome runs between two colours, which a tinted grey dome cannot: the same stacked
// discs, each channel blended on its own.
function colourDome(cx, cy, r, c0, c1, pull) {
  var n = Math.max(5, Math.round(0.9 * r));
  for (var i = 0; i < n; i++) {
    var s = Math.sqrt(i / (n - 1));
    mgraphics.set_source_rgb(c0[0] + (c1[0] - c0[0]) * s, c0[1] + (c1[1] - c0[1]) * s, c0[2] + (c1[2] - c0[2]) * s);
    disc(cx + LX * r * pull * (i / (n - 1)), cy + LY * r * pull * (i / (n - 1)), r * (1 - 0.93 * (i / (n - 1))));
  }
}

function paint() {
  var w = box.rect[2] - box.rect[0], h = box.rect[3] - box.rect[1];
  var cx = w / 2, cy = h / 2, R = 0.30 * Math.min(w, h), on = isOn(v);
  if (on) glow(cx, cy, R);
  softShadow(cx, cy, R, 1.8);
  bezel(cx, cy, R);
  jewel(cx, cy, 0.70 * R, on);
}
