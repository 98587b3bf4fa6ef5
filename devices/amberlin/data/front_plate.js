// The front plate of one strip: the plate in its model's finish, the painted meter section,
// wear, rack ears and screws, the meter bezel, the emblem, the name block, the medallion and
// every scale and engraving. Knobs, buttons, keys, lamps and the meter are controls laid over
// it. Every random-looking detail comes from a fixed hash, so every redraw is the same.
//
// Uses: text.js and face_model.js.

var LIT = 1;    // kept; nothing on the plate shows it
var REV_A = 0, LN = 1, AE = 2;

var W = 918, H = 169;
var INPUT = [127, 90], OUTPUT = [310, 90], ATTACK = [459, 50], RELEASE = [459, 124];
var MODEL_SWITCH = [224, 44], MIX = [197, 140], LINK = [251, 140], STEREO = [40, 88], STHR = [36, 40];
var IN_TRIM = [39, 133], OUT_TRIM = [879, 133], SCHPF = [528, 72], HEADROOM = [528, 140];
var RATIO_X = 580, METER_X = 806, ROWS = [27, 56, 85, 114];
var SECTION_LEFT = 606, SECTION_RIGHT = 776;
var BEZEL = {x: 616, y: 30, w: 150, h: 86};
var WEAR = 0.6, TEXT_WEAR = 0.35;

function noise(i) {
  var s = Math.sin(127.1 * i + 311.7) * 43758.5453;
  return s - Math.floor(s);
}

function lit(v) {
  LIT = v ? 1 : 0;
  mgraphics.redraw();
}
function bang() { mgraphics.redraw(); }
function onresize() { mgraphics.redraw(); }

// ---- Colour, shapes and text.
var colour = [0, 0, 0, 1];
function rgba(r, g, b, a) {
  colour = [r, g, b, a === undefined ? 1 : a];
  mgraphics.set_source_rgba(colour[0], colour[1], colour[2], colour[3]);
}
function rect(x, y, w, h) {
  mgraphics.rectangle(x, y, w, h);
  mgraphics.fill();
}
function rounded(x, y, w, h, r) {
  mgraphics.rectangle_rounded(x, y, w, h, r, r);
  mgraphics.fill();
}
function disc(x, y, r) {
  mgraphics.ellipse(x - r, y - r, 2 * r, 2 * r);
  mgraphics.fill();
}
function circle(x, y, r, width) {
  mgraphics.set_line_width(width);
  mgraphics.ellipse(x - r, y - r, 2 * r, 2 * r);
  mgraphics.stroke();
}
function segment(x0, y0, x1, y1, width) {
  mgraphics.set_line_width(width);
  mgraphics.move_to(x0, y0);
  mgraphics.line_to(x1, y1);
  mgraphics.stroke();
}
// The point at r from a centre, 0 degrees straight up, clockwise.
function polar(c, deg, r) {
  var a = deg * Math.PI / 180;
  return [c[0] + r * Math.sin(a), c[1] - r * Math.cos(a)];
}

var fontSize = 10;
function font(size, bold) {
  mgraphics.select_font_face(bold ? 'Arial Bold' : 'Arial');
  mgraphics.set_font_size(size);
  fontSize = size;
}
function spaced(text, x, y, tracking, anchor) {
  var line = trackedText(text, x, y, tracking, anchor);
  wearText(line[0], y - 0.78 * fontSize, line[1], 0.86 * fontSize);
}
function ctext(text, x, y) {
  var m = mgraphics.text_measure(text);
  mgraphics.move_to(x - m[0] / 2, y + m[1] / 2);
  mgraphics.show_text(text);
  wearText(x - m[0] / 2, y - m[1] / 2, m[0], m[1]);
}
function alu() { return MODEL === REV_A; }
function ink(a) {
  a = a === undefined ? 0.92 : a;
  if (alu()) rgba(0.07, 0.07, 0.08, a);
  else rgba(0.90, 0.90, 0.87, a);
}

// The finish under a point, for wear that shows the plate through.
function plateAt(x, y) {
  var t = y / H;
  if (MODEL !== LN && x >= SECTION_LEFT && x <= SECTION_RIGHT) {
    return MODEL === REV_A ? [0.13 - 0.03 * t, 0.42 - 0.07 * t, 0.58 - 0.08 * t]
                           : [0.08 - 0.02 * t, 0.40 - 0.07 * t, 0.58 - 0.08 * t];
  }
  if (alu()) {
    var v = 0.80 - 0.07 * t + 0.02 * Math.sin(3.1 * t);
    return [1.02 * v, 0.99 * v, 0.95 * v];
  }
  var d = 0.115 - 0.035 * t;
  return [1.03 * d, d, 1.02 * d];
}

// Engraving worn through in small bites, and now and then one larger rub.
function wearText(x, y, w, h) {
  if (!(w > 0 && h > 0)) return;
  var saved = colour.slice();
  var seed = 0.731 * x + 1.913 * y;
  var n = nearest(w * h / 8 * TEXT_WEAR);
  for (var i = 0; i < n; i++) {
    var bx = x + noise(seed + 2.13 * i) * w, by = y + noise(seed + 3.71 * i + 9) * h;
    var c = plateAt(bx, by);
    mgraphics.set_source_rgba(c[0], c[1], c[2], (0.5 + 0.45 * noise(seed + 5.3 * i)) * TEXT_WEAR);
    disc(bx, by, 0.3 + 0.7 * noise(seed + 7.9 * i));
  }
  if (noise(seed + 0.5) < 0.45) {
    var rx = x + noise(seed + 1.5) * w, ry = y + h * (0.3 + 0.4 * noise(seed + 2.5));
    var rc = plateAt(rx, ry);
    mgraphics.set_source_rgba(rc[0], rc[1], rc[2], 0.55 * TEXT_WEAR);
    disc(rx, ry, 1.4 + 1.6 * noise(seed + 3.5));
  }
  rgba(saved[0], saved[1], saved[2], saved[3]);
}

// ---- 1. The plate: brushed aluminium, or black anodising with grain; a bevel round it.
function plate() {
  var y, t, v, i;
  for (y = 0; y < H; y++) {
    t = y / H;
    if (alu()) {
      v = 0.80 - 0.07 * t + 0.02 * Math.sin(3.1 * t);
      rgba(v, 1.005 * v, 1.02 * v);
    } else {
      v = 0.115 - 0.035 * t;
      rgba(v, v, 1.08 * v);
    }
    rect(0, y, W, 1);
  }
  if (alu()) {
    for (i = 0; i < 520; i++) {
      var a = 0.04 + 0.06 * noise(i + 999);
      if (noise(i + 77) > 0.5) rgba(1, 1, 1, a);
      else rgba(0.25, 0.25, 0.28, a);
      rect(noise(i + 5) * 0.7 * W, noise(i) * H, 60 + 380 * noise(i + 9), 0.6);
    }
  } else {
    for (i = 0; i < 700; i++) {
      rgba(1, 1, 1, 0.018 + 0.02 * noise(i + 17));
      rect(noise(i + 3) * W, noise(i + 11) * H, 1, 1);
    }
  }
  rgba(1, 1, 1, alu() ? 0.55 : 0.16);
  rect(0, 0, W, 1);
  rect(0, 0, 1, H);
  rgba(0, 0, 0, 0.5);
  rect(0, H - 1, W, 1);
  rect(W - 1, 0, 1, H);
}

// ---- 2. The painted meter section of REV A and AE.
function paintedSection() {
  if (MODEL === LN) return;
  for (var y = 0; y < H; y++) {
    var c = plateAt(SECTION_LEFT, y);
    rgba(c[0], c[1], c[2]);
    rect(SECTION_LEFT, y, SECTION_RIGHT - SECTION_LEFT, 1);
  }
  for (var i = 0; i < 260; i++) {
    rgba(1, 1, 1, 0.02 + 0.02 * noise(i + 41));
    rect(SECTION_LEFT + 170 * noise(i + 7), H * noise(i + 13), 1, 1);
  }
  rgba(0, 0, 0, 0.30);
  rect(SECTION_LEFT, 0, 1, H);
  rgba(1, 1, 1, 0.12);
  rect(SECTION_RIGHT - 1, 0, 1, H);
}

// ---- 3. Wear: a warm cast, rubbed edges, rub marks round the big knobs and scratches.
function wear() {
  var i, f, a = alu();
  rgba(0.60, 0.42, 0.18, (a ? 0.07 : 0.03) * WEAR);
  rect(0, 0, W, H);
  var rub = a ? [1, 0.98, 0.92] : [0.55, 0.52, 0.47];
  for (i = 0; i < 34; i++) {
    f = 1 - i / 34;
    var edge = (a ? 0.10 : 0.075) * f * f * WEAR;
    rgba(rub[0], rub[1], rub[2], edge * (0.7 + 0.6 * noise(i + 4100)));
    rect(i, 0, 1, H);
    rgba(rub[0], rub[1], rub[2], edge * (0.7 + 0.6 * noise(i + 4200)));
    rect(W - 1 - i, 0, 1, H);
  }
  for (i = 0; i < 5; i++) {
    rgba(rub[0], rub[1], rub[2], (a ? 0.07 : 0.05) * (1 - i / 5) * WEAR);
    rect(0, i, W, 1);
    rect(0, H - 1 - i, W, 1);
  }
  for (i = 0; i < 160; i++) {
    var knob = i % 2 ? OUTPUT : INPUT;
    var ang = 2 * Math.PI * noise(i + 4300), r = 39 + 16 * noise(i + 4400);
    rgba(rub[0], rub[1], rub[2], (a ? 0.06 : 0.05) * noise(i + 4500) * WEAR);
    disc(knob[0] + r * Math.cos(ang), knob[1] + r * Math.sin(ang), 1.2 + 2.2 * noise(i + 4600));
  }
  for (i = 0; i < 190; i++) {
    var x = W * noise(i + 5600), y = H * noise(i + 5700);
    if (noise(i + 6300) < 0.35) {
      var about = noise(i + 6400) < 0.5 ? INPUT : OUTPUT;
      var sa = 2 * Math.PI * noise(i + 6500), sr = 42 + 18 * noise(i + 6600);
      x = about[0] + sr * Math.cos(sa);
      y = about[1] + sr * Math.sin(sa);
    }
    var dir = noise(i + 5900) < 0.75 ? (noise(i + 5800) - 0.5) * 0.28 : (noise(i + 5800) - 0.5) * Math.PI;
    var h = noise(i + 6000), len = 2 + 16 * h * h + (noise(i + 6100) < 0.08 ? 20 : 0);
    var s = ((a ? 0.12 : 0.09) + 0.07 * noise(i + 6200)) * WEAR;
    var dx = Math.cos(dir) * len, dy = Math.sin(dir) * len;
    rgba(1, 0.98, 0.94, s / 2);
    segment(x, y, x + dx, y + dy, 0.45);
    rgba(1, 0.98, 0.94, s);
    segment(x + dx / 4, y + dy / 4, x + 3 * dx / 4, y + 3 * dy / 4, 0.45);
  }
}

// ---- 4. Rack ears with their slots and screws, and the panel screws.
function rackScrew(x, y) {
  var r = 4.4;
  x += (noise(0.91 * x + 1.7 * y) - 0.5) * 4;
  rgba(0, 0, 0, 0.45);
  disc(x + 0.8, y + 1.0, 5.0);
  for (var i = 0; i <= 6; i++) {
    var k = i / 6, v = 0.30 + 0.32 * k;
    rgba(1.04 * v, v, 0.92 * v);
    disc(x - 0.35 * r * k, y - 0.35 * r * k, r * (1 - 0.55 * k));
  }
  var a = Math.PI * noise(2.13 * x + 0.77 * y), hx = 3.52 * Math.cos(a), hy = 3.52 * Math.sin(a);
  rgba(0.04, 0.03, 0.02, 0.85);
  segment(x - hx, y - hy, x + hx, y + hy, 1.3);
}
function panelScrew(x, y, r) {
  rgba(0, 0, 0, 0.35);
  disc(x + 1, y + 1.2, r + 0.8);
  for (var i = 0; i <= 7; i++) {
    var k = i / 7, v = alu() ? 0.45 + 0.40 * k : 0.10 + 0.14 * k;
    rgba(v, v, 1.04 * v);
    disc(x - 0.4 * r * k, y - 0.4 * r * k, r * (1 - 0.6 * k));
  }
  var a = Math.PI / 2 * noise(1.731 * x + 3.17 * y), h = 0.6 * r;
  rgba(0, 0, 0, 0.75);
  segment(x - h * Math.cos(a), y - h * Math.sin(a), x + h * Math.cos(a), y + h * Math.sin(a), 1.1);
  segment(x + h * Math.sin(a), y - h * Math.cos(a), x - h * Math.sin(a), y + h * Math.cos(a), 1.1);
  rgba(0.08, 0.06, 0.03, 0.35 * WEAR);
  circle(x, y, r + 0.4, 0.9);
}
function ears() {
  [[18, 9], [18, 158], [900, 9], [900, 158]].forEach(function (p) {
    var x = p[0], y = p[1];
    rgba(0, 0, 0, 0.35);
    rounded(x - 9, y - 4.5, 18, 10, 9);
    rgba(0.02, 0.02, 0.02);
    rounded(x - 8, y - 5, 16, 9, 9);
    rgba(0.30, 0.30, 0.32, 0.9);
    rounded(x - 5, y - 2, 10, 3, 3);
    rackScrew(x, y);
  });
  if (MODEL === REV_A) return;
  panelScrew(62, 37, 4.2);
  panelScrew(62, 133, 4.2);
  if (MODEL === LN) {
    panelScrew(856, 37, 4.2);
    panelScrew(856, 133, 4.2);
  } else {
    panelScrew(873, 22, 3.8);
    panelScrew(873, 150, 3.8);
  }
}

// ---- 5. The meter bezel and its window.
function bezel() {
  var b = BEZEL;
  for (var i = 6; i >= 1; i--) {
    rgba(0, 0, 0, 0.05);
    rounded(b.x + 0.6 * i, b.y + 0.8 * i, b.w, b.h, 4);
  }
  rgba(0.05, 0.05, 0.055);
  rounded(b.x, b.y, b.w, b.h, 4);
  rgba(1, 1, 1, 0.10);
  rounded(b.x + 1, b.y + 1, b.w - 2, 3, 2);
  rgba(0, 0, 0, 0.9);
  rect(b.x + 5, b.y + 5, b.w - 10, b.h - 10);
}

// ---- 6. The emblem over the meter (LN and AE).
function emblem() {
  if (MODEL === LN) {
    font(10.5, true);
    // The frame is 40 wide, or as wide as the tracked name with a margin where that is wider.
    var frame = Math.max(40, trackedWidth('AMBER', 1.6) + 8);
    ink(0.95);
    mgraphics.set_line_width(1.2);
    mgraphics.rectangle_rounded(691 - frame / 2, 8, frame, 15, 4, 4);
    mgraphics.stroke();
    spaced('AMBER', 691, 20, 1.6, 0.5);
  } else if (MODEL === AE) {
    rgba(0.95, 0.96, 0.97, 0.95);
    mgraphics.set_line_width(1.2);
    mgraphics.move_to(661, 16);
    mgraphics.line_to(670, 8);
    mgraphics.line_to(679, 16);
    mgraphics.line_to(670, 24);
    mgraphics.close_path();
    mgraphics.stroke();
    font(7, true);
    ctext('LIN', 670, 16);
    font(8.5, true);
    spaced('VINTAGE', 684, 19.2, 1.2, 0);
  }
}

// ---- 7. The name block under the meter.
var NAMES = ['Amberlin  LIMITING AMPLIFIER', 'AmberlinLN  LIMITING AMPLIFIER', 'AmberlinAE  LIMITING AMPLIFIER'];
function nameBlock() {
  if (MODEL === LN) rgba(0.90, 0.90, 0.87, 0.92);
  else rgba(0.97, 0.98, 0.99, 0.96);
  font(7.2, true);
  spaced(NAMES[MODEL], 691, 135, 1.25, 0.5);
  font(14.5, true);
  spaced('FIELD EFFECT', 691, 155, 2.6, 0.5);
}

// ---- 8. The anniversary medallion (AE).
var RING_TEXT = 'ANNIVERSARY EDITION \u2022 FORTY YEARS \u2022 REV AE \u2022 ';
function medallion() {
  if (MODEL !== AE) return;
  var cx = 870, cy = 86, r = 25, i;
  rgba(0, 0, 0, 0.35);
  disc(cx + 1.2, cy + 1.6, 26);
  for (i = 0; i <= 9; i++) {
    var k = i / 9, v = 0.62 + 0.32 * k;
    rgba(v, v, 1.02 * v);
    disc(cx - 1.5 * k, cy - 1.5 * k, r * (1 - 0.06 * k));
  }
  rgba(0.10, 0.10, 0.11);
  circle(cx, cy, 22, 1.0);
  circle(cx, cy, 15.5, 1.0);
  font(4.6, true);
  rgba(0.08, 0.08, 0.09);
  for (i = 0; i < RING_TEXT.length; i++) {
    var a = -Math.PI / 2 + 2 * Math.PI * i / RING_TEXT.length, ch = RING_TEXT.charAt(i);
    var m = mgraphics.text_measure(ch);
    mgraphics.save();
    mgraphics.translate(cx + 18.8 * Math.cos(a), cy + 18.8 * Math.sin(a));
    mgraphics.rotate(a + Math.PI / 2);
    mgraphics.move_to(-m[0] / 2, m[1] / 2);
    mgraphics.show_text(ch);
    mgraphics.restore();
  }
  font(15, true);
  rgba(0.07, 0.07, 0.08);
  ctext('AE', cx, 86.5);
}

// ---- 9. The big scales round INPUT and OUTPUT.
var BIG_FIGURES = ['\u221e', '48', '36', '30', '24', '18', '12', '6', '0'];
function bigScale(c, name) {
  var i, p;
  if (alu()) ink(1);
  else rgba(0.97, 0.97, 0.96);
  for (i = 0; i <= 16; i++) {
    p = polar(c, -160 + 20 * i, 41);
    disc(p[0], p[1], 1.45);
  }
  font(9.5, true);
  for (i = 0; i < BIG_FIGURES.length; i++) {
    p = polar(c, -160 + 40 * i, 50.5);
    ctext(BIG_FIGURES[i], p[0], p[1]);
  }
  font(8.2, false);
  spaced(name, c[0], 164, 1.1, 0.5);
}

// ---- 10. The small scales round ATTACK and RELEASE.
function smallScale(c, name, nameY) {
  ink();
  var pos, p;
  for (pos = 2; pos <= 6; pos += 2) {
    p = polar(c, -135 + 45 * (pos - 1), 21);
    disc(p[0], p[1], 1.0);
  }
  font(8.5, false);
  for (pos = 1; pos <= 7; pos += 2) {
    p = polar(c, -135 + 45 * (pos - 1), 25);
    ctext(String(pos), p[0], p[1]);
  }
  font(7.8, false);
  spaced(name, c[0], nameY, 1.0, 0.5);
}

// ---- 11. The button columns: legends, titles, wells.
var RATIO_LEGENDS = [['20', '12', '8', '4'], ['20', '12', '8', '4'], ['20', '8', '4', '2']];
var METER_LEGENDS = ['GR', '+8', '+4', 'OFF'];
function buttonColumn(x, title, legends, right) {
  ink();
  font(9, false);
  for (var i = 0; i < 4; i++) {
    if (right) spaced(legends[i], x - 15, ROWS[i] + 13 + 3.2, 0.4, 1);
    else spaced(legends[i], x + 16, ROWS[i] + 13 + 3.2, 0.4, 0);
  }
  font(7.8, false);
  spaced(title, x, 18, 1.0, 0.5);
  rgba(0, 0, 0, 0.55);
  rounded(x - 11, 23, 22, 121, 2);
  rgba(1, 1, 1, alu() ? 0.35 : 0.08);
  rect(x - 11, 144, 22, 1);
}

// ---- 12. The quieter engravings of the small controls.
function trimDots(c) {
  rgba(0.85, 0.85, 0.85, 0.55);
  [-135, 0, 135].forEach(function (deg) {
    var p = polar(c, deg, 9.5);
    disc(p[0], p[1], 0.7);
  });
}
function under(text, c, dy) { spaced(text, c[0], c[1] + dy + 0.36 * fontSize, 0.9, 0.5); }
function extras() {
  ink(0.75);
  font(6.6, false);
  [['A', -45], ['LN', 0], ['AE', 45]].forEach(function (e) {
    var p = polar(MODEL_SWITCH, e[1], 17.5);
    ctext(e[0], p[0], p[1]);
  });
  under('MODEL', MODEL_SWITCH, 22);
  under('MIX', MIX, 22);
  under('LINK', LINK, 22);
  font(6.0, false);
  [['L/R', -45], ['M+S', 45]].forEach(function (e) {
    var p = polar(STEREO, e[1], 21);
    ctext(e[0], p[0], p[1]);
  });
  font(6.6, false);
  under('STEREO', STEREO, 22);
  under('S THR', STHR, -13);
  under('HEADROOM', HEADROOM, 22);
  under('SC HPF', SCHPF, 22);
  [HEADROOM, SCHPF, IN_TRIM, OUT_TRIM, STHR].forEach(trimDots);
  ink(0.75);
  font(6.6, false);
  spaced('IN', 28.5, 151 + 0.36 * fontSize, 0.9, 0.5);
  spaced('OUT', 889.5, 151 + 0.36 * fontSize, 0.9, 0.5);
  rgba(0, 0, 0, 0.85);
  disc(224, 79, 2.3);
  rgba(1, 1, 1, alu() ? 0.4 : 0.1);
  circle(224, 79, 2.8, 0.6);
}

function paint() {
  plate();
  paintedSection();
  wear();
  ears();
  bezel();
  emblem();
  nameBlock();
  medallion();
  bigScale(INPUT, 'INPUT');
  bigScale(OUTPUT, 'OUTPUT');
  smallScale(ATTACK, 'ATTACK', ATTACK[1] - 33);
  font(7.8, false);
  spaced(MODEL === AE ? 'SLO' : 'OFF', ATTACK[0], ATTACK[1] + 30, 0.8, 0.5);
  smallScale(RELEASE, 'RELEASE', RELEASE[1] + 38);
  buttonColumn(RATIO_X, 'RATIO', RATIO_LEGENDS[MODEL], true);
  buttonColumn(METER_X, 'METER', METER_LEGENDS, false);
  extras();
}
