// The front plate written out plainly, step by step as it must draw, with its own copy of the
// strip's layout: the yardstick the panel's plate script is held against call for call.
autowatch = 1;
inlets = 1;
outlets = 0;
mgraphics.init();
mgraphics.relative_coords = 0;
mgraphics.autofill = 0;

var FRAME = [46, 5, 1348, 159, 11];
var SLOTS = [[20, 30], [20, 139], [1436.0, 24], [1436.0, 145]];
var SCREWS = [[62, 30], [62, 139], [1386, 26], [1386, 145]];
var WORDMARK = [70, 103, 46, "Corvin", 0.56];
var LINES = [
  [1.3, 178, 118, 178, 160, 322, 160],
  [1.3, 371, 160, 566, 160, 566, 16, 652, 16],
  [1.3, 662, 16, 748, 16],
  [1.3, 762.0, 16.0, 770.625, 16.0],
  [1.3, 817.375, 16.0, 922.95, 16.0],
  [1.3, 977.05, 16.0, 1071.275, 16.0],
  [1.3, 1132.725, 16.0, 1210.95, 16.0],
  [1.3, 1265.05, 16.0, 1323.625, 16.0],
  [1.3, 1370.375, 16.0, 1392.0, 16.0]
];
var ICONS = [["sine", 350, 86], ["hp", 578, 38], ["bell", 580, 58], ["hp", 670, 38]];
var INDEX = [[822.0, 29.0], [972.0, 29.0], [1122.0, 29.0], [1256.0, 29.0]];
var KNOCK = [];

// [x, y, text, size, ink, align, italic, bold]
var TEXTS = [];
var GR_FIGURES = ["26", "23", "20", "17", "14", "12", "10", "9", "8", "7", "6", "5", "4", "3", "2", "1"];
for (var f = 0; f < 16; f++) TEXTS.push([172 + 25 * f, 23, GR_FIGURES[f], 8.5, "w", 0, 0, 1]);
TEXTS = TEXTS.concat([
  [352, 57, "GAIN REDUCTION", 10.5, "w", 0, 0, 1],
  [282, 93, "BY", 9.5, "w", -1, 0, 1],
  [312, 93, "PASS", 9.5, "w", -1, 0, 1],
  [410, 77.5, "REDLINE", 8.5, "w", -1, 0, 1],
  [410, 97.5, "1% THD", 8.5, "w", -1, 0, 1],
  [196, 131, "1:1", 8.0, "w", 0, 0, 1],
  [234, 131, "2:1", 8.0, "w", 0, 0, 1],
  [272, 131, "3:1", 8.0, "w", 0, 0, 1],
  [310, 131, "4:1", 8.0, "w", 0, 0, 1],
  [348, 131, "6:1", 8.0, "w", 0, 0, 1],
  [386, 131, "10:1", 8.0, "w", 0, 0, 1],
  [424, 131, "20:1", 8.0, "w", 0, 0, 1],
  [462, 131, "NUKE", 7.5, "w", 0, 1, 1],
  [386, 157, "Opto", 7.5, "w", 0, 0, 1],
  [510, 140, "RATIO", 10.0, "w", 0, 0, 1],
  [346.5, 164.5, "RATIO", 12.5, "w", 0, 0, 1],
  [599, 38.5, "HP", 9.0, "w", -1, 0, 1],
  [600, 81, "Link", 9.0, "w", -1, 0, 1],
  [611, 140, "DETECTOR", 8.5, "w", 0, 0, 1],
  [691, 38.5, "HP", 9.0, "w", -1, 0, 1],
  [683, 59.5, "Dist 2", 9.0, "w", -1, 0, 1],
  [683, 81, "Dist 3", 9.0, "w", -1, 0, 1],
  [704, 140, "AUDIO", 9.0, "w", 0, 0, 1],
  [794.0, 20.0, "INPUT", 10.5, "w", 0, 0, 1],
  [950.0, 20.0, "ATTACK", 10.5, "w", 0, 0, 1],
  [1102.0, 20.0, "RELEASE", 10.5, "w", 0, 0, 1],
  [1238.0, 20.0, "OUTPUT", 10.5, "w", 0, 0, 1],
  [1347.0, 20.0, "POWER", 10.5, "w", 0, 0, 1],
  [1014.0, 161, "Opto(10)", 8.0, "w", 0, 1, 1],
  [1164.0, 161, "Opto(0)", 8.0, "w", 0, 1, 1],
  [897.0, 31, "Stereo", 8.0, "y", 0, 1, 1],
  [897.0, 41, "Image Link", 8.0, "y", 0, 1, 1],
  [1047.0, 31, "British", 8.0, "y", 0, 1, 1],
  [1047.0, 41, "Mode (1:1)", 8.0, "y", 0, 1, 1],
  [1322, 128, "MIX", 7.5, "w", 0, 0, 1],
  [1351, 128, "HR", 7.5, "w", 0, 0, 1],
  [1379, 128, "S.TH", 7.0, "w", 0, 0, 1]
]);
var INKS = {w: [0.96, 0.96, 0.94], y: [1.0, 0.84, 0.16], d: [0.70, 0.70, 0.70]};

function bang() { mgraphics.redraw(); }
function onresize() { mgraphics.redraw(); }

function hash(j) {
  var q = Math.sin(12.9898 * j + 78.233) * 43758.5453;
  return q - Math.floor(q);
}

function paint() {
  var W = box.rect[2] - box.rect[0], H = box.rect[3] - box.rect[1], i, j, cx, cy, r;

  // Plate texture: rows, grain, edges.
  for (i = 0; i < H; i++) {
    var t = i / (H - 1);
    var v = 0.155 + 0.035 * Math.sin(Math.PI * (0.12 + 0.55 * t)) - 0.045 * t;
    mgraphics.set_source_rgb(v, 1.01 * v, 1.045 * v);
    mgraphics.rectangle(0, i, W, 1.2);
    mgraphics.fill();
  }
  var specks = Math.round(W * H / 22);
  for (i = 0; i < specks; i++) {
    var x = hash(i) * W, y = hash(i + 7919) * H, k = hash(i + 104729);
    if (k > 0.5) mgraphics.set_source_rgba(1, 1, 1, 0.035 + 0.03 * (k - 0.5));
    else mgraphics.set_source_rgba(0, 0, 0, 0.10 + 0.08 * k);
    mgraphics.rectangle(x, y, 1, 1);
    mgraphics.fill();
  }
  mgraphics.set_source_rgba(1, 1, 1, 0.16);
  mgraphics.rectangle(0, 0, W, 1);
  mgraphics.fill();
  mgraphics.set_source_rgba(0, 0, 0, 0.55);
  mgraphics.rectangle(0, H - 1.5, W, 1.5);
  mgraphics.fill();

  // Rack slots.
  for (i = 0; i < SLOTS.length; i++) {
    cx = SLOTS[i][0];
    cy = SLOTS[i][1];
    mgraphics.set_source_rgba(0, 0, 0, 0.9);
    mgraphics.rectangle_rounded(cx - 11, cy - 6.5, 22, 13, 6.5, 6.5);
    mgraphics.fill();
    mgraphics.set_source_rgb(0.08, 0.08, 0.085);
    mgraphics.rectangle_rounded(cx - 10, cy - 5.5, 20, 11, 5.5, 5.5);
    mgraphics.fill();
    mgraphics.set_source_rgba(1, 1, 1, 0.22);
    mgraphics.set_line_width(0.8);
    mgraphics.move_to(cx - 7, cy + 6.4);
    mgraphics.line_to(cx + 7, cy + 6.4);
    mgraphics.stroke();
  }

  // Frame.
  mgraphics.set_source_rgb(0.93, 0.93, 0.91);
  mgraphics.set_line_width(1.4);
  mgraphics.rectangle_rounded(FRAME[0], FRAME[1], FRAME[2], FRAME[3], FRAME[4], FRAME[4]);
  mgraphics.stroke();

  // Screw heads.
  for (i = 0; i < SCREWS.length; i++) {
    cx = SCREWS[i][0];
    cy = SCREWS[i][1];
    r = 7.2;
    mgraphics.set_source_rgba(0, 0, 0, 0.6);
    mgraphics.ellipse(cx + 0.8 - (r + 0.8), cy + 1.1 - (r + 0.8), 2 * (r + 0.8), 2 * (r + 0.8));
    mgraphics.fill();
    for (j = 0; j <= 8; j++) {
      var tj = j / 8, vj = 0.10 + 0.34 * Math.sqrt(tj);
      var dx = cx - 0.62 * 0.25 * r * tj, dy = cy - 0.78 * 0.25 * r * tj, dr = r * (1 - 0.9 * tj);
      mgraphics.set_source_rgb(vj, vj, 1.03 * vj);
      mgraphics.ellipse(dx - dr, dy - dr, 2 * dr, 2 * dr);
      mgraphics.fill();
    }
    mgraphics.set_source_rgba(0.02, 0.02, 0.02, 0.9);
    mgraphics.set_line_width(0.8);
    mgraphics.ellipse(cx - r, cy - r, 2 * r, 2 * r);
    mgraphics.stroke();
    var ux = Math.cos(0.5), uy = Math.sin(0.5);
    mgraphics.set_source_rgb(0, 0, 0);
    mgraphics.set_line_width(1.6);
    mgraphics.move_to(cx - 0.7 * r * ux, cy - 0.7 * r * uy);
    mgraphics.line_to(cx + 0.7 * r * ux, cy + 0.7 * r * uy);
    mgraphics.stroke();
    mgraphics.move_to(cx + 0.7 * r * uy, cy - 0.7 * r * ux);
    mgraphics.line_to(cx - 0.7 * r * uy, cy + 0.7 * r * ux);
    mgraphics.stroke();
    mgraphics.set_source_rgba(1, 1, 1, 0.22);
    mgraphics.ellipse(cx - 0.62 * r, cy - 0.76 * r, 0.7 * r, 0.4 * r);
    mgraphics.fill();
  }

  // Guide lines.
  for (i = 0; i < LINES.length; i++) {
    var l = LINES[i];
    mgraphics.set_source_rgb(0.93, 0.93, 0.91);
    mgraphics.set_line_width(l[0]);
    mgraphics.move_to(l[1], l[2]);
    for (j = 3; j + 1 < l.length; j += 2) mgraphics.line_to(l[j], l[j + 1]);
    mgraphics.stroke();
  }

  // Icons.
  for (i = 0; i < ICONS.length; i++) {
    var kind = ICONS[i][0], ix = ICONS[i][1], iy = ICONS[i][2];
    mgraphics.set_source_rgb(0.95, 0.95, 0.93);
    mgraphics.set_line_width(1.3);
    if (kind === "hp") {
      mgraphics.move_to(ix, iy + 6);
      mgraphics.line_to(ix + 6, iy - 3);
      mgraphics.line_to(ix + 18, iy - 3);
      mgraphics.stroke();
    } else if (kind === "bell") {
      mgraphics.move_to(ix, iy + 5);
      mgraphics.curve_to(ix + 7, iy + 5, ix + 8, iy - 7, ix + 11, iy - 7);
      mgraphics.curve_to(ix + 14, iy - 7, ix + 15, iy + 5, ix + 22, iy + 5);
      mgraphics.stroke();
    } else if (kind === "sine") {
      mgraphics.set_line_width(1.5);
      mgraphics.move_to(ix, iy);
      mgraphics.curve_to(ix + 6, iy - 14, ix + 12, iy - 14, ix + 16, iy);
      mgraphics.curve_to(ix + 20, iy + 14, ix + 26, iy + 14, ix + 32, iy);
      mgraphics.stroke();
      mgraphics.set_line_width(0.8);
      mgraphics.move_to(ix - 2, iy);
      mgraphics.line_to(ix + 34, iy);
      mgraphics.stroke();
    }
  }

  // Index triangles over the big knobs.
  for (i = 0; i < INDEX.length; i++) {
    mgraphics.set_source_rgb(0.95, 0.95, 0.93);
    mgraphics.move_to(INDEX[i][0] - 3.5, INDEX[i][1]);
    mgraphics.line_to(INDEX[i][0] + 3.5, INDEX[i][1]);
    mgraphics.line_to(INDEX[i][0], INDEX[i][1] + 6);
    mgraphics.close_path();
    mgraphics.fill();
  }

  for (i = 0; i < KNOCK.length; i++) {
    mgraphics.set_source_rgb(0.12, 0.12, 0.13);
    mgraphics.rectangle(KNOCK[i][0], KNOCK[i][1], KNOCK[i][2], KNOCK[i][3]);
    mgraphics.fill();
  }

  // Wordmark: bold italic, squeezed, over its shadow.
  var sx = WORDMARK[4] ? WORDMARK[4] : 1;
  mgraphics.select_font_face("Arial Bold Italic");
  mgraphics.set_font_size(WORDMARK[2]);
  mgraphics.save();
  mgraphics.translate(WORDMARK[0], WORDMARK[1]);
  mgraphics.scale(sx, 1);
  mgraphics.set_source_rgba(0, 0, 0, 0.6);
  mgraphics.move_to(1.2 / sx, 1.4);
  mgraphics.show_text(WORDMARK[3]);
  mgraphics.set_source_rgb(0.97, 0.97, 0.96);
  mgraphics.move_to(0, 0);
  mgraphics.show_text(WORDMARK[3]);
  mgraphics.restore();

  // Legends over their shadows.
  for (i = 0; i < TEXTS.length; i++) {
    var row = TEXTS[i];
    var bold = row[7] === undefined ? 1 : row[7];
    mgraphics.select_font_face("Arial" + (bold ? " Bold" : "") + (row[6] ? " Italic" : ""));
    mgraphics.set_font_size(row[3]);
    var m = mgraphics.text_measure(row[2]);
    var tx = row[0];
    if (row[5] === 0) tx = tx - m[0] / 2;
    else if (row[5] === 1) tx = tx - m[0];
    var ink = INKS[row[4]] || INKS.w;
    mgraphics.set_source_rgba(0, 0, 0, 0.55);
    mgraphics.move_to(tx + 0.5, row[1] + 0.6);
    mgraphics.show_text(row[2]);
    mgraphics.set_source_rgb(ink[0], ink[1], ink[2]);
    mgraphics.move_to(tx, row[1]);
    mgraphics.show_text(row[2]);
  }
}
