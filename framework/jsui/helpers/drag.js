// Vertical drag of a knob's value. The value follows the distance from the point where the
// gesture began, so changing the fine-drag key mid-gesture rescales the whole distance. A reset
// to the default (alt/ctrl click, double click) re-anchors the drag at the default and at the
// pointer's current position, so the next pixel of movement goes on from the default.
function KnobDrag() {
  this.y = 0;
  this.v = 0;
}
KnobDrag.prototype.begin = function (y, v) {
  this.y = y;
  this.v = v;
};
// Re-anchors at (y, def) and returns def, for the caller to send.
KnobDrag.prototype.reset = function (y, def) {
  this.y = y;
  this.v = def;
  return def;
};
// The value at pointer y when the whole range takes `span` pixels; upwards raises it.
KnobDrag.prototype.value = function (y, range, span) {
  return this.v + (this.y - y) * range / span;
};
