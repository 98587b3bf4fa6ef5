// The preamplifier's latching push button written out plainly: hole, cap side, shaded face,
// highlight, outline and legend, latched or out.
var LEGEND = jsarguments.length > 1 ? String(jsarguments[1]) : 'EQ';
var on = jsarguments.length > 2 ? (Math.round(Number(jsarguments[2])) ? 1 : 0) : 0;

function onclick() {
  on = on ? 0 : 1;
  outlet(0, on);
  mgraphics.redraw();
}
function val(x) {
  on = x > 0.5 ? 1 : 0;
  mgraphics.redraw();
}
function msg_int(x) { val(x); }
function msg_float(x) { val(x); }
function bang() { mgraphics.redraw(); }
function onresize() { mgraphics.redraw(); }

function centred(str, x, y) {
  var m = mgraphics.text_measure(str);
  mgraphics.move_to(x - m[0] / 2, y + 0.36 * m[1]);
  mgraphics.show_text(str);
}

function paint() {
  var w = box.rect[2] - box.rect[0], h = box.rect[3] - box.rect[1], i;
  var d = on ? 1.2 : 0, side = on ? 1.0 : 3.2;
  mgraphics.set_source_rgb(0.03, 0.03, 0.03);
  mgraphics.rectangle_rounded(0, 0, w, h, 2, 2);
  mgraphics.fill();
  mgraphics.set_source_rgb(0.55, 0.54, 0.49);
  mgraphics.rectangle_rounded(1.5, 1.5 + d, w - 3, h - 3 - d, 2, 2);
  mgraphics.fill();

  var fx = 2, fy = 1.5 + d, fw = w - 4, fh = h - 3 - side - d, n = Math.round(fh);
  for (i = 0; i < n; i++) {
    var t = i / Math.max(1, n - 1), v = (on ? 0.80 : 0.86) - 0.07 * t;
    mgraphics.set_source_rgb(v, 0.995 * v, 0.94 * v);
    mgraphics.rectangle(fx, fy + i, fw, 1.05);
    mgraphics.fill();
  }
  mgraphics.set_source_rgba(1, 1, 1, on ? 0.25 : 0.55);
  mgraphics.set_line_width(1);
  mgraphics.move_to(fx + 1, fy + 0.5);
  mgraphics.line_to(fx + fw - 1, fy + 0.5);
  mgraphics.stroke();
  mgraphics.set_source_rgba(0, 0, 0, 0.25);
  mgraphics.rectangle_rounded(fx + 0.5, fy + 0.5, fw - 1, fh - 1, 1.5, 1.5);
  mgraphics.stroke();

  var cx = fx + fw / 2, cy = fy + fh / 2;
  mgraphics.set_source_rgb(0.08, 0.08, 0.08);
  if (LEGEND === 'phase') {
    var r = 0.17 * Math.min(fw, fh);
    mgraphics.set_line_width(1.5);
    mgraphics.ellipse(cx - 0.8 * r, cy - r, 1.6 * r, 2 * r);
    mgraphics.stroke();
    mgraphics.move_to(cx - 1.05 * r, cy + 1.25 * r);
    mgraphics.line_to(cx + 1.05 * r, cy - 1.25 * r);
    mgraphics.stroke();
  } else if (LEGEND.length > 2) {
    mgraphics.select_font_face('Arial Bold');
    mgraphics.set_font_size(Math.min(0.55 * fh, 7.5));
    centred(LEGEND, cx, cy);
  } else {
    var size = Math.min(0.40 * fw, 11), pitch = 0.95 * size;
    mgraphics.select_font_face('Arial Bold');
    mgraphics.set_font_size(size);
    for (i = 0; i < LEGEND.length; i++) centred(LEGEND.charAt(i), cx, cy - (LEGEND.length - 1) * pitch / 2 + i * pitch);
  }
}
