// The compressor's meter written out plainly: bezel, backlit face, lamps, both scales, the
// channel mark, the needle, the glass and the lower lip.
var CH = jsarguments.length > 1 ? String(jsarguments[1]) : 'L';
var MS = 0, _p = 1.4125, SWEEP = 30, FS = 1.4125;
var VT = [[-20, 0], [-10, 0.123], [-7, 0.219], [-6, 0.267], [-5, 0.322], [-4, 0.384], [-3, 0.473], [-2, 0.568],
          [-1, 0.664], [0, 0.774], [1, 0.842], [2, 0.932], [3, 1]];
var GT = [[20, 0], [10, 0.14], [6, 0.474], [4, 0.757], [2, 0.875], [0, 1]];

function pos(v) {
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

function interp(table, x, descending) {
  for (var i = 1; i < table.length; i++) {
    if (descending ? x >= table[i][0] : x <= table[i][0]) break;
  }
  if (i === table.length) i = table.length - 1;
  var a = table[i - 1], b = table[i];
  return a[1] + (b[1] - a[1]) * (x - a[0]) / (b[0] - a[0]);
}
function fraction(u) {
  var db = 20 * Math.log(Math.max(u, 1e-6) / FS) / Math.LN10 + 3;
  if (db >= -20) return interp(VT, db, false);
  return (Math.pow(10, (db + 20) / 20) - 1) * 0.1;
}
function angle(f) {
  f = Math.max(-0.03, Math.min(1.12, f));
  return (-SWEEP + 2 * SWEEP * f) * Math.PI / 180;
}
function colour(c, a) { mgraphics.set_source_rgba(c[0], c[1], c[2], a); }
function stroke(x0, y0, x1, y1, width) {
  mgraphics.set_line_width(width);
  mgraphics.move_to(x0, y0);
  mgraphics.line_to(x1, y1);
  mgraphics.stroke();
}
function label(str, x, y) {
  var m = mgraphics.text_measure(str);
  mgraphics.move_to(x - m[0] / 2, y + 0.36 * m[1]);
  mgraphics.show_text(str);
}

function paint() {
  var w = box.rect[2] - box.rect[0], h = box.rect[3] - box.rect[1], i, k, a, r;
  var INK = [0.10, 0.07, 0.04], RED = [0.62, 0.04, 0.03];

  mgraphics.set_source_rgb(0.02, 0.02, 0.02);
  mgraphics.rectangle_rounded(0, 0, w, h, 3, 3);
  mgraphics.fill();
  mgraphics.set_source_rgb(0.22, 0.22, 0.22);
  mgraphics.set_line_width(1);
  mgraphics.rectangle_rounded(0.5, 0.5, w - 1, h - 1, 3, 3);
  mgraphics.stroke();

  var fx = 5, fy = 5, fw = w - 10, fh = 0.80 * h;
  var face = mgraphics.pattern_create_linear(0, fy, 0, fy + fh), stops = [0, 0.2, 0.45, 0.7, 1];
  for (i = 0; i < 5; i++) {
    k = 1 - 0.55 * Math.abs(stops[i] - 0.45);
    face.add_color_stop_rgba(stops[i], 0.98 * k + 0.02, 0.60 * k + 0.02, 0.16 * k + 0.01, 1);
  }
  mgraphics.set_source(face);
  mgraphics.rectangle(fx, fy, fw, fh);
  mgraphics.fill();

  // Each glow is a half circle stretched upward to a half ellipse.
  var lampX = [fx + 0.17 * fw, fx + 0.83 * fw];
  for (i = 0; i < 2; i++) {
    for (var n = 0; n < 12; n++) {
      var t = 1 - n / 12, rx = 0.16 * fw * t, ry = 0.50 * fh * t;
      mgraphics.set_source_rgba(1.0, 0.80 + 0.15 * (1 - t), 0.30 + 0.30 * (1 - t), 0.06);
      mgraphics.save();
      mgraphics.translate(lampX[i], fy + fh);
      mgraphics.scale(1, ry / rx);
      mgraphics.arc(0, 0, rx, Math.PI, 2 * Math.PI);
      mgraphics.fill();
      mgraphics.restore();
    }
  }

  var left = mgraphics.pattern_create_linear(fx, 0, fx + 8, 0);
  left.add_color_stop_rgba(0, 0.35, 0.25, 0.10, 0.09);
  left.add_color_stop_rgba(1, 0.35, 0.25, 0.10, 0);
  mgraphics.set_source(left);
  mgraphics.rectangle(fx, fy, 8, fh);
  mgraphics.fill();
  var right = mgraphics.pattern_create_linear(fx + fw, 0, fx + fw - 8, 0);
  right.add_color_stop_rgba(0, 0.35, 0.25, 0.10, 0.09);
  right.add_color_stop_rgba(1, 0.35, 0.25, 0.10, 0);
  mgraphics.set_source(right);
  mgraphics.rectangle(fx + fw - 8, fy, 8, fh);
  mgraphics.fill();

  var cx = fx + fw / 2, R = 0.295 * fw / Math.sin(30 * Math.PI / 180), cy = fy + 0.40 * fh + R;
  var bw = Math.max(2, 0.05 * fh), R2 = R - bw / 2 - 0.045 * fh;

  colour(INK, 1);
  mgraphics.set_line_width(bw);
  mgraphics.arc(cx, cy, R, angle(0) - Math.PI / 2, angle(interp(VT, 0, false)) - Math.PI / 2);
  mgraphics.stroke();
  colour(RED, 1);
  mgraphics.set_line_width(bw);
  mgraphics.arc(cx, cy, R, angle(interp(VT, 0, false)) - Math.PI / 2, angle(1) - Math.PI / 2);
  mgraphics.stroke();

  var r0 = R + bw / 2, size = Math.max(6, 0.105 * fh);
  var ticks = [-20, -10, -7, -5, -3, -2, -1, 0, 1, 2, 3], names = ['20', '10', '7', '5', '3', '2', '1', '0', '1', '2', '3'];
  mgraphics.select_font_face('Arial Bold');
  mgraphics.set_font_size(size);
  for (i = 0; i < ticks.length; i++) {
    a = angle(interp(VT, ticks[i], false));
    colour(ticks[i] > 0 ? RED : INK, 1);
    stroke(cx + r0 * Math.sin(a), cy - r0 * Math.cos(a), cx + (r0 + 0.09 * fh) * Math.sin(a),
           cy - (r0 + 0.09 * fh) * Math.cos(a), 1.2);
    r = r0 + 0.17 * fh;
    label(names[i], cx + r * Math.sin(a), cy - r * Math.cos(a));
  }
  colour(INK, 1);
  for (i = 0; i < 2; i++) {
    a = angle(interp(VT, i === 0 ? -6 : -4, false));
    stroke(cx + r0 * Math.sin(a), cy - r0 * Math.cos(a), cx + (r0 + 0.07 * fh) * Math.sin(a),
           cy - (r0 + 0.07 * fh) * Math.cos(a), 1.2);
  }
  mgraphics.set_font_size(1.2 * size);
  label('-', fx + 0.10 * fw, fy + 0.53 * fh);
  colour(RED, 1);
  mgraphics.set_font_size(1.1 * size);
  label('+', fx + 0.875 * fw, fy + 0.56 * fh);

  var grSize = Math.max(5.5, 0.095 * fh);
  colour(RED, 1);
  mgraphics.set_line_width(1.1);
  mgraphics.arc(cx, cy, R2, angle(0) - Math.PI / 2, angle(1) - Math.PI / 2);
  mgraphics.stroke();
  mgraphics.set_font_size(grSize);
  for (i = 0; i < GT.length; i++) {
    a = angle(GT[i][1]);
    stroke(cx + R2 * Math.sin(a), cy - R2 * Math.cos(a), cx + (R2 - 0.045 * fh) * Math.sin(a),
           cy - (R2 - 0.045 * fh) * Math.cos(a), 1.2);
    r = R2 - 0.115 * fh;
    label(String(GT[i][0]), cx + r * Math.sin(a), cy - r * Math.cos(a));
  }
  colour(INK, 1);
  mgraphics.set_font_size(0.85 * grSize);
  label('G/R', fx + 0.12 * fw, fy + 0.70 * fh);
  mgraphics.set_font_size(1.1 * size);
  label('VU', fx + 0.90 * fw, fy + 0.24 * fh);

  colour(INK, 0.55);
  mgraphics.set_font_size(0.9 * grSize);
  var mark = CH;
  if (MS && CH === 'L') mark = 'M';
  if (MS && CH === 'R') mark = 'S';
  label(mark, fx + 0.5 * fw, fy + 0.92 * fh);

  a = angle(fraction(_p));
  var tip = R + 0.10 * fh, start = Math.max(0, (cy - (fy + fh + 1)) / Math.max(0.2, Math.cos(a)));
  mgraphics.set_source_rgba(0.25, 0.18, 0.08, 0.30);
  stroke(cx + start * Math.sin(a) + 1.5, cy - start * Math.cos(a) + 1.5, cx + tip * Math.sin(a) + 1.5,
         cy - tip * Math.cos(a) + 1.5, 2.2);
  mgraphics.set_source_rgb(0.05, 0.04, 0.03);
  stroke(cx + start * Math.sin(a), cy - start * Math.cos(a), cx + tip * Math.sin(a), cy - tip * Math.cos(a), 1.2);

  var glass = mgraphics.pattern_create_linear(0, fy, 0, fy + 0.55 * fh);
  glass.add_color_stop_rgba(0, 1, 1, 1, 0.12);
  glass.add_color_stop_rgba(0.5, 1, 1, 1, 0.05);
  glass.add_color_stop_rgba(1, 1, 1, 1, 0);
  mgraphics.set_source(glass);
  mgraphics.rectangle(fx, fy, fw, 0.55 * fh);
  mgraphics.fill();

  mgraphics.set_source_rgb(0.06, 0.06, 0.06);
  mgraphics.rectangle(fx, fy + fh, fw, h - 4 - (fy + fh));
  mgraphics.fill();
  mgraphics.set_source_rgb(0.02, 0.02, 0.02);
  mgraphics.rectangle(fx, h - 4, fw, 3);
  mgraphics.fill();
  var sr = 3.6, sy = fy + fh + 0.55 * (h - fy - fh - 4);
  mgraphics.set_source_rgb(0.30, 0.30, 0.30);
  mgraphics.ellipse(cx - sr, sy - sr, 2 * sr, 2 * sr);
  mgraphics.fill();
  mgraphics.set_source_rgb(0.02, 0.02, 0.02);
  stroke(cx - 0.7 * sr, sy + 0.5 * sr, cx + 0.7 * sr, sy - 0.5 * sr, 1.2);
}
