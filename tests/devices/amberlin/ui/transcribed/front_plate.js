// The front plate's drawing, written out plainly from its description for the tests, in its
// twelve steps: plate, painted section, wear, ears and screws, bezel, emblem, name block,
// medallion, big scales, small scales, button columns and the quieter engravings.

var MODEL = 1, LIT = 1;
function nearest(x) { return Math.floor(x + 0.5); }
function model(m) { MODEL = Math.min(2, Math.max(0, nearest(m))); }
function lit(v) { LIT = v ? 1 : 0; }

function hash(i) {
  var s = Math.sin(127.1 * i + 311.7) * 43758.5453;
  return s - Math.floor(s);
}
var alu = function () { return MODEL === 0; };

// The current colour, which the text wear puts back.
var current = [0, 0, 0, 1];
function colour(r, g, b, a) {
  current = [r, g, b, a === undefined ? 1 : a];
  mgraphics.set_source_rgba(current[0], current[1], current[2], current[3]);
}
function box(x, y, w, h) { mgraphics.rectangle(x, y, w, h); mgraphics.fill(); }
function rbox(x, y, w, h, r) { mgraphics.rectangle_rounded(x, y, w, h, r, r); mgraphics.fill(); }
function disc(x, y, r) { mgraphics.ellipse(x - r, y - r, 2 * r, 2 * r); mgraphics.fill(); }
function circle(x, y, r, w) {
  mgraphics.set_line_width(w);
  mgraphics.ellipse(x - r, y - r, 2 * r, 2 * r);
  mgraphics.stroke();
}
function stroke(x0, y0, x1, y1, w) {
  mgraphics.set_line_width(w);
  mgraphics.move_to(x0, y0);
  mgraphics.line_to(x1, y1);
  mgraphics.stroke();
}
function polar(c, deg, r) {
  return [c[0] + r * Math.sin(deg * Math.PI / 180), c[1] - r * Math.cos(deg * Math.PI / 180)];
}
function ink(a) {
  if (alu()) colour(0.07, 0.07, 0.08, a === undefined ? 0.92 : a);
  else colour(0.90, 0.90, 0.87, a === undefined ? 0.92 : a);
}

var size = 10;
function font(s, bold) {
  mgraphics.select_font_face(bold ? 'Arial Bold' : 'Arial');
  mgraphics.set_font_size(s);
  size = s;
}
function plateAt(x, y) {
  var t = y / 169;
  if (MODEL !== 1 && x >= 606 && x <= 776) {
    if (MODEL === 0) return [0.13 - 0.03 * t, 0.42 - 0.07 * t, 0.58 - 0.08 * t];
    return [0.08 - 0.02 * t, 0.40 - 0.07 * t, 0.58 - 0.08 * t];
  }
  if (MODEL === 0) {
    var v = 0.80 - 0.07 * t + 0.02 * Math.sin(3.1 * t);
    return [1.02 * v, 0.99 * v, 0.95 * v];
  }
  var u = 0.115 - 0.035 * t;
  return [1.03 * u, u, 1.02 * u];
}
function wear(x, y, w, h) {
  if (!(w > 0 && h > 0)) return;
  var keep = current.slice(), seed = 0.731 * x + 1.913 * y, n = nearest(w * h / 8 * 0.35), c;
  for (var i = 0; i < n; i++) {
    var bx = x + hash(seed + 2.13 * i) * w, by = y + hash(seed + 3.71 * i + 9) * h;
    c = plateAt(bx, by);
    mgraphics.set_source_rgba(c[0], c[1], c[2], (0.5 + 0.45 * hash(seed + 5.3 * i)) * 0.35);
    disc(bx, by, 0.3 + 0.7 * hash(seed + 7.9 * i));
  }
  if (hash(seed + 0.5) < 0.45) {
    var rx = x + hash(seed + 1.5) * w, ry = y + h * (0.3 + 0.4 * hash(seed + 2.5));
    c = plateAt(rx, ry);
    mgraphics.set_source_rgba(c[0], c[1], c[2], 0.55 * 0.35);
    disc(rx, ry, 1.4 + 1.6 * hash(seed + 3.5));
  }
  colour(keep[0], keep[1], keep[2], keep[3]);
}
// Each character measured and drawn on its own; the pen moves on by the character's width and
// the tracking.
function spaced(text, x, y, tracking, anchor) {
  var total = 0, i;
  for (i = 0; i < text.length; i++) total += mgraphics.text_measure(text.charAt(i))[0];
  total += tracking * Math.max(0, text.length - 1);
  var left = x - total * anchor, pen = left;
  for (i = 0; i < text.length; i++) {
    mgraphics.move_to(pen, y);
    mgraphics.show_text(text.charAt(i));
    pen += mgraphics.text_measure(text.charAt(i))[0] + tracking;
  }
  wear(left, y - 0.78 * size, total, 0.86 * size);
}
function ctext(text, x, y) {
  var m = mgraphics.text_measure(text);
  mgraphics.move_to(x - m[0] / 2, y + m[1] / 2);
  mgraphics.show_text(text);
  wear(x - m[0] / 2, y - m[1] / 2, m[0], m[1]);
}

function paint() {
  var i, y, t, v, a = alu(), p;
  // 1. The plate.
  for (y = 0; y < 169; y++) {
    t = y / 169;
    if (a) {
      v = 0.80 - 0.07 * t + 0.02 * Math.sin(3.1 * t);
      colour(v, 1.005 * v, 1.02 * v);
    } else {
      v = 0.115 - 0.035 * t;
      colour(v, v, 1.08 * v);
    }
    box(0, y, 918, 1);
  }
  if (a) {
    for (i = 0; i < 520; i++) {
      var ha = 0.04 + 0.06 * hash(i + 999);
      if (hash(i + 77) > 0.5) colour(1, 1, 1, ha);
      else colour(0.25, 0.25, 0.28, ha);
      box(hash(i + 5) * 0.7 * 918, hash(i) * 169, 60 + 380 * hash(i + 9), 0.6);
    }
  } else {
    for (i = 0; i < 700; i++) {
      colour(1, 1, 1, 0.018 + 0.02 * hash(i + 17));
      box(hash(i + 3) * 918, hash(i + 11) * 169, 1, 1);
    }
  }
  colour(1, 1, 1, a ? 0.55 : 0.16);
  box(0, 0, 918, 1);
  box(0, 0, 1, 169);
  colour(0, 0, 0, 0.5);
  box(0, 168, 918, 1);
  box(917, 0, 1, 169);

  // 2. The painted meter section.
  if (MODEL !== 1) {
    for (y = 0; y < 169; y++) {
      var sc = plateAt(606, y);
      colour(sc[0], sc[1], sc[2]);
      box(606, y, 776 - 606, 1);
    }
    for (i = 0; i < 260; i++) {
      colour(1, 1, 1, 0.02 + 0.02 * hash(i + 41));
      box(606 + 170 * hash(i + 7), 169 * hash(i + 13), 1, 1);
    }
    colour(0, 0, 0, 0.30);
    box(606, 0, 1, 169);
    colour(1, 1, 1, 0.12);
    box(775, 0, 1, 169);
  }

  // 3. Wear.
  colour(0.60, 0.42, 0.18, (a ? 0.07 : 0.03) * 0.6);
  box(0, 0, 918, 169);
  var rub = a ? [1, 0.98, 0.92] : [0.55, 0.52, 0.47];
  for (i = 0; i < 34; i++) {
    var f = 1 - i / 34;
    colour(rub[0], rub[1], rub[2], (a ? 0.10 : 0.075) * f * f * 0.6 * (0.7 + 0.6 * hash(i + 4100)));
    box(i, 0, 1, 169);
    colour(rub[0], rub[1], rub[2], (a ? 0.10 : 0.075) * f * f * 0.6 * (0.7 + 0.6 * hash(i + 4200)));
    box(917 - i, 0, 1, 169);
  }
  for (i = 0; i < 5; i++) {
    colour(rub[0], rub[1], rub[2], (a ? 0.07 : 0.05) * (1 - i / 5) * 0.6);
    box(0, i, 918, 1);
    box(0, 168 - i, 918, 1);
  }
  for (i = 0; i < 160; i++) {
    var knob = i % 2 ? [310, 90] : [127, 90], ang = 2 * Math.PI * hash(i + 4300), rr = 39 + 16 * hash(i + 4400);
    colour(rub[0], rub[1], rub[2], (a ? 0.06 : 0.05) * hash(i + 4500) * 0.6);
    disc(knob[0] + rr * Math.cos(ang), knob[1] + rr * Math.sin(ang), 1.2 + 2.2 * hash(i + 4600));
  }
  for (i = 0; i < 190; i++) {
    var x0 = 918 * hash(i + 5600), y0 = 169 * hash(i + 5700);
    if (hash(i + 6300) < 0.35) {
      var about = hash(i + 6400) < 0.5 ? [127, 90] : [310, 90];
      var sa = 2 * Math.PI * hash(i + 6500), sr = 42 + 18 * hash(i + 6600);
      x0 = about[0] + sr * Math.cos(sa);
      y0 = about[1] + sr * Math.sin(sa);
    }
    var dir = hash(i + 5900) < 0.75 ? (hash(i + 5800) - 0.5) * 0.28 : (hash(i + 5800) - 0.5) * Math.PI;
    var hh = hash(i + 6000), len = 2 + 16 * hh * hh + (hash(i + 6100) < 0.08 ? 20 : 0);
    var s = ((a ? 0.12 : 0.09) + 0.07 * hash(i + 6200)) * 0.6;
    var dx = Math.cos(dir) * len, dy = Math.sin(dir) * len;
    colour(1, 0.98, 0.94, s / 2);
    stroke(x0, y0, x0 + dx, y0 + dy, 0.45);
    colour(1, 0.98, 0.94, s);
    stroke(x0 + dx / 4, y0 + dy / 4, x0 + 3 * dx / 4, y0 + 3 * dy / 4, 0.45);
  }

  // 4. Ears and screws.
  [[18, 9], [18, 158], [900, 9], [900, 158]].forEach(function (e) {
    var x = e[0], y = e[1], k, r = 4.4;
    colour(0, 0, 0, 0.35);
    rbox(x - 9, y - 4.5, 18, 10, 9);
    colour(0.02, 0.02, 0.02);
    rbox(x - 8, y - 5, 16, 9, 9);
    colour(0.30, 0.30, 0.32, 0.9);
    rbox(x - 5, y - 2, 10, 3, 3);
    x += (hash(0.91 * x + 1.7 * y) - 0.5) * 4;
    colour(0, 0, 0, 0.45);
    disc(x + 0.8, y + 1.0, 5.0);
    for (k = 0; k <= 6; k++) {
      var g = 0.30 + 0.32 * (k / 6);
      colour(1.04 * g, g, 0.92 * g);
      disc(x - 0.35 * r * (k / 6), y - 0.35 * r * (k / 6), r * (1 - 0.55 * (k / 6)));
    }
    var sl = Math.PI * hash(2.13 * x + 0.77 * y);
    colour(0.04, 0.03, 0.02, 0.85);
    stroke(x - 3.52 * Math.cos(sl), y - 3.52 * Math.sin(sl), x + 3.52 * Math.cos(sl), y + 3.52 * Math.sin(sl), 1.3);
  });
  var screw = function (x, y, r) {
    colour(0, 0, 0, 0.35);
    disc(x + 1, y + 1.2, r + 0.8);
    for (var k = 0; k <= 7; k++) {
      var g = a ? 0.45 + 0.40 * (k / 7) : 0.10 + 0.14 * (k / 7);
      colour(g, g, 1.04 * g);
      disc(x - 0.4 * r * (k / 7), y - 0.4 * r * (k / 7), r * (1 - 0.6 * (k / 7)));
    }
    var c = Math.PI / 2 * hash(1.731 * x + 3.17 * y), hl = 0.6 * r;
    colour(0, 0, 0, 0.75);
    stroke(x - hl * Math.cos(c), y - hl * Math.sin(c), x + hl * Math.cos(c), y + hl * Math.sin(c), 1.1);
    stroke(x + hl * Math.sin(c), y - hl * Math.cos(c), x - hl * Math.sin(c), y + hl * Math.cos(c), 1.1);
    colour(0.08, 0.06, 0.03, 0.35 * 0.6);
    circle(x, y, r + 0.4, 0.9);
  };
  if (MODEL !== 0) {
    screw(62, 37, 4.2);
    screw(62, 133, 4.2);
    if (MODEL === 1) {
      screw(856, 37, 4.2);
      screw(856, 133, 4.2);
    } else {
      screw(873, 22, 3.8);
      screw(873, 150, 3.8);
    }
  }

  // 5. The meter bezel.
  for (i = 6; i >= 1; i--) {
    colour(0, 0, 0, 0.05);
    rbox(616 + 0.6 * i, 30 + 0.8 * i, 150, 86, 4);
  }
  colour(0.05, 0.05, 0.055);
  rbox(616, 30, 150, 86, 4);
  colour(1, 1, 1, 0.10);
  rbox(617, 31, 148, 3, 2);
  colour(0, 0, 0, 0.9);
  box(621, 35, 140, 76);

  // 6. The emblem.
  if (MODEL === 1) {
    font(10.5, true);
    // The frame is as wide as the tracked name with a margin where that is wider than 40, so
    // that the name never runs over it.
    var nameWidth = 0;
    for (i = 0; i < 5; i++) nameWidth += mgraphics.text_measure('AMBER'.charAt(i))[0];
    var frame = Math.max(40, nameWidth + 1.6 * 4 + 8);
    ink(0.95);
    mgraphics.set_line_width(1.2);
    mgraphics.rectangle_rounded(691 - frame / 2, 8, frame, 15, 4, 4);
    mgraphics.stroke();
    spaced('AMBER', 691, 20, 1.6, 0.5);
  } else if (MODEL === 2) {
    colour(0.95, 0.96, 0.97, 0.95);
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

  // 7. The name block.
  if (MODEL === 1) colour(0.90, 0.90, 0.87, 0.92);
  else colour(0.97, 0.98, 0.99, 0.96);
  font(7.2, true);
  spaced(['Amberlin', 'AmberlinLN', 'AmberlinAE'][MODEL] + '  LIMITING AMPLIFIER', 691, 135, 1.25, 0.5);
  font(14.5, true);
  spaced('FIELD EFFECT', 691, 155, 2.6, 0.5);

  // 8. The medallion.
  if (MODEL === 2) {
    colour(0, 0, 0, 0.35);
    disc(870 + 1.2, 86 + 1.6, 26);
    for (i = 0; i <= 9; i++) {
      var mv = 0.62 + 0.32 * (i / 9);
      colour(mv, mv, 1.02 * mv);
      disc(870 - 1.5 * (i / 9), 86 - 1.5 * (i / 9), 25 * (1 - 0.06 * (i / 9)));
    }
    colour(0.10, 0.10, 0.11);
    circle(870, 86, 22, 1.0);
    circle(870, 86, 15.5, 1.0);
    font(4.6, true);
    colour(0.08, 0.08, 0.09);
    var ring = 'ANNIVERSARY EDITION \u2022 FORTY YEARS \u2022 REV AE \u2022 ';
    for (i = 0; i < 45; i++) {
      var ra = -Math.PI / 2 + 2 * Math.PI * i / 45, m = mgraphics.text_measure(ring.charAt(i));
      mgraphics.save();
      mgraphics.translate(870 + 18.8 * Math.cos(ra), 86 + 18.8 * Math.sin(ra));
      mgraphics.rotate(ra + Math.PI / 2);
      mgraphics.move_to(-m[0] / 2, m[1] / 2);
      mgraphics.show_text(ring.charAt(i));
      mgraphics.restore();
    }
    font(15, true);
    colour(0.07, 0.07, 0.08);
    ctext('AE', 870, 86.5);
  }

  // 9. The big scales.
  [[[127, 90], 'INPUT'], [[310, 90], 'OUTPUT']].forEach(function (s) {
    var k, q;
    if (a) ink(1);
    else colour(0.97, 0.97, 0.96);
    for (k = 0; k <= 16; k++) {
      q = polar(s[0], -160 + 20 * k, 41);
      disc(q[0], q[1], 1.45);
    }
    font(9.5, true);
    var figures = ['\u221e', '48', '36', '30', '24', '18', '12', '6', '0'];
    for (k = 0; k < 9; k++) {
      q = polar(s[0], -160 + 40 * k, 50.5);
      ctext(figures[k], q[0], q[1]);
    }
    font(8.2, false);
    spaced(s[1], s[0][0], 164, 1.1, 0.5);
  });

  // 10. The small scales; OFF or SLO under ATTACK.
  var small = function (c, name, nameY) {
    var k, q;
    ink();
    for (k = 2; k <= 6; k += 2) {
      q = polar(c, -135 + 45 * (k - 1), 21);
      disc(q[0], q[1], 1.0);
    }
    font(8.5, false);
    for (k = 1; k <= 7; k += 2) {
      q = polar(c, -135 + 45 * (k - 1), 25);
      ctext(String(k), q[0], q[1]);
    }
    font(7.8, false);
    spaced(name, c[0], nameY, 1.0, 0.5);
  };
  small([459, 50], 'ATTACK', 50 - 33);
  font(7.8, false);
  spaced(MODEL === 2 ? 'SLO' : 'OFF', 459, 50 + 30, 0.8, 0.5);
  small([459, 124], 'RELEASE', 124 + 38);

  // 11. The button columns.
  var rows = [27, 56, 85, 114];
  var column = function (x, title, legends, right) {
    ink();
    font(9, false);
    for (var k = 0; k < 4; k++) {
      if (right) spaced(legends[k], x - 15, rows[k] + 13 + 3.2, 0.4, 1);
      else spaced(legends[k], x + 16, rows[k] + 13 + 3.2, 0.4, 0);
    }
    font(7.8, false);
    spaced(title, x, 18, 1.0, 0.5);
    colour(0, 0, 0, 0.55);
    rbox(x - 11, 23, 22, 121, 2);
    colour(1, 1, 1, a ? 0.35 : 0.08);
    box(x - 11, 144, 22, 1);
  };
  column(580, 'RATIO', MODEL === 2 ? ['20', '8', '4', '2'] : ['20', '12', '8', '4'], true);
  column(806, 'METER', ['GR', '+8', '+4', 'OFF'], false);

  // 12. The quieter engravings; a text "centred" at a height has its middle (0.36 of its size
  // above the baseline) there.
  var under = function (text, c, d) { spaced(text, c[0], c[1] + d + 0.36 * size, 0.9, 0.5); };
  ink(0.75);
  font(6.6, false);
  [['A', -45], ['LN', 0], ['AE', 45]].forEach(function (e) {
    var q = polar([224, 44], e[1], 17.5);
    ctext(e[0], q[0], q[1]);
  });
  under('MODEL', [224, 44], 22);
  under('MIX', [197, 140], 22);
  under('LINK', [251, 140], 22);
  font(6.0, false);
  [['L/R', -45], ['M+S', 45]].forEach(function (e) {
    var q = polar([40, 88], e[1], 21);
    ctext(e[0], q[0], q[1]);
  });
  font(6.6, false);
  under('STEREO', [40, 88], 22);
  under('S THR', [36, 40], -13);
  under('HEADROOM', [528, 140], 22);
  under('SC HPF', [528, 72], 22);
  [[528, 140], [528, 72], [39, 133], [879, 133], [36, 40]].forEach(function (c) {
    colour(0.85, 0.85, 0.85, 0.55);
    [-135, 0, 135].forEach(function (deg) {
      var q = polar(c, deg, 9.5);
      disc(q[0], q[1], 0.7);
    });
  });
  ink(0.75);
  font(6.6, false);
  spaced('IN', 28.5, 151 + 0.36 * size, 0.9, 0.5);
  spaced('OUT', 889.5, 151 + 0.36 * size, 0.9, 0.5);
  colour(0, 0, 0, 0.85);
  disc(224, 79, 2.3);
  colour(1, 1, 1, a ? 0.4 : 0.1);
  circle(224, 79, 2.8, 0.6);
}
