// Three flat keys under the model switch: L and R choose the strip whose settings the panel
// shows while the strips are unlinked; LINK joins and parts the strips. Uses face_model.js.

var SIDE = 0;
var SLNK = 1;
var MS = 0;

// Left edge and width of each key; all share the same row.
var KEYS = [{name: 'L', x: 2, w: 18}, {name: 'LINK', x: 23, w: 28}, {name: 'R', x: 54, w: 18}];
var KEY_Y = 2, KEY_H = 14, REACH = 1.5;

function slink(l) {
  SLNK = l ? 1 : 0;
  mgraphics.redraw();
}
function ms(m) {
  MS = nearest(m) === 1 ? 1 : 0;
  mgraphics.redraw();
}
function bang() { mgraphics.redraw(); }
function onresize() { mgraphics.redraw(); }

// Only x counts: the spans of neighbouring keys touch, a shared edge belonging to the left key.
function onclick(x) {
  for (var k = 0; k < KEYS.length; k++) {
    var key = KEYS[k];
    if (x < key.x - REACH || x > key.x + key.w + REACH) continue;
    if (key.name === 'LINK') {
      SLNK = 1 - SLNK;
      outlet(0, 'link', SLNK);
    } else {
      SIDE = key.name === 'L' ? 0 : 1;
      outlet(0, 'side', SIDE);
    }
    mgraphics.redraw();
    return;
  }
}

function fillRect(x, y, w, h, r, g, b) {
  mgraphics.set_source_rgb(r, g, b);
  mgraphics.rectangle(x, y, w, h);
  mgraphics.fill();
}

function key(k, label, pressed, lit) {
  var x = k.x, y = KEY_Y, w = k.w, h = KEY_H;
  mgraphics.set_source_rgba(0, 0, 0, 0.95);
  mgraphics.rectangle_rounded(x - 1.2, y - 1.2, w + 2.4, h + 2.4, 2, 2);
  mgraphics.fill();
  if (pressed) {
    fillRect(x, y, w, h, 0.105, 0.105, 0.105);
    fillRect(x, y + h - 1.6, w, 1.6, 0.04, 0.04, 0.043);
    fillRect(x, y, w, 1.3, 0.07, 0.07, 0.07);
  } else {
    fillRect(x, y, w, h, 0.19, 0.19, 0.19);
    fillRect(x, y, 1.2, h, 0.31, 0.31, 0.32);
    fillRect(x, y, w, 1.0, 0.27, 0.28, 0.28);
    fillRect(x + w - 1.2, y, 1.2, h, 0.12, 0.12, 0.13);
    fillRect(x, y + h - 1.0, w, 1.0, 0.12, 0.12, 0.13);
  }
  mgraphics.select_font_face('Arial Bold');
  mgraphics.set_font_size(label === 'LINK' ? 7.2 : 8.5);
  if (lit) mgraphics.set_source_rgb(1.0, 0.74, 0.32);
  else mgraphics.set_source_rgb(0.60, 0.60, 0.58);
  var width = mgraphics.text_measure(label)[0];
  mgraphics.move_to(x + w / 2 - width / 2, y + h / 2 + 3.0 + (pressed ? 0.5 : 0));
  mgraphics.show_text(label);
}

function paint() {
  var linked = SLNK === 1;
  key(KEYS[0], MS ? 'M' : 'L', !linked && SIDE === 0, linked || SIDE === 0);
  key(KEYS[1], 'LINK', linked, linked);
  key(KEYS[2], MS ? 'S' : 'R', !linked && SIDE === 1, linked || SIDE === 1);
}
