// The front plate: everything of the panel that does not move. A dark plate with a brushed
// grain, the section frames with their titles, the control names and unit legends, the bracket
// under the variable release, the two meter recesses, the badge, the names under the meters,
// wear marks and two rack screws. The knobs, buttons, lamp and meters lie over it. The texture
// comes from a generator restarted at every paint, so every paint is the same.

var LAYOUT = {
  frames: [[6, 5, 454, 158, 'COMPRESSOR', 15], [464, 5, 150, 158, 'TONE', 15], [618, 5, 246, 158, 'LINK', 15],
           [868, 5, 396, 158, 'OUTPUT', 15], [1674, 5, 52, 158, 'VU', 15]],
  texts: [
    [54, 151.0, 'THRESH', 9.0, 'name'], [54, 140.0, 'dB', 8.5, 'unit'],
    [140, 151.0, 'ATTACK', 9.0, 'name'], [140, 140.0, 'm/sec', 8.5, 'unit'],
    [232, 151.0, 'RATIO', 9.0, 'name'], [232, 140.0, 'x:1', 8.5, 'unit'],
    [324, 151.0, 'RELEASE', 9.0, 'name'], [324, 140.0, 'sec', 8.5, 'unit'],
    [414, 151.0, 'VARIABLE', 9.0, 'name'], [414, 140.0, 'sec', 8.5, 'unit'],
    [489, 151.0, 'KNEE', 9.0, 'name'], [489, 140.0, 'thresh', 8.5, 'unit'],
    [539, 151.0, 'THRUST', 9.0, 'name'], [539, 140.0, 'detector', 8.5, 'unit'],
    [589, 151.0, 'TYPE', 9.0, 'name'], [589, 140.0, 'tone', 8.5, 'unit'],
    [668, 151.0, 'L/R LINK', 9.0, 'name'], [668, 140.0, 'percent', 8.5, 'unit'],
    [734, 151.0, 'SHAPE', 9.0, 'name'], [734, 140.0, 'filter', 8.5, 'unit'],
    [780, 151.0, 'MODE', 9.0, 'name'], [780, 140.0, 'stereo', 8.5, 'unit'],
    [832, 151.0, 'S THRESH', 9.0, 'name'], [832, 140.0, 'dB side', 8.5, 'unit'],
    [886, 151.0, 'IN', 9.0, 'name'],
    [914, 151.0, 'BYP', 9.0, 'name'],
    [942, 151.0, 'GAIN', 9.0, 'name'], [942, 140.0, 'make-up', 8.5, 'unit'], [942, 50, 'man', 7.5, 'unit'],
    [998, 151.0, 'GAIN', 9.0, 'name'], [998, 140.0, 'dB', 8.5, 'unit'],
    [1050, 151.0, 'BLEND', 9.0, 'name'],
    [1096, 151.0, 'MIX', 9.0, 'name'], [1096, 140.0, '%comp', 8.5, 'unit'],
    [1170, 151.0, 'MID', 9.0, 'name'], [1170, 140.0, 'dB m/s', 8.5, 'unit'],
    [1230, 151.0, 'SIDE', 9.0, 'name'], [1230, 140.0, 'dB m/s', 8.5, 'unit'],
    [1469, 160, 'L/R tilt', 7.0, 'unit'],
    [1700, 151.0, 'METER', 9.0, 'name'], [1700, 140.0, 'source', 8.5, 'unit'],
    [1744, 154, 'HOT', 6.5, 'name'], [1772, 154, 'ANALOG', 6.5, 'name'], [1800, 154, 'CAL', 6.5, 'name']
  ],
  lines: [[370, 108, 370, 156, 452, 156]],
  wells: [[1270, 14, 196, 116], [1472, 14, 196, 116]],
  badge: [1734, 12, 80, 72],
  screws: [[1823, 20], [1823, 149]],
  names: [[1368.0, 145.5, 'Doriel'], [1570.0, 145.5, 'QUILLMERE']]
};

var BLUE = [0.24, 0.56, 0.95], WHITE = [0.95, 0.95, 0.94];
var NAME_INK = [0.79, 0.64, 0.41];
var PLATE_GREY = 0.112;

var seed = 12345;
function rnd() {
  seed = (seed * 16807) % 2147483647;
  return seed / 2147483647;
}

function rgb(c, alpha) { mgraphics.set_source_rgba(c[0], c[1], c[2], alpha === undefined ? 1 : alpha); }
function fillRect(x, y, w, h) {
  mgraphics.rectangle(x, y, w, h);
  mgraphics.fill();
}
function fillEllipse(cx, cy, w, h) {
  mgraphics.ellipse(cx - w / 2, cy - h / 2, w, h);
  mgraphics.fill();
}
// Text centred on x, its baseline set from the measured height.
function centred(text, x, y) {
  var m = mgraphics.text_measure(text);
  mgraphics.move_to(x - m[0] / 2, y + 0.36 * m[1]);
  mgraphics.show_text(text);
  return m;
}

function plate(w, h) {
  var n = nearest(h), i;
  for (i = 0; i < n; i++) {
    var t = i / (n - 1), v = 0.118 - 0.014 * t + 0.004 * Math.sin(3.1 * t);
    mgraphics.set_source_rgb(v, v, v);
    fillRect(0, i, w, 1.05);
  }
  for (var y = 0; y < h; y += 1.5) {
    var g = ((nearest(2 * y) * 7919) % 17) / 17;
    mgraphics.set_source_rgba(1, 1, 1, 0.004 + 0.010 * g);
    fillRect(0, y, w, 0.5);
  }
  var streaks = nearest(w * h / 120);
  for (i = 0; i < streaks; i++) {
    var x = rnd() * w, sy = rnd() * h, length = 6 + rnd() * 40;
    if (rnd() < 0.5) mgraphics.set_source_rgba(1, 1, 1, 0.012 + 0.018 * rnd());
    else mgraphics.set_source_rgba(0, 0, 0, 0.015 + 0.020 * rnd());
    fillRect(x, sy, length, 0.6);
  }
  mgraphics.set_source_rgba(1, 1, 1, 0.10);
  fillRect(0, 0, w, 1);
  mgraphics.set_source_rgba(0, 0, 0, 0.8);
  fillRect(0, h - 1, w, 1);
}

function frames() {
  for (var i = 0; i < LAYOUT.frames.length; i++) {
    var f = LAYOUT.frames[i];
    mgraphics.set_source_rgb(0.55, 0.56, 0.58);
    mgraphics.set_line_width(1.1);
    mgraphics.rectangle_rounded(f[0] + 0.5, f[1] + 0.5, f[2], f[3], 7, 7);
    mgraphics.stroke();
    mgraphics.select_font_face('Times New Roman Bold');
    mgraphics.set_font_size(f[5]);
    rgb(WHITE);
    // Centred on the frame's top edge like every text of the plate: the baseline sits 0.36 of
    // the title's height below its centre line.
    var th = mgraphics.text_measure(f[4])[1];
    trackedText(f[4], f[0] + 0.5 + f[2] / 2, f[1] + 0.5 + 13 + 0.36 * th, 0.06 * f[5], 0.5);
  }
}

function texts() {
  for (var i = 0; i < LAYOUT.texts.length; i++) {
    var t = LAYOUT.texts[i], kind = t[4];
    var bold = kind === 'name' || kind === 'unitb' || kind === 'small';
    mgraphics.select_font_face(bold ? 'Arial Bold' : 'Arial');
    mgraphics.set_font_size(t[3]);
    rgb(kind === 'name' || kind === 'small' ? WHITE : BLUE);
    var m = mgraphics.text_measure(t[2]);
    // A "small" text may carry its alignment: 0 left, 1 centre, 2 right.
    var align = kind === 'small' && t.length > 5 ? t[5] / 2 : 0.5;
    mgraphics.move_to(t[0] - m[0] * align, t[1] + 0.36 * m[1]);
    mgraphics.show_text(t[2]);
  }
}

function bracket() {
  rgb(BLUE);
  mgraphics.set_line_width(1.6);
  for (var i = 0; i < LAYOUT.lines.length; i++) {
    var p = LAYOUT.lines[i];
    mgraphics.move_to(p[0], p[1]);
    for (var k = 2; k + 1 < p.length; k += 2) mgraphics.line_to(p[k], p[k + 1]);
    mgraphics.stroke();
  }
}

function wells() {
  for (var i = 0; i < LAYOUT.wells.length; i++) {
    var r = LAYOUT.wells[i];
    mgraphics.set_source_rgba(0, 0, 0, 0.9);
    mgraphics.rectangle_rounded(r[0] - 2, r[1] - 2, r[2] + 4, r[3] + 4, 4, 4);
    mgraphics.fill();
    mgraphics.set_source_rgba(1, 1, 1, 0.08);
    mgraphics.set_line_width(1);
    mgraphics.rectangle_rounded(r[0] - 2.5, r[1] - 2.5, r[2] + 5, r[3] + 5, 4, 4);
    mgraphics.stroke();
  }
}

function badge() {
  var b = LAYOUT.badge, x = b[0], y = b[1], w = b[2], h = b[3];
  var cx = x + w / 2, cy = y + h / 2, r = 0.34 * h, arcColour = [0.05, 0.36, 0.86];
  rgb(arcColour);
  mgraphics.set_line_width(2.4);
  mgraphics.arc(cx, cy, r, 1.18 * Math.PI, 1.82 * Math.PI);
  mgraphics.stroke();
  for (var i = 0; i < 5; i++) {
    var a = Math.PI * (1.18 + 0.16 * i);
    mgraphics.set_line_width(1.2);
    mgraphics.move_to(cx + (r - 4) * Math.cos(a), cy + (r - 4) * Math.sin(a));
    mgraphics.line_to(cx + (r - 1) * Math.cos(a), cy + (r - 1) * Math.sin(a));
    mgraphics.stroke();
  }
  var an = 1.62 * Math.PI;
  rgb(WHITE);
  mgraphics.set_line_width(1.6);
  mgraphics.move_to(cx, cy - 2);
  mgraphics.line_to(cx + (r + 1) * Math.cos(an), cy - 2 + (r + 1) * Math.sin(an));
  mgraphics.stroke();
  rgb(arcColour);
  disc(cx, cy - 2, 2.5);
  rgb(WHITE);
  mgraphics.select_font_face('Arial Bold');
  mgraphics.set_font_size(0.26 * h);
  var m = mgraphics.text_measure('Doriel');
  mgraphics.move_to(cx - m[0] / 2, y + 0.82 * h);
  mgraphics.show_text('Doriel');
  mgraphics.set_font_size(0.085 * h + 1.5);
  m = mgraphics.text_measure('BUS COMPRESSOR');
  mgraphics.move_to(cx - m[0] / 2, y + 0.99 * h);
  mgraphics.show_text('BUS COMPRESSOR');
}

// The names under the meters; returns their measured boxes for the wear over them.
function names() {
  var boxes = [];
  mgraphics.select_font_face('Arial Bold');
  mgraphics.set_font_size(7.5);
  rgb(NAME_INK);
  for (var i = 0; i < LAYOUT.names.length; i++) {
    var n = LAYOUT.names[i];
    var m = centred(n[2], n[0], n[1]);
    boxes.push([n[0] - m[0] / 2, n[1] - m[1] / 2, m[0], m[1]]);
  }
  return boxes;
}

function wear(w, h, nameBoxes) {
  var pv = PLATE_GREY, i, n;
  var specks = nearest(w * h / 24);
  for (i = 0; i < specks; i++) {
    var x = rnd() * w, y = rnd() * h, r = 0.25 + 0.45 * rnd();
    mgraphics.set_source_rgba(pv, pv, pv, 0.14 + 0.30 * rnd());
    disc(x, y, r);
  }
  for (i = 0; i < 100; i++) {
    var sx = rnd() * w, sy = rnd() * h, length = 8 + 50 * rnd(), a = (rnd() - 0.5) * 0.9;
    var alpha = 0.014 + 0.018 * rnd(), width = 0.4 + 0.3 * rnd();
    if (i % 5 >= 3) continue;
    mgraphics.set_source_rgba(1, 1, 1, alpha);
    mgraphics.set_line_width(width);
    mgraphics.move_to(sx, sy);
    mgraphics.line_to(sx + length * Math.cos(a), sy + length * Math.sin(a));
    mgraphics.stroke();
  }
  var patches = nearest(w * h / 600);
  for (i = 0; i < patches; i++) {
    var px = rnd() * w, py = rnd() * h, b = 0.8 + 1.4 * rnd();
    mgraphics.set_source_rgba(pv, pv, pv, 0.22 + 0.22 * rnd());
    fillEllipse(px, py, 3.2 * b, 1.4 * b);
  }
  for (n = 0; n < nameBoxes.length; n++) {
    var nb = nameBoxes[n], count = nearest(nb[2] * nb[3] / 5), worn = nearest(nb[2] / 18);
    for (i = 0; i < count; i++) {
      var nx = nb[0] + rnd() * nb[2], ny = nb[1] + rnd() * nb[3], nr = 0.25 + 0.4 * rnd();
      mgraphics.set_source_rgba(pv, pv, pv, 0.20 + 0.30 * rnd());
      disc(nx, ny, nr);
    }
    for (i = 0; i < worn; i++) {
      var qx = nb[0] + rnd() * nb[2], qy = nb[1] + rnd() * nb[3], qb = 0.7 + 0.9 * rnd();
      mgraphics.set_source_rgba(pv, pv, pv, 0.25 + 0.20 * rnd());
      fillEllipse(qx, qy, 3.2 * qb, 1.2 * qb);
    }
  }
  for (i = 0; i < 14; i++) {
    var dx = rnd() * w, dy = 6 + rnd() * (h - 12), dr = 0.6 + 0.8 * rnd();
    mgraphics.set_source_rgba(0, 0, 0, 0.22);
    disc(dx, dy, dr);
    mgraphics.set_source_rgba(1, 1, 1, 0.07);
    disc(dx + 0.5, dy + 0.6, dr);
  }
  for (i = 0; i <= 13; i++) {
    mgraphics.set_source_rgba(0, 0, 0, 0.05 * Math.pow(1 - i / 13, 2));
    fillRect(i, 0, 1, h);
    fillRect(w - 1 - i, 0, 1, h);
  }
}

function screws() {
  var r = 3.4;
  for (var i = 0; i < LAYOUT.screws.length; i++) {
    var x = LAYOUT.screws[i][0], y = LAYOUT.screws[i][1];
    mgraphics.set_source_rgba(0, 0, 0, 0.7);
    mgraphics.ellipse(x - r - 0.5, y - r + 0.5, 2 * r + 1, 2 * r + 1);
    mgraphics.fill();
    mgraphics.set_source_rgb(0.52, 0.53, 0.55);
    disc(x, y, r);
    mgraphics.set_source_rgb(0.12, 0.12, 0.12);
    mgraphics.set_line_width(1.1);
    mgraphics.move_to(x - 0.7 * r, y);
    mgraphics.line_to(x + 0.7 * r, y);
    mgraphics.stroke();
    mgraphics.move_to(x, y - 0.7 * r);
    mgraphics.line_to(x, y + 0.7 * r);
    mgraphics.stroke();
  }
}

function paint() {
  var w = box.rect[2] - box.rect[0], h = box.rect[3] - box.rect[1];
  seed = 12345;
  plate(w, h);
  frames();
  texts();
  bracket();
  wells();
  badge();
  var nameBoxes = names();
  wear(w, h, nameBoxes);
  screws();
}

function bang() { mgraphics.redraw(); }
function onresize() { mgraphics.redraw(); }
