// A slotted screw head, drawn in the device's look. Uses dome.js. The look:
//   shadow  {colour, dx, dy, grow}: a disc of radius r + grow at (cx + dx, cy + dy);
//   head    {dome, lo, hi, pull, tint}: the domed head (a Dome, its greys, pull and [r, g, b] tint);
//   rim     {colour, inset, width}: a ring of radius r - inset, or null for none;
//   slot    {colour, width(r), reach}: the slot through the centre, reach x r either side;
//   marker  {colour, at, radius(r)}: a dot at `at` x r along the slot's upper half.
// Colours are [r, g, b] or [r, g, b, a].
function Screw(look) {
  this.look = look;
}
// A screw of radius r at (cx, cy) turned to angle a (radians from the top, clockwise), with its
// marker when `marked`.
Screw.prototype.draw = function (cx, cy, r, a, marked) {
  var k = this.look, ux = Math.sin(a), uy = -Math.cos(a);
  sourceOf(k.shadow.colour);
  disc(cx + k.shadow.dx, cy + k.shadow.dy, r + k.shadow.grow);
  var head = k.head;
  head.dome.draw(cx, cy, r, head.lo, head.hi, head.pull, head.tint[0], head.tint[1], head.tint[2]);
  if (k.rim) {
    sourceOf(k.rim.colour);
    ring(cx, cy, r - k.rim.inset, k.rim.width);
  }
  var slot = k.slot;
  sourceOf(slot.colour);
  mgraphics.set_line_width(slot.width(r));
  mgraphics.move_to(cx - slot.reach * r * ux, cy - slot.reach * r * uy);
  mgraphics.line_to(cx + slot.reach * r * ux, cy + slot.reach * r * uy);
  mgraphics.stroke();
  if (marked) {
    var m = k.marker;
    sourceOf(m.colour);
    disc(cx + m.at * r * ux, cy + m.at * r * uy, m.radius(r));
  }
};
