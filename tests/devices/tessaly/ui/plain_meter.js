// The gain-reduction meter written out plainly: the yardstick the panel's meter script is held
// against call for call.
autowatch = 1;
inlets = 1;
outlets = 0;
mgraphics.init();
mgraphics.relative_coords = 0;
mgraphics.autofill = 0;

var _db = 0;
var MARK = jsarguments.length > 1 ? String(jsarguments[1]) : "";
var SWEEP = 46.0;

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

function ang(f) {
  f = Math.max(-0.04, Math.min(1.06, f));
  return (-SWEEP + 2 * SWEEP * f) * Math.PI / 180;
}

function centredText(s, x, y, size, bold) {
  mgraphics.select_font_face(bold ? "Arial Bold" : "Arial");
  mgraphics.set_font_size(size);
  var m = mgraphics.text_measure(s);
  mgraphics.move_to(x - m[0] / 2, y + 0.36 * m[1]);
  mgraphics.show_text(s);
}

function lampGlow(x, ybase, rx, ry, c, n, alpha) {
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

function bezelGradient(h) {
  var p = mgraphics.pattern_create_linear(0, 0, 0, h);
  p.add_color_stop_rgba(0, 0.36, 0.37, 0.39, 1);
  p.add_color_stop_rgba(0.12, 0.14, 0.15, 0.16, 1);
  p.add_color_stop_rgba(1, 0.07, 0.07, 0.08, 1);
  return p;
}

function line(x0, y0, x1, y1, width) {
  mgraphics.set_line_width(width);
  mgraphics.move_to(x0, y0);
  mgraphics.line_to(x1, y1);
  mgraphics.stroke();
}

function paint() {
  var w = box.rect[2] - box.rect[0], h = box.rect[3] - box.rect[1];
  var fx = 7, fy = 7, fw = w - 14, fh = h - 14, i;

  // Bezel.
  mgraphics.set_source_rgb(0.03, 0.03, 0.035);
  mgraphics.rectangle_rounded(0, 0, w, h, 5, 5);
  mgraphics.fill();
  mgraphics.set_source(bezelGradient(h));
  mgraphics.rectangle_rounded(1.5, 1.5, w - 3, h - 3, 4, 4);
  mgraphics.fill();

  // Face.
  var face = mgraphics.pattern_create_linear(0, fy, 0, fy + fh);
  face.add_color_stop_rgba(0, 0.075, 0.08, 0.09, 1);
  face.add_color_stop_rgba(1, 0.035, 0.035, 0.045, 1);
  mgraphics.set_source(face);
  mgraphics.rectangle(fx, fy, fw, fh);
  mgraphics.fill();

  // Lamps standing on the face's lower edge.
  lampGlow(fx + 0.20 * fw, fy + fh, 0.19 * fw, 0.62 * fh, [0.25, 1.0, 0.40], 14, 0.05);
  lampGlow(fx + 0.80 * fw, fy + fh, 0.19 * fw, 0.62 * fh, [0.20, 0.50, 1.0], 14, 0.055);
  lampGlow(fx + 0.20 * fw, fy + fh, 0.07 * fw, 0.16 * fh, [0.75, 1.0, 0.80], 6, 0.14);
  lampGlow(fx + 0.80 * fw, fy + fh, 0.07 * fw, 0.16 * fh, [0.72, 0.85, 1.0], 6, 0.14);

  // The bezel frame again around the face.
  mgraphics.set_source(bezelGradient(h));
  mgraphics.rectangle(1.5, 1.5, w - 3, fy - 1.5);
  mgraphics.fill();
  mgraphics.rectangle(1.5, fy + fh, w - 3, h - fy - fh - 1.5);
  mgraphics.fill();
  mgraphics.rectangle(1.5, fy, fx - 1.5, fh);
  mgraphics.fill();
  mgraphics.rectangle(fx + fw, fy, w - fx - fw - 1.5, fh);
  mgraphics.fill();

  var R = 0.98 * fh, cx = fx + fw / 2, cy = fy + 0.30 * fh + R;
  var ink = [0.90, 0.91, 0.92];

  // Scale arc.
  mgraphics.set_source_rgba(ink[0], ink[1], ink[2], 0.85);
  mgraphics.set_line_width(1.1);
  mgraphics.arc(cx, cy, 0.80 * R, ang(0) - Math.PI / 2, ang(1) - Math.PI / 2);
  mgraphics.stroke();

  // Ticks and numbers.
  var fs = Math.max(6.5, 0.12 * fh);
  for (i = 0; i <= 20; i++) {
    var a = ang(i / 20), dx = Math.sin(a), dy = -Math.cos(a);
    var r0 = 0.80 * R;
    if (i % 4 === 0) {
      var r1 = 0.88 * R;
      mgraphics.set_source_rgba(ink[0], ink[1], ink[2], 0.95);
      line(cx + r0 * dx, cy + r0 * dy, cx + r1 * dx, cy + r1 * dy, 1.3);
      var rn = 0.97 * R;
      mgraphics.set_source_rgb(ink[0], ink[1], ink[2]);
      centredText(String(i), cx + rn * dx, cy + rn * dy, fs, true);
    } else {
      var r2 = 0.845 * R;
      mgraphics.set_source_rgba(ink[0], ink[1], ink[2], 0.6);
      line(cx + r0 * dx, cy + r0 * dy, cx + r2 * dx, cy + r2 * dy, 0.8);
    }
  }

  // Legends.
  mgraphics.set_source_rgba(ink[0], ink[1], ink[2], 0.9);
  centredText("dB", cx, fy + 0.60 * fh, 0.95 * fs, true);
  centredText("COMPRESSION", cx, fy + 0.74 * fh, 0.80 * fs, true);
  if (MARK !== "") {
    mgraphics.set_source_rgba(0.18, 0.86, 0.82, 0.8);
    centredText(MARK, fx + 0.08 * fw, fy + 0.16 * fh, 0.9 * fs, true);
  }

  // Needle, from where it crosses the line just below the face.
  var f0 = Math.max(0, -_db) / 20, a0 = ang(f0), nx = Math.sin(a0), ny = -Math.cos(a0);
  var rb = Math.max(0, (cy - (fy + fh + 1)) / Math.max(0.2, Math.cos(a0))), rt = 0.93 * R;
  mgraphics.set_source_rgba(0, 0, 0, 0.5);
  line(cx + nx * rb + 1.4, cy + ny * rb + 1.4, cx + nx * rt + 1.4, cy + ny * rt + 1.4, 2.2);
  mgraphics.set_source_rgb(0.96, 0.96, 0.94);
  line(cx + nx * rb, cy + ny * rb, cx + nx * rt, cy + ny * rt, 1.3);

  // Glass.
  var glass = mgraphics.pattern_create_linear(0, fy, 0, fy + fh / 2);
  glass.add_color_stop_rgba(0, 1, 1, 1, 0.10);
  glass.add_color_stop_rgba(1, 1, 1, 1, 0);
  mgraphics.set_source(glass);
  mgraphics.rectangle(fx, fy, fw, fh / 2);
  mgraphics.fill();
  mgraphics.set_source_rgba(0, 0, 0, 0.6);
  mgraphics.set_line_width(2);
  mgraphics.rectangle(fx + 1, fy + 1, fw - 2, fh - 2);
  mgraphics.stroke();
}
