// A latching push button of the preamplifier's panel: an ivory square cap in a dark hole that
// sits deeper while latched. Arguments: the legend ("phase" draws the slashed-circle sign) and
// the initial state, 0 or 1. A click anywhere flips it and sends the new state.
autowatch = 1;
inlets = 1;
outlets = 1;
mgraphics.init();
mgraphics.relative_coords = 0;
mgraphics.autofill = 0;

var LEGEND = jsarguments.length > 1 ? String(jsarguments[1]) : "EQ";
var on = jsarguments.length > 2 ? (Math.round(Number(jsarguments[2])) ? 1 : 0) : 0;
var INK = [0.08, 0.08, 0.08];

function onclick() {
  on = on ? 0 : 1;
  outlet(0, on);
  mgraphics.redraw();
}

// The patch's value is shown; nothing is sent back.
function val(x) {
  on = Number(x) > 0.5 ? 1 : 0;
  mgraphics.redraw();
}
function msg_int(x) { val(x); }
function msg_float(x) { val(x); }
function bang() { mgraphics.redraw(); }
function onresize() { mgraphics.redraw(); }

function roundedFill(x, y, w, h, r) {
  mgraphics.rectangle_rounded(x, y, w, h, r, r);
  mgraphics.fill();
}

// A text centred on (cx, cy) with its baseline 0.36 of its height below.
function centredText(text, cx, cy) {
  var m = mgraphics.text_measure(text);
  mgraphics.move_to(cx - m[0] / 2, cy + 0.36 * m[1]);
  mgraphics.show_text(text);
}

function legend(cx, cy, fw, fh) {
  mgraphics.set_source_rgb(INK[0], INK[1], INK[2]);
  if (LEGEND === "phase") {
    var r = 0.17 * Math.min(fw, fh);
    mgraphics.set_line_width(1.5);
    mgraphics.ellipse(cx - 0.8 * r, cy - r, 1.6 * r, 2 * r);
    mgraphics.stroke();
    mgraphics.move_to(cx - 1.05 * r, cy + 1.25 * r);
    mgraphics.line_to(cx + 1.05 * r, cy - 1.25 * r);
    mgraphics.stroke();
    return;
  }
  mgraphics.select_font_face("Arial Bold");
  if (LEGEND.length > 2) {
    mgraphics.set_font_size(Math.min(0.55 * fh, 7.5));
    centredText(LEGEND, cx, cy);
    return;
  }
  var size = Math.min(0.40 * fw, 11), pitch = 0.95 * size;
  mgraphics.set_font_size(size);
  for (var i = 0; i < LEGEND.length; i++) centredText(LEGEND.charAt(i), cx, cy - (LEGEND.length - 1) * pitch / 2 + i * pitch);
}

function paint() {
  var w = box.rect[2], h = box.rect[3];
  var depth = on ? 1.2 : 0, side = on ? 1.0 : 3.2;
  mgraphics.set_source_rgb(0.03, 0.03, 0.03);
  roundedFill(0, 0, w, h, 2);
  mgraphics.set_source_rgb(0.55, 0.54, 0.49);
  roundedFill(1.5, 1.5 + depth, w - 3, h - 3 - depth, 2);

  // The face, shaded from top to bottom one row at a time.
  var fx = 2, fy = 1.5 + depth, fw = w - 4, fh = h - 3 - side - depth;
  var rows = Math.round(fh), top = on ? 0.80 : 0.86;
  for (var i = 0; i < rows; i++) {
    var t = i / Math.max(1, rows - 1), v = top - 0.07 * t;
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

  legend(fx + fw / 2, fy + fh / 2, fw, fh);
}
