// Discs, rings and the shaded dome of knob caps and screw heads. Light comes from (LX, LY),
// the upper left, unless a script sets them before drawing.
var LX = -0.62, LY = -0.78;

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
// Stacked discs that shrink towards the light: grey ga at the rim to gb at the highlight,
// tinted by (tr, tg, tb), the highlight pulled `pull` radii towards the light.
function dome(cx, cy, r, ga, gb, pull, tr, tg, tb) {
  var n = Math.max(6, Math.round(0.8 * r));
  for (var i = 0; i < n; i++) {
    var t = i / (n - 1);
    var v = ga + (gb - ga) * Math.sqrt(t);
    mgraphics.set_source_rgb(v * tr, v * tg, v * tb);
    disc(cx + LX * r * pull * t, cy + LY * r * pull * t, r * (1 - 0.94 * t));
  }
}
