// The front plate written out plainly, with its own copy of the panel's layout: the yardstick the
// panel's plate script is held against call for call.
autowatch = 1;
inlets = 1;
outlets = 0;
mgraphics.init();
mgraphics.relative_coords = 0;
mgraphics.autofill = 0;

var W = 560, H = 720;
var WELLS = [[4, 4, 552, 34], [246, 44, 68, 668]];
var FRAMES = [[8, 462, 234, 250, ""], [318, 462, 234, 250, ""]];
var GROUPS = [[8, 44, 234, 410], [318, 44, 234, 410]];
var LOGOS = [[24, 21, 0.9], [280.0, 66, 1.0], [280.0, 520, 0.8]];
var SCREWS = [[6, 6], [6, 714], [554, 6], [554, 714]];
var RULES = [[20, 588, 230, 588], [330, 588, 540, 588]];
var SLOTS = [0.52, -0.9, 1.35, 0.15, -0.35, 2.4, 0.8, -1.4];

// [x, y, text, size, kind, align]
var TEXTS = [
  [40, 15, "QUILLMERE", 8, "brand", 0],
  [40, 27, "the Tessaly bus compressor", 7, "dim", 0],
  [250, 9, "IN", 6.5, "dim", 1],
  [310, 9, "OUT", 6.5, "dim", 1],
  [123.0, 231, "LINK", 7, "dim", 1],
  [64, 253, "THR", 9.5, "name", 1],
  [182, 253, "MKP", 9.5, "name", 1],
  [64, 341, "ATK", 9.5, "name", 1],
  [182, 341, "REL", 9.5, "name", 1],
  [64, 429, "RATIO", 9.5, "name", 1],
  [182, 429, "MIX", 9.5, "name", 1],
  [108, 349, "MOD", 6.5, "dim", 1],
  [226, 349, "MOD", 6.5, "dim", 1],
  [125.0, 180, "L/M", 10, "name", 1],
  [18, 474, "L/M", 8, "violet", 0],
  [125.0, 488, "SIDECHAIN", 8.5, "violet", 1],
  [86, 510, "HPF", 8, "small", 1],
  [126, 510, "MF", 8, "small", 1],
  [166, 510, "MFG", 8, "small", 1],
  [206, 510, "LPF", 8, "small", 1],
  [38, 552, "LISTEN", 6.5, "dim", 1],
  [125.0, 610, "SATURATION", 8.5, "violet", 1],
  [86, 634, "MIX", 8, "small", 1],
  [126, 634, "ODD", 8, "small", 1],
  [166, 634, "EVEN", 8, "small", 1],
  [206, 634, "TONE", 8, "small", 1],
  [433.0, 231, "LINK", 7, "dim", 1],
  [374, 253, "THR", 9.5, "name", 1],
  [492, 253, "MKP", 9.5, "name", 1],
  [374, 341, "ATK", 9.5, "name", 1],
  [492, 341, "REL", 9.5, "name", 1],
  [374, 429, "RATIO", 9.5, "name", 1],
  [492, 429, "MIX", 9.5, "name", 1],
  [418, 349, "MOD", 6.5, "dim", 1],
  [536, 349, "MOD", 6.5, "dim", 1],
  [435.0, 180, "R/S", 10, "name", 1],
  [328, 474, "R/S", 8, "violet", 0],
  [435.0, 488, "SIDECHAIN", 8.5, "violet", 1],
  [396, 510, "HPF", 8, "small", 1],
  [436, 510, "MF", 8, "small", 1],
  [476, 510, "MFG", 8, "small", 1],
  [516, 510, "LPF", 8, "small", 1],
  [348, 552, "LISTEN", 6.5, "dim", 1],
  [435.0, 610, "SATURATION", 8.5, "violet", 1],
  [396, 634, "MIX", 8, "small", 1],
  [436, 634, "ODD", 8, "small", 1],
  [476, 634, "EVEN", 8, "small", 1],
  [516, 634, "TONE", 8, "small", 1],
  [280.0, 92, "Tessaly", 12.5, "big", 1],
  [280.0, 105, "BUS COMP", 7.5, "teal", 1],
  [280.0, 276, "MODE", 7, "dim", 1],
  [280.0, 318, "LINK", 7, "dim", 1],
  [280.0, 333, "M/S BAL", 7, "small", 1],
  [280.0, 413, "WIDTH", 7, "small", 1],
  [280.0, 540, "Tessaly", 8, "big", 1],
  [280.0, 578, "HEADROOM", 7, "teal", 1]
];
var COLOURS = {
  teal: [0.18, 0.86, 0.82], violet: [0.74, 0.52, 1.0], dim: [0.55, 0.57, 0.60], small: [0.72, 0.74, 0.76],
  brand: [0.80, 0.66, 0.42], big: [0.93, 0.94, 0.95], name: [0.86, 0.87, 0.89]
};

function bang() { mgraphics.redraw(); }
function onresize() { mgraphics.redraw(); }

var s = 1;
function rnd() {
  s = (s * 16807) % 2147483647;
  return (s - 1) / 2147483646;
}

function line(x0, y0, x1, y1) {
  mgraphics.move_to(x0, y0);
  mgraphics.line_to(x1, y1);
  mgraphics.stroke();
}

function brushed(x, y, w, h, a, b) {
  var m = (a + b) / 2;
  var p = mgraphics.pattern_create_linear(0, y, 0, y + h);
  p.add_color_stop_rgba(0, a, 1.01 * a, 1.03 * a, 1);
  p.add_color_stop_rgba(0.5, m, 1.01 * m, 1.03 * m, 1);
  p.add_color_stop_rgba(1, b, 1.01 * b, 1.03 * b, 1);
  mgraphics.set_source(p);
  mgraphics.rectangle(x, y, w, h);
  mgraphics.fill();
  var n = Math.floor(h / 2.5);
  mgraphics.set_line_width(0.6);
  for (var i = 0; i < n; i++) {
    mgraphics.set_source_rgba(1, 1, 1, 0.025 + 0.02 * ((7919 * i) % 5) / 5);
    line(x, y + 1.2 + 2.5 * i, x + w, y + 1.2 + 2.5 * i);
  }
}

function text(str, x, y, size, kind, align) {
  var bold = kind === "brand" || kind === "big" || kind === "name" || kind === "teal" || kind === "violet";
  mgraphics.select_font_face(bold ? "Arial Bold" : "Arial");
  mgraphics.set_font_size(size);
  var m = mgraphics.text_measure(str);
  var x0 = align === 0 ? x : (align === 2 ? x - m[0] : x - m[0] / 2);
  var y0 = y + 0.34 * m[1];
  if (kind !== "teal" && kind !== "violet") {
    mgraphics.set_source_rgba(0, 0, 0, 0.75);
    mgraphics.move_to(x0 + 0.5, y0 + 0.7);
    mgraphics.show_text(str);
  }
  var c = COLOURS[kind] || COLOURS.name;
  mgraphics.set_source_rgba(c[0], c[1], c[2], 1);
  mgraphics.move_to(x0, y0);
  mgraphics.show_text(str);
}

function stain(x, y, rx, ry, c, alpha) {
  mgraphics.set_source_rgba(c[0], c[1], c[2], alpha);
  for (var i = 0; i < 6; i++) {
    var t = 1 - i / 6;
    mgraphics.ellipse(x - rx * t, y - ry * t, 2 * rx * t, 2 * ry * t);
    mgraphics.fill();
  }
}

function aging() {
  var i, x, y, n;
  s = 4000;
  mgraphics.set_source_rgba(0.55, 0.44, 0.28, 0.07);
  mgraphics.rectangle(0, 0, W, H);
  mgraphics.fill();
  n = Math.round(W * H / 2600);
  for (i = 0; i < n; i++) {
    x = rnd() * W;
    y = rnd() * H;
    var r = 6 + 26 * rnd();
    if (rnd() < 0.65) stain(x, y, r, r * (0.5 + 0.6 * rnd()), [0.10, 0.08, 0.05], 0.022);
    else stain(x, y, 0.7 * r, 0.5 * r, [0.80, 0.74, 0.62], 0.012);
  }
  n = Math.round(W * H / 2100);
  for (i = 0; i < n; i++) {
    x = rnd() * W;
    y = rnd() * H;
    var l = 4 + 60 * rnd() * rnd();
    var t = (rnd() - 0.5) * (rnd() < 0.7 ? 0.35 : 3.0);
    var ex = x + l * Math.cos(t), ey = y + l * Math.sin(t);
    mgraphics.set_line_width(0.5 + 0.5 * rnd());
    mgraphics.set_source_rgba(0, 0, 0, 0.06 + 0.06 * rnd());
    line(x, y + 0.6, ex, ey + 0.6);
    mgraphics.set_source_rgba(1, 0.97, 0.90, 0.035 + 0.06 * rnd());
    line(x, y, ex, ey);
  }
  for (i = 0; i < 4; i++) {
    mgraphics.set_source_rgba(1, 0.96, 0.88, 0.035 - 0.008 * i);
    mgraphics.set_line_width(1);
    mgraphics.rectangle(1.5 + i, 1.5 + i, W - 3 - 2 * i, H - 3 - 2 * i);
    mgraphics.stroke();
  }
  var cs = 0.35 * Math.min(W, H);
  stain(0, 0, cs, cs, [0.06, 0.05, 0.03], 0.035);
  stain(W, 0, cs, cs, [0.06, 0.05, 0.03], 0.035);
  stain(0, H, cs, cs, [0.06, 0.05, 0.03], 0.035);
  stain(W, H, cs, cs, [0.06, 0.05, 0.03], 0.035);
}

function wornPrint() {
  s = 1976;
  var n = Math.round(W * H / 160);
  for (var i = 0; i < n; i++) {
    var x = rnd() * W, y = rnd() * H, size = 0.5 + 1.1 * rnd();
    if (rnd() < 0.6) mgraphics.set_source_rgba(0.07, 0.06, 0.05, 0.30 + 0.3 * rnd());
    else mgraphics.set_source_rgba(0.75, 0.72, 0.66, 0.10 + 0.12 * rnd());
    mgraphics.rectangle(x, y, size, size * (0.5 + rnd()));
    mgraphics.fill();
  }
}

function emblem(x, y, sc) {
  var r = 9 * sc;
  mgraphics.set_source_rgba(0.18, 0.86, 0.82, 0.18);
  mgraphics.ellipse(x - 1.5 * r, y - 1.5 * r, 2 * (1.5 * r), 2 * (1.5 * r));
  mgraphics.fill();
  mgraphics.set_source_rgb(0.18, 0.86, 0.82);
  mgraphics.set_line_width(1.4 * sc);
  mgraphics.ellipse(x - r, y - r, 2 * r, 2 * r);
  mgraphics.stroke();
  mgraphics.move_to(x, y - 0.68 * r);
  mgraphics.line_to(x + 0.68 * r, y);
  mgraphics.line_to(x, y + 0.68 * r);
  mgraphics.line_to(x - 0.68 * r, y);
  mgraphics.close_path();
  mgraphics.stroke();
  line(x - 1.45 * r, y, x + 1.45 * r, y);
  mgraphics.set_source_rgb(0.85, 1.0, 0.98);
  mgraphics.ellipse(x - 1.6 * sc, y - 1.6 * sc, 2 * (1.6 * sc), 2 * (1.6 * sc));
  mgraphics.fill();
}

function screw(x, y, k) {
  mgraphics.set_source_rgba(0, 0, 0, 0.6);
  mgraphics.ellipse(x - 4.2, y - 3.6, 9, 9);
  mgraphics.fill();
  var p = mgraphics.pattern_create_linear(x - 4, y - 4, x + 4, y + 4);
  p.add_color_stop_rgba(0, 0.70, 0.71, 0.72, 1);
  p.add_color_stop_rgba(1, 0.28, 0.29, 0.30, 1);
  mgraphics.set_source(p);
  mgraphics.ellipse(x - 4, y - 4, 8, 8);
  mgraphics.fill();
  mgraphics.set_source_rgba(0.42, 0.24, 0.10, 0.35);
  mgraphics.set_line_width(1);
  mgraphics.ellipse(x - 4.3, y - 4.3, 8.6, 8.6);
  mgraphics.stroke();
  mgraphics.set_source_rgba(0.30, 0.24, 0.16, 0.22);
  mgraphics.ellipse(x - 4, y - 4, 8, 8);
  mgraphics.fill();
  var t = SLOTS[k % 8];
  mgraphics.set_source_rgb(0.08, 0.08, 0.08);
  mgraphics.set_line_width(1.2);
  line(x - 2.7 * Math.cos(t), y - 2.7 * Math.sin(t), x + 2.7 * Math.cos(t), y + 2.7 * Math.sin(t));
}

function paint() {
  var i, r;
  mgraphics.set_source_rgb(0.05, 0.05, 0.06);
  mgraphics.rectangle(0, 0, W, H);
  mgraphics.fill();
  brushed(1, 1, W - 2, H - 2, 0.205, 0.145);
  mgraphics.set_source_rgba(1, 1, 1, 0.10);
  mgraphics.set_line_width(1);
  line(1, 1.5, W - 1, 1.5);

  for (i = 0; i < WELLS.length; i++) {
    r = WELLS[i];
    mgraphics.set_source_rgba(0, 0, 0, 0.55);
    mgraphics.rectangle_rounded(r[0] - 1, r[1] - 1, r[2] + 2, r[3] + 2, 4, 4);
    mgraphics.fill();
    brushed(r[0], r[1], r[2], r[3], 0.15, 0.10);
    mgraphics.set_source_rgba(1, 1, 1, 0.06);
    mgraphics.set_line_width(1);
    mgraphics.rectangle_rounded(r[0] + 0.5, r[1] + 0.5, r[2] - 1, r[3] - 1, 4, 4);
    mgraphics.stroke();
  }
  for (i = 0; i < GROUPS.length; i++) {
    r = GROUPS[i];
    mgraphics.set_source_rgba(0, 0, 0, 0.18);
    mgraphics.rectangle_rounded(r[0], r[1], r[2], r[3], 5, 5);
    mgraphics.fill();
    mgraphics.set_source_rgba(1, 1, 1, 0.05);
    mgraphics.set_line_width(1);
    mgraphics.rectangle_rounded(r[0] + 0.5, r[1] + 0.5, r[2] - 1, r[3] - 1, 5, 5);
    mgraphics.stroke();
  }
  aging();
  for (i = 0; i < FRAMES.length; i++) {
    r = FRAMES[i];
    mgraphics.set_source_rgba(0.012, 0.010, 0.016, 0.94);
    mgraphics.rectangle_rounded(r[0], r[1], r[2], r[3], 5, 5);
    mgraphics.fill();
    mgraphics.set_source_rgba(0.62, 0.36, 1.0, 0.20);
    mgraphics.set_line_width(3);
    mgraphics.rectangle_rounded(r[0] + 0.5, r[1] + 0.5, r[2] - 1, r[3] - 1, 5, 5);
    mgraphics.stroke();
    mgraphics.set_source_rgba(0.66, 0.40, 1.0, 0.88);
    mgraphics.set_line_width(1);
    mgraphics.rectangle_rounded(r[0] + 0.5, r[1] + 0.5, r[2] - 1, r[3] - 1, 5, 5);
    mgraphics.stroke();
    if (r[4] !== "") text(r[4], r[0] + 6, r[1] + 8, 8, "violet", 0);
  }
  mgraphics.set_line_width(1);
  for (i = 0; i < RULES.length; i++) {
    r = RULES[i];
    mgraphics.set_source_rgba(0, 0, 0, 0.6);
    line(r[0], r[1], r[2], r[3]);
    mgraphics.set_source_rgba(1, 1, 1, 0.07);
    line(r[0], r[1] + 1, r[2], r[3] + 1);
  }
  for (i = 0; i < LOGOS.length; i++) emblem(LOGOS[i][0], LOGOS[i][1], LOGOS[i][2]);
  for (i = 0; i < TEXTS.length; i++) text(TEXTS[i][2], TEXTS[i][0], TEXTS[i][1], TEXTS[i][3], TEXTS[i][4], TEXTS[i][5]);
  wornPrint();
  for (i = 0; i < SCREWS.length; i++) screw(SCREWS[i][0], SCREWS[i][1], i);
}
