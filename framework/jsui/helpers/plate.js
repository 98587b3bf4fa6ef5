// The value plate a control shows while it is handled: it comes up at every touch and goes
// 900 ms (or `ms`) after the last one, at the first idle tick after that.
function ValuePlate(ms) {
  var self = this;
  this.shown = 0;
  this.ms = ms === undefined ? 900 : ms;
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
// Draws `text` on a rounded plate centred at cx with its top at `top`. Style fields (all
// optional): face, size, padX, padY, radius, fill, edge, ink (colour arrays r, g, b, a).
ValuePlate.prototype.draw = function (text, cx, top, style) {
  var s = style || {};
  var fill = s.fill || [0.03, 0.03, 0.035, 0.92];
  var edge = s.edge || [0.98, 0.72, 0.10, 0.95];
  var ink = s.ink || [1.0, 0.86, 0.35, 1];
  var radius = s.radius === undefined ? 3.5 : s.radius;
  mgraphics.select_font_face(s.face || "Arial Bold");
  mgraphics.set_font_size(s.size || 12);
  var m = mgraphics.text_measure(text);
  var pw = m[0] + (s.padX === undefined ? 10 : s.padX);
  var ph = m[1] + (s.padY === undefined ? 7 : s.padY);
  var px = cx - pw / 2;
  mgraphics.set_source_rgba(fill[0], fill[1], fill[2], fill[3]);
  mgraphics.rectangle_rounded(px, top, pw, ph, radius, radius);
  mgraphics.fill();
  mgraphics.set_source_rgba(edge[0], edge[1], edge[2], edge[3]);
  mgraphics.set_line_width(1);
  mgraphics.rectangle_rounded(px + 0.5, top + 0.5, pw - 1, ph - 1, radius, radius);
  mgraphics.stroke();
  mgraphics.set_source_rgba(ink[0], ink[1], ink[2], ink[3]);
  mgraphics.move_to(cx - m[0] / 2, top + ph / 2 + 0.36 * m[1]);
  mgraphics.show_text(text);
  return [px, top, pw, ph];
};
