// A soft cast shadow: translucent discs, by the device's laws:
//   count       the number of discs, drawn from k = 0;
//   radius(r, k) the radius of disc k under a thing of radius r (none at 0 or less);
//   shift(k)    how far its centre lies along the shadow's offset (dx, dy), 1 for all of it;
//   colour(k)   its colour [r, g, b, a].
function Shadow(laws) {
  this.count = laws.count;
  this.radius = laws.radius;
  this.shift = laws.shift;
  this.colour = laws.colour;
}
// The shadow of a thing of radius r at (cx, cy), cast by (dx, dy).
Shadow.prototype.draw = function (cx, cy, r, dx, dy) {
  for (var k = 0; k < this.count; k++) {
    var rr = this.radius(r, k);
    if (rr <= 0) continue;
    var c = this.colour(k), s = this.shift(k);
    var x = cx + dx * s, y = cy + dy * s;
    mgraphics.set_source_rgba(c[0], c[1], c[2], c[3]);
    mgraphics.ellipse(x - rr, y - rr, 2 * rr, 2 * rr);
    mgraphics.fill();
  }
};
