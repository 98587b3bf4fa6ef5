// A soft cast shadow: `count` concentric translucent discs, offset from the centre, each a little
// smaller and darker than the one before. Options: count (6), dx, dy (offset), alpha (0.10),
// alphaStep (0.03), scale (1.10), scaleStep (0.02).
function shadow(cx, cy, r, o) {
  o = o || {};
  var count = o.count === undefined ? 6 : o.count;
  var alpha = o.alpha === undefined ? 0.10 : o.alpha;
  var alphaStep = o.alphaStep === undefined ? 0.03 : o.alphaStep;
  var scale = o.scale === undefined ? 1.10 : o.scale;
  var scaleStep = o.scaleStep === undefined ? 0.02 : o.scaleStep;
  var x = cx + (o.dx || 0), y = cy + (o.dy || 0);
  for (var i = 0; i < count; i++) {
    var rr = r * (scale - scaleStep * i);
    if (rr <= 0) continue;
    mgraphics.set_source_rgba(0, 0, 0, alpha + alphaStep * i);
    mgraphics.ellipse(x - rr, y - rr, 2 * rr, 2 * rr);
    mgraphics.fill();
  }
}
