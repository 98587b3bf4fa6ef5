// The left half of a strip: the gain-reduction ladder, the bypass button and lamp, the two
// distortion lamps, the ratio lamps and step button, and the detector and audio lamp columns
// with their step buttons. It shows what the patch sends and reports clicks as
// ["byp" | "ratio" | "det" | "audio", value]. Uses dome.js, panel_layout.js and panel_button.js.
autowatch = 1;
inlets = 1;
outlets = 1;
mgraphics.init();
mgraphics.relative_coords = 0;
mgraphics.autofill = 0;

var LEDRGB = {r: [1.00, 0.10, 0.06], o: [1.00, 0.45, 0.05], y: [1.00, 0.80, 0.08], g: [0.30, 1.00, 0.18],
              b: [0.20, 0.55, 1.00]};
// The ladder: a lamp starts to glow this far below its threshold, over this width (dB).
var GR_GLOW_START = 0.55, GR_GLOW_WIDTH = 0.5;
var THD_RED = 3, THD_ONE = 1;

var _gr = 0, _thd = 0, _ratio = 4, _det = 0, _aud = 0, _byp = 0, _pow = 1;
var _press = "";

function clampInt(v, lo, hi) { return Math.max(lo, Math.min(hi, Math.round(v))); }
function distortionLamps(v) { return (v >= THD_ONE ? 1 : 0) + (v >= THD_RED ? 1 : 0); }

function gr(v) {
  if (v < 0) v = 0;
  if (Math.abs(v - _gr) < 0.05) return;
  _gr = v;
  mgraphics.redraw();
}
function thd(v) {
  var before = distortionLamps(_thd);
  _thd = v;
  if (distortionLamps(_thd) !== before) mgraphics.redraw();
}
function ratio(v) { _ratio = clampInt(v, 0, 7); mgraphics.redraw(); }
function det(v) { _det = clampInt(v, 0, 7); mgraphics.redraw(); }
function audio(v) { _aud = clampInt(v, 0, 5); mgraphics.redraw(); }
function byp(v) { _byp = v > 0.5 ? 1 : 0; mgraphics.redraw(); }
function power(v) { _pow = v > 0.5 ? 1 : 0; mgraphics.redraw(); }
function bang() { mgraphics.redraw(); }
function onresize() { mgraphics.redraw(); }

function ox() { return LAYOUT.face[0]; }
function oy() { return LAYOUT.face[1]; }

// A lamp of colour letter k at strip position (x, y), lit by `on` (0..1).
function lamp(x, y, k, on) {
  var c = LEDRGB[k] || LEDRGB.g;
  x -= ox();
  y -= oy();
  mgraphics.set_source_rgba(0, 0, 0, 0.55);
  disc(x + 0.5, y + 0.8, 5.2);
  mgraphics.set_source_rgb(0.02, 0.02, 0.02);
  disc(x, y, 4.7);
  if (on > 0) {
    var a = Math.min(1, on);
    mgraphics.set_source_rgba(c[0], c[1], c[2], 0.10 * a);
    disc(x, y, 11.0);
    mgraphics.set_source_rgba(c[0], c[1], c[2], 0.20 * a);
    disc(x, y, 7.2);
    mgraphics.set_source_rgb(0.55 * c[0], 0.55 * c[1], 0.55 * c[2]);
    disc(x, y, 3.8);
    mgraphics.set_source_rgba(c[0], c[1], c[2], a);
    disc(x, y, 3.6);
    mgraphics.set_source_rgba(Math.min(1, 0.4 * c[0] + 0.6), Math.min(1, 0.4 * c[1] + 0.6),
                              Math.min(1, 0.4 * c[2] + 0.6), 0.9 * a);
    disc(x - 0.3, y - 0.4, 1.8);
    mgraphics.set_source_rgba(1, 1, 1, 0.85 * a);
    disc(x - 1.1, y - 1.3, 0.8);
  } else {
    mgraphics.set_source_rgb(0.24 * c[0], 0.24 * c[1], 0.24 * c[2]);
    disc(x, y, 3.6);
    mgraphics.set_source_rgba(0.42 * c[0], 0.42 * c[1], 0.42 * c[2], 0.6);
    disc(x - 0.4, y - 0.5, 2.0);
    mgraphics.set_source_rgba(1, 1, 1, 0.22);
    disc(x - 1.1, y - 1.3, 0.85);
  }
}

function fieldButton(r, style, pressed) { pushButton(r[0] - ox(), r[1] - oy(), r[2], r[3], style, pressed); }

function paint() {
  if (typeof LAYOUT === "undefined" || !LAYOUT) return;
  var P = _pow ? 1 : 0, i;
  var g = LAYOUT.gr;
  for (i = 0; i < g.xs.length; i++) {
    var on = Math.max(0, Math.min(1, (_gr - (g.vals[i] - GR_GLOW_START)) / GR_GLOW_WIDTH));
    lamp(g.xs[i], g.y, g.cols[i], on * P);
  }
  lamp(LAYOUT.byp.led[0], LAYOUT.byp.led[1], "r", _byp * P);
  lamp(LAYOUT.thd.red[0], LAYOUT.thd.red[1], "r", _thd >= THD_RED ? P : 0);
  lamp(LAYOUT.thd.one[0], LAYOUT.thd.one[1], "y", _thd >= THD_ONE ? P : 0);
  for (i = 0; i < LAYOUT.ratio.xs.length; i++) {
    lamp(LAYOUT.ratio.xs[i], LAYOUT.ratio.y, LAYOUT.ratio.cols[i], _ratio === i ? P : 0);
  }
  var lit = [(_det & 1) ? 1 : 0, (_det & 2) ? 1 : 0, (_det & 4) ? 1 : 0];
  for (i = 0; i < 3; i++) lamp(LAYOUT.det.leds[i][0], LAYOUT.det.leds[i][1], LAYOUT.det.leds[i][2], lit[i] * P);
  lit = [_aud % 2 === 1 ? 1 : 0, _aud === 2 || _aud === 3 ? 1 : 0, _aud >= 4 ? 1 : 0];
  for (i = 0; i < 3; i++) lamp(LAYOUT.aud.leds[i][0], LAYOUT.aud.leds[i][1], LAYOUT.aud.leds[i][2], lit[i] * P);
  fieldButton(LAYOUT.byp.btn, "black", _press === "byp");
  fieldButton(LAYOUT.ratio.btn, "grey", _press === "ratio");
  fieldButton(LAYOUT.det.btn, "grey", _press === "det");
  fieldButton(LAYOUT.aud.btn, "grey", _press === "aud");
}

// (x, y) in control pixels on a button given in strip pixels, with 3 px to spare all round.
function onButton(r, x, y) {
  var bx = r[0] - ox(), by = r[1] - oy();
  return x >= bx - 3 && x <= bx + r[2] + 3 && y >= by - 3 && y <= by + r[3] + 3;
}

// The lamp row of a detector or audio column under (x, y), or -1: the label to the left counts.
function rowAt(leds, x, y) {
  for (var i = 0; i < leds.length; i++) {
    var lx = leds[i][0] - ox(), ly = leds[i][1] - oy();
    if (x >= lx - 44 && x <= lx + 7 && Math.abs(y - ly) <= 10) return i;
  }
  return -1;
}

function onclick(x, y, button_, cmd, shift) {
  if (typeof LAYOUT === "undefined" || !LAYOUT) return;
  var row;
  if (onButton(LAYOUT.byp.btn, x, y)) {
    _press = "byp";
    _byp = _byp ? 0 : 1;
    outlet(0, ["byp", _byp]);
  } else if (onButton(LAYOUT.ratio.btn, x, y)) {
    _press = "ratio";
    _ratio = (_ratio + (shift ? 7 : 1)) % 8;
    outlet(0, ["ratio", _ratio]);
  } else if (onButton(LAYOUT.det.btn, x, y)) {
    _press = "det";
    _det = (_det + (shift ? 7 : 1)) % 8;
    outlet(0, ["det", _det]);
  } else if (onButton(LAYOUT.aud.btn, x, y)) {
    _press = "aud";
    _aud = (_aud + (shift ? 5 : 1)) % 6;
    outlet(0, ["audio", _aud]);
  } else if ((row = ratioLampAt(x, y)) >= 0) {
    _ratio = row;
    outlet(0, ["ratio", row]);
  } else if ((row = rowAt(LAYOUT.det.leds, x, y)) >= 0) {
    _det = _det ^ (1 << row);
    outlet(0, ["det", _det]);
  } else if ((row = rowAt(LAYOUT.aud.leds, x, y)) >= 0) {
    // High-pass toggles; the two distortion rows exclude each other.
    var hp = _aud % 2, dm = _aud >= 4 ? 2 : (_aud >= 2 ? 1 : 0);
    if (row === 0) hp = 1 - hp;
    else dm = dm === row ? 0 : row;
    _aud = 2 * dm + hp;
    outlet(0, ["audio", _aud]);
  }
  mgraphics.redraw();
}

// The ratio lamp (or its legend above it) under (x, y), or -1.
function ratioLampAt(x, y) {
  var r = LAYOUT.ratio;
  for (var i = 0; i < r.xs.length; i++) {
    if (Math.abs(x - (r.xs[i] - ox())) <= 17 && Math.abs(y - (r.y - 6 - oy())) <= 13) return i;
  }
  return -1;
}

function ondrag(x, y, button_) {
  if (!button_ && _press !== "") {
    _press = "";
    mgraphics.redraw();
  }
}
