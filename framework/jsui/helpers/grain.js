// Surface grain: a fixed pseudo-random scatter, the same on every paint.
// hash(j) is the fractional part of sin(12.9898 j + 78.233) x 43758.5453, in 0..1.
function hash(j) {
  var q = Math.sin(12.9898 * j + 78.233) * 43758.5453;
  return q - Math.floor(q);
}
// `count` one-pixel specks over (x, y, w, h): speck i sits at (hash(i), hash(i + 7919)) of the
// area and is light or dark by k = hash(i + 104729): light (1, 1, 1, 0.035 + 0.03 (k - 0.5))
// when k > 0.5, else dark (0, 0, 0, 0.10 + 0.08 k). A `speck(i, x, y, k)` function, when
// given, draws each speck instead.
function grain(x, y, w, h, count, speck) {
  for (var i = 0; i < count; i++) {
    var sx = x + hash(i) * w, sy = y + hash(i + 7919) * h, k = hash(i + 104729);
    if (speck) {
      speck(i, sx, sy, k);
      continue;
    }
    if (k > 0.5) mgraphics.set_source_rgba(1, 1, 1, 0.035 + 0.03 * (k - 0.5));
    else mgraphics.set_source_rgba(0, 0, 0, 0.10 + 0.08 * k);
    mgraphics.rectangle(sx, sy, 1, 1);
    mgraphics.fill();
  }
}
