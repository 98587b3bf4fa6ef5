// The two painted plates of the equaliser: deep blue lacquer with white silk-screen legends,
// engraved dividers, bracketed group titles, corner screws and the nameplate lettering. The
// argument "me" selects the mid-range plate, anything else the programme plate. Everything here
// stands still; the knobs and lamps are controls of their own laid over it.
// Uses dome.js, grain.js, screw.js, text.js and light.js.
autowatch = 1;
inlets = 1;
outlets = 0;
mgraphics.init();
mgraphics.relative_coords = 0;
mgraphics.autofill = 0;
var BLUE = [0.105, 0.200, 0.440];
var WHITE = [0.97, 0.97, 0.98];
var SCREW_RADIUS = 4.2;

var SCREWS = [[11, 22], [11, 147], [1429, 22], [1429, 147]];
var LAYOUTS = {
  pe: {
    texts: [
      [226, 14, 'INPUT GAIN', 8.5, 'name', 'c', 0], [352, 14, 'CPS', 8.5, 'name', 'c', 0],
      [464, 14, 'BOOST', 8.5, 'name', 'c', 0], [576, 14, 'ATTEN', 8.5, 'name', 'c', 0],
      [704, 14, 'KCS', 8.5, 'name', 'c', 0], [816, 14, 'BANDWIDTH', 8.5, 'name', 'c', 0],
      [928, 14, 'BOOST', 8.5, 'name', 'c', 0], [1056, 14, 'ATTEN SEL', 8.5, 'name', 'c', 0],
      [1168, 14, 'ATTEN', 8.5, 'name', 'c', 0], [1268, 14, 'VALVE', 8.5, 'name', 'c', 0],
      [1368, 14, 'OUTPUT GAIN', 8.5, 'name', 'c', 0], [786, 138, 'SHARP', 8, 'name', 'c', 0],
      [846, 138, 'BROAD', 8, 'name', 'c', 0], [1268, 115, 'ON / OFF', 7, 'name', 'c', 0],
      [104, 68, 'Verrow', 28, 'brand', 'c', 2], [104, 96, 'PROGRAM  EQUALIZER', 8.5, 'name', 'c', 0],
      [104, 111, 'PASSIVE  \u00b7  VALVE', 8.5, 'name', 'c', 0], [84, 145.0, 'IN', 7.5, 'name', 'r', 0]
    ],
    titles: [
      [464, 156, 'LOW FREQUENCY', 308, 620, 9], [816, 156, 'HIGH FREQUENCY', 660, 972, 9],
      [1112, 156, 'HIGH ATTEN', 1012, 1212, 9]
    ],
    rules: [[289, 22, 146], [640, 22, 146], [992, 22, 146], [1224, 22, 146]]
  },
  me: {
    texts: [
      [360, 14, 'kHz', 8.5, 'name', 'c', 0], [478, 14, 'PEAK', 8.5, 'name', 'c', 0],
      [660, 14, 'kHz', 8.5, 'name', 'c', 0], [778, 14, 'DIP', 8.5, 'name', 'c', 0],
      [960, 14, 'kHz', 8.5, 'name', 'c', 0], [1078, 14, 'PEAK', 8.5, 'name', 'c', 0],
      [1268, 14, 'IN', 8.5, 'name', 'c', 0], [1368, 14, 'OUTPUT GAIN', 8.5, 'name', 'c', 0],
      [1268, 115, 'ON / OFF', 7, 'name', 'c', 0], [104, 68, 'Ostrel', 28, 'brand', 'c', 2],
      [104, 96, 'MIDRANGE  EQUALIZER', 8.5, 'name', 'c', 0], [104, 111, 'PASSIVE  \u00b7  VALVE', 8.5, 'name', 'c', 0]
    ],
    titles: [
      [419.0, 156, 'LOW FREQUENCY', 316, 522, 9], [719.0, 156, 'MID FREQUENCY', 616, 822, 9],
      [1019.0, 156, 'HIGH FREQUENCY', 916, 1122, 9]
    ],
    rules: [[289, 22, 146], [569, 22, 146], [869, 22, 146], [1169, 22, 146]]
  }
};
var layout = jsarguments.length > 1 && jsarguments[1] === 'me' ? LAYOUTS.me : LAYOUTS.pe;

function bang() { mgraphics.redraw(); }
function onresize() { mgraphics.redraw(); }

function fillRect(x, y, w, h, r, g, b, a) {
  mgraphics.set_source_rgba(r, g, b, a);
  mgraphics.rectangle(x, y, w, h);
  mgraphics.fill();
}

// Silk-screen lettering: a faint shadow under the white, `track` pixels between characters.
function legend(s, x, y, size, face, align, track) {
  mgraphics.select_font_face(face);
  mgraphics.set_font_size(size);
  var h = mgraphics.text_measure(s)[1];
  var anchor = align === 'l' ? 0 : align === 'r' ? 1 : 0.5;
  mgraphics.set_source_rgba(0, 0, 0.05, 0.45);
  trackedText(s, x + 0.4, y + 0.36 * h + 0.8, track, anchor);
  mgraphics.set_source_rgb(WHITE[0], WHITE[1], WHITE[2]);
  trackedText(s, x, y + 0.36 * h, track, anchor);
}

// Brightest across the middle, falling off to top and bottom. Each row reaches well into the
// next, which covers it again: at editor scales between whole pixels, rows that only touch would
// let the black behind them through their softened edges as dark lines.
function lacquer(w, h) {
  var rows = Math.round(h);
  for (var i = 0; i < rows; i++) {
    var t = i / (rows - 1), k = 0.70 + 0.42 * Math.sin(Math.PI * (0.12 + 0.80 * t)) - 0.10 * t;
    fillRect(0, i, w, 2, BLUE[0] * k, BLUE[1] * k, BLUE[2] * k, 1);
  }
  for (i = 0; i < 24; i++) {
    fillRect(0, 0, 24 - i, h, 0, 0, 0.03, 0.022);
    fillRect(w - 24 + i, 0, 24 - i, h, 0, 0, 0.03, 0.022);
  }
}

// Soft blotches in the lacquer, then fine specks, from the shared fixed scatter: the same on
// every paint. The specks take the blotches' positions turned half way round the plate. Marks of
// one colour are gathered and filled as one path (their depth in four steps): thousands of
// single fills would make the editor slow to open.
var DEPTH_STEPS = 4;
var DOME = new Dome({
  count: function (r) { return Math.max(6, Math.round(0.8 * r)); },
  shade: Math.sqrt,
  radius: function (t) { return 1 - 0.94 * t; },
  offset: function (t) { return t; },
  light: [LX, LY]
});
var SCREW = new Screw({
  shadow: {colour: [0, 0, 0, 0.6], dx: 0.7, dy: 1.0, grow: 0.8},
  head: {dome: DOME, lo: 0.30, hi: 0.72, pull: 0.2, tint: [1, 1.004, 1.02]},
  rim: {colour: [0.12, 0.12, 0.12], inset: 0.4, width: 0.8},
  slot: {colour: [0.08, 0.08, 0.09], width: function (r) { return 1.2; }, reach: 0.78},
  marker: {colour: [0.97, 0.97, 0.97], at: 0.55, radius: function (r) { return Math.max(0.9, 0.14 * r); }}
});
function lacquerGrain(w, h) {
  var cells = Math.round(w * h / 70), blotches = [], specks = [[], []], i, j;
  for (i = 0; i < 2 * DEPTH_STEPS; i++) blotches.push([]);
  var scatter = hashScatter(0, 0, w, h, 0, 7919, 104729);
  grain(cells, scatter, function (i, x, y, k) {
    var depth = Math.min(DEPTH_STEPS - 1, Math.floor(hash(i + 32452843) * DEPTH_STEPS));
    blotches[(k < 0.5 ? 0 : DEPTH_STEPS) + depth].push([x, y, 1.5 + 4.0 * hash(i + 15485863)]);
  });
  grain(cells, scatter, function (i, x, y, k) { specks[k < 0.5 ? 0 : 1].push([w - x, h - y]); });
  for (i = 0; i < blotches.length; i++) {
    var light = i < DEPTH_STEPS, depth = ((i % DEPTH_STEPS) + 0.5) / DEPTH_STEPS;
    if (light) mgraphics.set_source_rgba(0.6, 0.75, 1.0, 0.012 + 0.012 * depth);
    else mgraphics.set_source_rgba(0, 0, 0.05, 0.016 + 0.016 * depth);
    for (j = 0; j < blotches[i].length; j++) {
      var d = blotches[i][j];
      mgraphics.ellipse(d[0] - d[2], d[1] - d[2], 2 * d[2], 2 * d[2]);
    }
    mgraphics.fill();
  }
  for (i = 0; i < 2; i++) {
    if (i === 0) mgraphics.set_source_rgba(0.7, 0.8, 1.0, 0.05);
    else mgraphics.set_source_rgba(0, 0, 0.04, 0.07);
    for (j = 0; j < specks[i].length; j++) mgraphics.rectangle(specks[i][j][0], specks[i][j][1], 0.8, 0.8);
    mgraphics.fill();
  }
}

function edges(w, h) {
  fillRect(0, 0, w, 1, 0.6, 0.72, 1.0, 0.28);
  fillRect(0, h - 1, w, 1, 0, 0, 0.03, 0.65);
  fillRect(0, 0, 1, h, 0, 0, 0.03, 0.55);
  fillRect(w - 1, 0, 1, h, 0, 0, 0.03, 0.55);
}

// A cross-head screw: the shared domed head with its slot, and the second slot across it.
function crossScrew(x, y, r) {
  SCREW.draw(x, y, r, 0, false);
  mgraphics.set_line_width(1.2);
  mgraphics.move_to(x - 0.62 * r, y);
  mgraphics.line_to(x + 0.62 * r, y);
  mgraphics.stroke();
}

function rule(x, top, bottom) {
  fillRect(x - 0.5, top, 1, bottom - top, 0, 0, 0.04, 0.55);
  fillRect(x + 0.5, top, 1, bottom - top, 0.6, 0.72, 1.0, 0.22);
}

// A group title between the two arms of its bracket.
function title(cx, y, s, x0, x1, size) {
  mgraphics.select_font_face('Arial Bold');
  mgraphics.set_font_size(size);
  var tr = 0.18 * size, gap = (trackedWidth(s, tr) + tr) / 2 + 8;
  mgraphics.set_line_width(1.2);
  for (var pass = 0; pass < 2; pass++) {
    var dy = pass === 0 ? 0.8 : 0;
    if (pass === 0) mgraphics.set_source_rgba(0, 0, 0.05, 0.45);
    else mgraphics.set_source_rgba(WHITE[0], WHITE[1], WHITE[2], 0.9);
    mgraphics.move_to(x0, y - 7 + dy);
    mgraphics.line_to(x0, y + dy);
    mgraphics.line_to(cx - gap, y + dy);
    mgraphics.stroke();
    mgraphics.move_to(cx + gap, y + dy);
    mgraphics.line_to(x1, y + dy);
    mgraphics.line_to(x1, y - 7 + dy);
    mgraphics.stroke();
  }
  legend(s, cx, y, size, 'Arial Bold', 'c', tr);
}

function paint() {
  var w = box.rect[2] - box.rect[0], h = box.rect[3] - box.rect[1], i;
  lacquer(w, h);
  lacquerGrain(w, h);
  edges(w, h);
  for (i = 0; i < SCREWS.length; i++) crossScrew(SCREWS[i][0], SCREWS[i][1], SCREW_RADIUS);
  for (i = 0; i < layout.rules.length; i++) rule(layout.rules[i][0], layout.rules[i][1], layout.rules[i][2]);
  for (i = 0; i < layout.titles.length; i++) {
    var t = layout.titles[i];
    title(t[0], t[1], t[2], t[3], t[4], t[5]);
  }
  for (i = 0; i < layout.texts.length; i++) {
    var s = layout.texts[i];
    legend(s[2], s[0], s[1], s[3], s[4] === 'brand' ? 'Arial Black' : 'Arial Bold', s[5], s[6]);
  }
}
