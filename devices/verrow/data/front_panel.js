// The two painted plates of the equaliser: deep blue lacquer with white silk-screen legends,
// engraved dividers, bracketed group titles, corner screws and the nameplate lettering. The
// argument "me" selects the mid-range plate, anything else the programme plate. Everything here
// stands still; the knobs and lamps are controls of their own laid over it.
// Uses dome.js, text.js and light.js.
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

// The plate's own generator: s = s x 16807 mod (2^31 - 1), read as (s - 1) / (2^31 - 2), restarted
// from 11 at every paint so that every paint shows the same grain.
var seed = 11;
function noise() {
  seed = (seed * 16807) % 2147483647;
  return (seed - 1) / 2147483646;
}

// Soft blotches in the lacquer, each of its own size and depth, then fine specks, all from the
// generator in the order they are drawn.
function lacquerGrain(w, h) {
  var cells = Math.round(w * h / 70), i;
  seed = 11;
  for (i = 0; i < cells; i++) {
    var x = noise() * w, y = noise() * h, r = 1.5 + 4.0 * noise();
    if (noise() < 0.5) mgraphics.set_source_rgba(0.6, 0.75, 1.0, 0.012 + 0.012 * noise());
    else mgraphics.set_source_rgba(0, 0, 0.05, 0.016 + 0.016 * noise());
    disc(x, y, r);
  }
  for (i = 0; i < cells; i++) {
    if (noise() < 0.5) mgraphics.set_source_rgba(0.7, 0.8, 1.0, 0.05);
    else mgraphics.set_source_rgba(0, 0, 0.04, 0.07);
    var sx = noise() * w, sy = noise() * h;
    mgraphics.rectangle(sx, sy, 0.8, 0.8);
    mgraphics.fill();
  }
}

function edges(w, h) {
  fillRect(0, 0, w, 1, 0.6, 0.72, 1.0, 0.28);
  fillRect(0, h - 1, w, 1, 0, 0, 0.03, 0.65);
  fillRect(0, 0, 1, h, 0, 0, 0.03, 0.55);
  fillRect(w - 1, 0, 1, h, 0, 0, 0.03, 0.55);
}

function stroke(x0, y0, x1, y1) {
  mgraphics.move_to(x0, y0);
  mgraphics.line_to(x1, y1);
  mgraphics.stroke();
}

// A cross-head screw: its shadow, a dark seat, the domed head lit from the upper left, the
// cross, and two short glints along its lit edges.
function crossScrew(x, y, r) {
  mgraphics.set_source_rgba(0, 0, 0.04, 0.45);
  disc(x + 0.8, y + 1.2, r + 1.0);
  mgraphics.set_source_rgb(0.10, 0.10, 0.11);
  disc(x, y, r + 0.5);
  var n = Math.round(1.4 * r);
  for (var i = 0; i < n; i++) {
    var t = i / (n - 1), v = 0.32 + 0.52 * Math.sqrt(t);
    mgraphics.set_source_rgb(v, v, 1.03 * v);
    disc(x + LX * 0.25 * r * t, y + LY * 0.25 * r * t, r * (1 - 0.9 * t));
  }
  mgraphics.set_source_rgb(0.08, 0.08, 0.09);
  mgraphics.set_line_width(1.2);
  stroke(x - 0.62 * r, y, x + 0.62 * r, y);
  stroke(x, y - 0.62 * r, x, y + 0.62 * r);
  mgraphics.set_source_rgba(1, 1, 1, 0.40);
  mgraphics.set_line_width(0.6);
  stroke(x - 0.55 * r, y + 1.0, x - 0.9, y + 1.0);
  stroke(x + 1.0, y - 0.55 * r, x + 1.0, y - 0.9);
}

function rule(x, top, bottom) {
  fillRect(x - 0.5, top, 1, bottom - top, 0, 0, 0.04, 0.55);
  fillRect(x + 0.5, top, 1, bottom - top, 0.6, 0.72, 1.0, 0.22);
}

// A group title between the two arms of its bracket.
function title(cx, y, s, x0, x1, size) {
  mgraphics.select_font_face('Arial Bold');
  mgraphics.set_font_size(size);
  var tr = 0.18 * size, tw = 0;
  for (var i = 0; i < s.length; i++) tw += mgraphics.text_measure(s.charAt(i))[0] + tr;
  var gap = tw / 2 + 8;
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
