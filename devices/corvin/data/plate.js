// The front plate of one strip: the brushed plate, its frame, rack slots and screws, the
// printed legends, guide lines and icons, the index marks over the big knobs and the wordmark.
// Nothing on it moves; it takes no mouse and sends nothing. Uses dome.js, grain.js and
// panel_layout.js.
autowatch = 1;
inlets = 1;
outlets = 0;
mgraphics.init();
mgraphics.relative_coords = 0;
mgraphics.autofill = 0;

var INK = {w: [0.96, 0.96, 0.94], y: [1.0, 0.84, 0.16], d: [0.70, 0.70, 0.70]};
var PRINT = [0.93, 0.93, 0.91];  // frame and guide lines

function bang() { mgraphics.redraw(); }
function onresize() { mgraphics.redraw(); }

function fillRect(x, y, w, h) {
  mgraphics.rectangle(x, y, w, h);
  mgraphics.fill();
}

function ellipseFill(x, y, w, h) {
  mgraphics.ellipse(x, y, w, h);
  mgraphics.fill();
}

// Brushed dark plate: a soft vertical shading, a fixed grain, a lit top edge and a dark bottom.
function plateTexture(W, H) {
  for (var i = 0; i < H; i++) {
    var t = i / (H - 1);
    var v = 0.155 + 0.035 * Math.sin(Math.PI * (0.12 + 0.55 * t)) - 0.045 * t;
    mgraphics.set_source_rgb(v, 1.01 * v, 1.045 * v);
    fillRect(0, i, W, 1.2);
  }
  grain(Math.round(W * H / 22), hashScatter(0, 0, W, H, 0, 7919, 104729), speck);
  mgraphics.set_source_rgba(1, 1, 1, 0.16);
  fillRect(0, 0, W, 1);
  mgraphics.set_source_rgba(0, 0, 0, 0.55);
  fillRect(0, H - 1.5, W, 1.5);
}

function rackSlot(cx, cy) {
  mgraphics.set_source_rgba(0, 0, 0, 0.9);
  mgraphics.rectangle_rounded(cx - 11, cy - 6.5, 22, 13, 6.5, 6.5);
  mgraphics.fill();
  mgraphics.set_source_rgb(0.08, 0.08, 0.085);
  mgraphics.rectangle_rounded(cx - 10, cy - 5.5, 20, 11, 5.5, 5.5);
  mgraphics.fill();
  mgraphics.set_source_rgba(1, 1, 1, 0.22);
  mgraphics.set_line_width(0.8);
  mgraphics.move_to(cx - 7, cy + 6.4);
  mgraphics.line_to(cx + 7, cy + 6.4);
  mgraphics.stroke();
}

function frame(f) {
  mgraphics.set_source_rgb(PRINT[0], PRINT[1], PRINT[2]);
  mgraphics.set_line_width(1.4);
  mgraphics.rectangle_rounded(f[0], f[1], f[2], f[3], f[4], f[4]);
  mgraphics.stroke();
}

// A cross-head screw, its head shaded towards the upper left.
function screwHead(cx, cy) {
  var r = 7.2;
  mgraphics.set_source_rgba(0, 0, 0, 0.6);
  disc(cx + 0.8, cy + 1.1, r + 0.8);
  for (var i = 0; i <= 8; i++) {
    var t = i / 8, v = 0.10 + 0.34 * Math.sqrt(t), rr = r * (1 - 0.9 * t);
    var x = cx - 0.62 * 0.25 * r * t, y = cy - 0.78 * 0.25 * r * t;
    mgraphics.set_source_rgb(v, v, 1.03 * v);
    disc(x, y, rr);
  }
  mgraphics.set_source_rgba(0.02, 0.02, 0.02, 0.9);
  ring(cx, cy, r, 0.8);
  var ux = Math.cos(0.5), uy = Math.sin(0.5), k = 0.7 * r;
  mgraphics.set_source_rgb(0, 0, 0);
  mgraphics.set_line_width(1.6);
  mgraphics.move_to(cx - k * ux, cy - k * uy);
  mgraphics.line_to(cx + k * ux, cy + k * uy);
  mgraphics.stroke();
  mgraphics.move_to(cx + k * uy, cy - k * ux);
  mgraphics.line_to(cx - k * uy, cy + k * ux);
  mgraphics.stroke();
  mgraphics.set_source_rgba(1, 1, 1, 0.22);
  ellipseFill(cx - 0.62 * r, cy - 0.76 * r, 0.7 * r, 0.4 * r);
}

function polyline(l) {
  mgraphics.set_source_rgb(PRINT[0], PRINT[1], PRINT[2]);
  mgraphics.set_line_width(l[0]);
  mgraphics.move_to(l[1], l[2]);
  for (var i = 3; i + 1 < l.length; i += 2) mgraphics.line_to(l[i], l[i + 1]);
  mgraphics.stroke();
}

// Filter and signal symbols next to the legends: high-pass slope, bell, sine.
function icon(kind, x, y) {
  mgraphics.set_source_rgb(0.95, 0.95, 0.93);
  mgraphics.set_line_width(1.3);
  if (kind === "hp") {
    mgraphics.move_to(x, y + 6);
    mgraphics.line_to(x + 6, y - 3);
    mgraphics.line_to(x + 18, y - 3);
    mgraphics.stroke();
  } else if (kind === "bell") {
    mgraphics.move_to(x, y + 5);
    mgraphics.curve_to(x + 7, y + 5, x + 8, y - 7, x + 11, y - 7);
    mgraphics.curve_to(x + 14, y - 7, x + 15, y + 5, x + 22, y + 5);
    mgraphics.stroke();
  } else if (kind === "sine") {
    mgraphics.set_line_width(1.5);
    mgraphics.move_to(x, y);
    mgraphics.curve_to(x + 6, y - 14, x + 12, y - 14, x + 16, y);
    mgraphics.curve_to(x + 20, y + 14, x + 26, y + 14, x + 32, y);
    mgraphics.stroke();
    mgraphics.set_line_width(0.8);
    mgraphics.move_to(x - 2, y);
    mgraphics.line_to(x + 34, y);
    mgraphics.stroke();
  }
}

function indexMark(ix, iy) {
  mgraphics.set_source_rgb(0.95, 0.95, 0.93);
  mgraphics.move_to(ix - 3.5, iy);
  mgraphics.line_to(ix + 3.5, iy);
  mgraphics.line_to(ix, iy + 6);
  mgraphics.close_path();
  mgraphics.fill();
}

function knockOut(k) {
  mgraphics.set_source_rgb(0.12, 0.12, 0.13);
  fillRect(k[0], k[1], k[2], k[3]);
}

// The device's name in squeezed bold italic with a soft drop shadow.
function wordmark(m) {
  var sx = m[4] ? m[4] : 1;
  mgraphics.select_font_face("Arial Bold Italic");
  mgraphics.set_font_size(m[2]);
  mgraphics.save();
  mgraphics.translate(m[0], m[1]);
  mgraphics.scale(sx, 1);
  mgraphics.set_source_rgba(0, 0, 0, 0.6);
  mgraphics.move_to(1.2 / sx, 1.4);
  mgraphics.show_text(m[3]);
  mgraphics.set_source_rgb(0.97, 0.97, 0.96);
  mgraphics.move_to(0, 0);
  mgraphics.show_text(m[3]);
  mgraphics.restore();
}

function legend(row) {
  var bold = row[7] === undefined ? 1 : row[7];
  mgraphics.select_font_face("Arial" + (bold ? " Bold" : "") + (row[6] ? " Italic" : ""));
  mgraphics.set_font_size(row[3]);
  var m = mgraphics.text_measure(row[2]);
  var x = row[0];
  if (row[5] === 0) x -= m[0] / 2;
  else if (row[5] === 1) x -= m[0];
  var ink = INK[row[4]] || INK.w;
  mgraphics.set_source_rgba(0, 0, 0, 0.55);
  mgraphics.move_to(x + 0.5, row[1] + 0.6);
  mgraphics.show_text(row[2]);
  mgraphics.set_source_rgb(ink[0], ink[1], ink[2]);
  mgraphics.move_to(x, row[1]);
  mgraphics.show_text(row[2]);
}

// One speck of the grain, light or dark by its shade k.
function speck(i, x, y, k) {
  if (k > 0.5) mgraphics.set_source_rgba(1, 1, 1, 0.035 + 0.03 * (k - 0.5));
  else mgraphics.set_source_rgba(0, 0, 0, 0.10 + 0.08 * k);
  mgraphics.rectangle(x, y, 1, 1);
  mgraphics.fill();
}

function paint() {
  var W = box.rect[2] - box.rect[0], H = box.rect[3] - box.rect[1];
  plateTexture(W, H);
  if (typeof LAYOUT === "undefined" || !LAYOUT) return;
  var i;
  for (i = 0; i < LAYOUT.slots.length; i++) rackSlot(LAYOUT.slots[i][0], LAYOUT.slots[i][1]);
  frame(LAYOUT.frame);
  for (i = 0; i < LAYOUT.screws.length; i++) screwHead(LAYOUT.screws[i][0], LAYOUT.screws[i][1]);
  for (i = 0; i < LAYOUT.lines.length; i++) polyline(LAYOUT.lines[i]);
  for (i = 0; i < LAYOUT.icons.length; i++) icon(LAYOUT.icons[i][0], LAYOUT.icons[i][1], LAYOUT.icons[i][2]);
  for (i = 0; i < LAYOUT.index.length; i++) indexMark(LAYOUT.index[i][0], LAYOUT.index[i][1]);
  for (i = 0; i < LAYOUT.knock.length; i++) knockOut(LAYOUT.knock[i]);
  wordmark(LAYOUT.wordmark);
  for (i = 0; i < LAYOUT.texts.length; i++) legend(LAYOUT.texts[i]);
}
