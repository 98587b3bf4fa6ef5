// The equaliser's two plates written out plainly, one step after another, with no shared
// helper: what the panel script must draw, call for call.
var BLUE = [0.105, 0.200, 0.440];
var WHITE = [0.97, 0.97, 0.98];
var LX = -0.53, LY = -0.85;
var SCREW_RADIUS = 4.2;

var PE = {
  screws: [[11, 22], [11, 147], [1429, 22], [1429, 147]],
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
};
var ME = {
  screws: PE.screws,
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
};
var L = jsarguments.length > 1 && jsarguments[1] === 'me' ? ME : PE;

var s = 1;
function rnd() {
  s = (s * 16807) % 2147483647;
  return (s - 1) / 2147483646;
}

function bang() { mgraphics.redraw(); }
function onresize() { mgraphics.redraw(); }

function rect(x, y, w, h, r, g, b, a) {
  mgraphics.set_source_rgba(r, g, b, a);
  mgraphics.rectangle(x, y, w, h);
  mgraphics.fill();
}
function disc(x, y, r) {
  mgraphics.ellipse(x - r, y - r, 2 * r, 2 * r);
  mgraphics.fill();
}
function segment(x0, y0, x1, y1) {
  mgraphics.move_to(x0, y0);
  mgraphics.line_to(x1, y1);
  mgraphics.stroke();
}

// Tracked text in two passes, the shadow and then the white, each measuring its characters
// and drawing them one by one.
function text(str, x, y, size, face, align, track) {
  mgraphics.select_font_face(face);
  mgraphics.set_font_size(size);
  var h = mgraphics.text_measure(str)[1];
  for (var pass = 0; pass < 2; pass++) {
    if (pass === 0) mgraphics.set_source_rgba(0, 0, 0.05, 0.45);
    else mgraphics.set_source_rgb(WHITE[0], WHITE[1], WHITE[2]);
    var total = 0, i;
    for (i = 0; i < str.length; i++) total += mgraphics.text_measure(str.charAt(i))[0];
    total += track * (str.length - 1);
    var ox = pass === 0 ? 0.4 : 0, oy = pass === 0 ? 0.8 : 0;
    var at = x + ox, pen = align === 'l' ? at : align === 'r' ? at - total : at - total / 2, base = y + 0.36 * h + oy;
    for (i = 0; i < str.length; i++) {
      mgraphics.move_to(pen, base);
      mgraphics.show_text(str.charAt(i));
      pen += mgraphics.text_measure(str.charAt(i))[0] + track;
    }
  }
}

function screw(x, y, r) {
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
  segment(x - 0.62 * r, y, x + 0.62 * r, y);
  segment(x, y - 0.62 * r, x, y + 0.62 * r);
  mgraphics.set_source_rgba(1, 1, 1, 0.40);
  mgraphics.set_line_width(0.6);
  segment(x - 0.55 * r, y + 1.0, x - 0.9, y + 1.0);
  segment(x + 1.0, y - 0.55 * r, x + 1.0, y - 0.9);
}

function paint() {
  var w = box.rect[2] - box.rect[0], h = box.rect[3] - box.rect[1], i, j;

  // Lacquer. Rows two pixels high (the written height is 1.05): each row reaches well into the
  // next, which covers it again, so that editor scales between whole pixels show no dark lines.
  var n = Math.round(h);
  for (i = 0; i < n; i++) {
    var t = i / (n - 1), k = 0.70 + 0.42 * Math.sin(Math.PI * (0.12 + 0.80 * t)) - 0.10 * t;
    rect(0, i, w, 2, BLUE[0] * k, BLUE[1] * k, BLUE[2] * k, 1);
  }
  for (i = 0; i < 24; i++) {
    rect(0, 0, 24 - i, h, 0, 0, 0.03, 0.022);
    rect(w - 24 + i, 0, 24 - i, h, 0, 0, 0.03, 0.022);
  }

  // Grain.
  s = 11;
  var cells = Math.round(w * h / 70);
  for (i = 0; i < cells; i++) {
    var x = rnd() * w, y = rnd() * h, r = 1.5 + 4.0 * rnd();
    if (rnd() < 0.5) mgraphics.set_source_rgba(0.6, 0.75, 1.0, 0.012 + 0.012 * rnd());
    else mgraphics.set_source_rgba(0, 0, 0.05, 0.016 + 0.016 * rnd());
    disc(x, y, r);
  }
  for (i = 0; i < cells; i++) {
    if (rnd() < 0.5) mgraphics.set_source_rgba(0.7, 0.8, 1.0, 0.05);
    else mgraphics.set_source_rgba(0, 0, 0.04, 0.07);
    var sx = rnd() * w, sy = rnd() * h;
    mgraphics.rectangle(sx, sy, 0.8, 0.8);
    mgraphics.fill();
  }

  // Edges.
  rect(0, 0, w, 1, 0.6, 0.72, 1.0, 0.28);
  rect(0, h - 1, w, 1, 0, 0, 0.03, 0.65);
  rect(0, 0, 1, h, 0, 0, 0.03, 0.55);
  rect(w - 1, 0, 1, h, 0, 0, 0.03, 0.55);

  for (i = 0; i < L.screws.length; i++) screw(L.screws[i][0], L.screws[i][1], SCREW_RADIUS);

  for (i = 0; i < L.rules.length; i++) {
    var u = L.rules[i];
    rect(u[0] - 0.5, u[1], 1, u[2] - u[1], 0, 0, 0.04, 0.55);
    rect(u[0] + 0.5, u[1], 1, u[2] - u[1], 0.6, 0.72, 1.0, 0.22);
  }

  for (i = 0; i < L.titles.length; i++) {
    var q = L.titles[i], cx = q[0], ty = q[1], str = q[2], x0 = q[3], x1 = q[4], size = q[5];
    mgraphics.select_font_face('Arial Bold');
    mgraphics.set_font_size(size);
    var tr = 0.18 * size, tw = 0;
    for (j = 0; j < str.length; j++) tw += mgraphics.text_measure(str.charAt(j))[0] + tr;
    var gap = tw / 2 + 8;
    mgraphics.set_line_width(1.2);
    for (var pass = 0; pass < 2; pass++) {
      var dy = pass === 0 ? 0.8 : 0;
      if (pass === 0) mgraphics.set_source_rgba(0, 0, 0.05, 0.45);
      else mgraphics.set_source_rgba(WHITE[0], WHITE[1], WHITE[2], 0.9);
      mgraphics.move_to(x0, ty - 7 + dy);
      mgraphics.line_to(x0, ty + dy);
      mgraphics.line_to(cx - gap, ty + dy);
      mgraphics.stroke();
      mgraphics.move_to(cx + gap, ty + dy);
      mgraphics.line_to(x1, ty + dy);
      mgraphics.line_to(x1, ty - 7 + dy);
      mgraphics.stroke();
    }
    text(str, cx, ty, size, 'Arial Bold', 'c', tr);
  }

  for (i = 0; i < L.texts.length; i++) {
    var e = L.texts[i];
    text(e[2], e[0], e[1], e[3], e[4] === 'brand' ? 'Arial Black' : 'Arial Bold', e[5], e[6]);
  }
}
