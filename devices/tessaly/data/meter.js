// A moving-needle gain-reduction meter: bezel, a face lit from below by a green and a blue lamp,
// a scale of 0 to 20 dB of compression and the needle. The patch sends the needle position in dB
// (0 at rest, negative under reduction), already moved like a needle by the DSP core.
autowatch = 1;
inlets = 1;
outlets = 0;
mgraphics.init();
mgraphics.relative_coords = 0;
mgraphics.autofill = 0;

var _db = 0;
var MARK = jsarguments.length > 1 ? String(jsarguments[1]) : "";
var SWEEP = 46.0;
var INK = [0.90, 0.91, 0.92];

// Scale position f (0 at 0 dB, 1 at 20 dB) as an angle from straight up, clockwise; the needle
// may travel 0.8 dB past either end.
function ang(f) {
  f = Math.max(-0.04, Math.min(1.06, f));
  return (-SWEEP + 2 * SWEEP * f) * Math.PI / 180;
}

function pos(v) {
  if (v === _db) return;
  _db = v;
  mgraphics.redraw();
}
function msg_float(v) { pos(v); }
function label(s) {
  MARK = String(s);
  mgraphics.redraw();
}
function bang() { mgraphics.redraw(); }
function onresize() { mgraphics.redraw(); }

function centred(s, x, y, size, bold) {
  mgraphics.select_font_face(bold ? "Arial Bold" : "Arial");
  mgraphics.set_font_size(size);
  var m = mgraphics.text_measure(s);
  mgraphics.move_to(x - m[0] / 2, y + 0.36 * m[1]);
  mgraphics.show_text(s);
}

// Stacked translucent half-ellipses standing on the face's lower edge.
function glow(x, ybase, rx, ry, c, n, alpha) {
  mgraphics.set_source_rgba(c[0], c[1], c[2], alpha);
  for (var i = 0; i < n; i++) {
    var t = 1 - i / n;
    mgraphics.save();
    mgraphics.translate(x, ybase);
    mgraphics.scale(1, ry / rx);
    mgraphics.arc(0, 0, rx * t, Math.PI, 2 * Math.PI);
    mgraphics.close_path();
    mgraphics.fill();
    mgraphics.restore();
  }
}

function bezelPattern(h) {
  var p = mgraphics.pattern_create_linear(0, 0, 0, h);
  p.add_color_stop_rgba(0, 0.36, 0.37, 0.39, 1);
  p.add_color_stop_rgba(0.12, 0.14, 0.15, 0.16, 1);
  p.add_color_stop_rgba(1, 0.07, 0.07, 0.08, 1);
  return p;
}

function fillRect(x, y, w, h) {
  mgraphics.rectangle(x, y, w, h);
  mgraphics.fill();
}

function stroke(x0, y0, x1, y1, width) {
  mgraphics.set_line_width(width);
  mgraphics.move_to(x0, y0);
  mgraphics.line_to(x1, y1);
  mgraphics.stroke();
}

function paint() {
  var w = box.rect[2], h = box.rect[3];
  var fx = 7, fy = 7, fw = w - 14, fh = h - 14, i;

  mgraphics.set_source_rgb(0.03, 0.03, 0.035);
  mgraphics.rectangle_rounded(0, 0, w, h, 5, 5);
  mgraphics.fill();
  mgraphics.set_source(bezelPattern(h));
  mgraphics.rectangle_rounded(1.5, 1.5, w - 3, h - 3, 4, 4);
  mgraphics.fill();

  var face = mgraphics.pattern_create_linear(0, fy, 0, fy + fh);
  face.add_color_stop_rgba(0, 0.075, 0.08, 0.09, 1);
  face.add_color_stop_rgba(1, 0.035, 0.035, 0.045, 1);
  mgraphics.set_source(face);
  fillRect(fx, fy, fw, fh);

  var base = fy + fh;
  glow(fx + 0.20 * fw, base, 0.19 * fw, 0.62 * fh, [0.25, 1.0, 0.40], 14, 0.05);
  glow(fx + 0.80 * fw, base, 0.19 * fw, 0.62 * fh, [0.20, 0.50, 1.0], 14, 0.055);
  glow(fx + 0.20 * fw, base, 0.07 * fw, 0.16 * fh, [0.75, 1.0, 0.80], 6, 0.14);
  glow(fx + 0.80 * fw, base, 0.07 * fw, 0.16 * fh, [0.72, 0.85, 1.0], 6, 0.14);

  // The bezel again around the face, over any light that spilled past it.
  mgraphics.set_source(bezelPattern(h));
  fillRect(1.5, 1.5, w - 3, fy - 1.5);
  fillRect(1.5, fy + fh, w - 3, h - fy - fh - 1.5);
  fillRect(1.5, fy, fx - 1.5, fh);
  fillRect(fx + fw, fy, w - fx - fw - 1.5, fh);

  var R = 0.98 * fh, cx = fx + fw / 2, cy = fy + 0.30 * fh + R;
  mgraphics.set_source_rgba(INK[0], INK[1], INK[2], 0.85);
  mgraphics.set_line_width(1.1);
  mgraphics.arc(cx, cy, 0.80 * R, ang(0) - Math.PI / 2, ang(1) - Math.PI / 2);
  mgraphics.stroke();

  var fs = Math.max(6.5, 0.12 * fh);
  for (i = 0; i <= 20; i++) {
    var a = ang(i / 20), sx = Math.sin(a), sy = -Math.cos(a);
    var major = i % 4 === 0, r0 = 0.80 * R, r1 = major ? 0.88 * R : 0.845 * R, rn = 0.97 * R;
    mgraphics.set_source_rgba(INK[0], INK[1], INK[2], major ? 0.95 : 0.6);
    stroke(cx + sx * r0, cy + sy * r0, cx + sx * r1, cy + sy * r1, major ? 1.3 : 0.8);
    if (major) {
      mgraphics.set_source_rgb(INK[0], INK[1], INK[2]);
      centred(String(i), cx + sx * rn, cy + sy * rn, fs, true);
    }
  }

  mgraphics.set_source_rgba(INK[0], INK[1], INK[2], 0.9);
  centred("dB", cx, fy + 0.60 * fh, 0.95 * fs, true);
  centred("COMPRESSION", cx, fy + 0.74 * fh, 0.80 * fs, true);
  if (MARK !== "") {
    mgraphics.set_source_rgba(0.18, 0.86, 0.82, 0.8);
    centred(MARK, fx + 0.08 * fw, fy + 0.16 * fh, 0.9 * fs, true);
  }

  // The needle starts where it crosses the line just below the face.
  var a0 = ang(Math.max(0, -_db) / 20), nx = Math.sin(a0), ny = -Math.cos(a0);
  var rb = Math.max(0, (cy - (fy + fh + 1)) / Math.max(0.2, Math.cos(a0))), rt = 0.93 * R;
  mgraphics.set_source_rgba(0, 0, 0, 0.5);
  stroke(cx + nx * rb + 1.4, cy + ny * rb + 1.4, cx + nx * rt + 1.4, cy + ny * rt + 1.4, 2.2);
  mgraphics.set_source_rgb(0.96, 0.96, 0.94);
  stroke(cx + nx * rb, cy + ny * rb, cx + nx * rt, cy + ny * rt, 1.3);

  var glass = mgraphics.pattern_create_linear(0, fy, 0, fy + fh / 2);
  glass.add_color_stop_rgba(0, 1, 1, 1, 0.10);
  glass.add_color_stop_rgba(1, 1, 1, 1, 0);
  mgraphics.set_source(glass);
  fillRect(fx, fy, fw, fh / 2);
  mgraphics.set_source_rgba(0, 0, 0, 0.6);
  mgraphics.set_line_width(2);
  mgraphics.rectangle(fx + 1, fy + 1, fw - 2, fh - 2);
  mgraphics.stroke();
}
