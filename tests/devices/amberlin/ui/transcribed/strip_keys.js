// The strip keys' drawing, written out plainly from their description for the tests: L, LINK
// and R, pressed and lit by the link and the side.

var SIDE = 0, SLNK = 1, MS = 0, MODEL = 1;
function nearest(x) { return Math.floor(x + 0.5); }
function slink(l) { SLNK = l ? 1 : 0; }
function ms(m) { MS = nearest(m) === 1 ? 1 : 0; }
function model(m) { MODEL = Math.min(2, Math.max(0, nearest(m))); }
function side(s) { SIDE = s ? 1 : 0; }

function part(x, y, w, h, r, g, b) {
  mgraphics.set_source_rgb(r, g, b);
  mgraphics.rectangle(x, y, w, h);
  mgraphics.fill();
}
function key(x, w, label, pressed, lit) {
  var y = 2, h = 14;
  mgraphics.set_source_rgba(0, 0, 0, 0.95);
  mgraphics.rectangle_rounded(x - 1.2, y - 1.2, w + 2.4, h + 2.4, 2, 2);
  mgraphics.fill();
  if (pressed) {
    part(x, y, w, h, 0.105, 0.105, 0.105);
    part(x, y + h - 1.6, w, 1.6, 0.04, 0.04, 0.043);
    part(x, y, w, 1.3, 0.07, 0.07, 0.07);
  } else {
    part(x, y, w, h, 0.19, 0.19, 0.19);
    part(x, y, 1.2, h, 0.31, 0.31, 0.32);
    part(x, y, w, 1.0, 0.27, 0.28, 0.28);
    part(x + w - 1.2, y, 1.2, h, 0.12, 0.12, 0.13);
    part(x, y + h - 1.0, w, 1.0, 0.12, 0.12, 0.13);
  }
  mgraphics.select_font_face('Arial Bold');
  mgraphics.set_font_size(label === 'LINK' ? 7.2 : 8.5);
  if (lit) mgraphics.set_source_rgb(1.0, 0.74, 0.32);
  else mgraphics.set_source_rgb(0.60, 0.60, 0.58);
  var width = mgraphics.text_measure(label)[0];
  mgraphics.move_to(x + w / 2 - width / 2, y + h / 2 + 3.0 + (pressed ? 0.5 : 0));
  mgraphics.show_text(label);
}

function paint() {
  var linked = SLNK === 1;
  key(2, 18, MS ? 'M' : 'L', !linked && SIDE === 0, linked || SIDE === 0);
  key(23, 28, 'LINK', linked, linked);
  key(54, 18, MS ? 'S' : 'R', !linked && SIDE === 1, linked || SIDE === 1);
}
