// The control script's drawing, written out plainly from its description for the tests: the
// bar knob, the set screw, the toggle and the value plate with its readouts. A press shows the
// plate; the messages set the position and the disabled state.

var SWEEP = jsarguments.length > 1 ? jsarguments[1] : 150;
var STYLE = jsarguments.length > 2 ? jsarguments[2] : 1;
var DEFV = jsarguments.length > 3 ? jsarguments[3] : 0.5;
var RDMODE = jsarguments.length > 4 ? jsarguments[4] : 0;
var RAD = jsarguments.length > 5 ? jsarguments[5] : 0;
var _v = DEFV, _dis = 0, _show = 0;

function val(v) { _v = Math.min(1, Math.max(0, v)); }
function msg_float(v) { val(v); }
function disable(v) {
  _dis = v > 0.5 ? 1 : 0;
  if (_dis) _show = 0;
}
// A press shows the plate; on a toggle it also flips it to the other end.
function onclick() {
  if (_dis) return;
  _show = 1;
  if (STYLE === 4) _v = _v < 0.5 ? 1 : 0;
}

// The sign comes from the rounded figure: 0.02 dB shows as "0.0 dB".
function db(x) {
  var e = Math.round(x * 10) / 10;
  return (e > 0 ? '+' : '') + e.toFixed(1) + ' dB';
}
function readout(v) {
  if (RDMODE === 1) return String(Math.round(100 * v));
  if (RDMODE === 2) return ['OUT +10', 'GR', 'OUT +4'][Math.round(2 * v)];
  if (RDMODE === 3 || RDMODE === 8) return db(20 * v - 10);
  if (RDMODE === 9) return db(36 * v - 18);
  if (RDMODE === 10) {
    var hz = 20 + 480 * v * v * v;
    return hz <= 20.5 ? 'OFF' : Math.round(hz) + ' Hz';
  }
  if (RDMODE === 4) return Math.round(100 * v) + '%';
  if (RDMODE === 5) return v < 0.5 ? 'COMPRESS' : 'LIMIT';
  if (RDMODE === 6) return v < 0.5 ? 'OFF' : 'ON';
  if (RDMODE === 7) return v < 0.5 ? 'L/R' : 'M/S';
  return '';
}

function disc(x, y, r) { mgraphics.ellipse(x - r, y - r, 2 * r, 2 * r); mgraphics.fill(); }
function line(x0, y0, x1, y1, w) {
  mgraphics.set_line_width(w);
  mgraphics.move_to(x0, y0);
  mgraphics.line_to(x1, y1);
  mgraphics.stroke();
}
// n = max(5, nearest(1.2 r)) discs, rim first: grey rim + (centre - rim) sqrt(t) as
// (v, 1.004 v, tint v), centre moved (ox, oy) r t^2, radius r (1 - 0.96 t).
function dome(cx, cy, r, rim, centre, ox, oy, tint) {
  var n = Math.max(5, Math.round(1.2 * r));
  for (var i = 0; i < n; i++) {
    var t = i / (n - 1), v = rim + (centre - rim) * Math.sqrt(t);
    mgraphics.set_source_rgb(v, 1.004 * v, tint * v);
    disc(cx + ox * r * (t * t), cy + oy * r * (t * t), r * (1 - 0.96 * t));
  }
}
function shadow(cx, cy, r, dx, dy, a) {
  for (var i = 9; i >= 0; i--) {
    var k = i / 9;
    mgraphics.set_source_rgba(0, 0, 0, 0.085 * a * (1 - 0.55 * k));
    disc(cx + dx * (1 + 0.6 * k), cy + dy * (1 + 0.6 * k), r * (1 + 0.16 * k));
  }
}
function ring(cx, cy, r, w) {
  mgraphics.set_line_width(w);
  mgraphics.ellipse(cx - r, cy - r, 2 * r, 2 * r);
  mgraphics.stroke();
}
// The light falls from the upper left; a side "towards the light" is the one whose normal
// points up and to the left.
var LIGHT_X = -0.62, LIGHT_Y = -0.78;
function quad(cx, cy, ux, uy, front, back, hw) {
  var px = -uy, py = ux;
  mgraphics.move_to(cx + ux * front + px * hw, cy + uy * front + py * hw);
  mgraphics.line_to(cx + ux * front - px * hw, cy + uy * front - py * hw);
  mgraphics.line_to(cx - ux * back - px * hw, cy - uy * back - py * hw);
  mgraphics.line_to(cx - ux * back + px * hw, cy - uy * back + py * hw);
  mgraphics.close_path();
  mgraphics.fill();
}

function barKnob(cx, cy, R, ux, uy) {
  shadow(cx, cy, R, 0.10 * R, 0.16 * R, 0.95);
  mgraphics.set_source_rgb(0.015, 0.015, 0.017);
  disc(cx, cy, R);
  dome(cx, cy, R - 0.6, 0.035, 0.155, -0.30, -0.34, 1.05);
  mgraphics.set_source_rgba(1, 1, 1, 0.20);
  mgraphics.set_line_width(Math.max(1, 0.075 * R));
  mgraphics.arc(cx, cy, 0.93 * R, 1.02 * Math.PI, 1.55 * Math.PI);
  mgraphics.stroke();
  mgraphics.set_source_rgba(1, 1, 1, 0.07);
  mgraphics.set_line_width(Math.max(0.8, 0.05 * R));
  mgraphics.arc(cx, cy, 0.93 * R, 0.10 * Math.PI, 0.42 * Math.PI);
  mgraphics.stroke();
  mgraphics.set_source_rgba(0, 0, 0, 0.8);
  ring(cx, cy, R - 0.4, 0.9);
  var nk = Math.max(36, Math.round(2.6 * R));
  for (var i = 0; i < nk; i++) {
    var t = 2 * Math.PI * i / nk, c = Math.cos(t), s = Math.sin(t);
    mgraphics.set_source_rgba(1, 1, 1, 0.05 + 0.13 * (0.5 - 0.5 * (0.6 * c + 0.8 * s)));
    line(cx + c * 0.80 * R, cy + s * 0.80 * R, cx + c * 0.97 * R, cy + s * 0.97 * R, Math.max(0.6, 0.035 * R));
  }
  var tr = 0.74 * R;
  mgraphics.set_source_rgba(0, 0, 0, 0.55);
  disc(cx + 0.035 * R, cy + 0.055 * R, tr);
  dome(cx, cy, tr, 0.05, 0.19, -0.34, -0.40, 1.05);
  var hw = 0.19 * R, len = 0.96 * R;
  mgraphics.set_source_rgba(0, 0, 0, 0.55);
  quad(cx + 0.05 * R, cy + 0.08 * R, ux, uy, len, 0.86 * len, hw);
  mgraphics.set_source_rgb(0.055, 0.055, 0.06);
  quad(cx, cy, ux, uy, len, 0.86 * len, hw);
  mgraphics.set_source_rgb(0.16, 0.16, 0.17);
  quad(cx - 0.012 * R, cy - 0.018 * R, ux, uy, len, 0.86 * len, 0.55 * hw);
  var side = (-uy * LIGHT_X + ux * LIGHT_Y) > 0 ? 1 : -1;
  var ex = -uy * side * 0.88 * hw, ey = ux * side * 0.88 * hw;
  mgraphics.set_source_rgba(1, 1, 1, 0.34);
  line(cx + ex + ux * 0.94 * len, cy + ey + uy * 0.94 * len, cx + ex - ux * 0.80 * len, cy + ey - uy * 0.80 * len,
       Math.max(0.8, 0.045 * R));
  mgraphics.set_source_rgba(0, 0, 0, 0.5);
  line(cx + 0.6 + ux * 0.10 * R, cy + 0.9 + uy * 0.10 * R, cx + 0.6 + ux * 0.90 * R, cy + 0.9 + uy * 0.90 * R,
       Math.max(1.4, 0.10 * R));
  mgraphics.set_source_rgb(0.97, 0.96, 0.92);
  line(cx + ux * 0.10 * R, cy + uy * 0.10 * R, cx + ux * 0.91 * R, cy + uy * 0.91 * R, Math.max(1.1, 0.075 * R));
  var sp = mgraphics.pattern_create_radial(cx - 0.45 * tr, cy - 0.55 * tr, 0.05 * tr, cx, cy, tr);
  sp.add_color_stop_rgba(0, 1, 1, 1, 0.16);
  sp.add_color_stop_rgba(0.5, 1, 1, 1, 0.04);
  sp.add_color_stop_rgba(1, 1, 1, 1, 0);
  mgraphics.set_source(sp);
  disc(cx, cy, tr);
  mgraphics.set_source_rgba(1, 1, 1, 0.075);
  mgraphics.ellipse(cx - 0.78 * tr, cy - 0.80 * tr, 0.86 * tr, 0.60 * tr);
  mgraphics.fill();
  mgraphics.set_source_rgba(1, 1, 1, 0.16);
  mgraphics.ellipse(cx - 0.62 * tr, cy - 0.66 * tr, 0.40 * tr, 0.24 * tr);
  mgraphics.fill();
}

function setScrew(cx, cy, R, ux, uy) {
  shadow(cx, cy, R, 0.10 * R, 0.16 * R, 0.8);
  mgraphics.set_source_rgb(0.20, 0.20, 0.21);
  disc(cx, cy, R);
  dome(cx, cy, R - 0.6, 0.36, 0.86, -0.30, -0.36, 1.03);
  mgraphics.set_source_rgba(0.10, 0.10, 0.11, 0.8);
  ring(cx, cy, R - 0.4, 0.9);
  mgraphics.set_source_rgb(0.05, 0.05, 0.055);
  line(cx - ux * 0.80 * R, cy - uy * 0.80 * R, cx + ux * 0.80 * R, cy + uy * 0.80 * R, Math.max(1.5, 0.30 * R));
  var side = (-uy * LIGHT_X + ux * LIGHT_Y) > 0 ? 1 : -1;
  var ox = -uy * side * 0.17 * R, oy = ux * side * 0.17 * R;
  mgraphics.set_source_rgba(1, 1, 1, 0.45);
  line(cx + ox - ux * 0.72 * R, cy + oy - uy * 0.72 * R, cx + ox + ux * 0.72 * R, cy + oy + uy * 0.72 * R, 0.8);
  mgraphics.set_source_rgba(1, 1, 1, 0.38);
  mgraphics.ellipse(cx - 0.62 * R, cy - 0.70 * R, 0.62 * R, 0.36 * R);
  mgraphics.fill();
}

function hexagon(cx, cy, r) {
  for (var i = 0; i < 6; i++) {
    var t = i * Math.PI / 3;
    if (i === 0) mgraphics.move_to(cx + r * Math.cos(t), cy + r * Math.sin(t));
    else mgraphics.line_to(cx + r * Math.cos(t), cy + r * Math.sin(t));
  }
  mgraphics.close_path();
  mgraphics.fill();
}
function flats(x0, y0, x1, y1, x2, y2, w) {
  mgraphics.set_line_width(w);
  mgraphics.move_to(x0, y0);
  mgraphics.line_to(x1, y1);
  mgraphics.line_to(x2, y2);
  mgraphics.stroke();
}

function toggle(cx, cy, R, up) {
  mgraphics.set_source_rgba(0, 0, 0, 0.30);
  hexagon(cx + 0.12 * R, cy + 0.18 * R, 1.04 * R);
  mgraphics.set_source_rgb(0.16, 0.165, 0.17);
  hexagon(cx, cy, R);
  var steps = Math.max(6, Math.round(R));
  for (var i = 0; i < steps; i++) {
    var t = i / (steps - 1), v = 0.42 + 0.46 * Math.sin(Math.PI * (0.15 + 0.85 * t));
    mgraphics.set_source_rgb(v, 1.01 * v, 1.035 * v);
    hexagon(cx - 0.05 * R * t, cy - 0.06 * R * t, R * (0.95 - 0.60 * t));
  }
  mgraphics.set_source_rgba(1, 1, 1, 0.55);
  flats(cx - 0.97 * R, cy, cx - 0.49 * R, cy - 0.84 * R, cx + 0.47 * R, cy - 0.84 * R, Math.max(0.8, 0.09 * R));
  mgraphics.set_source_rgba(0, 0, 0, 0.40);
  flats(cx + 0.97 * R, cy, cx + 0.49 * R, cy + 0.84 * R, cx - 0.47 * R, cy + 0.84 * R, Math.max(0.8, 0.09 * R));
  mgraphics.set_source_rgb(0.10, 0.10, 0.105);
  disc(cx, cy, 0.36 * R);
  dome(cx, cy, 0.30 * R, 0.30, 0.66, -0.3, -0.35, 1.03);
  // The lever, from half width 0.26 R at the centre to 0.19 R at the ball.
  var a = (up ? -Math.PI / 2 : Math.PI / 2) - 0.29;
  var ux = Math.cos(a), uy = Math.sin(a), px = -uy, py = ux, len = 0.95 * R;
  var bx = cx + ux * len, by = cy + uy * len;
  var lever = function (ox, oy, w0, w1) {
    mgraphics.move_to(cx + ox + px * w0, cy + oy + py * w0);
    mgraphics.line_to(bx + ox + px * w1, by + oy + py * w1);
    mgraphics.line_to(bx + ox - px * w1, by + oy - py * w1);
    mgraphics.line_to(cx + ox - px * w0, cy + oy - py * w0);
    mgraphics.close_path();
    mgraphics.fill();
  };
  mgraphics.set_source_rgba(0, 0, 0, 0.45);
  lever(0.10 * R, 0.15 * R, 0.26 * R, 0.19 * R);
  mgraphics.set_source_rgb(0.46, 0.475, 0.49);
  lever(0, 0, 0.26 * R, 0.19 * R);
  var side = (px * LIGHT_X + py * LIGHT_Y) > 0 ? 1 : -1;
  mgraphics.set_source_rgb(0.70, 0.72, 0.74);
  lever(px * side * 0.065 * R, py * side * 0.065 * R, 0.13 * R, 0.095 * R);
  var e0 = 0.62 * 0.26 * R, e1 = 0.62 * 0.19 * R;
  mgraphics.set_source_rgba(0.97, 0.98, 0.99, 0.9);
  line(cx + px * side * e0, cy + py * side * e0, bx + px * side * e1, by + py * side * e1, Math.max(0.7, 0.07 * R));
  var br = 0.46 * R;
  mgraphics.set_source_rgba(0, 0, 0, 0.45);
  disc(bx + 0.10 * R, by + 0.15 * R, br);
  mgraphics.set_source_rgb(0.12, 0.125, 0.13);
  disc(bx, by, br);
  dome(bx, by, br - 0.4, 0.20, 0.78, -0.34, -0.40, 1.04);
  mgraphics.set_source_rgba(1, 1, 1, 0.95);
  disc(bx - 0.36 * br, by - 0.40 * br, 0.20 * br);
}

function plate(cx, cy, R) {
  var text = readout(_v);
  if (!text) return;
  mgraphics.select_font_face('Arial Bold');
  mgraphics.set_font_size(Math.max(7.5, 0.34 * R));
  var m = mgraphics.text_measure(text);
  var bw = m[0] + 9, bh = m[1] + 6, bx = cx - bw / 2, by = cy - bh / 2;
  mgraphics.set_source_rgba(0, 0, 0, 0.35);
  mgraphics.rectangle_rounded(bx + 1, by + 1.5, bw, bh, 3, 3);
  mgraphics.fill();
  mgraphics.set_source_rgba(0.08, 0.075, 0.07, 0.94);
  mgraphics.rectangle_rounded(bx, by, bw, bh, 3, 3);
  mgraphics.fill();
  mgraphics.set_source_rgba(0.93, 0.84, 0.62, 0.85);
  mgraphics.set_line_width(1);
  mgraphics.rectangle_rounded(bx + 0.5, by + 0.5, bw - 1, bh - 1, 3, 3);
  mgraphics.stroke();
  mgraphics.set_source_rgb(0.99, 0.95, 0.84);
  mgraphics.move_to(cx - m[0] / 2, cy + 0.36 * m[1]);
  mgraphics.show_text(text);
}

function paint() {
  var w = box.rect[2] - box.rect[0], h = box.rect[3] - box.rect[1], cx = w / 2, cy = h / 2;
  var R = RAD > 0 ? RAD : Math.min(w, h) / 2 - 1;
  var a = (-SWEEP + 2 * SWEEP * _v) * Math.PI / 180, ux = Math.sin(a), uy = -Math.cos(a);
  if (STYLE === 4) {
    toggle(cx, cy, R, _v >= 0.5);
    if (_show) plate(cx, cy, Math.max(R, 16));
  } else if (STYLE === 3) {
    setScrew(cx, cy, R, ux, uy);
    // Disabled: a veil of the plate's colour over the screw, and no plate.
    if (_dis) {
      mgraphics.set_source_rgba(0.80, 0.80, 0.79, 0.68);
      disc(cx, cy + 0.5, R + 2.5);
    } else if (_show) plate(cx, cy, Math.max(R, 15));
  } else {
    barKnob(cx, cy, R, ux, uy);
    if (_show) plate(cx, cy, R);
  }
}
