// A slotted screw head turned to angle `a` (radians from the top, clockwise): its shadow, a
// domed head, its rim and the slot. Uses dome.js. Options: grey (0.30 to 0.72), slot colour,
// slotWidth (max(1.4, 0.30 r)), marker (true: a white dot on the slot's upper end).
function screw(cx, cy, r, a, o) {
  o = o || {};
  var ux = Math.sin(a), uy = -Math.cos(a);
  mgraphics.set_source_rgba(0, 0, 0, 0.6);
  disc(cx + 0.7, cy + 1.0, r + 0.8);
  dome(cx, cy, r, o.greyRim === undefined ? 0.30 : o.greyRim, o.greyTop === undefined ? 0.72 : o.greyTop, 0.2, 1, 1.004, 1.02);
  mgraphics.set_source_rgb(0.12, 0.12, 0.12);
  ring(cx, cy, r - 0.4, 0.8);
  var slot = o.slot || [0.05, 0.05, 0.05];
  mgraphics.set_source_rgb(slot[0], slot[1], slot[2]);
  mgraphics.set_line_width(o.slotWidth === undefined ? Math.max(1.4, 0.30 * r) : o.slotWidth);
  mgraphics.move_to(cx - 0.78 * r * ux, cy - 0.78 * r * uy);
  mgraphics.line_to(cx + 0.78 * r * ux, cy + 0.78 * r * uy);
  mgraphics.stroke();
  if (o.marker) {
    mgraphics.set_source_rgb(0.97, 0.97, 0.97);
    disc(cx + 0.55 * r * ux, cy + 0.55 * r * uy, Math.max(0.9, 0.14 * r));
  }
}
