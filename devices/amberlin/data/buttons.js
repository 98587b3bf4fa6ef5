// A column of four square push buttons: the ratio buttons of a strip (several may be held in
// together, and on the AE model all may be out) or the meter selector (one at a time). The
// legends are engraved on the plate. Uses face_model.js.

var KIND = jsarguments.length > 1 ? Math.floor(jsarguments[1]) : 0;  // 0 ratio, 1 meter
var RATIO = 0;
var S = KIND === RATIO ? [0, 0, 0, 1] : [1, 0, 0, 0];
var SR = [0, 0, 0, 1];
var SIDE = 0;
var SLNK = 1;

var TOP = 4, PITCH = 29, HEIGHT = 26, WIDTH = 16;
var AE = 2;

function truth(v) { return v ? 1 : 0; }
function bits(a, b, c, d) { return [truth(a), truth(b), truth(c), truth(d)]; }
function shownStrip() { return KIND === RATIO && !SLNK ? SIDE : 0; }
function shown() { return shownStrip() === 1 ? SR : S; }

function state(a, b, c, d) {
  S = bits(a, b, c, d);
  mgraphics.redraw();
}
function stater(a, b, c, d) {
  SR = bits(a, b, c, d);
  mgraphics.redraw();
}
function side(s) {
  SIDE = truth(s);
  mgraphics.redraw();
}
function slink(l) {
  SLNK = truth(l);
  mgraphics.redraw();
}
function val(v) {
  if (KIND === RATIO) return;
  var i = Math.min(3, Math.max(0, nearest(v)));
  S = [0, 0, 0, 0];
  S[i] = 1;
  mgraphics.redraw();
}
function msg_int(v) { val(v); }
function msg_float(v) { val(v); }
function bang() { mgraphics.redraw(); }
function onresize() { mgraphics.redraw(); }

function pressedCount(s) { return s[0] + s[1] + s[2] + s[3]; }

// Only the press counts. The row boundary lies in the middle of the gap between two buttons.
function onclick(x, y, button, cmd, shift, capslock, option) {
  var i = Math.floor((y - TOP + 1.5) / PITCH);
  if (i < 0 || i > 3) return;
  if (KIND !== RATIO) {
    S = [0, 0, 0, 0];
    S[i] = 1;
    mgraphics.redraw();
    outlet(0, i);
    return;
  }
  var s = shown().slice();
  var alone = s[i] === 1 && pressedCount(s) === 1;
  if (option) {
    s = [1, 1, 1, 1];
  } else if (shift) {
    if (alone && MODEL !== AE) return;  // the last button stays in, except where all out is a setting
    s[i] = 1 - s[i];
  } else if (MODEL === AE && alone) {
    s = [0, 0, 0, 0];  // all out: the AE model's bypass
  } else {
    s = [0, 0, 0, 0];
    s[i] = 1;
  }
  var strip = shownStrip();
  if (strip === 1) SR = s;
  else S = s;
  mgraphics.redraw();
  outlet(0, strip === 1 ? 'r' : 'l', s[0], s[1], s[2], s[3]);
}

function fillRect(x, y, w, h, r, g, b, a) {
  mgraphics.set_source_rgba(r, g, b, a === undefined ? 1 : a);
  mgraphics.rectangle(x, y, w, h);
  mgraphics.fill();
}

function button(x, y, pressed) {
  mgraphics.set_source_rgba(0, 0, 0, 0.95);
  mgraphics.rectangle_rounded(x - 1.2, y - 1.2, WIDTH + 2.4, HEIGHT + 2.4, 2, 2);
  mgraphics.fill();
  if (pressed) {
    fillRect(x, y, WIDTH, HEIGHT, 0.105, 0.105, 0.105);
    fillRect(x, y, 1.2, HEIGHT, 0.085, 0.09, 0.085);
    fillRect(x + WIDTH - 1.2, y, 1.2, HEIGHT, 0.085, 0.09, 0.085);
    fillRect(x, y + HEIGHT - 2.0, WIDTH, 2.0, 0.04, 0.04, 0.043);
    fillRect(x, y, WIDTH, 1.5, 0.07, 0.07, 0.07);
    return;
  }
  fillRect(x, y, WIDTH, HEIGHT, 0.176, 0.176, 0.176);
  fillRect(x, y, 1.2, HEIGHT, 0.31, 0.31, 0.32);
  fillRect(x, y, WIDTH, 1.0, 0.26, 0.27, 0.27);
  fillRect(x + WIDTH - 1.2, y, 1.2, HEIGHT, 0.12, 0.12, 0.13);
  fillRect(x, y + HEIGHT - 1.0, WIDTH, 1.0, 0.12, 0.12, 0.13);
  var strip = (HEIGHT - 2) / 10;
  for (var k = 0; k < 10; k++) {
    var t = k / 9, g = 0.205 - 0.032 * t;
    fillRect(x + 1.2, y + 1.0 + k * (HEIGHT - 3) / 10, WIDTH - 2.4, strip + 0.6, g, g * 1.02, g * 1.02);
  }
}

function paint() {
  var w = box.rect[2] - box.rect[0];
  var s = shown();
  for (var i = 0; i < 4; i++) button(w / 2 - WIDTH / 2, TOP + PITCH * i, s[i] === 1);
}
