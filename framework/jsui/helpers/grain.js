// Surface grain: a fixed scatter of specks, the same on every paint. Where the specks go, how
// they look and the generator behind them are the device's.
// The sine hash: the fractional part of sin(12.9898 j + 78.233) x 43758.5453, in 0..1.
function hash(j) {
  var q = Math.sin(12.9898 * j + 78.233) * 43758.5453;
  return q - Math.floor(q);
}
// `count` specks: place(i, p) writes speck i's x, y and shade k (0..1) into p[0], p[1], p[2],
// and speck(i, x, y, k) draws it.
function grain(count, place, speck) {
  var p = [0, 0, 0];
  for (var i = 0; i < count; i++) {
    place(i, p);
    speck(i, p[0], p[1], p[2]);
  }
}
// A place law by the sine hash over (x, y, w, h): speck i at (x + hash(i + sx) w,
// y + hash(i + sy) h) with the shade hash(i + sk).
function hashScatter(x, y, w, h, sx, sy, sk) {
  return function (i, p) {
    p[0] = x + hash(i + sx) * w;
    p[1] = y + hash(i + sy) * h;
    p[2] = hash(i + sk);
  };
}
