// The value plate a control shows while it is handled: it comes up at every touch and goes `ms`
// after the last one, at the first idle tick after that.
function ValuePlate(ms) {
  var self = this;
  this.shown = 0;
  this.ms = ms;
  this.task = new Task(function () {
    self.shown = 0;
    mgraphics.redraw();
  }, this);
}
ValuePlate.prototype.touch = function () {
  this.shown = 1;
  this.task.cancel();
  this.task.schedule(this.ms);
};
// Draws `text` on a rounded plate centred at cx with its top at y (a number, or a function of
// the plate's height ph that gives it, for a plate placed by its own size), in the device's style:
// face and size of the text; padX and padY, what the plate adds to the text's width and
// height; radius of its corners; fill, edge and ink colours [r, g, b, a]; edgeWidth of the
// edge's line; baseline(top, ph, textHeight, y), where the text sits on a plate ph high.
// Optional: middle (true: y is the plate's middle, not its top); shadow {colour, dx, dy}, a
// plate of the same size under it, moved by (dx, dy). Returns [x, top, width, height].
ValuePlate.prototype.draw = function (text, cx, y, style) {
  var s = style, fill = s.fill, edge = s.edge, ink = s.ink;
  mgraphics.select_font_face(s.face);
  mgraphics.set_font_size(s.size);
  var m = mgraphics.text_measure(text);
  var pw = m[0] + s.padX;
  var ph = m[1] + s.padY;
  var px = cx - pw / 2, top = typeof y === "function" ? y(ph) : s.middle ? y - ph / 2 : y;
  if (s.shadow) {
    var shade = s.shadow.colour;
    mgraphics.set_source_rgba(shade[0], shade[1], shade[2], shade[3]);
    mgraphics.rectangle_rounded(px + s.shadow.dx, top + s.shadow.dy, pw, ph, s.radius, s.radius);
    mgraphics.fill();
  }
  mgraphics.set_source_rgba(fill[0], fill[1], fill[2], fill[3]);
  mgraphics.rectangle_rounded(px, top, pw, ph, s.radius, s.radius);
  mgraphics.fill();
  mgraphics.set_source_rgba(edge[0], edge[1], edge[2], edge[3]);
  mgraphics.set_line_width(s.edgeWidth);
  var inset = s.edgeWidth / 2;
  mgraphics.rectangle_rounded(px + inset, top + inset, pw - s.edgeWidth, ph - s.edgeWidth, s.radius, s.radius);
  mgraphics.stroke();
  mgraphics.set_source_rgba(ink[0], ink[1], ink[2], ink[3]);
  mgraphics.move_to(cx - m[0] / 2, s.baseline(top, ph, m[1], y));
  mgraphics.show_text(text);
  return [px, top, pw, ph];
};
