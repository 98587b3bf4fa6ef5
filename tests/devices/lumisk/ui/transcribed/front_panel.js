// The front panel script's drawing, written out plainly from its description for the tests:
// plate, wear, rack ears, plate screws, wordmark, legends with their scales and the meter
// window, print wear and the plate edge, every mark in its own colour and in its own order.

var _sthrOff = 0;
function sthroff(v) { _sthrOff = v > 0.5 ? 1 : 0; }

var RW = 1000, RH = 169, S = 1, boxes = [];
var INK = [0.09, 0.09, 0.10], INKOFF = [0.58, 0.58, 0.58], INK2 = [0.30, 0.30, 0.31];
var STOPS = [[0.00, 0.822, 0.810, 0.782], [0.12, 0.797, 0.785, 0.757], [0.70, 0.752, 0.740, 0.712],
             [1.00, 0.697, 0.685, 0.657]];
var GAIN = [290, 100], PEAK = [710, 100], POWER = [916, 122], STEREO = [830, 124];

function hash(i) {
  var v = Math.sin(i * 127.1 + 311.7) * 43758.5453;
  return v - Math.floor(v);
}
function X(v) { return v * S; }
function colour(c, a) { mgraphics.set_source_rgba(c[0], c[1], c[2], a === undefined ? 1 : a); }
function disc(x, y, r) {
  mgraphics.ellipse(X(x - r), X(y - r), X(2 * r), X(2 * r));
  mgraphics.fill();
}
function ellipse(x, y, rx, ry) {
  mgraphics.ellipse(X(x - rx), X(y - ry), X(2 * rx), X(2 * ry));
  mgraphics.fill();
}
function line(x0, y0, x1, y1, w) {
  mgraphics.set_line_width(w);
  mgraphics.move_to(X(x0), X(y0));
  mgraphics.line_to(X(x1), X(y1));
  mgraphics.stroke();
}
function dir(deg) { return [Math.sin(deg * Math.PI / 180), -Math.cos(deg * Math.PI / 180)]; }

// The plate's colour at reference height y, from its stops.
function plateAt(y) {
  var t = Math.max(0, Math.min(1, y / RH));
  for (var i = 1; i < STOPS.length; i++) {
    if (t <= STOPS[i][0]) {
      var a = STOPS[i - 1], b = STOPS[i], k = (t - a[0]) / (b[0] - a[0]);
      return [a[1] + (b[1] - a[1]) * k, a[2] + (b[2] - a[2]) * k, a[3] + (b[3] - a[3]) * k];
    }
  }
  return [STOPS[3][1], STOPS[3][2], STOPS[3][3]];
}

// Tracked text: each character measured, drawn and moved on by its width and the track.
function tracked(text, x, y, track, anchor) {
  var width = 0, i;
  for (i = 0; i < text.length; i++) width += mgraphics.text_measure(text.charAt(i))[0];
  width += track * Math.max(0, text.length - 1);
  var left = x - width * anchor, pen = left;
  for (i = 0; i < text.length; i++) {
    mgraphics.move_to(pen, y);
    mgraphics.show_text(text.charAt(i));
    pen += mgraphics.text_measure(text.charAt(i))[0] + track;
  }
  return [left, width];
}
// A legend: a light copy 0.6 below, then the ink; its box kept for the print wear. Returns its
// width in reference units.
function silk(text, x, y, size, ink, align, track, face) {
  mgraphics.select_font_face(face || 'Arial Bold');
  mgraphics.set_font_size(Math.max(4, size * S));
  var anchor = align === 0 ? 0.5 : (align === 1 ? 1 : 0);
  mgraphics.set_source_rgba(1, 1, 1, 0.20);
  var placed = tracked(text, X(x), X(y + 0.6), track * S, anchor);
  colour(ink, 0.96);
  tracked(text, X(x), X(y), track * S, anchor);
  boxes.push([placed[0] / S, y - size * 0.78, placed[1] / S, size * 0.9]);
  return placed[1] / S;
}
function patch(x, y, r, a) {
  var g = mgraphics.pattern_create_radial(X(x), X(y), X(0.05 * r), X(x), X(y), X(r));
  g.add_color_stop_rgba(0, 1, 0.99, 0.95, a);
  g.add_color_stop_rgba(1, 1, 0.99, 0.95, 0);
  mgraphics.set_source(g);
  mgraphics.rectangle(X(x - r), X(y - r), X(2 * r), X(2 * r));
  mgraphics.fill();
}
function corrosion(x, y, r, seed) {
  for (var i = 0; i < 5; i++) {
    var a = hash(seed + i) * 6.283, d = 0.75 * r * hash(seed + i + 10);
    mgraphics.set_source_rgba(0.52, 0.26, 0.09, 0.30 + 0.30 * hash(seed + i + 30));
    disc(x + d * Math.cos(a), y + d * Math.sin(a), r * (0.25 + 0.35 * hash(seed + i + 20)));
  }
  mgraphics.set_source_rgba(0.35, 0.17, 0.06, 0.40);
  mgraphics.set_line_width(Math.max(0.6, 0.18 * r * S));
  mgraphics.ellipse(X(x - r + 0.3), X(y - r + 0.3), X(2 * (r - 0.3)), X(2 * (r - 0.3)));
  mgraphics.stroke();
}
function cross(x, y, half, a, w) {
  var c = Math.cos(a) * half, s = Math.sin(a) * half;
  line(x - c, y - s, x + c, y + s, w);
  line(x + s, y - c, x - s, y + c, w);
}
function head(x, y, r, stops) {
  var g = mgraphics.pattern_create_radial(X(x - 0.35 * r), X(y - 0.4 * r), X(0.08 * r), X(x), X(y), X(r));
  for (var i = 0; i < stops.length; i++) g.add_color_stop_rgb(stops[i][0], stops[i][1], stops[i][2], stops[i][3]);
  mgraphics.set_source(g);
  disc(x, y, r);
}
function screw(x, y, r) {
  var seed = Math.floor(7.31 * x + 13.7 * y);
  mgraphics.set_source_rgba(0, 0, 0, 0.32);
  disc(x + 0.5, y + 0.8, r + 0.6);
  head(x, y, r, [[0, 0.93, 0.90, 0.84], [0.55, 0.66, 0.63, 0.58], [1, 0.36, 0.33, 0.29]]);
  corrosion(x, y, r, seed);
  mgraphics.set_source_rgba(0.16, 0.10, 0.06, 0.88);
  cross(x, y, 0.62 * r, hash(seed + 99) * Math.PI, Math.max(0.7, 0.27 * r * S));
}
function slot(x, y) {
  var g = mgraphics.pattern_create_linear(0, X(y - 9), 0, X(y + 9));
  g.add_color_stop_rgb(0, 0.03, 0.03, 0.03);
  g.add_color_stop_rgb(1, 0.12, 0.12, 0.12);
  mgraphics.set_source(g);
  mgraphics.rectangle_rounded(X(x - 4.5), X(y - 9), X(9), X(18), X(9), X(9));
  mgraphics.fill();
  mgraphics.set_source_rgba(1, 1, 1, 0.55);
  line(x - 2.7, y + 9.6, x + 2.7, y + 9.6, Math.max(0.6, 0.8 * S));
  mgraphics.set_source_rgba(0, 0, 0, 0.5);
  disc(x + 0.6, y + 1.0, 4.7);
  head(x, y, 4.4, [[0, 0.42, 0.42, 0.43], [1, 0.05, 0.05, 0.055]]);
  corrosion(x, y, 4.4, Math.floor(3.7 * x + 11.3 * y));
  mgraphics.set_source_rgba(0, 0, 0, 0.8);
  cross(x, y, 0.6 * 4.4, hash(Math.floor(5.1 * x + 9.7 * y)) * Math.PI, Math.max(0.8, 1.1 * S));
}
function bigScale(c, rad) {
  var i, d;
  for (i = 0; i <= 50; i++) {
    d = dir(-145 + 290 * i / 50);
    var major = i % 5 === 0, r1 = rad + (major ? 5.5 : 3.2);
    colour(INK, major ? 0.95 : 0.70);
    line(c[0] + d[0] * (rad + 1), c[1] + d[1] * (rad + 1), c[0] + d[0] * r1, c[1] + d[1] * r1,
         Math.max(0.6, (major ? 1.2 : 0.75) * S));
  }
  mgraphics.select_font_face('Arial Bold');
  mgraphics.set_font_size(Math.max(4, 9.4 * S));
  for (i = 0; i <= 10; i++) {
    var deg = -145 + 29 * i, text = String(10 * i), m = mgraphics.text_measure(text);
    d = dir(deg);
    var tx = c[0] + d[0] * (rad + 13.5), ty = c[1] + d[1] * (rad + 13.5);
    for (var pass = 0; pass < 2; pass++) {
      mgraphics.save();
      mgraphics.translate(X(tx), X(ty + (pass ? 0 : 0.6)));
      mgraphics.rotate(deg * Math.PI / 180);
      if (pass) mgraphics.set_source_rgba(INK[0], INK[1], INK[2], 1);
      else mgraphics.set_source_rgba(1, 1, 1, 0.22);
      mgraphics.move_to(-m[0] / 2, 0.36 * m[1]);
      mgraphics.show_text(text);
      mgraphics.restore();
    }
  }
}
function trimScale(c, rad, ink) {
  for (var i = 0; i <= 10; i++) {
    var d = dir(-135 + 27 * i), major = i === 0 || i === 5 || i === 10, r1 = rad + (major ? 4 : 2.5);
    colour(ink || INK, major ? 0.9 : 0.55);
    line(c[0] + d[0] * rad, c[1] + d[1] * rad, c[0] + d[0] * r1, c[1] + d[1] * r1, Math.max(0.6, (major ? 1 : 0.7) * S));
  }
}
function meterWindow(x, y, w, h) {
  for (var i = 0; i < 6; i++) {
    mgraphics.set_source_rgba(0, 0, 0, 0.10 - 0.014 * i);
    mgraphics.rectangle_rounded(X(x - 3 + 0.4 * i), X(y - 3 + 0.4 * i), X(w + 6 - 0.6 * 2 * i), X(h + 6 - 0.6 * 2 * i),
                                X(9), X(9));
    mgraphics.fill();
  }
  mgraphics.set_source_rgba(1, 1, 1, 0.65);
  line(x + 4, y + h + 2.6, x + w + 2.6, y + h + 2.6, Math.max(0.6, S));
  line(x + w + 2.6, y + 4, x + w + 2.6, y + h + 2.6, Math.max(0.6, S));
  mgraphics.set_source_rgba(0, 0, 0, 0.45);
  line(x - 2.4, y - 2.4, x - 2.4, y + h - 4, Math.max(0.6, S));
  line(x - 2.4, y - 2.4, x + w - 4, y - 2.4, Math.max(0.6, S));
}

function paint() {
  var w = box.rect[2] - box.rect[0], h = box.rect[3] - box.rect[1], i, j, k;
  S = Math.min(w / RW, h / RH);
  boxes = [];
  // 2. The plate, wash, sheen and 4200 specks.
  var g = mgraphics.pattern_create_linear(0, 0, 0, X(RH));
  for (i = 0; i < 4; i++) g.add_color_stop_rgb(STOPS[i][0], STOPS[i][1], STOPS[i][2], STOPS[i][3]);
  mgraphics.set_source(g);
  mgraphics.rectangle(0, 0, X(RW), X(RH));
  mgraphics.fill();
  var wash = mgraphics.pattern_create_linear(0, 0, X(RW), 0);
  wash.add_color_stop_rgba(0, 1, 1, 1, 0.05);
  wash.add_color_stop_rgba(0.35, 1, 1, 1, 0);
  wash.add_color_stop_rgba(1, 0, 0, 0, 0.06);
  mgraphics.set_source(wash);
  mgraphics.rectangle(0, 0, X(RW), X(RH));
  mgraphics.fill();
  var sheen = mgraphics.pattern_create_radial(X(170), X(-30), X(10), X(170), X(-30), X(330));
  sheen.add_color_stop_rgba(0, 1, 1, 0.98, 0.16);
  sheen.add_color_stop_rgba(1, 1, 1, 0.98, 0);
  mgraphics.set_source(sheen);
  mgraphics.rectangle(0, 0, X(RW), X(RH));
  mgraphics.fill();
  var speck = Math.max(0.7, 0.8 * S);
  for (j = 0; j < 4200; j++) {
    if (hash(5 * j + 3) > 0.5) mgraphics.set_source_rgba(0, 0, 0, 0.025 + 0.03 * hash(j + 17));
    else mgraphics.set_source_rgba(1, 1, 0.98, 0.025 + 0.03 * hash(j + 17));
    mgraphics.rectangle(X(hash(2 * j + 1) * RW), X(hash(2 * j + 7) * RH), speck, speck);
    mgraphics.fill();
  }
  // 3. Wear: polished patches, oxidation blots, scratches.
  patch(20, 84, 46, 0.20);
  patch(980, 84, 46, 0.20);
  patch(GAIN[0], GAIN[1] + 4, 66, 0.13);
  patch(PEAK[0], PEAK[1] + 4, 66, 0.13);
  patch(POWER[0], POWER[1], 30, 0.10);
  var screws = [[48, 11], [48, 158], [952, 11], [952, 158], [381, 44], [619, 44], [381, 104], [619, 104],
                [18, 40], [18, 129], [982, 40], [982, 129]];
  for (i = 0; i < 90; i++) {
    var h0 = hash(1200 + 5 * i), x, y;
    if (h0 < 0.35) {
      var near = screws[Math.floor(12 * hash(1201 + 5 * i))];
      x = near[0] + (hash(1202 + 5 * i) - 0.5) * 22;
      y = near[1] + (hash(1203 + 5 * i) - 0.5) * 18;
    } else if (h0 < 0.70) {
      var e = hash(1204 + 5 * i);
      if (e < 0.25) {
        x = RW * hash(1205 + 5 * i);
        y = 2 + 14 * hash(1207 + 5 * i);
      } else if (e < 0.5) {
        x = RW * hash(1205 + 5 * i);
        y = RH - 2 - 16 * hash(1207 + 5 * i);
      } else if (e < 0.75) {
        x = 2 + 40 * hash(1206 + 5 * i);
        y = RH * hash(1208 + 5 * i);
      } else {
        x = RW - 2 - 40 * hash(1206 + 5 * i);
        y = RH * hash(1208 + 5 * i);
      }
    } else {
      x = RW * hash(1209 + 5 * i);
      y = RH * hash(1210 + 5 * i);
    }
    var big = hash(1211 + 3 * i), r = 1.2 + 5.5 * big * big, seed = 1300 + 11 * i;
    var a = 0.10 + 0.08 * hash(1212 + i), n = 3 + Math.floor(hash(seed) * 4);
    for (k = 0; k < n; k++) {
      var rr = r * (0.35 + 0.65 * hash(seed + 3 * k + 3));
      mgraphics.set_source_rgba(0.86, 0.76, 0.58, a * (0.6 + 0.4 * hash(seed + 7 * k)));
      ellipse(x + (hash(seed + 3 * k + 1) - 0.5) * 1.4 * r, y + (hash(seed + 3 * k + 2) - 0.5) * r, rr, 0.75 * rr);
    }
  }
  for (i = 0; i < 340; i++) {
    var zone = hash(3000 + 7 * i), sx, sy;
    if (zone < 0.18) {
      sx = 4 + 40 * hash(3001 + 7 * i);
      sy = RH * hash(3002 + 7 * i);
    } else if (zone < 0.36) {
      sx = RW - 44 + 40 * hash(3001 + 7 * i);
      sy = RH * hash(3002 + 7 * i);
    } else if (zone < 0.52) {
      var about = hash(3003 + 7 * i) < 0.5 ? GAIN : PEAK;
      sx = about[0] + (hash(3001 + 7 * i) - 0.5) * 120;
      sy = about[1] + (hash(3002 + 7 * i) - 0.5) * 110;
    } else {
      sx = RW * hash(3001 + 7 * i);
      sy = RH * hash(3002 + 7 * i);
    }
    var angle = (hash(3004 + 7 * i) - 0.5) * (hash(3005 + 7 * i) >= 0.8 ? 3.1 : 0.6);
    var len = 4 + 34 * Math.pow(hash(3006 + 7 * i), 2), dx = Math.cos(angle) * len, dy = Math.sin(angle) * len;
    var sw = Math.max(0.4, 0.55 * S);
    mgraphics.set_source_rgba(1, 1, 0.97, 0.10 + 0.12 * hash(3007 + i));
    line(sx, sy, sx + dx, sy + dy, sw);
    mgraphics.set_source_rgba(0, 0, 0, 0.05 + 0.06 * hash(3008 + i));
    line(sx, sy + 0.5, sx + dx, sy + dy + 0.5, sw);
  }
  // 4, 5. Rack ears with their fold lines; plate screws.
  [[18, 40], [18, 129], [982, 40], [982, 129]].forEach(function (s) { slot(s[0], s[1]); });
  mgraphics.set_source_rgba(0, 0, 0, 0.10);
  line(36, 0, 36, RH, Math.max(0.6, 0.8 * S));
  line(964, 0, 964, RH, Math.max(0.6, 0.8 * S));
  [[48, 11], [48, 158], [952, 11], [952, 158]].forEach(function (s) { screw(s[0], s[1], 3.6); });
  // 6. The wordmark and the maker line tracked to its width less 3.
  var mark = silk('Lumisk', 56, 42, 26, INK, 2, 1.8, 'Arial Black');
  mgraphics.select_font_face('Arial Bold');
  mgraphics.set_font_size(Math.max(4, 7.6 * S));
  var plain = 0;
  for (i = 0; i < 9; i++) plain += mgraphics.text_measure('QUILLMERE'.charAt(i))[0];
  plain /= S;
  silk('QUILLMERE', 57.5, 58, 7.6, INK2, 2, Math.max(0.4, (mark - 3 - plain) / 8));
  // 7. Legends, scales, the meter window with its screws, the stereo marks.
  var sthr = _sthrOff ? INKOFF : INK, sthr2 = _sthrOff ? INKOFF : INK2;
  [['LIMIT', 80, 95, 9.5, INK, 0, 1.0], ['COMPRESS', 80, 155, 9.5, INK, 0, 0.8], ['R37', 144, 95, 9.0, INK, 0, 1.0],
   ['\u2013 HF SENS +', 144, 155, 7.6, INK2, 0, 0.3], ['SC HPF', 206, 95, 9.0, INK, 0, 1.0],
   ['OFF \u00b7\u00b7\u00b7 500 Hz', 206, 155, 7.6, INK2, 0, 0.3], ['GAIN', 290, 165, 13.5, INK, 0, 3.0],
   ['PEAK REDUCTION', 710, 165, 13.5, INK, 0, 2.0], ['IN CLIP', 270, 27.5, 8.0, INK, 2, 0.8],
   ['IN TRIM', 334, 47, 7.2, INK2, 0, 0.6], ['OUT CLIP', 690, 27.5, 8.0, INK, 2, 0.8],
   ['OUT TRIM', 760, 47, 7.2, INK2, 0, 0.6], ['MIX', 432, 149.5, 9.0, INK, 1, 1.0], ['DRY', 472, 145, 6.6, INK2, 2, 0.6],
   ['WET', 472, 154, 6.6, INK2, 2, 0.6], ['S THR', 540, 149.5, 9.0, sthr, 1, 1.0], ['\u2013', 578, 154, 7.0, sthr2, 2, 0],
   ['+', 578, 145, 7.0, sthr2, 2, 0], ['GAIN REDUCTION', 880, 22, 8.6, INK, 0, 0.4], ['OUTPUT', 854, 41, 8.0, INK, 1, 0.3],
   ['+10', 854, 51, 8.0, INK, 1, 0.3], ['OUTPUT', 906, 41, 8.0, INK, 2, 0.3], ['+4', 906, 51, 8.0, INK, 2, 0.3],
   ['L/R', 811.6, 108.6, 8.0, INK, 1, 0.4], ['M/S', 848.4, 108.6, 8.0, INK, 2, 0.4], ['STEREO', 830, 160, 9.0, INK, 0, 1.0],
   ['ON', 916, 98, 9.5, INK, 0, 1.0], ['POWER', 916, 160, 9.0, INK, 0, 1.2]].forEach(function (l) {
    silk(l[0], l[1], l[2], l[3], l[4], l[5], l[6]);
  });
  bigScale(GAIN, 35);
  bigScale(PEAK, 35);
  [[144, 118], [206, 118], [334, 24], [760, 24], [452, 146]].forEach(function (c) { trimScale(c, 12); });
  trimScale([560, 146], 12, _sthrOff ? INKOFF : INK);
  meterWindow(394, 18, 212, 108);
  [[381, 44], [619, 44], [381, 104], [619, 104]].forEach(function (s) { screw(s[0], s[1], 3.0); });
  [-45, 45].forEach(function (deg) {
    var d = dir(deg);
    colour(INK, 0.8);
    line(STEREO[0] + d[0] * 17, STEREO[1] + d[1] * 17, STEREO[0] + d[0] * 20.5, STEREO[1] + d[1] * 20.5, Math.max(0.7, S));
  });
  // 8. Print wear: each fleck in the plate's colour at its own height.
  for (var b = 0; b < boxes.length; b++) {
    var bx = boxes[b], count = Math.floor(bx[2] * bx[3] * 0.07);
    for (i = 0; i < count; i++) {
      var s = 5000 + 977 * b + 3 * i, fy = bx[1] + hash(s + 1) * bx[3];
      var fr = 0.30 + 0.45 * Math.pow(hash(s + 2), 2), c = plateAt(fy);
      mgraphics.set_source_rgba(c[0], c[1], c[2], 0.40 + 0.30 * hash(s + 7));
      ellipse(bx[0] + hash(s) * bx[2], fy, fr, 0.6 * fr);
    }
  }
  // 9. The plate edge.
  var edge = Math.max(1, 1.2 * S);
  mgraphics.set_source_rgba(1, 1, 1, 0.70);
  line(0.6, 0, 0.6, RH, edge);
  line(0, 0.6, RW, 0.6, edge);
  mgraphics.set_source_rgba(0, 0, 0, 0.45);
  line(RW - 0.6, 0, RW - 0.6, RH, edge);
  line(0, RH - 0.6, RW, RH - 0.6, edge);
}
