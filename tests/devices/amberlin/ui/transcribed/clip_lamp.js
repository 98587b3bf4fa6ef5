// The clip lamp's drawing, written out plainly from its description for the tests: a red
// jewel in a chrome bezel at the drawing scale K, dark or lit.

var LIT = 0, K = 0.72;
function clip(v) { LIT = v > 0.5 ? 1 : 0; }

function disc(x, y, r) {
  mgraphics.ellipse(x - r, y - r, 2 * r, 2 * r);
  mgraphics.fill();
}

function paint() {
  var cx = (box.rect[2] - box.rect[0]) / 2, cy = (box.rect[3] - box.rect[1]) / 2, i, k, q;
  mgraphics.set_source_rgba(0, 0, 0, 0.4);
  disc(cx + 0.6 * K, cy + 0.9 * K, 8.2 * K);
  for (i = 0; i <= 6; i++) {
    k = i / 6;
    var g = 0.35 + 0.55 * k;
    mgraphics.set_source_rgb(g, g, g * 1.03);
    disc(cx - 0.6 * k * K, cy - 0.6 * k * K, 8 * (1 - 0.35 * k) * K);
  }
  mgraphics.set_source_rgb(0.05, 0.02, 0.02);
  disc(cx, cy, 5.2 * K);
  if (LIT) {
    mgraphics.set_source_rgba(1, 0.12, 0.06, 0.24);
    disc(cx, cy, 10.5 * K);
    mgraphics.set_source_rgba(1, 0.25, 0.12, 0.32);
    disc(cx, cy, 8.6 * K);
    for (i = 0; i <= 8; i++) {
      q = i / 8;
      mgraphics.set_source_rgb(0.75 + 0.25 * q, 0.08 + 0.55 * q * q, 0.05 + 0.40 * q * q);
      disc(cx - 0.7 * q * K, cy - 0.7 * q * K, 5.0 * (1 - 0.72 * q) * K);
    }
  } else {
    for (i = 0; i <= 5; i++) {
      q = i / 5;
      mgraphics.set_source_rgb(0.16 + 0.10 * q, 0.03, 0.03);
      disc(cx - 0.6 * q * K, cy - 0.6 * q * K, 4.8 * (1 - 0.7 * q) * K);
    }
  }
  mgraphics.set_source_rgba(1, 1, 1, LIT ? 0.65 : 0.35);
  disc(cx - 1.3 * K, cy - 1.3 * K, 0.8);
}
