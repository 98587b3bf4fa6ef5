// A backlit meter face with two printed scales on one movement: VU (-20 .. +3, red above 0)
// and, below it in red, gain reduction (20 .. 0), whose 0 sits under +3. The needle position
// arrives already integrated by the core, in movement units (1.0 is 0 VU, 1.4125 full scale);
// the face only draws it.
//
// Argument: the channel letter, "L" or "R"; in mid/side the faces read "M" and "S".

var CH = jsarguments.length > 1 ? String(jsarguments[1]) : 'L';
var MS = 0;
var _p = 1.4125;

var SWEEP = 30;      // half sweep, degrees
var FS = 1.4125;     // full scale, movement units
// dB against fraction of the arc.
var VT = [[-20, 0], [-10, 0.123], [-7, 0.219], [-6, 0.267], [-5, 0.322], [-4, 0.384], [-3, 0.473], [-2, 0.568],
          [-1, 0.664], [0, 0.774], [1, 0.842], [2, 0.932], [3, 1]];
var GT = [[20, 0], [10, 0.14], [6, 0.474], [4, 0.757], [2, 0.875], [0, 1]];
var INK = [0.10, 0.07, 0.04], RED = [0.62, 0.04, 0.03];

// Piecewise linear through a table, the end segments extended.
function interp(table, x, descending) {
  var n = table.length, i;
  for (i = 1; i < n - 1; i++)
    if (descending ? x >= table[i][0] : x <= table[i][0]) break;
  var a = table[i - 1], b = table[i];
  return a[1] + (b[1] - a[1]) * (x - a[0]) / (b[0] - a[0]);
}
function needleFraction(u) {
  var db = 20 * Math.log(Math.max(u, 1e-6) / FS) / Math.LN10 + 3;
  return db >= -20 ? interp(VT, db, false) : (Math.pow(10, (db + 20) / 20) - 1) * 0.1;
}
// The angle of a fraction of the arc, radians from straight up, clockwise.
function angleOf(f) {
  f = Math.max(-0.03, Math.min(1.12, f));
  return (-SWEEP + 2 * SWEEP * f) * Math.PI / 180;
}

function ink(c, alpha) { mgraphics.set_source_rgba(c[0], c[1], c[2], alpha === undefined ? 1 : alpha); }
function centredText(text, x, y) {
  var m = mgraphics.text_measure(text);
  mgraphics.move_to(x - m[0] / 2, y + 0.36 * m[1]);
  mgraphics.show_text(text);
}
function line(x0, y0, x1, y1, width) {
  mgraphics.set_line_width(width);
  mgraphics.move_to(x0, y0);
  mgraphics.line_to(x1, y1);
  mgraphics.stroke();
}
function radial(cx, cy, a, r0, r1, width) {
  var s = Math.sin(a), c = Math.cos(a);
  line(cx + r0 * s, cy - r0 * c, cx + r1 * s, cy - r1 * c, width);
}
function band(cx, cy, r, f0, f1, width) {
  mgraphics.set_line_width(width);
  mgraphics.arc(cx, cy, r, angleOf(f0) - Math.PI / 2, angleOf(f1) - Math.PI / 2);
  mgraphics.stroke();
}

function paint() {
  var w = box.rect[2] - box.rect[0], h = box.rect[3] - box.rect[1], i, k;
  // Bezel.
  mgraphics.set_source_rgb(0.02, 0.02, 0.02);
  mgraphics.rectangle_rounded(0, 0, w, h, 3, 3);
  mgraphics.fill();
  mgraphics.set_source_rgb(0.22, 0.22, 0.22);
  mgraphics.set_line_width(1);
  mgraphics.rectangle_rounded(0.5, 0.5, w - 1, h - 1, 3, 3);
  mgraphics.stroke();

  // The backlit face.
  var fx = 5, fy = 5, fw = w - 10, fh = 0.80 * h;
  var face = mgraphics.pattern_create_linear(0, fy, 0, fy + fh);
  var stops = [0, 0.2, 0.45, 0.7, 1];
  for (i = 0; i < stops.length; i++) {
    k = 1 - 0.55 * Math.abs(stops[i] - 0.45);
    face.add_color_stop_rgba(stops[i], 0.98 * k + 0.02, 0.60 * k + 0.02, 0.16 * k + 0.01, 1);
  }
  mgraphics.set_source(face);
  mgraphics.rectangle(fx, fy, fw, fh);
  mgraphics.fill();

  // Two lamps behind the face's lower edge.
  var lamps = [fx + 0.17 * fw, fx + 0.83 * fw];
  for (i = 0; i < lamps.length; i++) {
    for (var n = 0; n < 12; n++) {
      var t = 1 - n / 12, rx = 0.16 * fw * t, ry = 0.50 * fh * t;
      mgraphics.set_source_rgba(1.0, 0.80 + 0.15 * (1 - t), 0.30 + 0.30 * (1 - t), 0.06);
      mgraphics.save();
      mgraphics.translate(lamps[i], fy + fh);
      mgraphics.scale(1, ry / rx);
      mgraphics.arc(0, 0, rx, Math.PI, 2 * Math.PI);
      mgraphics.fill();
      mgraphics.restore();
    }
  }

  // Shade at the side edges.
  var sides = [[fx, fx + 8], [fx + fw, fx + fw - 8]];
  for (i = 0; i < sides.length; i++) {
    var v = mgraphics.pattern_create_linear(sides[i][0], 0, sides[i][1], 0);
    v.add_color_stop_rgba(0, 0.35, 0.25, 0.10, 0.09);
    v.add_color_stop_rgba(1, 0.35, 0.25, 0.10, 0);
    mgraphics.set_source(v);
    mgraphics.rectangle(Math.min(sides[i][0], sides[i][1]), fy, 8, fh);
    mgraphics.fill();
  }

  // The movement's geometry.
  var cx = fx + fw / 2, R = 0.295 * fw / Math.sin(Math.PI / 6), cy = fy + 0.40 * fh + R;
  var bw = Math.max(2, 0.05 * fh), R2 = R - bw / 2 - 0.045 * fh;

  // VU scale.
  ink(INK);
  band(cx, cy, R, 0, interp(VT, 0, false), bw);
  ink(RED);
  band(cx, cy, R, interp(VT, 0, false), 1, bw);
  var r0 = R + bw / 2, labelSize = Math.max(6, 0.105 * fh);
  var ticks = [-20, -10, -7, -5, -3, -2, -1, 0, 1, 2, 3];
  var tickLabels = ['20', '10', '7', '5', '3', '2', '1', '0', '1', '2', '3'];
  mgraphics.select_font_face('Arial Bold');
  mgraphics.set_font_size(labelSize);
  for (i = 0; i < ticks.length; i++) {
    var a = angleOf(interp(VT, ticks[i], false));
    ink(ticks[i] > 0 ? RED : INK);
    radial(cx, cy, a, r0, r0 + 0.09 * fh, 1.2);
    var rl = r0 + 0.17 * fh;
    centredText(tickLabels[i], cx + rl * Math.sin(a), cy - rl * Math.cos(a));
  }
  ink(INK);
  radial(cx, cy, angleOf(interp(VT, -6, false)), r0, r0 + 0.07 * fh, 1.2);
  radial(cx, cy, angleOf(interp(VT, -4, false)), r0, r0 + 0.07 * fh, 1.2);
  mgraphics.set_font_size(1.2 * labelSize);
  centredText('-', fx + 0.10 * fw, fy + 0.53 * fh);
  ink(RED);
  mgraphics.set_font_size(1.1 * labelSize);
  centredText('+', fx + 0.875 * fw, fy + 0.56 * fh);

  // Gain-reduction scale.
  var grSize = Math.max(5.5, 0.095 * fh);
  ink(RED);
  band(cx, cy, R2, 0, 1, 1.1);
  mgraphics.set_font_size(grSize);
  for (i = 0; i < GT.length; i++) {
    var g = angleOf(GT[i][1]);
    radial(cx, cy, g, R2, R2 - 0.045 * fh, 1.2);
    var rg = R2 - 0.115 * fh;
    centredText(String(GT[i][0]), cx + rg * Math.sin(g), cy - rg * Math.cos(g));
  }
  ink(INK);
  mgraphics.set_font_size(0.85 * grSize);
  centredText('G/R', fx + 0.12 * fw, fy + 0.70 * fh);
  mgraphics.set_font_size(1.1 * labelSize);
  centredText('VU', fx + 0.90 * fw, fy + 0.24 * fh);

  // Channel.
  ink(INK, 0.55);
  mgraphics.set_font_size(0.9 * grSize);
  centredText(MS ? (CH === 'L' ? 'M' : CH === 'R' ? 'S' : CH) : CH, fx + 0.5 * fw, fy + 0.92 * fh);

  // Needle, from where it enters the face's lower edge to its tip.
  var an = angleOf(needleFraction(_p)), sn = Math.sin(an), cn = Math.cos(an);
  var tip = R + 0.10 * fh, start = Math.max(0, (cy - (fy + fh + 1)) / Math.max(0.2, cn));
  mgraphics.set_source_rgba(0.25, 0.18, 0.08, 0.30);
  line(cx + start * sn + 1.5, cy - start * cn + 1.5, cx + tip * sn + 1.5, cy - tip * cn + 1.5, 2.2);
  mgraphics.set_source_rgb(0.05, 0.04, 0.03);
  line(cx + start * sn, cy - start * cn, cx + tip * sn, cy - tip * cn, 1.2);

  // Glass.
  var glass = mgraphics.pattern_create_linear(0, fy, 0, fy + 0.55 * fh);
  glass.add_color_stop_rgba(0, 1, 1, 1, 0.12);
  glass.add_color_stop_rgba(0.5, 1, 1, 1, 0.05);
  glass.add_color_stop_rgba(1, 1, 1, 1, 0);
  mgraphics.set_source(glass);
  mgraphics.rectangle(fx, fy, fw, 0.55 * fh);
  mgraphics.fill();

  // Lower lip with the zero-adjust screw.
  mgraphics.set_source_rgb(0.06, 0.06, 0.06);
  mgraphics.rectangle(fx, fy + fh, fw, h - 4 - (fy + fh));
  mgraphics.fill();
  mgraphics.set_source_rgb(0.02, 0.02, 0.02);
  mgraphics.rectangle(fx, h - 4, fw, 3);
  mgraphics.fill();
  var sr = 3.6, sy = fy + fh + 0.55 * (h - fy - fh - 4);
  mgraphics.set_source_rgb(0.30, 0.30, 0.30);
  disc(cx, sy, sr);
  mgraphics.set_source_rgb(0.02, 0.02, 0.02);
  line(cx - 0.7 * sr, sy + 0.5 * sr, cx + 0.7 * sr, sy - 0.5 * sr, 1.2);
}

function pos(v) {
  v = Number(v);
  if (v === _p) return;
  _p = v;
  mgraphics.redraw();
}
function msg_float(v) { pos(v); }
function ms(v) {
  MS = v ? 1 : 0;
  mgraphics.redraw();
}
function bang() { mgraphics.redraw(); }
function onresize() { mgraphics.redraw(); }
