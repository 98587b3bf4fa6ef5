// The meter face and needle of one strip. The DSP core moves the needle (a damped movement of
// its own) and the patch hands over its position every 30 ms; this script only draws it.
// Positions are linear: 1 is the 0 VU mark, a figure of d dB sits at 10^(d / 20).
//
// Uses: dome.js and face_model.js.

var POS = 0, SHOWN = 0;
var POS2 = 0, SHOWN2 = 0;
var LIT = 1;
var DUAL = 0;
var MS = 0;
// The needles the face may show: 2 lets a second needle come up when the strips read apart;
// 1 (this panel, one meter per strip) keeps to one, so the face redraws only when its needle
// moves.
var NEEDLES = jsarguments.length > 1 ? jsarguments[1] : 2;

var SWEEP = 48;     // degrees each side of vertical
var FULL = 1.4125;  // the position of +3
var R = 76;         // scale radius; the pivot lies 26 below the box
var MOVE = 0.0005;  // smaller changes are not worth a redraw

function pos(p) {
  POS = p;
  if (Math.abs(POS - SHOWN) > MOVE) {
    SHOWN = POS;
    mgraphics.redraw();
  }
}
function pos2(p) {
  POS2 = p;
  if (DUAL && Math.abs(POS2 - SHOWN2) > MOVE) {
    SHOWN2 = POS2;
    mgraphics.redraw();
  }
}
function mode(ms, link, slnk) {
  var m = nearest(ms);
  var d = NEEDLES > 1 && (m === 1 || (m === 0 && link < 99.9) || slnk === 0) ? 1 : 0;
  if (d !== DUAL || (m === 1) !== (MS === 1)) {
    DUAL = d;
    MS = m === 1 ? 1 : 0;
    SHOWN2 = POS2;
    mgraphics.redraw();
  }
}
function lit(v) {
  LIT = v ? 1 : 0;
  mgraphics.redraw();
}
function bang() { mgraphics.redraw(); }
function onresize() { mgraphics.redraw(); }

// Radians in drawing coordinates (0 to the right, clockwise) of a needle position.
function angle(p) {
  var q = Math.min(FULL * 1.07, Math.max(0.1, p));
  return (-SWEEP + 2 * SWEEP * q / FULL - 90) * Math.PI / 180;
}
function dbPosition(d) { return Math.pow(10, d / 20); }

var W, H, CX, PY;
function at(p, r) { var a = angle(p); return [CX + r * Math.cos(a), PY + r * Math.sin(a)]; }

function strokeBetween(a, b, width) {
  mgraphics.set_line_width(width);
  mgraphics.move_to(a[0], a[1]);
  mgraphics.line_to(b[0], b[1]);
  mgraphics.stroke();
}
function centred(text, x, y) {
  var m = mgraphics.text_measure(text);
  mgraphics.move_to(x - m[0] / 2, y + m[1] / 2);
  mgraphics.show_text(text);
}
function ink(g, a) { mgraphics.set_source_rgba(g, g, g, a === undefined ? 1 : a); }
function red() {
  if (LIT) mgraphics.set_source_rgb(0.80, 0.10, 0.08);
  else mgraphics.set_source_rgb(0.35, 0.08, 0.07);
}

function face() {
  var g = mgraphics.pattern_create_linear(0, 0, 0, H);
  if (LIT) {
    g.add_color_stop_rgba(0, 0.965, 0.745, 0.37, 1);
    g.add_color_stop_rgba(1, 0.785, 0.545, 0.22, 1);
  } else {
    g.add_color_stop_rgba(0, 0.30, 0.246, 0.165, 1);
    g.add_color_stop_rgba(1, 0.33, 0.2706, 0.1815, 1);
  }
  mgraphics.set_source(g);
  mgraphics.rectangle(0, 0, W, H);
  mgraphics.fill();
  if (!LIT) return;
  mgraphics.save();
  mgraphics.translate(CX, 0.30 * H);
  mgraphics.scale(2.4, 1);
  var spot = mgraphics.pattern_create_radial(0, 0, 0, 0, 0, 36);
  spot.add_color_stop_rgba(0, 1.0, 0.93, 0.55, 0.47);
  spot.add_color_stop_rgba(1, 1.0, 0.93, 0.55, 0);
  mgraphics.set_source(spot);
  mgraphics.rectangle(-40, -40, 80, 80);
  mgraphics.fill();
  mgraphics.restore();
  var left = mgraphics.pattern_create_linear(0, 0, 12, 0);
  left.add_color_stop_rgba(0, 0.55, 0.30, 0.05, 0.35);
  left.add_color_stop_rgba(1, 0.55, 0.30, 0.05, 0);
  mgraphics.set_source(left);
  mgraphics.rectangle(0, 0, 12, H);
  mgraphics.fill();
  var right = mgraphics.pattern_create_linear(W, 0, W - 12, 0);
  right.add_color_stop_rgba(0, 0.55, 0.30, 0.05, 0.35);
  right.add_color_stop_rgba(1, 0.55, 0.30, 0.05, 0);
  mgraphics.set_source(right);
  mgraphics.rectangle(W - 12, 0, 12, H);
  mgraphics.fill();
}

var MAJOR = [-20, -10, -7, -5, -3, -2, -1, 0, 1, 2, 3];
var MINOR = [-15, -8, -6, -4, -2.5, -1.5, -0.5, 0.5, 1.5, 2.5];

function scale(g) {
  ink(g);
  mgraphics.set_line_width(0.9);
  mgraphics.arc(CX, PY, R, angle(0.1), angle(1.0));
  mgraphics.stroke();
  red();
  for (var i = 0; i < 4; i++) {
    mgraphics.set_line_width(1.0);
    mgraphics.arc(CX, PY, R - 0.2 + 0.9 * i, angle(1.0), angle(FULL));
    mgraphics.stroke();
  }
  mgraphics.select_font_face('Arial');
  mgraphics.set_font_size(7.5);
  MAJOR.forEach(function (d) {
    var p = dbPosition(d);
    if (d > 0) red();
    else ink(g);
    strokeBetween(at(p, R), at(p, R + 5), d === 0 ? 1.4 : 1.0);
    var label = at(p, R + 11);
    centred((d > 0 ? '+' : '') + d, label[0], label[1]);
  });
  ink(g);
  MINOR.forEach(function (d) {
    var p = dbPosition(d);
    strokeBetween(at(p, R), at(p, R + 2.8), 0.7);
  });
  mgraphics.set_font_size(5.6);
  for (var k = 1; k <= 5; k++) {
    var p0 = at(0.2 * k, R - 4), fig = at(0.2 * k, R - 10);
    disc(p0[0], p0[1], 0.9);
    centred(String(20 * k), fig[0], fig[1]);
  }
  mgraphics.select_font_face('Arial Bold');
  mgraphics.set_font_size(7);
  var vu = at(0.2, R + 12);
  mgraphics.move_to(vu[0] - 6, vu[1] - 7);
  mgraphics.show_text('VU');
  red();
  var vuRed = at(1.2, R + 12);
  mgraphics.move_to(vuRed[0] - 2, vuRed[1] - 7);
  mgraphics.show_text('VU');
}

function emblem(g) {
  ink(g, 0.85);
  mgraphics.set_line_width(0.9);
  mgraphics.move_to(CX - 11, H - 24);
  mgraphics.line_to(CX, H - 30);
  mgraphics.line_to(CX + 11, H - 24);
  mgraphics.line_to(CX, H - 18);
  mgraphics.close_path();
  mgraphics.stroke();
  mgraphics.select_font_face('Arial Bold');
  mgraphics.set_font_size(5.4);
  centred(MODEL === 1 ? 'AMBER' : 'LIN', CX, H - 24);
}

// A needle 1.1 wide from radius 20 to R + 7, over its shadow from 22, shifted by (2.2, 2.6).
function needle(p, shadowAlpha, shadowWidth, colour) {
  var a = angle(p), c = Math.cos(a), s = Math.sin(a);
  mgraphics.set_source_rgba(0, 0, 0, shadowAlpha);
  strokeBetween([CX + 22 * c + 2.2, PY + 22 * s + 2.6], [CX + (R + 7) * c + 2.2, PY + (R + 7) * s + 2.6], shadowWidth);
  mgraphics.set_source_rgb(colour[0], colour[1], colour[2]);
  strokeBetween([CX + 20 * c, PY + 20 * s], [CX + (R + 7) * c, PY + (R + 7) * s], 1.1);
}

function glass() {
  var top = mgraphics.pattern_create_linear(0, 0, 0, 6);
  top.add_color_stop_rgba(0, 0, 0, 0, 0.07);
  top.add_color_stop_rgba(1, 0, 0, 0, 0);
  mgraphics.set_source(top);
  mgraphics.rectangle(0, 0, W, 6);
  mgraphics.fill();
  var left = mgraphics.pattern_create_linear(0, 0, 6, 0);
  left.add_color_stop_rgba(0, 0, 0, 0, 0.07);
  left.add_color_stop_rgba(1, 0, 0, 0, 0);
  mgraphics.set_source(left);
  mgraphics.rectangle(0, 0, 6, H);
  mgraphics.fill();
  var n = Math.sqrt(H * H + 0.04 * W * W), dx = H / n, dy = 0.2 * W / n, len = 0.30 * W * H / n;
  var x0 = -0.02 * W, y0 = H / 2;
  var sheen = mgraphics.pattern_create_linear(x0, y0, x0 + dx * len, y0 + dy * len);
  sheen.add_color_stop_rgba(0, 1, 1, 1, 0);
  sheen.add_color_stop_rgba(0.5, 1, 1, 1, LIT ? 0.12 : 0.06);
  sheen.add_color_stop_rgba(1, 1, 1, 1, 0);
  mgraphics.set_source(sheen);
  mgraphics.rectangle(0, 0, W, H);
  mgraphics.fill();
}

function paint() {
  W = box.rect[2] - box.rect[0];
  H = box.rect[3] - box.rect[1];
  CX = W / 2;
  PY = H + 26;
  var g = LIT ? 0.06 : 0.16;
  face();
  scale(g);
  emblem(g);
  if (DUAL) {
    needle(SHOWN2, 0.16, 1.5, [0.78, 0.09, 0.07]);
    mgraphics.select_font_face('Arial Bold');
    mgraphics.set_font_size(6.2);
    ink(g);
    mgraphics.move_to(8, H - 7);
    mgraphics.show_text(MS ? 'M' : 'L');
    mgraphics.set_source_rgb(0.78, 0.09, 0.07);
    var right = MS ? 'S' : 'R';
    mgraphics.move_to(W - 8 - mgraphics.text_measure(right)[0], H - 7);
    mgraphics.show_text(right);
  }
  needle(SHOWN, 0.18, 1.6, [0.05, 0.05, 0.05]);
  glass();
}
