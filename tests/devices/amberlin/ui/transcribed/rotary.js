// The rotary control's drawing, written out plainly from its description for the tests: the
// state the messages set, a press showing the value plate, and one paint. Details the written
// form leaves to the maker (the knurl's beads, the ridges, the cap's arcs, stroke widths) are
// those of the panel's own script.

var STYLE = jsarguments.length > 1 ? Math.floor(jsarguments[1]) : 1;
var DEFV = jsarguments.length > 2 ? jsarguments[2] : 0.5;
var DUAL = jsarguments.length > 3 && jsarguments[3] === 1 ? 1 : 0;
var MODEL = 1, VS = [DEFV, DEFV], POS = DEFV, SIDE = 0, SLNK = 1, ACT = 1, SHOWN = 0;

function nearest(x) { return Math.floor(x + 0.5); }
function clamp(v) { return Math.min(1, Math.max(0, v)); }
function strip() { return DUAL && !SLNK ? SIDE : 0; }
function follow() { if (DUAL) POS = VS[strip()]; }
function val(v) {
  if (DUAL) VS[0] = clamp(v);
  else POS = clamp(v);
  follow();
}
function valr(v) { VS[1] = clamp(v); follow(); }
function side(s) { SIDE = s ? 1 : 0; follow(); }
function slink(l) { SLNK = l ? 1 : 0; follow(); }
function msg_float(v) { val(v); }
function msg_int(v) { val(v); }
function model(m) { MODEL = Math.min(2, Math.max(0, nearest(m))); }
function active(a) { ACT = a ? 1 : 0; }
function onclick() { SHOWN = 1; }

var D = Math.PI / 180;
function fill() { mgraphics.fill(); }
function disc(x, y, r) { mgraphics.ellipse(x - r, y - r, 2 * r, 2 * r); fill(); }
function ring(x, y, r, w) {
  mgraphics.set_line_width(w);
  mgraphics.ellipse(x - r, y - r, 2 * r, 2 * r);
  mgraphics.stroke();
}
function line(x0, y0, x1, y1, w) {
  mgraphics.set_line_width(w);
  mgraphics.move_to(x0, y0);
  mgraphics.line_to(x1, y1);
  mgraphics.stroke();
}
// A radial stroke at a clock angle (0 up, clockwise) from radius r0 to r1.
function radial(cx, cy, deg, r0, r1, w) {
  var s = Math.sin(deg * D), c = Math.cos(deg * D);
  line(cx + r0 * s, cy - r0 * c, cx + r1 * s, cy - r1 * c, w);
}

// n = max(6, nearest(1.2 r)) discs, grey dark + (light - dark) sqrt(t), green x 1.004, blue x
// tint, radius r (1 - 0.96 t), centred t^2 (ox r, oy r) from the centre, the offset pulled
// `pull` radii towards the light at the upper left: (ox, oy) = pull (-0.62, -0.78).
function dome(cx, cy, r, dark, light, pull, tint) {
  var n = Math.max(6, nearest(1.2 * r));
  for (var i = 0; i < n; i++) {
    var t = i / (n - 1), g = dark + (light - dark) * Math.sqrt(t);
    mgraphics.set_source_rgb(g, g * 1.004, g * tint);
    disc(cx + -0.62 * r * pull * (t * t), cy + -0.78 * r * pull * (t * t), r * (1 - 0.96 * t));
  }
}
// Ten black discs from the outermost in.
function shadow(cx, cy, r, dx, dy, a) {
  for (var i = 9; i >= 0; i--) {
    var k = i / 9;
    mgraphics.set_source_rgba(0, 0, 0, a * 0.085 * (1 - 0.55 * k));
    disc(cx + dx * (1 + 0.6 * k), cy + dy * (1 + 0.6 * k), r * (1 + 0.16 * k));
  }
}

function pointer(p) {
  if (STYLE === 1) return -160 + 320 * p;
  if (STYLE === 2) {
    var a = 7 * p;
    return a < 0.5 ? -180 : -135 + 45 * (Math.max(a, 1) - 1);
  }
  if (STYLE === 4) return -45 + 90 * nearest(2 * p) / 2;
  if (STYLE === 7) return -45 + 90 * nearest(p);
  if (STYLE === 6) return 0;
  return -135 + 270 * p;
}

function skirtLight(t) {
  var l = 0;
  if (t >= 235 || t <= 28) l = 1;
  else if (t < 38) l = 1 - (t - 28) / 10;
  else if (t > 170) {
    var s = (t - 170) / 65;
    l = s * s * (3 - 2 * s);
  }
  return l * (0.78 + 0.22 * Math.cos((t - 300) * D));
}

function bigKnob(cx, cy, deg) {
  var i, b;
  shadow(cx, cy, 38.6, 1.8, 2.6, 1.1);
  mgraphics.set_source_rgb(0.03, 0.03, 0.035);
  disc(cx, cy, 38.6);
  var n = Math.max(240, nearest(9 * 38.6)), span = 38.6 - 0.6 - 23.4;
  var bands = [[0, 0.30, 0.80], [0.30, 0.80, 1.0], [0.80, 0.93, 0.86], [0.93, 1.0, 1.30]];
  for (i = 0; i < n; i++) {
    var t = 360 * i / n, g = 0.085 + 0.33 * skirtLight(t);
    for (b = 0; b < 4; b++) {
      var v = g * bands[b][2];
      mgraphics.set_source_rgb(v, v, v);
      radial(cx, cy, t, 23.4 + span * bands[b][0], 23.4 + span * bands[b][1], 1.35);
    }
  }
  mgraphics.set_source_rgba(0, 0, 0, 0.55);
  ring(cx, cy, 24.8, 2.6);
  mgraphics.set_source_rgba(0, 0, 0, 0.7);
  ring(cx, cy, 38.2, 1);
  mgraphics.set_source_rgba(1, 1, 1, 0.07);
  ring(cx, cy, 37, 1);
  // The beaded knurl.
  mgraphics.set_source_rgb(0.05, 0.05, 0.055);
  disc(cx, cy, 23.4);
  for (i = 0; i < 36; i++) {
    var a = 10 * i, bx = cx + (23.4 - 1.9) * Math.sin(a * D), by = cy - (23.4 - 1.9) * Math.cos(a * D);
    var lit = 0.5 + 0.5 * Math.cos((a - 315) * D);
    mgraphics.set_source_rgba(0, 0, 0, 0.6);
    disc(bx + 0.5, by + 0.6, 1.9);
    mgraphics.set_source_rgb(0.14 + 0.12 * lit, 0.14 + 0.12 * lit, 0.15 + 0.12 * lit);
    disc(bx, by, 1.75);
    mgraphics.set_source_rgba(1, 1, 1, 0.10 + 0.35 * lit);
    disc(bx - 0.55, by - 0.6, 0.65);
  }
  mgraphics.set_source_rgba(0, 0, 0, 0.8);
  ring(cx, cy, 23.4 - 3.9, 0.9);
  // The spun cap.
  mgraphics.set_source_rgb(0.10, 0.10, 0.11);
  disc(cx, cy, 20.0);
  var m = Math.max(160, nearest(11 * 19.3));
  for (i = 0; i < m; i++) {
    var ang = 2 * Math.PI * i / m;
    var grey = 0.74 + 0.27 * Math.cos(2 * (ang + 150 * D)) + 0.035 * Math.sin(7 * ang + 0.4) +
               0.022 * Math.sin(17 * ang + 1.1) + 0.015 * Math.sin(31 * ang + 2.3);
    mgraphics.set_source_rgb(grey, grey, grey);
    radial(cx, cy, 360 * i / m, 0.6, 19.3, 0.9);
  }
  mgraphics.set_source_rgb(0.55, 0.55, 0.56);
  disc(cx, cy, 1.2);
  mgraphics.set_source_rgba(0, 0, 0, 0.65);
  ring(cx, cy, 19.3, 0.9);
  mgraphics.set_source_rgb(0.93, 0.93, 0.91);
  radial(cx, cy, deg, 24.2, 37.4, 1.7);
}

function smallKnob(cx, cy, deg) {
  shadow(cx, cy, 13, 1.5, 2.1, 1.0);
  dome(cx, cy, 13, 0.03, 0.16, 0.25, 1);
  for (var i = 0; i < 40; i++) {
    var a = 9 * i, lit = 0.5 + 0.5 * Math.cos((a - 315) * D);
    mgraphics.set_source_rgba(0.3 + 0.5 * lit, 0.3 + 0.5 * lit, 0.32 + 0.5 * lit, 0.18 + 0.3 * lit);
    radial(cx, cy, a, 10.6, 12.6, 0.9);
  }
  mgraphics.set_source_rgba(0, 0, 0, 0.8);
  ring(cx, cy, 13, 0.8);
  dome(cx, cy, 10, 0.42, 0.97, 0.3, 1.03);
  for (var k = 0; k < 4; k++) {
    var from = 200 + 90 * k, r = 8.2 - 0.8 * k;
    mgraphics.set_source_rgba(1, 1, 1, 0.16);
    mgraphics.set_line_width(0.8);
    mgraphics.arc(cx, cy, r, (from - 90) * D, (from + 38 - 90) * D);
    mgraphics.stroke();
    mgraphics.set_source_rgba(0, 0, 0, 0.10);
    mgraphics.set_line_width(0.8);
    mgraphics.arc(cx, cy, r, (from + 180 - 90) * D, (from + 218 - 90) * D);
    mgraphics.stroke();
  }
  mgraphics.set_source_rgba(0, 0, 0, 0.55);
  ring(cx, cy, 10, 0.8);
  var mx = cx + 6.2 * Math.sin(deg * D), my = cy - 6.2 * Math.cos(deg * D);
  mgraphics.set_source_rgba(0, 0, 0, 0.7);
  ring(mx, my, 1.8, 0.9);
  mgraphics.set_source_rgba(1, 1, 1, 0.35);
  ring(mx + 0.3, my + 0.4, 1.8, 0.4);
}

function selector(cx, cy, deg) {
  shadow(cx, cy, 9.5, 1.3, 1.8, 1.0);
  dome(cx, cy, 9.5, 0.05, 0.30, 0.3, 1);
  mgraphics.set_source_rgb(0.95, 0.95, 0.93);
  var s = Math.sin(deg * D), c = Math.cos(deg * D);
  line(cx - 2 * s, cy + 2 * c, cx + 8.5 * s, cy - 8.5 * c, 2);
}

function trim(cx, cy, deg) {
  shadow(cx, cy, 6.5, 1, 1.4, 0.9);
  dome(cx, cy, 6.5, 0.38, 0.9, 0.3, 1);
  var s = Math.sin(deg * D), c = Math.cos(deg * D);
  mgraphics.set_source_rgb(0.10, 0.10, 0.11);
  line(cx - 5.6 * s, cy + 5.6 * c, cx + 5.6 * s, cy - 5.6 * c, 1.6);
  // The fine light line, 0.9 beside the slot.
  var nx = 0.9 * c, ny = 0.9 * s;
  mgraphics.set_source_rgba(1, 1, 1, 0.55);
  line(cx - 5.6 * s + nx, cy + 5.6 * c + ny, cx + 5.6 * s + nx, cy - 5.6 * c + ny, 0.54);
  if (STYLE === 8 && !ACT) {
    mgraphics.set_source_rgba(0.07, 0.07, 0.08, 0.62);
    disc(cx, cy, 7.6);
  }
}

function batToggle(cx, cy, up) {
  dome(cx, cy, 6, 0.25, 0.85, 0.3, 1);
  mgraphics.set_source_rgb(0.06, 0.06, 0.06);
  disc(cx, cy, 2.4);
  var dir = up ? -1 : 1;
  for (var i = 0; i < 7; i++) {
    var g = 0.55 + 0.05 * i;
    mgraphics.set_source_rgb(g, g, g);
    line(cx, cy + dir * 9 * i / 7, cx, cy + dir * 9 * (i + 1) / 7, 3.2 - 1.6 * i / 6);
  }
  dome(cx, cy + dir * 9, 2.2, 0.45, 0.95, 0.3, 1);
}

var ATTACK = [3.56, 2.9, 2.4, 2.02, 1.71, 1.5, 1.23, 1.04, 0.85, 0.69, 0.52, 0.35, 0.06];
var RELEASE = [-2.329, -2.328, -2.330, -2.117, -1.581, -0.982, -0.381, 0.205, 0.782, 1.345, 1.893, 2.421, 2.936,
               3.435, 3.923, 4.400, 4.869, 5.328, 5.780, 6.225, 6.665, 6.838, 6.838, 6.837, 6.836];
function plus(v) { return v > 0 ? '+' : ''; }
function text(p) {
  var i, q;
  switch (STYLE) {
    case 1:
      if (p <= 0.0005) return '\u221e';
      return (p < 0.25 ? 60 - 97.143 * p : p < 0.3 ? 36 - 48 * (p - 0.25) : 48 * (1 - p)).toFixed(1);
    case 2: {
      var a = 7 * p;
      if (a < 0.5) return MODEL === 2 ? 'SLO 10 ms' : 'OFF';
      q = 2 * (Math.max(1, a) - 1);
      i = Math.min(Math.floor(q), 11);
      var t = ATTACK[i] + (q - i) * (ATTACK[i + 1] - ATTACK[i]);
      var us = 20 + 780 * (t - 0.06) / (3.56 - 0.06);
      return us >= 1000 ? (us / 1000).toFixed(1) + ' ms' : Math.round(us) + ' \u00b5s';
    }
    case 3: {
      q = 4 * (1 + 6 * p - 1);
      i = Math.min(Math.floor(q), 23);
      var e = RELEASE[i] + (q - i) * (RELEASE[i + 1] - RELEASE[i]);
      var ms = 50 + 1050 * clamp((6.836 - e) / (6.836 + 2.329));
      return ms >= 1000 ? (ms / 1000).toFixed(2) + ' s' : Math.round(ms) + ' ms';
    }
    case 4: return ['REV A', 'LN', 'AE'][nearest(2 * p)];
    case 13: {
      var hz = 20 + 480 * Math.pow(p, 2.5);
      return hz < 20.5 ? 'SC HPF OFF' : 'SC HPF ' + Math.round(hz) + ' Hz';
    }
    case 5: return Math.round(100 * p) + ' %';
    case 8: {
      var d = -10 + 20 * p;
      if (Math.abs(d) < 0.05) return 'S THR 0 dB';
      return ACT ? 'S THR ' + plus(d) + d.toFixed(1) + ' dB' : 'S THR OFF';
    }
    case 6: return p > 0.5 ? 'LINK ON' : 'LINK OFF';
    case 9: return 'LINK ' + Math.round(100 * p) + ' %';
    case 10: {
      var level = 17.5 + (-12 + 24 * p);
      return (level >= 0 ? '+' : '') + level.toFixed(1) + ' dBu';
    }
    case 7: return nearest(p) === 1 ? 'MID + SIDE' : 'LEFT / RIGHT';
  }
  var trimDb = -12 + 24 * p;
  return Math.abs(trimDb) < 0.05 ? '0 dB' : plus(trimDb) + trimDb.toFixed(1) + ' dB';
}

function paint() {
  var w = box.rect[2] - box.rect[0], h = box.rect[3] - box.rect[1], cx = w / 2, cy = h / 2;
  var deg = pointer(POS);
  if (STYLE === 1) bigKnob(cx, cy, deg);
  else if (STYLE === 2 || STYLE === 3) smallKnob(cx, cy, deg);
  else if (STYLE === 4 || STYLE === 7) selector(cx, cy, deg);
  else if (STYLE === 6) batToggle(cx, cy, POS > 0.5);
  else trim(cx, cy, deg);
  if (!SHOWN) return;
  var label = text(POS);
  mgraphics.select_font_face('Arial Bold');
  mgraphics.set_font_size(9);
  var m = mgraphics.text_measure(label);
  var top = STYLE === 1 ? h - 13 : (STYLE === 4 || STYLE === 7 ? h - 12 : 0);
  mgraphics.set_source_rgba(0.04, 0.04, 0.05, 0.86);
  mgraphics.rectangle_rounded(cx - (m[0] + 8) / 2, top, m[0] + 8, 12, 3, 3);
  mgraphics.fill();
  mgraphics.set_source_rgb(0.98, 0.93, 0.78);
  mgraphics.move_to(cx - m[0] / 2, top + 9);
  mgraphics.show_text(label);
}
