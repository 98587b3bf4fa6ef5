// Discs, rings and the shaded domes of knob caps, screw heads and lamps. A helper's code is
// shared; its numbers are the device's own, given as data.
function disc(cx, cy, r) {
  if (r <= 0) return;
  mgraphics.ellipse(cx - r, cy - r, 2 * r, 2 * r);
  mgraphics.fill();
}
function ring(cx, cy, r, width) {
  mgraphics.set_line_width(width);
  mgraphics.ellipse(cx - r, cy - r, 2 * r, 2 * r);
  mgraphics.stroke();
}
// Sets the source to a colour [r, g, b] or [r, g, b, a].
function sourceOf(c) {
  if (c.length > 3) mgraphics.set_source_rgba(c[0], c[1], c[2], c[3]);
  else mgraphics.set_source_rgb(c[0], c[1], c[2]);
}

// A dome drawn as stacked discs that shrink towards the light, by the device's laws:
//   count(r)   the number of discs of a dome of radius r;
//   for disc i of n, t = i / (n - 1) (0 the disc at the rim, 1 the top one):
//   shade(t)   how far its grey has gone from the rim's to the top's;
//   radius(t)  its radius, as a share of r;
//   offset(t)  how far its centre has moved towards the light, as a share of r x pull;
//   light      [x, y], the direction towards the light.
function Dome(laws) {
  this.count = laws.count;
  this.shade = laws.shade;
  this.radius = laws.radius;
  this.offset = laws.offset;
  this.light = laws.light;
}
// A dome of radius r at (cx, cy), grey lo at the rim to hi on top, each channel multiplied by
// the tint (tr, tg, tb), its top pulled `pull` radii towards the light.
Dome.prototype.draw = function (cx, cy, r, lo, hi, pull, tr, tg, tb) {
  var n = this.count(r), lx = this.light[0], ly = this.light[1];
  for (var i = 0; i < n; i++) {
    var t = i / (n - 1);
    var v = lo + (hi - lo) * this.shade(t), o = this.offset(t);
    mgraphics.set_source_rgb(v * tr, v * tg, v * tb);
    disc(cx + lx * r * pull * o, cy + ly * r * pull * o, r * this.radius(t));
  }
};
