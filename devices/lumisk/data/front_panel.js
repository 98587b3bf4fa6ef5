// The printed and fixed face of a strip: the painted plate with its wear, the rack ears, the
// plate screws, the meter window and every legend and scale. Nothing on it moves; the controls
// are drawn over it. It is laid out for a 1000 x 169 plate and scaled to its box. Its one
// message greys the side-threshold print while that control has no effect.

autowatch = 1;
inlets = 1;
outlets = 0;
mgraphics.init();
mgraphics.relative_coords = 0;
mgraphics.autofill = 0;

var RW = 1000, RH = 169;
var GAIN = [290, 100], PEAK = [710, 100], BIGR = 32;
var LIMIT = [80, 118], R37 = [144, 118], SCHPF = [206, 118];
var VU = [394, 18, 212, 108];
var MIX = [452, 146], SOFF = [560, 146];
var CLIP_IN = [258, 24], TRIM_IN = [334, 24], CLIP_OUT = [678, 24], TRIM_OUT = [760, 24];
var METER = [880, 52], POWER = [916, 122], STEREO = [830, 124];

var INK = [0.09, 0.09, 0.10], INKOFF = [0.58, 0.58, 0.58], INK2 = [0.30, 0.30, 0.31];
var PLATE_STOPS = [[0.00, 0.822, 0.810, 0.782], [0.12, 0.797, 0.785, 0.757], [0.70, 0.752, 0.740, 0.712],
                   [1.00, 0.697, 0.685, 0.657]];
var PLATE_SCREWS = [[48, 11], [48, 158], [952, 11], [952, 158]];
var METER_SCREWS = [[381, 44], [619, 44], [381, 104], [619, 104]];
var SLOTS = [[18, 40], [18, 129], [982, 40], [982, 129]];

var _sthrOff = 0;
var _boxes = [];
var S = 1;

// The plate's own texture source: the same details at every paint and in every instance.
function phash(i) {
  var v = Math.sin(i * 127.1 + 311.7) * 43758.5453;
  return v - Math.floor(v);
}
function X(v) { return v * S; }
function rgba(c, a) { mgraphics.set_source_rgba(c[0], c[1], c[2], a === undefined ? 1 : a); }
function discAt(x, y, r) {
  mgraphics.ellipse(X(x - r), X(y - r), X(2 * r), X(2 * r));
  mgraphics.fill();
}
function seg(x0, y0, x1, y1, w) {
  mgraphics.set_line_width(w);
  mgraphics.move_to(X(x0), X(y0));
  mgraphics.line_to(X(x1), X(y1));
  mgraphics.stroke();
}

function ellipseAt(x, y, rx, ry) {
  mgraphics.ellipse(X(x - rx), X(y - ry), X(2 * rx), X(2 * ry));
  mgraphics.fill();
}

function sthroff(v) {
  _sthrOff = v > 0.5 ? 1 : 0;
  mgraphics.redraw();
}
function bang() { mgraphics.redraw(); }
function onresize(w, h) { mgraphics.redraw(); }

// The plate colour at reference height y.
function plateAt(y) {
  var t = Math.max(0, Math.min(1, y / RH));
  for (var i = 1; i < PLATE_STOPS.length; i++) {
    var a = PLATE_STOPS[i - 1], b = PLATE_STOPS[i];
    if (t <= b[0]) {
      var k = (t - a[0]) / (b[0] - a[0]);
      return [a[1] + (b[1] - a[1]) * k, a[2] + (b[2] - a[2]) * k, a[3] + (b[3] - a[3]) * k];
    }
  }
  var last = PLATE_STOPS[PLATE_STOPS.length - 1];
  return [last[1], last[2], last[3]];
}

// A silkscreen legend: a faint light copy 0.6 below, then the ink, tracked character by
// character; align 0 centres on x, 1 ends at x, 2 starts at x.
function silk(text, x, y, size, colour, align, track, face) {
  var fs = Math.max(4, size * S);
  mgraphics.select_font_face(face || "Arial Bold");
  mgraphics.set_font_size(fs);
  var anchor = align === 0 ? 0.5 : (align === 1 ? 1 : 0);
  mgraphics.set_source_rgba(1, 1, 1, 0.20);
  var placed = trackedText(text, X(x), X(y + 0.6), track * S, anchor);
  rgba(colour, 0.96);
  trackedText(text, X(x), X(y), track * S, anchor);
  _boxes.push([placed[0] / S, y - size * 0.78, placed[1] / S, size * 0.9]);
  return placed[1] / S;
}

function softPatch(x, y, r, c, a) {
  var g = mgraphics.pattern_create_radial(X(x), X(y), X(0.05 * r), X(x), X(y), X(r));
  g.add_color_stop_rgba(0, c[0], c[1], c[2], a);
  g.add_color_stop_rgba(1, c[0], c[1], c[2], 0);
  mgraphics.set_source(g);
  mgraphics.rectangle(X(x - r), X(y - r), X(2 * r), X(2 * r));
  mgraphics.fill();
}

function blot(x, y, r, seed, c, a) {
  var n = 3 + Math.floor(phash(seed) * 4);
  for (var i = 0; i < n; i++) {
    var rr = r * (0.35 + 0.65 * phash(seed + 3 * i + 3));
    mgraphics.set_source_rgba(c[0], c[1], c[2], a * (0.6 + 0.4 * phash(seed + 7 * i)));
    ellipseAt(x + (phash(seed + 3 * i + 1) - 0.5) * 1.4 * r, y + (phash(seed + 3 * i + 2) - 0.5) * r, rr, 0.75 * rr);
  }
}

function corrosion(x, y, r, seed) {
  for (var i = 0; i < 5; i++) {
    var a = phash(seed + i) * 6.283, d = 0.75 * r * phash(seed + i + 10);
    mgraphics.set_source_rgba(0.52, 0.26, 0.09, 0.30 + 0.30 * phash(seed + i + 30));
    discAt(x + d * Math.cos(a), y + d * Math.sin(a), r * (0.25 + 0.35 * phash(seed + i + 20)));
  }
  mgraphics.set_source_rgba(0.35, 0.17, 0.06, 0.40);
  mgraphics.set_line_width(Math.max(0.6, 0.18 * r * S));
  mgraphics.ellipse(X(x - r + 0.3), X(y - r + 0.3), X(2 * (r - 0.3)), X(2 * (r - 0.3)));
  mgraphics.stroke();
}

function cross(x, y, half, angle, width) {
  var c = Math.cos(angle) * half, s = Math.sin(angle) * half;
  seg(x - c, y - s, x + c, y + s, width);
  seg(x + s, y - c, x - s, y + c, width);
}

function plateScrew(x, y, r) {
  var seed = Math.floor(7.31 * x + 13.7 * y);
  mgraphics.set_source_rgba(0, 0, 0, 0.32);
  discAt(x + 0.5, y + 0.8, r + 0.6);
  var g = mgraphics.pattern_create_radial(X(x - 0.35 * r), X(y - 0.4 * r), X(0.08 * r), X(x), X(y), X(r));
  g.add_color_stop_rgb(0, 0.93, 0.90, 0.84);
  g.add_color_stop_rgb(0.55, 0.66, 0.63, 0.58);
  g.add_color_stop_rgb(1, 0.36, 0.33, 0.29);
  mgraphics.set_source(g);
  discAt(x, y, r);
  corrosion(x, y, r, seed);
  mgraphics.set_source_rgba(0.16, 0.10, 0.06, 0.88);
  cross(x, y, 0.62 * r, phash(seed + 99) * Math.PI, Math.max(0.7, 0.27 * r * S));
}

function rackSlot(x, y) {
  var g = mgraphics.pattern_create_linear(0, X(y - 9), 0, X(y + 9));
  g.add_color_stop_rgb(0, 0.03, 0.03, 0.03);
  g.add_color_stop_rgb(1, 0.12, 0.12, 0.12);
  mgraphics.set_source(g);
  mgraphics.rectangle_rounded(X(x - 4.5), X(y - 9), X(9), X(18), X(9), X(9));
  mgraphics.fill();
  mgraphics.set_source_rgba(1, 1, 1, 0.55);
  seg(x - 2.7, y + 9.6, x + 2.7, y + 9.6, Math.max(0.6, 0.8 * S));
  var r = 4.4;
  mgraphics.set_source_rgba(0, 0, 0, 0.5);
  discAt(x + 0.6, y + 1.0, 4.7);
  var h = mgraphics.pattern_create_radial(X(x - 0.35 * r), X(y - 0.4 * r), X(0.08 * r), X(x), X(y), X(r));
  h.add_color_stop_rgb(0, 0.42, 0.42, 0.43);
  h.add_color_stop_rgb(1, 0.05, 0.05, 0.055);
  mgraphics.set_source(h);
  discAt(x, y, r);
  corrosion(x, y, r, Math.floor(3.7 * x + 11.3 * y));
  mgraphics.set_source_rgba(0, 0, 0, 0.8);
  cross(x, y, 0.6 * r, phash(Math.floor(5.1 * x + 9.7 * y)) * Math.PI, Math.max(0.8, 1.1 * S));
}

function meterWindow(x, y, w, h) {
  for (var i = 0; i < 6; i++) {
    mgraphics.set_source_rgba(0, 0, 0, 0.10 - 0.014 * i);
    var gx = x - 3 + 0.4 * i, gy = y - 3 + 0.4 * i, gw = w + 6 - 0.6 * 2 * i, gh = h + 6 - 0.6 * 2 * i;
    mgraphics.rectangle_rounded(X(gx), X(gy), X(gw), X(gh), X(9), X(9));
    mgraphics.fill();
  }
  mgraphics.set_source_rgba(1, 1, 1, 0.65);
  seg(x + 4, y + h + 2.6, x + w + 2.6, y + h + 2.6, Math.max(0.6, S));
  seg(x + w + 2.6, y + 4, x + w + 2.6, y + h + 2.6, Math.max(0.6, S));
  mgraphics.set_source_rgba(0, 0, 0, 0.45);
  seg(x - 2.4, y - 2.4, x - 2.4, y + h - 4, Math.max(0.6, S));
  seg(x - 2.4, y - 2.4, x + w - 4, y - 2.4, Math.max(0.6, S));
}

// Angle in degrees from the top, clockwise, to a drawing-system direction.
function dir(deg) {
  var a = deg * Math.PI / 180;
  return [Math.sin(a), -Math.cos(a)];
}

function bigScale(c, rad) {
  for (var i = 0; i <= 50; i++) {
    var d = dir(-145 + 290 * i / 50), major = i % 5 === 0;
    rgba(INK, major ? 0.95 : 0.70);
    var r1 = rad + (major ? 5.5 : 3.2);
    seg(c[0] + d[0] * (rad + 1), c[1] + d[1] * (rad + 1), c[0] + d[0] * r1, c[1] + d[1] * r1,
        Math.max(0.6, (major ? 1.2 : 0.75) * S));
  }
  mgraphics.select_font_face("Arial Bold");
  mgraphics.set_font_size(Math.max(4, 9.4 * S));
  for (var k = 0; k <= 10; k++) {
    var deg = -145 + 29 * k, dd = dir(deg), text = String(10 * k);
    var m = mgraphics.text_measure(text);
    var tx = c[0] + dd[0] * (rad + 13.5), ty = c[1] + dd[1] * (rad + 13.5);
    [[1, 1, 1, 0.22, 0.6], [INK[0], INK[1], INK[2], 1, 0]].forEach(function (pass) {
      mgraphics.save();
      mgraphics.translate(X(tx), X(ty + pass[4]));
      mgraphics.rotate(deg * Math.PI / 180);
      mgraphics.set_source_rgba(pass[0], pass[1], pass[2], pass[3]);
      mgraphics.move_to(-m[0] / 2, 0.36 * m[1]);
      mgraphics.show_text(text);
      mgraphics.restore();
    });
  }
}

function trimScale(c, rad, colour) {
  for (var i = 0; i <= 10; i++) {
    var d = dir(-135 + 27 * i), major = i === 0 || i === 5 || i === 10;
    rgba(colour || INK, major ? 0.9 : 0.55);
    var r1 = rad + (major ? 4 : 2.5);
    seg(c[0] + d[0] * rad, c[1] + d[1] * rad, c[0] + d[0] * r1, c[1] + d[1] * r1, Math.max(0.6, (major ? 1 : 0.7) * S));
  }
}

function drawPlate() {
  var g = mgraphics.pattern_create_linear(0, 0, 0, X(RH));
  PLATE_STOPS.forEach(function (s) { g.add_color_stop_rgb(s[0], s[1], s[2], s[3]); });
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
  for (var j = 0; j < 4200; j++) {
    if (phash(5 * j + 3) > 0.5) mgraphics.set_source_rgba(0, 0, 0, 0.025 + 0.03 * phash(j + 17));
    else mgraphics.set_source_rgba(1, 1, 0.98, 0.025 + 0.03 * phash(j + 17));
    mgraphics.rectangle(X(phash(2 * j + 1) * RW), X(phash(2 * j + 7) * RH), speck, speck);
    mgraphics.fill();
  }
}

function drawWear() {
  var polish = [1, 0.99, 0.95];
  softPatch(20, 84, 46, polish, 0.20);
  softPatch(980, 84, 46, polish, 0.20);
  softPatch(GAIN[0], GAIN[1] + 4, 66, polish, 0.13);
  softPatch(PEAK[0], PEAK[1] + 4, 66, polish, 0.13);
  softPatch(POWER[0], POWER[1], 30, polish, 0.10);
  var screws = PLATE_SCREWS.concat(METER_SCREWS, SLOTS);
  for (var i = 0; i < 90; i++) {
    var h0 = phash(1200 + 5 * i), x, y;
    if (h0 < 0.35) {
      var s = screws[Math.floor(12 * phash(1201 + 5 * i))];
      x = s[0] + (phash(1202 + 5 * i) - 0.5) * 22;
      y = s[1] + (phash(1203 + 5 * i) - 0.5) * 18;
    } else if (h0 < 0.70) {
      var e = phash(1204 + 5 * i);
      if (e < 0.25) {
        x = RW * phash(1205 + 5 * i), y = 2 + 14 * phash(1207 + 5 * i);
      } else if (e < 0.5) {
        x = RW * phash(1205 + 5 * i), y = RH - 2 - 16 * phash(1207 + 5 * i);
      } else if (e < 0.75) {
        x = 2 + 40 * phash(1206 + 5 * i), y = RH * phash(1208 + 5 * i);
      } else {
        x = RW - 2 - 40 * phash(1206 + 5 * i), y = RH * phash(1208 + 5 * i);
      }
    } else {
      x = RW * phash(1209 + 5 * i), y = RH * phash(1210 + 5 * i);
    }
    var big = phash(1211 + 3 * i);
    blot(x, y, 1.2 + 5.5 * big * big, 1300 + 11 * i, [0.86, 0.76, 0.58], 0.10 + 0.08 * phash(1212 + i));
  }
  for (var k = 0; k < 340; k++) {
    var zone = phash(3000 + 7 * k), sx, sy;
    if (zone < 0.18) {
      sx = 4 + 40 * phash(3001 + 7 * k), sy = RH * phash(3002 + 7 * k);
    } else if (zone < 0.36) {
      sx = RW - 44 + 40 * phash(3001 + 7 * k), sy = RH * phash(3002 + 7 * k);
    } else if (zone < 0.52) {
      var c = phash(3003 + 7 * k) < 0.5 ? GAIN : PEAK;
      sx = c[0] + (phash(3001 + 7 * k) - 0.5) * 120, sy = c[1] + (phash(3002 + 7 * k) - 0.5) * 110;
    } else {
      sx = RW * phash(3001 + 7 * k), sy = RH * phash(3002 + 7 * k);
    }
    var angle = (phash(3004 + 7 * k) - 0.5) * (phash(3005 + 7 * k) >= 0.8 ? 3.1 : 0.6);
    var l = 4 + 34 * Math.pow(phash(3006 + 7 * k), 2);
    var dx = Math.cos(angle) * l, dy = Math.sin(angle) * l;
    var width = Math.max(0.4, 0.55 * S);
    mgraphics.set_source_rgba(1, 1, 0.97, 0.10 + 0.12 * phash(3007 + k));
    seg(sx, sy, sx + dx, sy + dy, width);
    mgraphics.set_source_rgba(0, 0, 0, 0.05 + 0.06 * phash(3008 + k));
    seg(sx, sy + 0.5, sx + dx, sy + dy + 0.5, width);
  }
}

function drawLegends() {
  var sthrInk = _sthrOff ? INKOFF : INK, sthrInk2 = _sthrOff ? INKOFF : INK2;
  var rows = [
    ["LIMIT", 80, 95, 9.5, INK, 0, 1.0], ["COMPRESS", 80, 155, 9.5, INK, 0, 0.8],
    ["R37", 144, 95, 9.0, INK, 0, 1.0], ["\u2013 HF SENS +", 144, 155, 7.6, INK2, 0, 0.3],
    ["SC HPF", 206, 95, 9.0, INK, 0, 1.0], ["OFF \u00b7\u00b7\u00b7 500 Hz", 206, 155, 7.6, INK2, 0, 0.3],
    ["GAIN", 290, 165, 13.5, INK, 0, 3.0], ["PEAK REDUCTION", 710, 165, 13.5, INK, 0, 2.0],
    ["IN CLIP", 270, 27.5, 8.0, INK, 2, 0.8], ["IN TRIM", 334, 47, 7.2, INK2, 0, 0.6],
    ["OUT CLIP", 690, 27.5, 8.0, INK, 2, 0.8], ["OUT TRIM", 760, 47, 7.2, INK2, 0, 0.6],
    ["MIX", 432, 149.5, 9.0, INK, 1, 1.0], ["DRY", 472, 145, 6.6, INK2, 2, 0.6], ["WET", 472, 154, 6.6, INK2, 2, 0.6],
    ["S THR", 540, 149.5, 9.0, sthrInk, 1, 1.0], ["\u2013", 578, 154, 7.0, sthrInk2, 2, 0],
    ["+", 578, 145, 7.0, sthrInk2, 2, 0],
    ["GAIN REDUCTION", 880, 22, 8.6, INK, 0, 0.4], ["OUTPUT", 854, 41, 8.0, INK, 1, 0.3],
    ["+10", 854, 51, 8.0, INK, 1, 0.3], ["OUTPUT", 906, 41, 8.0, INK, 2, 0.3], ["+4", 906, 51, 8.0, INK, 2, 0.3],
    ["L/R", 811.6, 108.6, 8.0, INK, 1, 0.4], ["M/S", 848.4, 108.6, 8.0, INK, 2, 0.4],
    ["STEREO", 830, 160, 9.0, INK, 0, 1.0], ["ON", 916, 98, 9.5, INK, 0, 1.0], ["POWER", 916, 160, 9.0, INK, 0, 1.2]
  ];
  rows.forEach(function (r) { silk(r[0], r[1], r[2], r[3], r[4], r[5], r[6]); });
  bigScale(GAIN, 35);
  bigScale(PEAK, 35);
  [R37, SCHPF, TRIM_IN, TRIM_OUT, MIX].forEach(function (c) { trimScale(c, 12); });
  trimScale(SOFF, 12, _sthrOff ? INKOFF : INK);
  meterWindow(VU[0], VU[1], VU[2], VU[3]);
  METER_SCREWS.forEach(function (s) { plateScrew(s[0], s[1], 3.0); });
  [-45, 45].forEach(function (deg) {
    var d = dir(deg);
    rgba(INK, 0.8);
    seg(STEREO[0] + d[0] * 17, STEREO[1] + d[1] * 17, STEREO[0] + d[0] * 20.5, STEREO[1] + d[1] * 20.5, Math.max(0.7, S));
  });
}

// Flecks worn out of every legend, each in the plate's colour at its own height.
function drawPrintWear() {
  for (var b = 0; b < _boxes.length; b++) {
    var bx = _boxes[b], n = Math.floor(bx[2] * bx[3] * 0.07);
    for (var i = 0; i < n; i++) {
      var s = 5000 + 977 * b + 3 * i, y = bx[1] + phash(s + 1) * bx[3];
      var r = 0.30 + 0.45 * Math.pow(phash(s + 2), 2), c = plateAt(y);
      mgraphics.set_source_rgba(c[0], c[1], c[2], 0.40 + 0.30 * phash(s + 7));
      ellipseAt(bx[0] + phash(s) * bx[2], y, r, 0.6 * r);
    }
  }
}

function paint() {
  var w = box.rect[2] - box.rect[0], h = box.rect[3] - box.rect[1];
  S = Math.min(w / RW, h / RH);
  _boxes = [];
  drawPlate();
  drawWear();
  SLOTS.forEach(function (s) { rackSlot(s[0], s[1]); });
  mgraphics.set_source_rgba(0, 0, 0, 0.10);
  seg(36, 0, 36, RH, Math.max(0.6, 0.8 * S));
  seg(964, 0, 964, RH, Math.max(0.6, 0.8 * S));
  PLATE_SCREWS.forEach(function (s) { plateScrew(s[0], s[1], 3.6); });
  // The wordmark, and the maker line tracked to the wordmark's width less 3.
  var markWidth = silk("Lumisk", 56, 42, 26, INK, 2, 1.8, "Arial Black");
  var maker = "QUILLMERE";
  mgraphics.select_font_face("Arial Bold");
  mgraphics.set_font_size(Math.max(4, 7.6 * S));
  var plain = trackedWidth(maker, 0) / S;
  silk(maker, 57.5, 58, 7.6, INK2, 2, Math.max(0.4, (markWidth - 3 - plain) / (maker.length - 1)));
  drawLegends();
  drawPrintWear();
  mgraphics.set_source_rgba(1, 1, 1, 0.70);
  var edge = Math.max(1, 1.2 * S);
  seg(0.6, 0, 0.6, RH, edge);
  seg(0, 0.6, RW, 0.6, edge);
  mgraphics.set_source_rgba(0, 0, 0, 0.45);
  seg(RW - 0.6, 0, RW - 0.6, RH, edge);
  seg(0, RH - 0.6, RW, RH - 0.6, edge);
}
