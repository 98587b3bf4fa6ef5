// One rotary control of the limiter's panel: the big gain knobs, the small attack and release
// knobs, the model and stereo selectors and the slotted trims. The argument list picks the
// style, the default position and whether the control holds both strips' values. Positions run
// from 0 to 1; the patch turns them into parameter values.
//
// Uses: dome.js, shadow.js, drag.js, plate.js and face_model.js.

var STYLE = jsarguments.length > 1 ? Math.floor(jsarguments[1]) : 1;
var DEFV = jsarguments.length > 2 ? jsarguments[2] : 0.5;
var DUAL = jsarguments.length > 3 && jsarguments[3] === 1 ? 1 : 0;
var VS = [DEFV, DEFV];
var POS = DEFV;
var SIDE = 0;
var SLNK = 1;
var ACT = 1;

var SENSITIVITY = 0.006, FINE_SENSITIVITY = 0.0015;  // position per pixel
var MOVE_THRESHOLD = 2;                              // pixels before a press becomes a drag
var gesture = new KnobDrag();
var moved = false;
var plate = new ValuePlate(900);
var LX = -0.62, LY = -0.78;  // towards the light, upper left
// This panel's domes: max(6, nearest(1.2 r)) discs, grey along sqrt(t), radius r (1 - 0.96 t),
// the top pulled along t^2 towards the light. Each draw gives green x 1.004 and its blue tint.
var DOME = new Dome({
  count: function (r) { return Math.max(6, nearest(1.2 * r)); },
  shade: Math.sqrt,
  radius: function (t) { return 1 - 0.96 * t; },
  offset: function (t) { return t * t; },
  light: [LX, LY]
});

var ATTACK_TABLE = [3.56, 2.9, 2.4, 2.02, 1.71, 1.5, 1.23, 1.04, 0.85, 0.69, 0.52, 0.35, 0.06];
var RELEASE_TABLE = [-2.329, -2.328, -2.330, -2.117, -1.581, -0.982, -0.381, 0.205, 0.782, 1.345, 1.893, 2.421,
                     2.936, 3.435, 3.923, 4.400, 4.869, 5.328, 5.780, 6.225, 6.665, 6.838, 6.838, 6.837, 6.836];

function truth(v) { return v ? 1 : 0; }
function shownStrip() { return DUAL && !SLNK ? SIDE : 0; }
function follow() { if (DUAL) POS = VS[shownStrip()]; }

// ---- Messages from the patch.
function val(v) {
  if (DUAL) VS[0] = clamp01(v);
  else POS = clamp01(v);
  follow();
  mgraphics.redraw();
}
function valr(v) {
  VS[1] = clamp01(v);
  follow();
  mgraphics.redraw();
}
function side(s) {
  SIDE = truth(s);
  follow();
  mgraphics.redraw();
}
function slink(l) {
  SLNK = truth(l);
  follow();
  mgraphics.redraw();
}
function msg_int(v) { val(v); }
function msg_float(v) { val(v); }
function active(a) {
  ACT = truth(a);
  mgraphics.redraw();
}
function bang() { mgraphics.redraw(); }
function onresize() { mgraphics.redraw(); }

// ---- Gestures.
function send(p) {
  p = clamp01(p);
  POS = p;
  plate.touch();
  mgraphics.redraw();
  if (!DUAL) {
    outlet(0, p);
    return;
  }
  var strip = shownStrip();
  VS[strip] = p;
  outlet(0, strip === 1 ? 'r' : 'l', p);
}

function onclick(x, y) {
  gesture.begin(y, POS);
  moved = false;
  plate.touch();
  mgraphics.redraw();
}

function dragPosition(y, dy, fine) {
  switch (STYLE) {
    case 4: return nearest(clamp01(gesture.v + dy / 40) * 2) / 2;
    case 7: return nearest(clamp01(gesture.v + dy / 30));
    case 6: return dy > 0 ? 1 : 0;
    default:
      var p = clamp01(gesture.value(y, fine ? FINE_SENSITIVITY : SENSITIVITY, 1));
      if (STYLE === 2) {
        var a = 7 * p;  // below 1 the knob jumps between its click position and 1
        if (a < 1) p = a < 0.5 ? 0 : 1 / 7;
      }
      return p;
  }
}

function ondrag(x, y, button, cmd, shift) {
  if (button) {
    var dy = gesture.y - y;
    if (!moved && Math.abs(dy) <= MOVE_THRESHOLD) return;
    moved = true;
    var p = dragPosition(y, dy, shift);
    // A stepped switch sends only a new step, so holding it at a step repeats nothing.
    if ((STYLE === 4 || STYLE === 7 || STYLE === 6) && p === POS) return;
    send(p);
    return;
  }
  if (moved) return;
  if (STYLE === 6) send(POS > 0.5 ? 0 : 1);
  else if (STYLE === 4) send(POS >= 1 ? 0 : nearest(2 * POS + 1) / 2);
  else if (STYLE === 7) send(nearest(POS) === 1 ? 0 : 1);
}

function ondblclick(x, y) {
  if (STYLE === 4 || STYLE === 6 || STYLE === 7) return;
  send(gesture.reset(y, DEFV));
}

// ---- Scales.
function pointerDegrees(p) {
  switch (STYLE) {
    case 1: return -160 + 320 * p;
    case 2:
      var a = 7 * p;
      return a < 0.5 ? -180 : -135 + 45 * (Math.max(a, 1) - 1);
    case 4: return -45 + 90 * nearest(2 * p) / 2;
    case 7: return -45 + 90 * nearest(p);
    case 6: return 0;
    default: return -135 + 270 * p;
  }
}

function signed(v, decimals) { return (v > 0 ? '+' : '') + v.toFixed(decimals); }
function table(t, q, last) {
  var i = Math.min(Math.floor(q), last);
  return t[i] + (q - i) * (t[i + 1] - t[i]);
}

function plateText(p) {
  switch (STYLE) {
    case 1:
      if (p <= 0.0005) return '\u221e';
      if (p < 0.25) return (60 - 97.143 * p).toFixed(1);
      if (p < 0.3) return (36 - 48 * (p - 0.25)).toFixed(1);
      return (48 * (1 - p)).toFixed(1);
    case 2:
      var a = 7 * p;
      if (a < 0.5) return MODEL === 2 ? 'SLO 10 ms' : 'OFF';
      var t = table(ATTACK_TABLE, 2 * (Math.max(1, a) - 1), 11);
      var us = 20 + 780 * (t - 0.06) / (3.56 - 0.06);
      return us >= 1000 ? (us / 1000).toFixed(1) + ' ms' : Math.round(us) + ' \u00b5s';
    case 3:
      var e = table(RELEASE_TABLE, 4 * (6 * p), 23);
      var ms = 50 + 1050 * clamp01((6.836 - e) / (6.836 + 2.329));
      return ms >= 1000 ? (ms / 1000).toFixed(2) + ' s' : Math.round(ms) + ' ms';
    case 4: return ['REV A', 'LN', 'AE'][nearest(2 * p)];
    case 13:
      var hz = 20 + 480 * Math.pow(p, 2.5);
      return hz < 20.5 ? 'SC HPF OFF' : 'SC HPF ' + Math.round(hz) + ' Hz';
    case 5: return Math.round(100 * p) + ' %';
    case 8:
      var d = -10 + 20 * p;
      if (Math.abs(d) < 0.05) return 'S THR 0 dB';
      return ACT ? 'S THR ' + signed(d, 1) + ' dB' : 'S THR OFF';
    case 6: return p > 0.5 ? 'LINK ON' : 'LINK OFF';
    case 9: return 'LINK ' + Math.round(100 * p) + ' %';
    case 10:
      var level = 17.5 + (-12 + 24 * p);
      return (level >= 0 ? '+' : '') + level.toFixed(1) + ' dBu';
    case 7: return nearest(p) === 1 ? 'MID + SIDE' : 'LEFT / RIGHT';
    default:
      var trim = -12 + 24 * p;
      return Math.abs(trim) < 0.05 ? '0 dB' : signed(trim, 1) + ' dB';
  }
}

// ---- Drawing. Angles in degrees from straight up, clockwise.
var RAD = Math.PI / 180;
function px(cx, deg, r) { return cx + r * Math.sin(deg * RAD); }
function py(cy, deg, r) { return cy - r * Math.cos(deg * RAD); }
function line(x0, y0, x1, y1, width) {
  mgraphics.set_line_width(width);
  mgraphics.move_to(x0, y0);
  mgraphics.line_to(x1, y1);
  mgraphics.stroke();
}
// A radial stroke at a clock angle from radius r0 to r1.
function spoke(cx, cy, deg, r0, r1, width) {
  var s = Math.sin(deg * RAD), c = Math.cos(deg * RAD);
  line(cx + r0 * s, cy - r0 * c, cx + r1 * s, cy - r1 * c, width);
}
// A cast shadow of ten black discs from the outermost in: with k from 1 down to 0, alpha
// a x 0.085 x (1 - 0.55 k), centre moved (1 + 0.6 k) times (dx, dy), radius r (1 + 0.16 k).
function castShadow(cx, cy, r, dx, dy, a) {
  var out = function (step) { return (9 - step) / 9; };
  new Shadow({count: 10, radius: function (r, step) { return r * (1 + 0.16 * out(step)); },
              shift: function (step) { return 1 + 0.6 * out(step); },
              colour: function (step) { return [0, 0, 0, a * 0.085 * (1 - 0.55 * out(step))]; }}).draw(cx, cy, r, dx, dy);
}
function arcStroke(cx, cy, r, fromDeg, toDeg, width) {
  mgraphics.set_line_width(width);
  mgraphics.arc(cx, cy, r, (fromDeg - 90) * RAD, (toDeg - 90) * RAD);
  mgraphics.stroke();
}

// The light that the skirt's cone catches at a clock angle: full over the upper left, fading
// out towards the right and rising again from below.
function skirtLight(t) {
  var l;
  if (t >= 235 || t <= 28) l = 1;
  else if (t < 38) l = 1 - (t - 28) / 10;
  else if (t > 170) {
    var s = (t - 170) / 65;
    l = s * s * (3 - 2 * s);
  } else l = 0;
  return l * (0.78 + 0.22 * Math.cos((t - 300) * RAD));
}

var SKIRT = 38.6, KNURL = 23.4, CAP = 19.3;
var SKIRT_BANDS = [[0, 0.30, 0.80], [0.30, 0.80, 1.0], [0.80, 0.93, 0.86], [0.93, 1.0, 1.30]];

function bigKnob(cx, cy, deg) {
  castShadow(cx, cy, SKIRT, 1.8, 2.6, 1.1);
  mgraphics.set_source_rgb(0.03, 0.03, 0.035);
  disc(cx, cy, SKIRT);
  // The cone: radial strokes in four bands from the knurl out, each in its own grey.
  var n = Math.max(240, nearest(9 * SKIRT)), span = SKIRT - 0.6 - KNURL;
  for (var i = 0; i < n; i++) {
    var t = 360 * i / n, g = 0.085 + 0.33 * skirtLight(t);
    for (var b = 0; b < SKIRT_BANDS.length; b++) {
      var band = SKIRT_BANDS[b], v = g * band[2];
      mgraphics.set_source_rgb(v, v, v);
      spoke(cx, cy, t, KNURL + span * band[0], KNURL + span * band[1], 1.35);
    }
  }
  mgraphics.set_source_rgba(0, 0, 0, 0.55);
  ring(cx, cy, 24.8, 2.6);
  mgraphics.set_source_rgba(0, 0, 0, 0.7);
  ring(cx, cy, 38.2, 1);
  mgraphics.set_source_rgba(1, 1, 1, 0.07);
  ring(cx, cy, 37, 1);
  knurl(cx, cy);
  spunCap(cx, cy);
  mgraphics.set_source_rgb(0.93, 0.93, 0.91);
  spoke(cx, cy, deg, 24.2, 37.4, 1.7);
}

// Thirty-six beads round the cap, each lit from the upper left.
function knurl(cx, cy) {
  mgraphics.set_source_rgb(0.05, 0.05, 0.055);
  disc(cx, cy, KNURL);
  for (var i = 0; i < 36; i++) {
    var a = 10 * i, bx = px(cx, a, KNURL - 1.9), by = py(cy, a, KNURL - 1.9);
    var lit = 0.5 + 0.5 * Math.cos((a - 315) * RAD);
    mgraphics.set_source_rgba(0, 0, 0, 0.6);
    disc(bx + 0.5, by + 0.6, 1.9);
    mgraphics.set_source_rgb(0.14 + 0.12 * lit, 0.14 + 0.12 * lit, 0.15 + 0.12 * lit);
    disc(bx, by, 1.75);
    mgraphics.set_source_rgba(1, 1, 1, 0.10 + 0.35 * lit);
    disc(bx - 0.55, by - 0.6, 0.65);
  }
  mgraphics.set_source_rgba(0, 0, 0, 0.8);
  ring(cx, cy, KNURL - 3.9, 0.9);
}

// Spun aluminium: radial strokes whose grey follows the two bright sectors of a turned face.
function spunCap(cx, cy) {
  mgraphics.set_source_rgb(0.10, 0.10, 0.11);
  disc(cx, cy, 20.0);
  var n = Math.max(160, nearest(11 * CAP));
  for (var i = 0; i < n; i++) {
    var a = 2 * Math.PI * i / n;
    var g = 0.74 + 0.27 * Math.cos(2 * (a + 150 * RAD)) + 0.035 * Math.sin(7 * a + 0.4) +
            0.022 * Math.sin(17 * a + 1.1) + 0.015 * Math.sin(31 * a + 2.3);
    mgraphics.set_source_rgb(g, g, g);
    spoke(cx, cy, 360 * i / n, 0.6, CAP, 0.9);
  }
  mgraphics.set_source_rgb(0.55, 0.55, 0.56);
  disc(cx, cy, 1.2);
  mgraphics.set_source_rgba(0, 0, 0, 0.65);
  ring(cx, cy, CAP, 0.9);
}

function smallKnob(cx, cy, deg) {
  castShadow(cx, cy, 13, 1.5, 2.1, 1.0);
  DOME.draw(cx, cy, 13, 0.03, 0.16, 0.25, 1, 1.004, 1);
  for (var i = 0; i < 40; i++) {
    var a = 9 * i, lit = 0.5 + 0.5 * Math.cos((a - 315) * RAD);
    mgraphics.set_source_rgba(0.3 + 0.5 * lit, 0.3 + 0.5 * lit, 0.32 + 0.5 * lit, 0.18 + 0.3 * lit);
    spoke(cx, cy, a, 10.6, 12.6, 0.9);
  }
  mgraphics.set_source_rgba(0, 0, 0, 0.8);
  ring(cx, cy, 13, 0.8);
  DOME.draw(cx, cy, 10, 0.42, 0.97, 0.3, 1, 1.004, 1.03);
  for (var k = 0; k < 4; k++) {
    var from = 200 + 90 * k, r = 8.2 - 0.8 * k;
    mgraphics.set_source_rgba(1, 1, 1, 0.16);
    arcStroke(cx, cy, r, from, from + 38, 0.8);
    mgraphics.set_source_rgba(0, 0, 0, 0.10);
    arcStroke(cx, cy, r, from + 180, from + 218, 0.8);
  }
  mgraphics.set_source_rgba(0, 0, 0, 0.55);
  ring(cx, cy, 10, 0.8);
  var mx = px(cx, deg, 6.2), my = py(cy, deg, 6.2);
  mgraphics.set_source_rgba(0, 0, 0, 0.7);
  ring(mx, my, 1.8, 0.9);
  mgraphics.set_source_rgba(1, 1, 1, 0.35);
  ring(mx + 0.3, my + 0.4, 1.8, 0.4);
}

function selector(cx, cy, deg) {
  castShadow(cx, cy, 9.5, 1.3, 1.8, 1.0);
  DOME.draw(cx, cy, 9.5, 0.05, 0.30, 0.3, 1, 1.004, 1);
  mgraphics.set_source_rgb(0.95, 0.95, 0.93);
  var s = Math.sin(deg * RAD), c = Math.cos(deg * RAD);
  line(cx - 2 * s, cy + 2 * c, cx + 8.5 * s, cy - 8.5 * c, 2);
}

function trim(cx, cy, deg, dimmed) {
  castShadow(cx, cy, 6.5, 1, 1.4, 0.9);
  DOME.draw(cx, cy, 6.5, 0.38, 0.9, 0.3, 1, 1.004, 1);
  var s = Math.sin(deg * RAD), c = Math.cos(deg * RAD);
  mgraphics.set_source_rgb(0.10, 0.10, 0.11);
  line(cx - 5.6 * s, cy + 5.6 * c, cx + 5.6 * s, cy - 5.6 * c, 1.6);
  var nx = 0.9 * c, ny = 0.9 * s;  // the fine light line, 0.9 beside the slot
  mgraphics.set_source_rgba(1, 1, 1, 0.55);
  line(cx - 5.6 * s + nx, cy + 5.6 * c + ny, cx + 5.6 * s + nx, cy - 5.6 * c + ny, 0.54);
  if (dimmed) {
    mgraphics.set_source_rgba(0.07, 0.07, 0.08, 0.62);
    disc(cx, cy, 7.6);
  }
}

function batToggle(cx, cy, up) {
  DOME.draw(cx, cy, 6, 0.25, 0.85, 0.3, 1, 1.004, 1);
  mgraphics.set_source_rgb(0.06, 0.06, 0.06);
  disc(cx, cy, 2.4);
  var dir = up ? -1 : 1;
  for (var i = 0; i < 7; i++) {
    var g = 0.55 + 0.05 * i;
    mgraphics.set_source_rgb(g, g, g);
    line(cx, cy + dir * 9 * i / 7, cx, cy + dir * 9 * (i + 1) / 7, 3.2 - 1.6 * i / 6);
  }
  DOME.draw(cx, cy + dir * 9, 2.2, 0.45, 0.95, 0.3, 1, 1.004, 1);
}

// The value plate: the text in "Arial Bold" 9 on a box 8 wider than the text and 12 high,
// without an edge, its baseline 9 below the box's top.
function valuePlate(w, h) {
  if (!plate.shown) return;
  var text = plateText(POS), cx = w / 2;
  var top = STYLE === 1 ? h - 13 : (STYLE === 4 || STYLE === 7 ? h - 12 : 0);
  mgraphics.select_font_face('Arial Bold');
  mgraphics.set_font_size(9);
  var m = mgraphics.text_measure(text);
  mgraphics.set_source_rgba(0.04, 0.04, 0.05, 0.86);
  mgraphics.rectangle_rounded(cx - (m[0] + 8) / 2, top, m[0] + 8, 12, 3, 3);
  mgraphics.fill();
  mgraphics.set_source_rgb(0.98, 0.93, 0.78);
  mgraphics.move_to(cx - m[0] / 2, top + 9);
  mgraphics.show_text(text);
}

function paint() {
  var w = box.rect[2] - box.rect[0], h = box.rect[3] - box.rect[1];
  var cx = w / 2, cy = h / 2, deg = pointerDegrees(POS);
  switch (STYLE) {
    case 1: bigKnob(cx, cy, deg); break;
    case 2: case 3: smallKnob(cx, cy, deg); break;
    case 4: case 7: selector(cx, cy, deg); break;
    case 6: batToggle(cx, cy, POS > 0.5); break;
    default: trim(cx, cy, deg, STYLE === 8 && !ACT);
  }
  valuePlate(w, h);
}
