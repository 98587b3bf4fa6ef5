// The compressor's front plate written out plainly, step by step in its drawing order: plate,
// grain, streaks, chamfers, frames, texts, bracket, wells, badge, names, wear and screws.
var L = {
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

var seed = 12345;
function rnd() {
  seed = (seed * 16807) % 2147483647;
  return seed / 2147483647;
}
function nearest(x) { return Math.floor(x + 0.5); }

function bang() { mgraphics.redraw(); }
function onresize() { mgraphics.redraw(); }

function rect(x, y, w, h) {
  mgraphics.rectangle(x, y, w, h);
  mgraphics.fill();
}
function disc(x, y, r) {
  mgraphics.ellipse(x - r, y - r, 2 * r, 2 * r);
  mgraphics.fill();
}
function oval(cx, cy, w, h) {
  mgraphics.ellipse(cx - w / 2, cy - h / 2, w, h);
  mgraphics.fill();
}
function centred(str, x, y) {
  var m = mgraphics.text_measure(str);
  mgraphics.move_to(x - m[0] / 2, y + 0.36 * m[1]);
  mgraphics.show_text(str);
  return m;
}

function paint() {
  var w = box.rect[2] - box.rect[0], h = box.rect[3] - box.rect[1], i, j, x, y, m;
  seed = 12345;

  var n = nearest(h);
  for (i = 0; i < n; i++) {
    var t = i / (n - 1), v = 0.118 - 0.014 * t + 0.004 * Math.sin(3.1 * t);
    mgraphics.set_source_rgb(v, v, v);
    rect(0, i, w, 1.05);
  }
  for (y = 0; y < h; y += 1.5) {
    var g = ((nearest(2 * y) * 7919) % 17) / 17;
    mgraphics.set_source_rgba(1, 1, 1, 0.004 + 0.010 * g);
    rect(0, y, w, 0.5);
  }
  var streaks = nearest(w * h / 120);
  for (i = 0; i < streaks; i++) {
    x = rnd() * w;
    y = rnd() * h;
    var len = 6 + rnd() * 40;
    if (rnd() < 0.5) mgraphics.set_source_rgba(1, 1, 1, 0.012 + 0.018 * rnd());
    else mgraphics.set_source_rgba(0, 0, 0, 0.015 + 0.020 * rnd());
    rect(x, y, len, 0.6);
  }
  mgraphics.set_source_rgba(1, 1, 1, 0.10);
  rect(0, 0, w, 1);
  mgraphics.set_source_rgba(0, 0, 0, 0.8);
  rect(0, h - 1, w, 1);

  for (i = 0; i < L.frames.length; i++) {
    var f = L.frames[i];
    mgraphics.set_source_rgb(0.55, 0.56, 0.58);
    mgraphics.set_line_width(1.1);
    mgraphics.rectangle_rounded(f[0] + 0.5, f[1] + 0.5, f[2], f[3], 7, 7);
    mgraphics.stroke();
    // The title, letter by letter, centred on the frame's top edge.
    mgraphics.select_font_face('Times New Roman Bold');
    mgraphics.set_font_size(f[5]);
    mgraphics.set_source_rgba(WHITE[0], WHITE[1], WHITE[2], 1);
    var str = f[4], track = 0.06 * f[5], total = 0, th = mgraphics.text_measure(str)[1];
    for (j = 0; j < str.length; j++) total += mgraphics.text_measure(str.charAt(j))[0];
    total += track * (str.length - 1);
    var pen = f[0] + 0.5 + f[2] / 2 - total / 2, base = f[1] + 0.5 + 13 + 0.36 * th;
    for (j = 0; j < str.length; j++) {
      mgraphics.move_to(pen, base);
      mgraphics.show_text(str.charAt(j));
      pen += mgraphics.text_measure(str.charAt(j))[0] + track;
    }
  }

  for (i = 0; i < L.texts.length; i++) {
    var e = L.texts[i];
    mgraphics.select_font_face(e[4] === 'name' ? 'Arial Bold' : 'Arial');
    mgraphics.set_font_size(e[3]);
    var c = e[4] === 'name' ? WHITE : BLUE;
    mgraphics.set_source_rgba(c[0], c[1], c[2], 1);
    centred(e[2], e[0], e[1]);
  }

  mgraphics.set_source_rgba(BLUE[0], BLUE[1], BLUE[2], 1);
  mgraphics.set_line_width(1.6);
  var p = L.lines[0];
  mgraphics.move_to(p[0], p[1]);
  mgraphics.line_to(p[2], p[3]);
  mgraphics.line_to(p[4], p[5]);
  mgraphics.stroke();

  for (i = 0; i < L.wells.length; i++) {
    var r = L.wells[i];
    mgraphics.set_source_rgba(0, 0, 0, 0.9);
    mgraphics.rectangle_rounded(r[0] - 2, r[1] - 2, r[2] + 4, r[3] + 4, 4, 4);
    mgraphics.fill();
    mgraphics.set_source_rgba(1, 1, 1, 0.08);
    mgraphics.set_line_width(1);
    mgraphics.rectangle_rounded(r[0] - 2.5, r[1] - 2.5, r[2] + 5, r[3] + 5, 4, 4);
    mgraphics.stroke();
  }

  var b = L.badge, bx = b[0], by = b[1], bw = b[2], bh = b[3];
  var cx = bx + bw / 2, cy = by + bh / 2, br = 0.34 * bh, a;
  mgraphics.set_source_rgba(0.05, 0.36, 0.86, 1);
  mgraphics.set_line_width(2.4);
  mgraphics.arc(cx, cy, br, 1.18 * Math.PI, 1.82 * Math.PI);
  mgraphics.stroke();
  for (i = 0; i < 5; i++) {
    a = Math.PI * (1.18 + 0.16 * i);
    mgraphics.set_line_width(1.2);
    mgraphics.move_to(cx + (br - 4) * Math.cos(a), cy + (br - 4) * Math.sin(a));
    mgraphics.line_to(cx + (br - 1) * Math.cos(a), cy + (br - 1) * Math.sin(a));
    mgraphics.stroke();
  }
  a = 1.62 * Math.PI;
  mgraphics.set_source_rgba(WHITE[0], WHITE[1], WHITE[2], 1);
  mgraphics.set_line_width(1.6);
  mgraphics.move_to(cx, cy - 2);
  mgraphics.line_to(cx + (br + 1) * Math.cos(a), cy - 2 + (br + 1) * Math.sin(a));
  mgraphics.stroke();
  mgraphics.set_source_rgba(0.05, 0.36, 0.86, 1);
  disc(cx, cy - 2, 2.5);
  mgraphics.set_source_rgba(WHITE[0], WHITE[1], WHITE[2], 1);
  mgraphics.select_font_face('Arial Bold');
  mgraphics.set_font_size(0.26 * bh);
  m = mgraphics.text_measure('Doriel');
  mgraphics.move_to(cx - m[0] / 2, by + 0.82 * bh);
  mgraphics.show_text('Doriel');
  mgraphics.set_font_size(0.085 * bh + 1.5);
  m = mgraphics.text_measure('BUS COMPRESSOR');
  mgraphics.move_to(cx - m[0] / 2, by + 0.99 * bh);
  mgraphics.show_text('BUS COMPRESSOR');

  var boxes = [];
  mgraphics.select_font_face('Arial Bold');
  mgraphics.set_font_size(7.5);
  mgraphics.set_source_rgba(0.79, 0.64, 0.41, 1);
  for (i = 0; i < L.names.length; i++) {
    var nm = L.names[i];
    m = centred(nm[2], nm[0], nm[1]);
    boxes.push([nm[0] - m[0] / 2, nm[1] - m[1] / 2, m[0], m[1]]);
  }

  var pv = 0.112, count;
  count = nearest(w * h / 24);
  for (i = 0; i < count; i++) {
    x = rnd() * w;
    y = rnd() * h;
    var sr = 0.25 + 0.45 * rnd();
    mgraphics.set_source_rgba(pv, pv, pv, 0.14 + 0.30 * rnd());
    disc(x, y, sr);
  }
  for (i = 0; i < 100; i++) {
    x = rnd() * w;
    y = rnd() * h;
    var sl = 8 + 50 * rnd(), sa = (rnd() - 0.5) * 0.9, alpha = 0.014 + 0.018 * rnd(), width = 0.4 + 0.3 * rnd();
    if (i % 5 >= 3) continue;
    mgraphics.set_source_rgba(1, 1, 1, alpha);
    mgraphics.set_line_width(width);
    mgraphics.move_to(x, y);
    mgraphics.line_to(x + sl * Math.cos(sa), y + sl * Math.sin(sa));
    mgraphics.stroke();
  }
  count = nearest(w * h / 600);
  for (i = 0; i < count; i++) {
    x = rnd() * w;
    y = rnd() * h;
    var pb = 0.8 + 1.4 * rnd();
    mgraphics.set_source_rgba(pv, pv, pv, 0.22 + 0.22 * rnd());
    oval(x, y, 3.2 * pb, 1.4 * pb);
  }
  for (j = 0; j < boxes.length; j++) {
    var nb = boxes[j];
    count = nearest(nb[2] * nb[3] / 5);
    for (i = 0; i < count; i++) {
      x = nb[0] + rnd() * nb[2];
      y = nb[1] + rnd() * nb[3];
      var nr = 0.25 + 0.4 * rnd();
      mgraphics.set_source_rgba(pv, pv, pv, 0.20 + 0.30 * rnd());
      disc(x, y, nr);
    }
    count = nearest(nb[2] / 18);
    for (i = 0; i < count; i++) {
      x = nb[0] + rnd() * nb[2];
      y = nb[1] + rnd() * nb[3];
      var qb = 0.7 + 0.9 * rnd();
      mgraphics.set_source_rgba(pv, pv, pv, 0.25 + 0.20 * rnd());
      oval(x, y, 3.2 * qb, 1.2 * qb);
    }
  }
  for (i = 0; i < 14; i++) {
    x = rnd() * w;
    y = 6 + rnd() * (h - 12);
    var dr = 0.6 + 0.8 * rnd();
    mgraphics.set_source_rgba(0, 0, 0, 0.22);
    disc(x, y, dr);
    mgraphics.set_source_rgba(1, 1, 1, 0.07);
    disc(x + 0.5, y + 0.6, dr);
  }
  for (i = 0; i <= 13; i++) {
    mgraphics.set_source_rgba(0, 0, 0, 0.05 * Math.pow(1 - i / 13, 2));
    rect(i, 0, 1, h);
    rect(w - 1 - i, 0, 1, h);
  }

  var rs = 3.4;
  for (i = 0; i < L.screws.length; i++) {
    x = L.screws[i][0];
    y = L.screws[i][1];
    mgraphics.set_source_rgba(0, 0, 0, 0.7);
    mgraphics.ellipse(x - rs - 0.5, y - rs + 0.5, 2 * rs + 1, 2 * rs + 1);
    mgraphics.fill();
    mgraphics.set_source_rgb(0.52, 0.53, 0.55);
    disc(x, y, rs);
    mgraphics.set_source_rgb(0.12, 0.12, 0.12);
    mgraphics.set_line_width(1.1);
    mgraphics.move_to(x - 0.7 * rs, y);
    mgraphics.line_to(x + 0.7 * rs, y);
    mgraphics.stroke();
    mgraphics.move_to(x, y - 0.7 * rs);
    mgraphics.line_to(x, y + 0.7 * rs);
    mgraphics.stroke();
  }
}
