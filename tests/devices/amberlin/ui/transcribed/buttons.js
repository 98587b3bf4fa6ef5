// The button column's drawing, written out plainly from its description for the tests: four
// square buttons, raised or sunk, of the strip the column shows.

var KIND = jsarguments.length > 1 ? Math.floor(jsarguments[1]) : 0;
var S = KIND === 0 ? [0, 0, 0, 1] : [1, 0, 0, 0], SR = [0, 0, 0, 1], SIDE = 0, SLNK = 1, MODEL = 1;
function nearest(x) { return Math.floor(x + 0.5); }
function bits(a, b, c, d) { return [a ? 1 : 0, b ? 1 : 0, c ? 1 : 0, d ? 1 : 0]; }
function state(a, b, c, d) { S = bits(a, b, c, d); }
function stater(a, b, c, d) { SR = bits(a, b, c, d); }
function side(s) { SIDE = s ? 1 : 0; }
function slink(l) { SLNK = l ? 1 : 0; }
function val(v) {
  if (KIND !== 1) return;
  S = [0, 0, 0, 0];
  S[Math.min(3, Math.max(0, nearest(v)))] = 1;
}
function model(m) { MODEL = Math.min(2, Math.max(0, nearest(m))); }

function part(x, y, w, h, r, g, b, a) {
  mgraphics.set_source_rgba(r, g, b, a === undefined ? 1 : a);
  mgraphics.rectangle(x, y, w, h);
  mgraphics.fill();
}

function paint() {
  var shown = KIND === 0 && !SLNK && SIDE === 1 ? SR : S;
  var x = (box.rect[2] - box.rect[0]) / 2 - 8, w = 16, h = 26;
  for (var i = 1; i <= 4; i++) {
    var y = 4 + 29 * (i - 1);
    mgraphics.set_source_rgba(0, 0, 0, 0.95);
    mgraphics.rectangle_rounded(x - 1.2, y - 1.2, w + 2.4, h + 2.4, 2, 2);
    mgraphics.fill();
    if (shown[i - 1] === 1) {
      part(x, y, w, h, 0.105, 0.105, 0.105);
      part(x, y, 1.2, h, 0.085, 0.09, 0.085);
      part(x + w - 1.2, y, 1.2, h, 0.085, 0.09, 0.085);
      part(x, y + h - 2.0, w, 2.0, 0.04, 0.04, 0.043);
      part(x, y, w, 1.5, 0.07, 0.07, 0.07);
      continue;
    }
    part(x, y, w, h, 0.176, 0.176, 0.176);
    part(x, y, 1.2, h, 0.31, 0.31, 0.32);
    part(x, y, w, 1.0, 0.26, 0.27, 0.27);
    part(x + w - 1.2, y, 1.2, h, 0.12, 0.12, 0.13);
    part(x, y + h - 1.0, w, 1.0, 0.12, 0.12, 0.13);
    for (var k = 0; k < 10; k++) {
      var g = 0.205 - 0.032 * (k / 9);
      part(x + 1.2, y + 1.0 + k * (h - 3) / 10, w - 2.4, (h - 2) / 10 + 0.6, g, g * 1.02, g * 1.02);
    }
  }
}
