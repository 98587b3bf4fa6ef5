// The VU meter script's drawing, written out plainly from its description for the tests: the
// dial (bezel, face, glow, scales and legends), the needle layer (needle, pivot cover, glass)
// and the clip lamp. The tests set the shown position `_disp` and the lamp state directly.

var ROLE = jsarguments.length > 1 ? jsarguments[1] : '';
var _mode = 1, _lit = 1, _clip = 0, _disp = 0;
function mode(v) { _mode = Math.max(0, Math.min(2, Math.round(v))); }
function lit(v) { _lit = v > 0.5 ? 1 : 0; }

function pos(v) { return Math.pow(10, (v - 3) / 20); }
function ang(p) { return (-90 - 46 + 92 * Math.max(0, Math.min(1.08, p))) * Math.PI / 180; }

function disc(x, y, r) { mgraphics.ellipse(x - r, y - r, 2 * r, 2 * r); mgraphics.fill(); }
function stroke(w) {
  mgraphics.set_line_width(w);
  mgraphics.stroke();
}
function label(text, x, y, size, face) {
  mgraphics.select_font_face(face);
  mgraphics.set_font_size(Math.max(4, size));
  var m = mgraphics.text_measure(text);
  mgraphics.move_to(x - m[0] / 2, y);
  mgraphics.show_text(text);
}
function tick(cx, cy, a, r0, r1, w) {
  mgraphics.move_to(cx + r0 * Math.cos(a), cy + r0 * Math.sin(a));
  mgraphics.line_to(cx + r1 * Math.cos(a), cy + r1 * Math.sin(a));
  stroke(w);
}
function linear(x0, y0, x1, y1, stops) {
  var g = mgraphics.pattern_create_linear(x0, y0, x1, y1);
  for (var i = 0; i < stops.length; i++) {
    var s = stops[i];
    if (s.length === 4) g.add_color_stop_rgb(s[0], s[1], s[2], s[3]);
    else g.add_color_stop_rgba(s[0], s[1], s[2], s[3], s[4]);
  }
  mgraphics.set_source(g);
}

function dial(w, h, fx, fy, fw, fh, R, cx, cy) {
  var L = _lit ? 1 : 0.52, ink = [0.12 * L, 0.10 * L, 0.08 * L], red = [0.75 * L, 0.10 * L, 0.08 * L], i;
  // 1. Bezel and inner bevel.
  linear(0, 0, 0, h, [[0, 0.20, 0.20, 0.21], [1, 0.05, 0.05, 0.055]]);
  mgraphics.rectangle_rounded(0, 0, w, h, 7, 7);
  mgraphics.fill();
  mgraphics.set_source_rgba(1, 1, 1, 0.16);
  mgraphics.rectangle_rounded(0.5, 0.5, w - 1, h - 1, 7, 7);
  stroke(1);
  linear(fx, fy, fx + fw, fy + fh, [[0, 0.02, 0.02, 0.02], [0.55, 0.30, 0.30, 0.31], [1, 0.10, 0.10, 0.10]]);
  mgraphics.rectangle_rounded(fx - 2.5, fy - 2.5, fw + 5, fh + 5, 5, 5);
  mgraphics.fill();
  // 2. Face, glow and the top and left shadows.
  linear(0, fy, 0, fy + fh, [[0, 0.96 * L, 0.90 * L, 0.70 * L], [1, 0.86 * L, 0.76 * L, 0.52 * L]]);
  mgraphics.rectangle_rounded(fx, fy, fw, fh, 3, 3);
  mgraphics.fill();
  if (_lit) {
    var glow = mgraphics.pattern_create_radial(cx, fy + 0.95 * fh, 1, cx, fy + 0.95 * fh, 0.62 * fw);
    glow.add_color_stop_rgba(0, 1.0, 0.82, 0.45, 0.38);
    glow.add_color_stop_rgba(0.55, 1.0, 0.86, 0.55, 0.12);
    glow.add_color_stop_rgba(1, 1.0, 0.90, 0.60, 0);
    mgraphics.set_source(glow);
    mgraphics.rectangle_rounded(fx, fy, fw, fh, 3, 3);
    mgraphics.fill();
  }
  linear(0, fy, 0, fy + 7, [[0, 0, 0, 0, 0.30], [1, 0, 0, 0, 0]]);
  mgraphics.rectangle(fx, fy, fw, 7);
  mgraphics.fill();
  linear(fx, 0, fx + 6, 0, [[0, 0, 0, 0, 0.22], [1, 0, 0, 0, 0]]);
  mgraphics.rectangle(fx, fy, 6, fh);
  mgraphics.fill();
  // 3. Red zone and scale arc.
  mgraphics.set_source_rgba(red[0], red[1], red[2], 0.92);
  mgraphics.arc(cx, cy, R - 0.03 * fh, ang(pos(0)), ang(pos(3)));
  stroke(Math.max(2.5, 0.055 * fh));
  mgraphics.set_source_rgb(ink[0], ink[1], ink[2]);
  mgraphics.arc(cx, cy, R, ang(pos(-20)), ang(pos(3)));
  stroke(Math.max(1, 0.014 * fh));
  // 4. Major ticks and their labels (none at -7 and +1).
  var fsz = Math.max(6, 0.12 * fh), majors = [-20, -10, -7, -5, -3, -2, -1, 0, 1, 2, 3];
  for (i = 0; i < majors.length; i++) {
    var d = majors[i], c = d > 0 ? red : ink, a = ang(pos(d));
    mgraphics.set_source_rgb(c[0], c[1], c[2]);
    tick(cx, cy, a, R, R + 0.085 * fh, Math.max(1, 0.020 * fh));
    if (d === -7 || d === 1) continue;
    var lr = R + 0.17 * fh;
    label(String(Math.abs(d)), cx + lr * Math.cos(a), cy + lr * Math.sin(a) + 0.36 * fsz,
          fsz * (d === 0 ? 1.08 : (d === -2 ? 0.82 : 1)), 'Arial Bold');
  }
  // 5. Minor ticks every 0.5 dB, below -10 only at even values.
  for (var t = -20; t <= 3; t += 0.5) {
    if (majors.indexOf(t) >= 0 || (t < -10 && t % 2 !== 0)) continue;
    var mc = t > 0 ? red : ink;
    mgraphics.set_source_rgba(mc[0], mc[1], mc[2], 0.85);
    tick(cx, cy, ang(pos(t)), R, R + 0.045 * fh, Math.max(0.7, 0.011 * fh));
  }
  // 6. The percent scale; its labels stand on their radius.
  var pr = R - 0.12 * fh;
  mgraphics.set_source_rgba(ink[0], ink[1], ink[2], 0.7);
  mgraphics.arc(cx, cy, pr, ang(0), ang(1));
  stroke(Math.max(0.7, 0.010 * fh));
  for (var p = 0; p <= 100; p += 20) {
    var pa = ang(p / 100 * pos(0));
    mgraphics.set_source_rgba(ink[0], ink[1], ink[2], 0.7);
    tick(cx, cy, pa, pr, pr - 0.04 * fh, Math.max(0.7, 0.010 * fh));
    if (p === 0 || p === 100) continue;
    var plr = pr - 0.11 * fh;
    mgraphics.set_source_rgba(ink[0], ink[1], ink[2], 0.75);
    label(String(p), cx + plr * Math.cos(pa), cy + plr * Math.sin(pa), 0.62 * fsz, 'Arial');
  }
  // 7. VU.
  mgraphics.set_source_rgb(ink[0], ink[1], ink[2]);
  label('VU', fx + 0.11 * fw, fy + 0.84 * fh, 1.15 * fsz, 'Arial Black');
  label('VU', fx + 0.89 * fw, fy + 0.84 * fh, 1.15 * fsz, 'Arial Black');
}

function needle(fx, fy, fw, fh, R, cx, cy, p) {
  var a = ang(p), ux = Math.cos(a), uy = Math.sin(a), bottom = fy + fh;
  var r0 = (bottom - cy) / uy, r1 = R + 0.06 * fh;
  mgraphics.set_source_rgba(0.25, 0.16, 0.05, 0.22);
  mgraphics.move_to(cx + 2.4 + ux * r0, cy + 2.6 + uy * r0);
  mgraphics.line_to(cx + 2.4 + ux * r1, cy + 2.6 + uy * r1);
  stroke(Math.max(2.2, 0.040 * fh));
  var w0 = Math.max(1.2, 0.022 * fh), w1 = 0.6;
  mgraphics.set_source_rgb(0.04, 0.035, 0.03);
  mgraphics.move_to(cx + ux * r0 - uy * w0, cy + uy * r0 + ux * w0);
  mgraphics.line_to(cx + ux * r1 - uy * w1, cy + uy * r1 + ux * w1);
  mgraphics.line_to(cx + ux * r1 + uy * w1, cy + uy * r1 - ux * w1);
  mgraphics.line_to(cx + ux * r0 + uy * w0, cy + uy * r0 - ux * w0);
  mgraphics.close_path();
  mgraphics.fill();
  // The pivot cover, 0.30 fw wide and 0.16 fh high, and its edge.
  var hw = 0.15 * fw, ch = 0.16 * fh;
  linear(0, bottom - ch, 0, bottom, [[0, 0.18, 0.18, 0.19], [1, 0.04, 0.04, 0.045]]);
  mgraphics.move_to(cx - hw, bottom);
  mgraphics.curve_to(cx - 0.42 * hw, bottom - 1.1 * ch, cx + 0.42 * hw, bottom - 1.1 * ch, cx + hw, bottom);
  mgraphics.close_path();
  mgraphics.fill();
  mgraphics.set_source_rgba(1, 1, 1, 0.18);
  mgraphics.move_to(cx - 0.46 * 2 * hw, bottom - 0.5);
  mgraphics.curve_to(cx - 0.40 * hw, bottom - 1.02 * ch, cx + 0.40 * hw, bottom - 1.02 * ch, cx + 0.46 * 2 * hw,
                     bottom - 0.5);
  stroke(0.8);
  // The glass.
  linear(fx, fy, fx + 0.7 * fw, fy + fh, [[0, 1, 1, 1, 0.20], [0.35, 1, 1, 1, 0.04], [0.36, 1, 1, 1, 0], [1, 1, 1, 1, 0]]);
  mgraphics.rectangle_rounded(fx, fy, fw, fh, 3, 3);
  mgraphics.fill();
  mgraphics.set_source_rgba(1, 1, 1, 0.30);
  mgraphics.move_to(fx + 4, fy + 1.2);
  mgraphics.line_to(fx + fw - 4, fy + 1.2);
  stroke(1);
}

function lamp(w, h) {
  var cx = w / 2, cy = h / 2, lr = Math.max(2.6, 0.17 * Math.min(w, h));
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
  // The reflection, its box from (-0.55 lr, -0.62 lr), 0.55 lr by 0.4 lr.
  mgraphics.set_source_rgba(1, 1, 1, _clip ? 0.85 : 0.30);
  mgraphics.ellipse(cx - 0.55 * lr, cy - 0.62 * lr, 0.55 * lr, 0.4 * lr);
  mgraphics.fill();
}

function paint() {
  var w = box.rect[2] - box.rect[0], h = box.rect[3] - box.rect[1];
  var bz = Math.max(7, 0.085 * Math.min(w, h)), fx = bz, fy = bz, fw = w - 2 * bz, fh = h - 2 * bz;
  var R = 0.38 * fw / Math.sin(46 * Math.PI / 180), cx = fx + fw / 2, cy = fy + 0.30 * fh + R;
  if (ROLE === 'clip') lamp(w, h);
  else if (ROLE === 'face') dial(w, h, fx, fy, fw, fh, R, cx, cy);
  else if (ROLE === 'needle') needle(fx, fy, fw, fh, R, cx, cy, _disp);
  else {
    dial(w, h, fx, fy, fw, fh, R, cx, cy);
    needle(fx, fy, fw, fh, R, cx, cy, _disp);
  }
}
