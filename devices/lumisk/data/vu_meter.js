// The VU meters and the clip lamps. The first argument gives the role: "face" the static dial,
// "needle" the moving needle with its pivot cover and the glass, "clip" a clip lamp; anything
// else draws dial and needle together. The meter shows gain reduction or output level, as the
// Meter parameter chooses; the needle glides toward its target on the script clock.

autowatch = 1;
inlets = 1;
outlets = 0;
mgraphics.init();
mgraphics.relative_coords = 0;
mgraphics.autofill = 0;

var ROLE = jsarguments.length > 1 ? jsarguments[1] : "";
var _gr = 0.0;
var _lvl = -80.0;
var _mode = 1;
var _lit = 1;
var _clip = 0;
var _clipLast = -1;
var CLIP_HOLD_MS = 400;
var _disp = 0.0;
var VU0 = [-6.0, -12.0, -12.0];  // dBFS that reads 0 VU, per mode
var SWEEP = 46.0;
var FRAME_MS = 16;
var GLIDE = 0.9;
var MAX_DEFLECTION = 1.08;

function pos(v) { return Math.pow(10, (v - 3) / 20); }
function ang(p) {
  p = Math.max(0, Math.min(MAX_DEFLECTION, p));
  return (-90 - SWEEP + 2 * SWEEP * p) * Math.PI / 180;
}

function target() {
  var v = _mode === 1 ? -_gr : _lvl - VU0[_mode];
  v = Math.max(-40, Math.min(4, v));
  return Math.min(pos(v), MAX_DEFLECTION);
}

var _needle = new Task(function () {
  var d = target() - _disp;
  if (Math.abs(d) < 0.0004) {
    // Settled: the meters are sent their values many times a second, mostly unchanged.
    if (_disp !== target()) {
      _disp = target();
      mgraphics.redraw();
    }
    _needle.cancel();
  } else {
    _disp += GLIDE * d;
    mgraphics.redraw();
  }
}, this);
_needle.interval = FRAME_MS;

function kick() {
  if (ROLE === "face" || ROLE === "clip") return;
  if (!_needle.running) _needle.repeat();
}

var _clipHold = new Task(function () {
  _clip = 0;
  mgraphics.redraw();
}, this);

function gr(v) {
  _gr = v;
  if (_mode === 1) kick();
}
function lvl(v) {
  _lvl = v;
  if (_mode !== 1) kick();
}
function mode(v) {
  _mode = Math.max(0, Math.min(2, Math.round(v)));
  if (ROLE === "clip") return;
  if (ROLE === "face") {
    mgraphics.redraw();
    return;
  }
  kick();
}
function lit(v) {
  _lit = v > 0.5 ? 1 : 0;
  mgraphics.redraw();
}
function clip(v) {
  if (ROLE !== "clip") return;
  // The first report only arms; a count of 0 (a reset) is stored without lighting.
  if (_clipLast < 0 || v === 0) {
    _clipLast = v;
    return;
  }
  if (v === _clipLast) return;
  _clipLast = v;
  if (!_clip) {
    _clip = 1;
    mgraphics.redraw();
  }
  _clipHold.cancel();
  _clipHold.schedule(CLIP_HOLD_MS);
}
function onclick() {
  if (ROLE !== "clip") return;
  _clipHold.cancel();
  _clip = 0;
  mgraphics.redraw();
}
function bang() { mgraphics.redraw(); }
function onresize(w, h) { mgraphics.redraw(); }

// ---- Drawing.

function geometry() {
  var w = box.rect[2] - box.rect[0], h = box.rect[3] - box.rect[1];
  var bz = Math.max(7, 0.085 * Math.min(w, h));
  var g = {w: w, h: h, fx: bz, fy: bz, fw: w - 2 * bz, fh: h - 2 * bz};
  g.R = 0.38 * g.fw / Math.sin(SWEEP * Math.PI / 180);
  g.cx = g.fx + g.fw / 2;
  g.cy = g.fy + 0.30 * g.fh + g.R;
  return g;
}

function stroke(w) {
  mgraphics.set_line_width(w);
  mgraphics.stroke();
}

function label(text, x, y, size, face) {
  size = Math.max(4, size);
  mgraphics.select_font_face(face);
  mgraphics.set_font_size(size);
  var m = mgraphics.text_measure(text);
  mgraphics.move_to(x - m[0] / 2, y);
  mgraphics.show_text(text);
}

function radial(g, a, r0, r1, w) {
  mgraphics.move_to(g.cx + r0 * Math.cos(a), g.cy + r0 * Math.sin(a));
  mgraphics.line_to(g.cx + r1 * Math.cos(a), g.cy + r1 * Math.sin(a));
  stroke(w);
}

var MAJOR = [-20, -10, -7, -5, -3, -2, -1, 0, 1, 2, 3];
var UNLABELLED = {"-7": true, "1": true};

function drawDial(g) {
  var L = _lit ? 1 : 0.52;
  var ink = [0.12 * L, 0.10 * L, 0.08 * L], red = [0.75 * L, 0.10 * L, 0.08 * L];
  var bg = mgraphics.pattern_create_linear(0, 0, 0, g.h);
  bg.add_color_stop_rgb(0, 0.20, 0.20, 0.21);
  bg.add_color_stop_rgb(1, 0.05, 0.05, 0.055);
  mgraphics.set_source(bg);
  mgraphics.rectangle_rounded(0, 0, g.w, g.h, 7, 7);
  mgraphics.fill();
  mgraphics.set_source_rgba(1, 1, 1, 0.16);
  mgraphics.rectangle_rounded(0.5, 0.5, g.w - 1, g.h - 1, 7, 7);
  stroke(1);
  var bevel = mgraphics.pattern_create_linear(g.fx, g.fy, g.fx + g.fw, g.fy + g.fh);
  bevel.add_color_stop_rgb(0, 0.02, 0.02, 0.02);
  bevel.add_color_stop_rgb(0.55, 0.30, 0.30, 0.31);
  bevel.add_color_stop_rgb(1, 0.10, 0.10, 0.10);
  mgraphics.set_source(bevel);
  mgraphics.rectangle_rounded(g.fx - 2.5, g.fy - 2.5, g.fw + 5, g.fh + 5, 5, 5);
  mgraphics.fill();

  var face = mgraphics.pattern_create_linear(0, g.fy, 0, g.fy + g.fh);
  face.add_color_stop_rgb(0, 0.96 * L, 0.90 * L, 0.70 * L);
  face.add_color_stop_rgb(1, 0.86 * L, 0.76 * L, 0.52 * L);
  mgraphics.set_source(face);
  mgraphics.rectangle_rounded(g.fx, g.fy, g.fw, g.fh, 3, 3);
  mgraphics.fill();
  if (_lit) {
    var glow = mgraphics.pattern_create_radial(g.cx, g.fy + 0.95 * g.fh, 1, g.cx, g.fy + 0.95 * g.fh, 0.62 * g.fw);
    glow.add_color_stop_rgba(0, 1.0, 0.82, 0.45, 0.38);
    glow.add_color_stop_rgba(0.55, 1.0, 0.86, 0.55, 0.12);
    glow.add_color_stop_rgba(1, 1.0, 0.90, 0.60, 0);
    mgraphics.set_source(glow);
    mgraphics.rectangle_rounded(g.fx, g.fy, g.fw, g.fh, 3, 3);
    mgraphics.fill();
  }
  var top = mgraphics.pattern_create_linear(0, g.fy, 0, g.fy + 7);
  top.add_color_stop_rgba(0, 0, 0, 0, 0.30);
  top.add_color_stop_rgba(1, 0, 0, 0, 0);
  mgraphics.set_source(top);
  mgraphics.rectangle(g.fx, g.fy, g.fw, 7);
  mgraphics.fill();
  var left = mgraphics.pattern_create_linear(g.fx, 0, g.fx + 6, 0);
  left.add_color_stop_rgba(0, 0, 0, 0, 0.22);
  left.add_color_stop_rgba(1, 0, 0, 0, 0);
  mgraphics.set_source(left);
  mgraphics.rectangle(g.fx, g.fy, 6, g.fh);
  mgraphics.fill();

  mgraphics.set_source_rgba(red[0], red[1], red[2], 0.92);
  mgraphics.arc(g.cx, g.cy, g.R - 0.03 * g.fh, ang(pos(0)), ang(pos(3)));
  stroke(Math.max(2.5, 0.055 * g.fh));
  mgraphics.set_source_rgb(ink[0], ink[1], ink[2]);
  mgraphics.arc(g.cx, g.cy, g.R, ang(pos(-20)), ang(pos(3)));
  stroke(Math.max(1, 0.014 * g.fh));

  var fsz = Math.max(6, 0.12 * g.fh);
  for (var i = 0; i < MAJOR.length; i++) {
    var db = MAJOR[i], c = db > 0 ? red : ink, a = ang(pos(db));
    mgraphics.set_source_rgb(c[0], c[1], c[2]);
    radial(g, a, g.R, g.R + 0.085 * g.fh, Math.max(1, 0.020 * g.fh));
    if (UNLABELLED[String(db)]) continue;
    var size = fsz * (db === 0 ? 1.08 : (db === -2 ? 0.82 : 1));
    var lr = g.R + 0.17 * g.fh;
    label(String(Math.abs(db)), g.cx + lr * Math.cos(a), g.cy + lr * Math.sin(a) + 0.36 * fsz, size, "Arial Bold");
  }
  for (var t = -20; t <= 3; t += 0.5) {
    if (MAJOR.indexOf(t) >= 0) continue;
    if (t < -10 && t % 2 !== 0) continue;
    var cc = t > 0 ? red : ink;
    mgraphics.set_source_rgba(cc[0], cc[1], cc[2], 0.85);
    radial(g, ang(pos(t)), g.R, g.R + 0.045 * g.fh, Math.max(0.7, 0.011 * g.fh));
  }
  var pr = g.R - 0.12 * g.fh;
  mgraphics.set_source_rgba(ink[0], ink[1], ink[2], 0.7);
  mgraphics.arc(g.cx, g.cy, pr, ang(0), ang(1));
  stroke(Math.max(0.7, 0.010 * g.fh));
  for (var p = 0; p <= 100; p += 20) {
    var pa = ang(p / 100 * pos(0));
    mgraphics.set_source_rgba(ink[0], ink[1], ink[2], 0.7);
    radial(g, pa, pr, pr - 0.04 * g.fh, Math.max(0.7, 0.010 * g.fh));
    if (p === 0 || p === 100) continue;
    var plr = pr - 0.11 * g.fh;
    mgraphics.set_source_rgba(ink[0], ink[1], ink[2], 0.75);
    label(String(p), g.cx + plr * Math.cos(pa), g.cy + plr * Math.sin(pa), 0.62 * fsz, "Arial");
  }
  mgraphics.set_source_rgb(ink[0], ink[1], ink[2]);
  label("VU", g.fx + 0.11 * g.fw, g.fy + 0.84 * g.fh, 1.15 * fsz, "Arial Black");
  label("VU", g.fx + 0.89 * g.fw, g.fy + 0.84 * g.fh, 1.15 * fsz, "Arial Black");
}

function drawNeedle(g, p) {
  var a = ang(p), ux = Math.cos(a), uy = Math.sin(a);
  var bottom = g.fy + g.fh;
  var r0 = (bottom - g.cy) / uy, r1 = g.R + 0.06 * g.fh;
  mgraphics.set_source_rgba(0.25, 0.16, 0.05, 0.22);
  mgraphics.move_to(g.cx + 2.4 + ux * r0, g.cy + 2.6 + uy * r0);
  mgraphics.line_to(g.cx + 2.4 + ux * r1, g.cy + 2.6 + uy * r1);
  stroke(Math.max(2.2, 0.040 * g.fh));
  var w0 = Math.max(1.2, 0.022 * g.fh), w1 = 0.6, px = -uy, py = ux;
  mgraphics.set_source_rgb(0.04, 0.035, 0.03);
  mgraphics.move_to(g.cx + ux * r0 + px * w0, g.cy + uy * r0 + py * w0);
  mgraphics.line_to(g.cx + ux * r1 + px * w1, g.cy + uy * r1 + py * w1);
  mgraphics.line_to(g.cx + ux * r1 - px * w1, g.cy + uy * r1 - py * w1);
  mgraphics.line_to(g.cx + ux * r0 - px * w0, g.cy + uy * r0 - py * w0);
  mgraphics.close_path();
  mgraphics.fill();

  var hw = 0.15 * g.fw, ch = 0.16 * g.fh;
  var cover = mgraphics.pattern_create_linear(0, bottom - ch, 0, bottom);
  cover.add_color_stop_rgb(0, 0.18, 0.18, 0.19);
  cover.add_color_stop_rgb(1, 0.04, 0.04, 0.045);
  mgraphics.set_source(cover);
  mgraphics.move_to(g.cx - hw, bottom);
  mgraphics.curve_to(g.cx - 0.42 * hw, bottom - 1.1 * ch, g.cx + 0.42 * hw, bottom - 1.1 * ch, g.cx + hw, bottom);
  mgraphics.close_path();
  mgraphics.fill();
  mgraphics.set_source_rgba(1, 1, 1, 0.18);
  mgraphics.move_to(g.cx - 0.46 * 2 * hw, bottom - 0.5);
  mgraphics.curve_to(g.cx - 0.40 * hw, bottom - 1.02 * ch, g.cx + 0.40 * hw, bottom - 1.02 * ch,
                     g.cx + 0.46 * 2 * hw, bottom - 0.5);
  stroke(0.8);

  var glass = mgraphics.pattern_create_linear(g.fx, g.fy, g.fx + 0.7 * g.fw, g.fy + g.fh);
  glass.add_color_stop_rgba(0, 1, 1, 1, 0.20);
  glass.add_color_stop_rgba(0.35, 1, 1, 1, 0.04);
  glass.add_color_stop_rgba(0.36, 1, 1, 1, 0);
  glass.add_color_stop_rgba(1, 1, 1, 1, 0);
  mgraphics.set_source(glass);
  mgraphics.rectangle_rounded(g.fx, g.fy, g.fw, g.fh, 3, 3);
  mgraphics.fill();
  mgraphics.set_source_rgba(1, 1, 1, 0.30);
  mgraphics.move_to(g.fx + 4, g.fy + 1.2);
  mgraphics.line_to(g.fx + g.fw - 4, g.fy + 1.2);
  stroke(1);
}

function drawLamp(g) {
  var cx = g.w / 2, cy = g.h / 2, lr = Math.max(2.6, 0.17 * Math.min(g.w, g.h));
  if (_clip) {
    var glow = mgraphics.pattern_create_radial(cx, cy, 0.2 * lr, cx, cy, 2.9 * lr);
    glow.add_color_stop_rgba(0, 1.0, 0.30, 0.15, 0.95);
    glow.add_color_stop_rgba(0.45, 1.0, 0.18, 0.08, 0.45);
    glow.add_color_stop_rgba(1, 1.0, 0.10, 0.05, 0);
    mgraphics.set_source(glow);
    disc(cx, cy, 2.9 * lr);
  }
  mgraphics.set_source_rgba(0, 0, 0, 0.40);
  disc(cx + 0.5, cy + 0.9, 1.5 * lr);
  var chrome = mgraphics.pattern_create_radial(cx - 0.6 * lr, cy - 0.7 * lr, 0.1 * lr, cx, cy, 1.45 * lr);
  chrome.add_color_stop_rgb(0, 0.96, 0.96, 0.97);
  chrome.add_color_stop_rgb(1, 0.40, 0.40, 0.42);
  mgraphics.set_source(chrome);
  disc(cx, cy, 1.45 * lr);
  var lens = mgraphics.pattern_create_radial(cx - 0.3 * lr, cy - 0.35 * lr, 0.05 * lr, cx, cy, lr);
  if (_clip) {
    lens.add_color_stop_rgb(0, 1.0, 0.97, 0.92);
    lens.add_color_stop_rgb(0.35, 1.0, 0.45, 0.30);
    lens.add_color_stop_rgb(0.75, 1.0, 0.10, 0.05);
    lens.add_color_stop_rgb(1, 0.80, 0.04, 0.02);
  } else {
    lens.add_color_stop_rgb(0, 0.48, 0.14, 0.12);
    lens.add_color_stop_rgb(0.6, 0.26, 0.04, 0.04);
    lens.add_color_stop_rgb(1, 0.13, 0.02, 0.02);
  }
  mgraphics.set_source(lens);
  disc(cx, cy, lr);
  mgraphics.set_source_rgba(1, 1, 1, _clip ? 0.85 : 0.30);
  mgraphics.ellipse(cx - 0.55 * lr, cy - 0.62 * lr, 0.55 * lr, 0.4 * lr);  // its box from (-0.55, -0.62) lr
  mgraphics.fill();
}

function paint() {
  var g = geometry();
  if (ROLE === "clip") drawLamp(g);
  else if (ROLE === "face") drawDial(g);
  else if (ROLE === "needle") drawNeedle(g, _disp);
  else {
    drawDial(g);
    drawNeedle(g, _disp);
  }
}
