// The preamplifier's front panel: everything that does not move. A charcoal module plate with
// its dot scales, legends and band symbols, a darker slice of rack ear on the right for the
// output level and the noise switch, screws, a chrome lamp, the recess of the push buttons, and
// a layer of wear (mottled paint, worn legends, rub rings, scratches, chipped edges) drawn from a
// fixed seed, so that every paint shows the same panel.
autowatch = 1;
inlets = 1;
outlets = 0;
mgraphics.init();
mgraphics.relative_coords = 0;
mgraphics.autofill = 0;

var INK = [0.93, 0.93, 0.91];
var SEED = 4619;

// Control coordinates. Arcs: centre x, y, radius, first and last angle (degrees clockwise from
// twelve o'clock), dot count, dot radius. Dots: centre x, y, radius, angle, dot radius.
var LAYOUT = {
  plate: 835.6,
  arcs: [[122.32, 83.16, 55.53, 45, 360, 22, 3.22], [864.6, 66.0, 20.5, -135.0, 135.0, 11, 1.3]],
  dots: (function () {
    var list = [];
    var bands = [[254.04, [60, 75, 90, 105, 120, 135, 150, 165, 195, 210, 225, 240, 255, 270, 285, 300]],
                 [386.29, [60, 75, 105, 135, 165, 195, 225, 255, 285, 300]],
                 [517.46, [60, 75, 105, 135, 165, 195, 225, 240, 255, 270, 285, 300]]];
    for (var b = 0; b < bands.length; b++)
      for (var k = 0; k < bands[b][1].length; k++) list.push([bands[b][0], 83.43, 55.26, bands[b][1][k], 3.22]);
    return list;
  })(),
  syms: [["hf", 254.84, 17.44, 13.95], ["mid", 386.29, 17.44, 13.95], ["lf", 519.07, 16.9, 13.95], ["hpf", 650.52, 16.9, 12.34]],
  screws: [[16.1, 26.83, 8.32], [16.1, 139.49, 8.32], [819.52, 26.83, 8.32], [819.52, 139.49, 8.32], [864.6, 9.0, 3.6],
           [864.6, 162.0, 3.6]],
  lamp: [819.52, 81.82, 5.63],
  bezel: [727.5, 26.83, 37.02, 118.84]
};

// Legends: x, y, text, then size (10.5) and bold (no) where they differ; all centred.
var TEXTS = [
  // The gain switch: line steps above, microphone steps below.
  [164.98, 17.44, "LINE"], [170.88, 36.75, "-20"], [186.44, 67.6, "10"], [185.1, 99.25, "0"], [177.05, 124.2, "+10"],
  [164.44, 138.15, "OFF"], [137.35, 147.54, "-20"], [103.28, 148.08, "30"], [119.37, 160.15, "dB"], [57.14, 146.2, "MIC."],
  [68.4, 126.08, "40"], [50.97, 99.25, "50"], [49.63, 83.7, "OFF"], [59.55, 53.65, "60"], [87.99, 25.48, "70"],
  [121.25, 18.78, "-80"],
  // The bands' centre marks and gain signs.
  [254.04, 139.49, "0"], [386.29, 139.49, "0"], [518.27, 139.49, "0"],
  [211.92, 34.07, "+", 14], [295.88, 32.19, "\u2013", 14], [344.71, 34.07, "+", 14], [429.21, 32.19, "\u2013", 14],
  [476.15, 34.07, "+", 14], [560.65, 32.19, "\u2013", 14],
  // Mid frequencies.
  [328.61, 83.7, "7\u00b72"], [333.98, 112.67, "4\u00b78"], [358.12, 135.47, "3\u00b72"], [386.29, 150.22, "1\u00b76"],
  [386.29, 160.95, "KHz"], [414.99, 134.66, "0\u00b77"], [443.16, 112.67, "0\u00b736"], [446.11, 83.7, "OFF"],
  // Low frequencies.
  [579.43, 83.7, "OFF"], [571.38, 112.67, "35"], [551.26, 133.32, "60"], [518.27, 150.22, "110"], [518.27, 160.95, "Hz"],
  [488.22, 134.66, "220"],
  // High-pass.
  [710.87, 83.7, "OFF"], [700.68, 112.67, "50"], [679.49, 133.86, "80"], [651.86, 140.03, "160"], [616.98, 133.86, "300"],
  [649.17, 160.15, "Hz"],
  // The rack ear.
  [864.6, 22.0, "OUTPUT", 7.5, true], [881.6, 91.0, "0", 7.0], [847.6, 91.0, "OFF", 7.0], [864.6, 40.0, "-20", 7.0],
  [864.6, 152.0, "noise", 7.0]
];

function bang() { mgraphics.redraw(); }
function onresize() { mgraphics.redraw(); }

// ---- The wear's random numbers: one linear congruential sequence, restarted at every paint.
var seed = SEED;
function rnd() {
  seed = (seed * 1664525 + 1013904223) % 4294967296;
  return seed / 4294967296;
}

// The plate's grey, 0.172 at the top row falling to 0.122 at the bottom, at a share t of the
// way down, or at row y of a plate h high.
function plateGrey(t, alpha) {
  var v = 0.172 - 0.050 * t;
  mgraphics.set_source_rgba(0.97 * v, 1.03 * v, 1.04 * v, alpha === undefined ? 1 : alpha);
}
function plateColour(y, h, alpha) {
  var v = 0.172 - 0.050 * y / (h - 1);
  mgraphics.set_source_rgba(0.97 * v, 1.03 * v, 1.04 * v, alpha);
}
function square(x, y, w, h) {
  mgraphics.rectangle(x, y, w, h);
  mgraphics.fill();
}
function onCircle(cx, cy, r, degrees) {
  var a = degrees * Math.PI / 180;
  return [cx + r * Math.sin(a), cy - r * Math.cos(a)];
}

function legend(text, x, y, size, bold) {
  mgraphics.select_font_face(bold ? "Arial Bold" : "Arial");
  mgraphics.set_font_size(size);
  var m = mgraphics.text_measure(text);
  mgraphics.set_source_rgb(INK[0], INK[1], INK[2]);
  mgraphics.move_to(x - m[0] / 2, y + 0.36 * m[1]);
  mgraphics.show_text(text);
}

function polyline(points) {
  mgraphics.move_to(points[0][0], points[0][1]);
  for (var i = 1; i < points.length; i++) mgraphics.line_to(points[i][0], points[i][1]);
  mgraphics.stroke();
}

// The band symbols: a shelf fork opening to the right (high) or left (low), a bell, and the
// high-pass slope.
function symbol(kind, x, y, s) {
  mgraphics.set_source_rgb(INK[0], INK[1], INK[2]);
  mgraphics.set_line_width(1.3);
  if (kind === "hf" || kind === "lf") {
    var d = kind === "hf" ? 1 : -1;
    polyline([[x - d * s, y], [x, y]]);
    for (var k = -1; k <= 1; k += 2) {
      var points = [[x, y]];
      for (var i = 1; i <= 10; i++) {
        var t = i / 10;
        points.push([x + d * s * t, y + k * 0.55 * s * Math.sin(t * Math.PI / 2)]);
      }
      polyline(points);
    }
  } else if (kind === "mid") {
    var r = 0.32 * s;
    polyline([[x - s, y], [x - r, y]]);
    polyline([[x + r, y], [x + s, y]]);
    ring(x, y, r, 1.3);
  } else {
    polyline([[x - 0.9 * s, y + 0.45 * s], [x - 0.62 * s, y - 0.40 * s], [x - 0.50 * s, y - 0.45 * s], [x + 0.9 * s, y - 0.45 * s]]);
  }
}

// A scratch of `segments` slightly wandering strokes, with a dark shadow line under it.
function scratch(x, y, length, angle, brightness) {
  var segments = Math.max(2, Math.round(length / 4)), points = [[x, y]], px = x, py = y;
  var c = Math.cos(angle), s = Math.sin(angle);
  for (var i = 0; i < segments; i++) {
    var b = 0.25 * (rnd() - 0.5);
    px += (c - s * b) * length / segments;
    py += (s + c * b) * length / segments;
    points.push([px, py]);
  }
  var shadow = [];
  for (i = 0; i < points.length; i++) shadow.push([points[i][0] + 0.4, points[i][1] + 0.5]);
  mgraphics.set_source_rgba(0, 0, 0, 0.18);
  mgraphics.set_line_width(0.6);
  polyline(shadow);
  mgraphics.set_source_rgba(0.85, 0.86, 0.84, brightness);
  mgraphics.set_line_width(0.5);
  polyline(points);
}

// A recessed socket screw with a lit edge.
function socketScrew(x, y, r) {
  mgraphics.set_source_rgba(0, 0, 0, 0.55);
  disc(x + 0.6, y + 0.9, r + 0.8);
  mgraphics.set_source_rgb(0.10, 0.10, 0.11);
  disc(x, y, r);
  mgraphics.set_source_rgb(0.30, 0.31, 0.32);
  mgraphics.set_line_width(1);
  mgraphics.arc(x, y, r - 0.6, Math.PI, 1.7 * Math.PI);
  mgraphics.stroke();
  mgraphics.set_source_rgb(0.05, 0.05, 0.05);
  disc(x, y, 0.55 * r);
  mgraphics.set_source_rgb(0.02, 0.02, 0.02);
  disc(x, y, 0.22 * r);
}

// The chrome pilot lamp in its bezel: a dome of 2 r discs brightening evenly towards a
// highlight up and to the left, each disc a fifth of the radius smaller than the rim at the top.
function lamp(x, y, r) {
  mgraphics.set_source_rgba(0, 0, 0, 0.6);
  disc(x + 0.5, y + 0.8, r + 1.2);
  mgraphics.set_source_rgb(0.45, 0.46, 0.46);
  disc(x, y, r + 0.8);
  var n = Math.round(2 * r);
  for (var i = 0; i < n; i++) {
    var t = i / (n - 1), v = 0.55 + 0.42 * t;
    mgraphics.set_source_rgb(v, v, 0.98 * v);
    disc(x - 0.2 * r * t, y - 0.25 * r * t, r * (1 - 0.8 * t));
  }
}

// The rub circles: around the gain switch, then around each band's dot scale.
function rubCircles() {
  var list = [{x: LAYOUT.arcs[0][0], y: LAYOUT.arcs[0][1], r: 46, weight: 1.0}], seen = {};
  for (var i = 0; i < LAYOUT.dots.length; i++) {
    var d = LAYOUT.dots[i], key = Math.round(d[0]) + "," + Math.round(d[1]);
    if (seen[key]) continue;
    seen[key] = true;
    list.push({x: d[0], y: d[1], r: 49, weight: 0.7});
  }
  return list;
}

function paint() {
  var w = box.rect[2], h = box.rect[3], pw = LAYOUT.plate, n = Math.round(h), i, k;
  seed = SEED;

  // The plate, darker towards the bottom, with a fine grain.
  for (i = 0; i < n; i++) {
    plateGrey(i / (n - 1));
    square(0, i, pw, 1.05);
  }
  // Fine grain: points strewn by two large primes, wrapped into the plate.
  mgraphics.set_source_rgba(1, 1, 1, 0.012);
  for (i = 0; i < 900; i++) square((7919 * i) % pw, (104729 * i) % h, 1, 1);

  // Mottled paint: soft blobs, then specks.
  for (i = 0; i < 70; i++) {
    var bx = rnd() * pw, by = rnd() * h, br = 6 + 26 * rnd(), light = rnd() < 0.5, ba = 0.007 + 0.009 * rnd();
    mgraphics.set_source_rgba(light ? 1 : 0, light ? 1 : 0, light ? 1 : 0, ba);
    disc(bx, by, br);
  }
  for (i = 0; i < 2200; i++) {
    var sx = rnd() * pw, sy = rnd() * h, ss = 0.5 + 0.8 * rnd(), sl = rnd() < 0.55, sa = 0.018 + 0.03 * rnd();
    mgraphics.set_source_rgba(sl ? 1 : 0, sl ? 1 : 0, sl ? 1 : 0, sa);
    square(sx, sy, ss, ss);
  }
  mgraphics.set_source_rgba(1, 1, 1, 0.10);
  square(0, 0, pw, 1);
  mgraphics.set_source_rgba(0, 0, 0, 0.7);
  square(0, h - 1, pw, 1);

  // The rack-ear slice.
  for (i = 0; i < n; i++) {
    var ve = 0.115 - 0.03 * (i / (n - 1));
    mgraphics.set_source_rgb(ve, 1.02 * ve, 1.05 * ve);
    square(pw, i, w - pw, 1.05);
  }
  mgraphics.set_source_rgba(0, 0, 0, 0.85);
  square(pw, 0, 1.5, h);
  mgraphics.set_source_rgba(1, 1, 1, 0.07);
  square(pw + 1.5, 0, 1, h);

  // Dot scales, legends and band symbols.
  mgraphics.set_source_rgb(INK[0], INK[1], INK[2]);
  for (i = 0; i < LAYOUT.arcs.length; i++) {
    var arc = LAYOUT.arcs[i];
    for (k = 0; k < arc[5]; k++) {
      var angle = arc[5] === 1 ? arc[3] : arc[3] + (arc[4] - arc[3]) * k / (arc[5] - 1);
      var p = onCircle(arc[0], arc[1], arc[2], angle);
      disc(p[0], p[1], arc[6]);
    }
  }
  for (i = 0; i < LAYOUT.dots.length; i++) {
    var dot = LAYOUT.dots[i], q = onCircle(dot[0], dot[1], dot[2], dot[3]);
    disc(q[0], q[1], dot[4]);
  }
  for (i = 0; i < TEXTS.length; i++) {
    var t = TEXTS[i];
    legend(t[2], t[0], t[1], t.length > 3 ? t[3] : 10.5, t.length > 4 && t[4]);
  }
  for (i = 0; i < LAYOUT.syms.length; i++) symbol(LAYOUT.syms[i][0], LAYOUT.syms[i][1], LAYOUT.syms[i][2], LAYOUT.syms[i][3]);

  // Rub rings where hands turn the knobs.
  var rubs = rubCircles();
  for (i = 0; i < rubs.length; i++) {
    for (k = 0; k < 3; k++) {
      var a0 = 2 * Math.PI * rnd(), span = 0.4 + 1.1 * rnd(), rr = rubs[i].r + 3 * rnd();
      var ra = (0.035 + 0.04 * rnd()) * rubs[i].weight, rw = 0.6 + 0.8 * rnd();
      mgraphics.set_source_rgba(1, 1, 1, ra);
      mgraphics.set_line_width(rw);
      mgraphics.arc(rubs[i].x, rubs[i].y, rr, a0, a0 + span);
      mgraphics.stroke();
    }
  }

  // Worn legends: flecks of plate colour over everything printed, most around the knobs.
  for (i = 0; i < 3800; i++) {
    var fx = rnd() * pw, fy = rnd() * h, fs = 0.45 + 0.75 * rnd(), fa = 0.55 + 0.4 * rnd(), fh = 0.6 + 0.8 * rnd();
    plateColour(fy, h, fa);
    square(fx, fy, fs, fs * fh);
  }
  for (i = 0; i < rubs.length; i++) {
    var count = Math.round(450 * rubs[i].weight);
    for (k = 0; k < count; k++) {
      var wa = 2 * Math.PI * rnd(), wr = rubs[i].r + 4 + 24 * rnd(), ws = 0.5 + 0.9 * rnd(), wal = 0.5 + 0.45 * rnd();
      var wx = rubs[i].x + wr * Math.cos(wa), wy = rubs[i].y + wr * Math.sin(wa);
      plateColour(wy, h, wal);
      square(wx, wy, ws, ws);
    }
  }

  // Scratches: handling marks, a few deeper ones, and slips of the screwdriver.
  for (i = 0; i < 26; i++) {
    var ha = (rnd() < 0.75 ? 0 : Math.PI / 2) + 0.6 * (rnd() - 0.5);
    var hx = rnd() * pw, hy = rnd() * h, hl = 6 + 38 * rnd(), hb = 0.07 + 0.11 * rnd();
    scratch(hx, hy, hl, ha, hb);
  }
  for (i = 0; i < 4; i++) {
    var dx = rnd() * pw, dy = 10 + rnd() * (h - 20), dl = 10 + 25 * rnd(), da = 1.2 * (rnd() - 0.5), db = 0.16 + 0.08 * rnd();
    scratch(dx, dy, dl, da, db);
  }
  for (i = 0; i < LAYOUT.screws.length; i++) {
    var sc = LAYOUT.screws[i];
    for (k = 0; k < 3; k++) {
      if (rnd() < 0.4) continue;
      var ta = 2 * Math.PI * rnd(), tr = sc[2] + 0.8;
      var tl = 3 + 7 * rnd(), tangle = ta + 0.9 * (rnd() - 0.5), tb = 0.10 + 0.10 * rnd();
      scratch(sc[0] + tr * Math.cos(ta), sc[1] + tr * Math.sin(ta), tl, tangle, tb);
    }
  }

  // Chipped paint along the plate's edges and around the screws.
  for (i = 0; i < 16; i++) {
    var side = rnd(), cx, cy;
    if (side < 0.4) {
      cx = rnd() * pw;
      cy = 2.2 * rnd();
    } else if (side < 0.8) {
      cx = rnd() * pw;
      cy = h - 2.2 * rnd();
    } else {
      cx = side < 0.9 ? 2.5 * rnd() : pw - 2.5 * rnd();
      cy = rnd() * h;
    }
    var cr = 0.5 + 1.3 * rnd();
    mgraphics.set_source_rgba(0.36, 0.37, 0.37, 0.75);
    disc(cx, cy, cr);
    mgraphics.set_source_rgba(0.55, 0.56, 0.55, 0.5);
    disc(cx - 0.2 * cr, cy - 0.2 * cr, 0.5 * cr);
  }
  for (i = 0; i < LAYOUT.screws.length; i++) {
    var chip = LAYOUT.screws[i];
    if (rnd() < 0.5) continue;
    var ca = 2 * Math.PI * rnd(), cs = 0.6 + 0.8 * rnd(), cd = chip[2] + 0.9;
    mgraphics.set_source_rgba(0.36, 0.37, 0.37, 0.6);
    disc(chip[0] + cd * Math.cos(ca), chip[1] + cd * Math.sin(ca), cs);
  }

  // Hardware.
  for (i = 0; i < LAYOUT.screws.length; i++) socketScrew(LAYOUT.screws[i][0], LAYOUT.screws[i][1], LAYOUT.screws[i][2]);
  lamp(LAYOUT.lamp[0], LAYOUT.lamp[1], LAYOUT.lamp[2]);
  var bz = LAYOUT.bezel;
  mgraphics.set_source_rgba(0, 0, 0, 0.9);
  mgraphics.rectangle_rounded(bz[0] - 1.5, bz[1] - 1.5, bz[2] + 3, bz[3] + 3, 3, 3);
  mgraphics.fill();
}
