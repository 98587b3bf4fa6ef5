// The slice tab's drawing, written out plainly from its description for the tests: the two
// segments with their letters, the LINK button with its lamp and word.

var _tab = 0, _link = 1, _ms = 0;
function state(t, l, m) {
  _tab = t > 0.5 ? 1 : 0;
  _link = l > 0.5 ? 1 : 0;
  _ms = m > 0.5 ? 1 : 0;
}

function button(x, y, w, h, on) {
  mgraphics.set_source_rgba(0, 0, 0, 0.35);
  mgraphics.rectangle_rounded(x + 0.6, y + 1.0, w, h, 5, 5);
  mgraphics.fill();
  var g = mgraphics.pattern_create_linear(0, y, 0, y + h);
  if (on) {
    g.add_color_stop_rgb(0, 0.20, 0.20, 0.21);
    g.add_color_stop_rgb(1, 0.30, 0.30, 0.31);
  } else {
    g.add_color_stop_rgb(0, 0.93, 0.93, 0.92);
    g.add_color_stop_rgb(1, 0.70, 0.70, 0.69);
  }
  mgraphics.set_source(g);
  mgraphics.rectangle_rounded(x, y, w, h, 5, 5);
  mgraphics.fill();
  mgraphics.set_source_rgba(0, 0, 0, 0.45);
  mgraphics.set_line_width(0.8);
  mgraphics.rectangle_rounded(x + 0.4, y + 0.4, w - 0.8, h - 0.8, 5, 5);
  mgraphics.stroke();
}
function lamp(cx, cy, r, on) {
  if (on) {
    var glow = mgraphics.pattern_create_radial(cx, cy, 0.2 * r, cx, cy, 2.6 * r);
    glow.add_color_stop_rgba(0, 1.0, 0.70, 0.15, 0.7);
    glow.add_color_stop_rgba(1, 1.0, 0.6, 0.1, 0);
    mgraphics.set_source(glow);
    mgraphics.ellipse(cx - 2.6 * r, cy - 2.6 * r, 5.2 * r, 5.2 * r);
    mgraphics.fill();
  }
  var lens = mgraphics.pattern_create_radial(cx - 0.3 * r, cy - 0.35 * r, 0.05 * r, cx, cy, r);
  if (on) {
    lens.add_color_stop_rgb(0, 1.0, 0.98, 0.85);
    lens.add_color_stop_rgb(0.5, 1.0, 0.72, 0.18);
    lens.add_color_stop_rgb(1, 0.75, 0.40, 0.05);
  } else {
    lens.add_color_stop_rgb(0, 0.50, 0.40, 0.25);
    lens.add_color_stop_rgb(1, 0.20, 0.14, 0.06);
  }
  mgraphics.set_source(lens);
  mgraphics.ellipse(cx - r, cy - r, 2 * r, 2 * r);
  mgraphics.fill();
}
function centred(text, x, y) {
  var m = mgraphics.text_measure(text);
  mgraphics.move_to(x - m[0] / 2, y);
  mgraphics.show_text(text);
}

function paint() {
  var w = box.rect[2] - box.rect[0], h = box.rect[3] - box.rect[1], y = 1, bh = h - 3;
  var litA = _link === 1 || _tab === 0, litB = _link === 1 || _tab === 1;
  mgraphics.select_font_face('Arial Bold');
  mgraphics.set_font_size(10);
  button(0, y, 30, bh, litA);
  if (litA) mgraphics.set_source_rgb(0.98, 0.84, 0.45);
  else mgraphics.set_source_rgb(0.10, 0.10, 0.11);
  centred(_ms ? 'M' : 'L', 15, y + bh / 2 + 4);
  button(32, y, 30, bh, litB);
  if (litB) mgraphics.set_source_rgb(0.98, 0.84, 0.45);
  else mgraphics.set_source_rgb(0.10, 0.10, 0.11);
  centred(_ms ? 'S' : 'R', 47, y + bh / 2 + 4);
  var x = 72, bw = w - 73;
  button(x, y, bw, bh, false);
  lamp(x + 9, y + bh / 2, 3.2, _link === 1);
  mgraphics.select_font_face('Arial Bold');
  mgraphics.set_font_size(8.5);
  mgraphics.set_source_rgb(0.10, 0.10, 0.11);
  centred('LINK', x + 9 + (bw - 9) / 2, y + bh / 2 + 3.5);
}
