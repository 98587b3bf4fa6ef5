// The face model every control of the panel draws (0 REV A, 1 LN, 2 AE), as the patch sends it
// with "model". Uses numbers.js.
var MODEL = 1;
function model(m) {
  MODEL = Math.min(2, Math.max(0, nearest(m)));
  mgraphics.redraw();
}
