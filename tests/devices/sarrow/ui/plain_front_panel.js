// The preamplifier's front panel written out plainly, every random draw in its order: plate,
// grain, mottle, edges, rack ear, dot scales, texts, symbols, rub rings, worn legends,
// scratches, chips and the hardware.
var INK = [0.93, 0.93, 0.91];
var PW = 835.6;
var ARCS = [[122.32, 83.16, 55.53, 45, 360, 22, 3.22], [864.6, 66.0, 20.5, -135.0, 135.0, 11, 1.3]];
var DOTS = [];
(function () {
  var around = [[254.04, [60, 75, 90, 105, 120, 135, 150, 165, 195, 210, 225, 240, 255, 270, 285, 300]],
                [386.29, [60, 75, 105, 135, 165, 195, 225, 255, 285, 300]],
                [517.46, [60, 75, 105, 135, 165, 195, 225, 240, 255, 270, 285, 300]]];
  for (var b = 0; b < around.length; b++)
    for (var k = 0; k < around[b][1].length; k++) DOTS.push([around[b][0], 83.43, 55.26, around[b][1][k], 3.22]);
})();
var SYMS = [['hf', 254.84, 17.44, 13.95], ['mid', 386.29, 17.44, 13.95], ['lf', 519.07, 16.9, 13.95], ['hpf', 650.52, 16.9, 12.34]];
var SCREWS = [[16.1, 26.83, 8.32], [16.1, 139.49, 8.32], [819.52, 26.83, 8.32], [819.52, 139.49, 8.32], [864.6, 9.0, 3.6],
              [864.6, 162.0, 3.6]];
var LAMP = [819.52, 81.82, 5.63];
var BEZEL = [727.5, 26.83, 37.02, 118.84];
// x, y, text, size, bold.
var TEXTS = [
  [164.98, 17.44, 'LINE'], [170.88, 36.75, '-20'], [186.44, 67.6, '10'], [185.1, 99.25, '0'], [177.05, 124.2, '+10'],
  [164.44, 138.15, 'OFF'], [137.35, 147.54, '-20'], [103.28, 148.08, '30'], [119.37, 160.15, 'dB'], [57.14, 146.2, 'MIC.'],
  [68.4, 126.08, '40'], [50.97, 99.25, '50'], [49.63, 83.7, 'OFF'], [59.55, 53.65, '60'], [87.99, 25.48, '70'],
  [121.25, 18.78, '-80'],
  [254.04, 139.49, '0'], [386.29, 139.49, '0'], [518.27, 139.49, '0'],
  [211.92, 34.07, '+', 14], [295.88, 32.19, '\u2013', 14], [344.71, 34.07, '+', 14], [429.21, 32.19, '\u2013', 14],
  [476.15, 34.07, '+', 14], [560.65, 32.19, '\u2013', 14],
  [328.61, 83.7, '7\u00b72'], [333.98, 112.67, '4\u00b78'], [358.12, 135.47, '3\u00b72'], [386.29, 150.22, '1\u00b76'],
  [386.29, 160.95, 'KHz'], [414.99, 134.66, '0\u00b77'], [443.16, 112.67, '0\u00b736'], [446.11, 83.7, 'OFF'],
  [579.43, 83.7, 'OFF'], [571.38, 112.67, '35'], [551.26, 133.32, '60'], [518.27, 150.22, '110'], [518.27, 160.95, 'Hz'],
  [488.22, 134.66, '220'],
  [710.87, 83.7, 'OFF'], [700.68, 112.67, '50'], [679.49, 133.86, '80'], [651.86, 140.03, '160'], [616.98, 133.86, '300'],
  [649.17, 160.15, 'Hz'],
  [864.6, 22.0, 'OUTPUT', 7.5, true], [881.6, 91.0, '0', 7.0], [847.6, 91.0, 'OFF', 7.0], [864.6, 40.0, '-20', 7.0],
  [864.6, 152.0, 'noise', 7.0]
];

var s = 4619;
function rnd() {
  s = (s * 1664525 + 1013904223) % 4294967296;
  return s / 4294967296;
}

function bang() { mgraphics.redraw(); }
function onresize() { mgraphics.redraw(); }

function disc(x, y, r) {
  mgraphics.ellipse(x - r, y - r, 2 * r, 2 * r);
  mgraphics.fill();
}
function rect(x, y, w, h) {
  mgraphics.rectangle(x, y, w, h);
  mgraphics.fill();
}
function plateColour(v, alpha) { mgraphics.set_source_rgba(0.97 * v, 1.03 * v, 1.04 * v, alpha); }
function polyline(pts) {
  mgraphics.move_to(pts[0][0], pts[0][1]);
  for (var i = 1; i < pts.length; i++) mgraphics.line_to(pts[i][0], pts[i][1]);
  mgraphics.stroke();
}
function scratch(x, y, length, angle, brightness) {
  var seg = Math.max(2, Math.round(length / 4)), pts = [[x, y]], px = x, py = y, i;
  for (i = 0; i < seg; i++) {
    var b = 0.25 * (rnd() - 0.5);
    px += (Math.cos(angle) - Math.sin(angle) * b) * length / seg;
    py += (Math.sin(angle) + Math.cos(angle) * b) * length / seg;
    pts.push([px, py]);
  }
  var under = [];
  for (i = 0; i < pts.length; i++) under.push([pts[i][0] + 0.4, pts[i][1] + 0.5]);
  mgraphics.set_source_rgba(0, 0, 0, 0.18);
  mgraphics.set_line_width(0.6);
  polyline(under);
  mgraphics.set_source_rgba(0.85, 0.86, 0.84, brightness);
  mgraphics.set_line_width(0.5);
  polyline(pts);
}

function paint() {
  var w = box.rect[2] - box.rect[0], h = box.rect[3] - box.rect[1], n = Math.round(h), i, k, x, y, a, t, sz, c;
  s = 4619;

  for (i = 0; i < n; i++) {
    t = i / (n - 1);
    plateColour(0.172 - 0.050 * t, 1);
    rect(0, i, PW, 1.05);
  }
  mgraphics.set_source_rgba(1, 1, 1, 0.012);
  for (i = 0; i < 900; i++) rect((7919 * i) % PW, (104729 * i) % h, 1, 1);

  for (i = 0; i < 70; i++) {
    x = rnd() * PW;
    y = rnd() * h;
    var r = 6 + 26 * rnd(), light = rnd() < 0.5, alpha = 0.007 + 0.009 * rnd();
    c = light ? 1 : 0;
    mgraphics.set_source_rgba(c, c, c, alpha);
    disc(x, y, r);
  }
  for (i = 0; i < 2200; i++) {
    x = rnd() * PW;
    y = rnd() * h;
    sz = 0.5 + 0.8 * rnd();
    var lit = rnd() < 0.55, sa = 0.018 + 0.03 * rnd();
    c = lit ? 1 : 0;
    mgraphics.set_source_rgba(c, c, c, sa);
    rect(x, y, sz, sz);
  }

  mgraphics.set_source_rgba(1, 1, 1, 0.10);
  rect(0, 0, PW, 1);
  mgraphics.set_source_rgba(0, 0, 0, 0.7);
  rect(0, h - 1, PW, 1);

  for (i = 0; i < n; i++) {
    var ve = 0.115 - 0.03 * (i / (n - 1));
    mgraphics.set_source_rgb(ve, 1.02 * ve, 1.05 * ve);
    rect(PW, i, w - PW, 1.05);
  }
  mgraphics.set_source_rgba(0, 0, 0, 0.85);
  rect(PW, 0, 1.5, h);
  mgraphics.set_source_rgba(1, 1, 1, 0.07);
  rect(PW + 1.5, 0, 1, h);

  mgraphics.set_source_rgb(INK[0], INK[1], INK[2]);
  for (i = 0; i < ARCS.length; i++) {
    var q = ARCS[i];
    for (k = 0; k < q[5]; k++) {
      a = (q[5] === 1 ? q[3] : q[3] + (q[4] - q[3]) * k / (q[5] - 1)) * Math.PI / 180;
      disc(q[0] + q[2] * Math.sin(a), q[1] - q[2] * Math.cos(a), q[6]);
    }
  }
  for (i = 0; i < DOTS.length; i++) {
    var d = DOTS[i];
    a = d[3] * Math.PI / 180;
    disc(d[0] + d[2] * Math.sin(a), d[1] - d[2] * Math.cos(a), d[4]);
  }

  for (i = 0; i < TEXTS.length; i++) {
    var e = TEXTS[i];
    mgraphics.select_font_face(e.length > 4 && e[4] ? 'Arial Bold' : 'Arial');
    mgraphics.set_font_size(e.length > 3 ? e[3] : 10.5);
    var m = mgraphics.text_measure(e[2]);
    mgraphics.set_source_rgb(INK[0], INK[1], INK[2]);
    mgraphics.move_to(e[0] - m[0] / 2, e[1] + 0.36 * m[1]);
    mgraphics.show_text(e[2]);
  }
  for (i = 0; i < SYMS.length; i++) {
    var kind = SYMS[i][0], sx = SYMS[i][1], sy = SYMS[i][2], ss = SYMS[i][3];
    mgraphics.set_source_rgb(INK[0], INK[1], INK[2]);
    mgraphics.set_line_width(1.3);
    if (kind === 'hf' || kind === 'lf') {
      var dir = kind === 'hf' ? 1 : -1;
      polyline([[sx - dir * ss, sy], [sx, sy]]);
      for (var side = -1; side <= 1; side += 2) {
        var fork = [[sx, sy]];
        for (k = 1; k <= 10; k++) fork.push([sx + dir * ss * (k / 10), sy + side * 0.55 * ss * Math.sin((k / 10) * Math.PI / 2)]);
        polyline(fork);
      }
    } else if (kind === 'mid') {
      var mr = 0.32 * ss;
      polyline([[sx - ss, sy], [sx - mr, sy]]);
      polyline([[sx + mr, sy], [sx + ss, sy]]);
      mgraphics.set_line_width(1.3);
      mgraphics.ellipse(sx - mr, sy - mr, 2 * mr, 2 * mr);
      mgraphics.stroke();
    } else {
      polyline([[sx - 0.9 * ss, sy + 0.45 * ss], [sx - 0.62 * ss, sy - 0.40 * ss], [sx - 0.50 * ss, sy - 0.45 * ss],
                [sx + 0.9 * ss, sy - 0.45 * ss]]);
    }
  }

  var rubs = [[ARCS[0][0], ARCS[0][1], 46, 1.0]], seen = {};
  for (i = 0; i < DOTS.length; i++) {
    var key = Math.round(DOTS[i][0]) + ',' + Math.round(DOTS[i][1]);
    if (seen[key]) continue;
    seen[key] = 1;
    rubs.push([DOTS[i][0], DOTS[i][1], 49, 0.7]);
  }
  for (i = 0; i < rubs.length; i++) {
    for (k = 0; k < 3; k++) {
      var a0 = 2 * Math.PI * rnd(), span = 0.4 + 1.1 * rnd(), rr = rubs[i][2] + 3 * rnd();
      var ra = (0.035 + 0.04 * rnd()) * rubs[i][3], rw = 0.6 + 0.8 * rnd();
      mgraphics.set_source_rgba(1, 1, 1, ra);
      mgraphics.set_line_width(rw);
      mgraphics.arc(rubs[i][0], rubs[i][1], rr, a0, a0 + span);
      mgraphics.stroke();
    }
  }

  for (i = 0; i < 3800; i++) {
    x = rnd() * PW;
    y = rnd() * h;
    sz = 0.45 + 0.75 * rnd();
    var fa = 0.55 + 0.4 * rnd(), fh = 0.6 + 0.8 * rnd();
    plateColour(0.172 - 0.050 * y / (h - 1), fa);
    rect(x, y, sz, sz * fh);
  }
  for (i = 0; i < rubs.length; i++) {
    var count = Math.round(450 * rubs[i][3]);
    for (k = 0; k < count; k++) {
      a = 2 * Math.PI * rnd();
      var wr = rubs[i][2] + 4 + 24 * rnd();
      sz = 0.5 + 0.9 * rnd();
      var wa = 0.5 + 0.45 * rnd();
      x = rubs[i][0] + wr * Math.cos(a);
      y = rubs[i][1] + wr * Math.sin(a);
      plateColour(0.172 - 0.050 * y / (h - 1), wa);
      rect(x, y, sz, sz);
    }
  }

  for (i = 0; i < 26; i++) {
    a = (rnd() < 0.75 ? 0 : Math.PI / 2) + 0.6 * (rnd() - 0.5);
    x = rnd() * PW;
    y = rnd() * h;
    var hl = 6 + 38 * rnd(), hb = 0.07 + 0.11 * rnd();
    scratch(x, y, hl, a, hb);
  }
  for (i = 0; i < 4; i++) {
    x = rnd() * PW;
    y = 10 + rnd() * (h - 20);
    var dl = 10 + 25 * rnd(), da = 1.2 * (rnd() - 0.5), db = 0.16 + 0.08 * rnd();
    scratch(x, y, dl, da, db);
  }
  for (i = 0; i < SCREWS.length; i++) {
    for (k = 0; k < 3; k++) {
      if (rnd() < 0.4) continue;
      a = 2 * Math.PI * rnd();
      var tl = 3 + 7 * rnd(), ta = a + 0.9 * (rnd() - 0.5), tb = 0.10 + 0.10 * rnd(), tr = SCREWS[i][2] + 0.8;
      scratch(SCREWS[i][0] + tr * Math.cos(a), SCREWS[i][1] + tr * Math.sin(a), tl, ta, tb);
    }
  }

  for (i = 0; i < 16; i++) {
    var where = rnd();
    if (where < 0.4) {
      x = rnd() * PW;
      y = 2.2 * rnd();
    } else if (where < 0.8) {
      x = rnd() * PW;
      y = h - 2.2 * rnd();
    } else {
      x = where < 0.9 ? 2.5 * rnd() : PW - 2.5 * rnd();
      y = rnd() * h;
    }
    var cr = 0.5 + 1.3 * rnd();
    mgraphics.set_source_rgba(0.36, 0.37, 0.37, 0.75);
    disc(x, y, cr);
    mgraphics.set_source_rgba(0.55, 0.56, 0.55, 0.5);
    disc(x - 0.2 * cr, y - 0.2 * cr, 0.5 * cr);
  }
  for (i = 0; i < SCREWS.length; i++) {
    if (rnd() < 0.5) continue;
    a = 2 * Math.PI * rnd();
    var cs = 0.6 + 0.8 * rnd(), cd = SCREWS[i][2] + 0.9;
    mgraphics.set_source_rgba(0.36, 0.37, 0.37, 0.6);
    disc(SCREWS[i][0] + cd * Math.cos(a), SCREWS[i][1] + cd * Math.sin(a), cs);
  }

  for (i = 0; i < SCREWS.length; i++) {
    x = SCREWS[i][0];
    y = SCREWS[i][1];
    var sr = SCREWS[i][2];
    mgraphics.set_source_rgba(0, 0, 0, 0.55);
    disc(x + 0.6, y + 0.9, sr + 0.8);
    mgraphics.set_source_rgb(0.10, 0.10, 0.11);
    disc(x, y, sr);
    mgraphics.set_source_rgb(0.30, 0.31, 0.32);
    mgraphics.set_line_width(1);
    mgraphics.arc(x, y, sr - 0.6, Math.PI, 1.7 * Math.PI);
    mgraphics.stroke();
    mgraphics.set_source_rgb(0.05, 0.05, 0.05);
    disc(x, y, 0.55 * sr);
    mgraphics.set_source_rgb(0.02, 0.02, 0.02);
    disc(x, y, 0.22 * sr);
  }

  x = LAMP[0];
  y = LAMP[1];
  var lr = LAMP[2];
  mgraphics.set_source_rgba(0, 0, 0, 0.6);
  disc(x + 0.5, y + 0.8, lr + 1.2);
  mgraphics.set_source_rgb(0.45, 0.46, 0.46);
  disc(x, y, lr + 0.8);
  var ln = Math.round(2 * lr);
  for (i = 0; i < ln; i++) {
    t = i / (ln - 1);
    var lv = 0.55 + 0.42 * t;
    mgraphics.set_source_rgb(lv, lv, 0.98 * lv);
    disc(x - 0.2 * lr * t, y - 0.25 * lr * t, lr * (1 - 0.8 * t));
  }

  mgraphics.set_source_rgba(0, 0, 0, 0.9);
  mgraphics.rectangle_rounded(BEZEL[0] - 1.5, BEZEL[1] - 1.5, BEZEL[2] + 3, BEZEL[3] + 3, 3, 3);
  mgraphics.fill();
}
