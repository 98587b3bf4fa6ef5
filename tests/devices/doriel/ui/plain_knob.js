// One rotary control of the compressor written out plainly: the printed scale, the knob of its
// style and the value plate, with the messages and mouse calls that change how it looks.
function argAt(i, fallback) { return i < jsarguments.length ? jsarguments[i] : fallback; }
function word(x) { return String(x).replace(/^_/, ''); }
function nearest(x) { return Math.floor(x + 0.5); }

var STYLE = String(argAt(1, 'grey')), R = argAt(2, 18), STEP = String(argAt(3, 'cont')) === 'step', DEF = argAt(4, 0);
var NPT = Number(argAt(5, 0)), LABELS = [], VALUES = [], ANGLES = [], i, at = 6;
for (i = 0; i < NPT; i++) LABELS.push(word(argAt(at++, '')));
for (i = 0; i < NPT; i++) VALUES.push(STEP ? i : Number(argAt(at++, 0)));
for (i = 0; i < NPT; i++) ANGLES.push(Number(argAt(at++, 0)));
if (!(NPT > 0)) {
  NPT = 2;
  LABELS = ['', ''];
  VALUES = [0, 1];
  ANGLES = [-135, 135];
}
var AMIN = ANGLES[0], AMAX = ANGLES[NPT - 1];

function angleOf(v) {
  var up = VALUES[NPT - 1] > VALUES[0];
  if (up ? v <= VALUES[0] : v >= VALUES[0]) return ANGLES[0];
  for (var k = 1; k < NPT; k++)
    if (up ? v <= VALUES[k] : v >= VALUES[k])
      return ANGLES[k - 1] + (ANGLES[k] - ANGLES[k - 1]) * (v - VALUES[k - 1]) / (VALUES[k] - VALUES[k - 1]);
  return ANGLES[NPT - 1];
}
function valueOf(g) {
  if (g <= ANGLES[0]) return VALUES[0];
  for (var k = 1; k < NPT; k++)
    if (g <= ANGLES[k]) return VALUES[k - 1] + (VALUES[k] - VALUES[k - 1]) * (g - ANGLES[k - 1]) / (ANGLES[k] - ANGLES[k - 1]);
  return VALUES[NPT - 1];
}
function nearestStep(g) {
  var best = 0;
  for (var k = 1; k < NPT; k++) if (Math.abs(ANGLES[k] - g) < Math.abs(ANGLES[best] - g)) best = k;
  return best;
}

var _v = STEP ? nearest(DEF) : DEF, _g = angleOf(_v), startAngle = _g, startY = 0, _show = 0;
var hide = new Task(function () {
  _show = 0;
  mgraphics.redraw();
});
function show() {
  _show = 1;
  hide.cancel();
  hide.schedule(900);
}
function commit(g) {
  g = Math.max(AMIN, Math.min(AMAX, g));
  var next;
  if (STEP) {
    next = nearestStep(g);
    _g = ANGLES[next];
  } else {
    _g = g;
    next = valueOf(g);
  }
  if (next !== _v) {
    _v = next;
    outlet(0, _v);
  }
  mgraphics.redraw();
}
// A jump to the default also moves the drag's anchor there, so that a drag goes on from it.
function toDefault(y) {
  startY = y;
  startAngle = angleOf(STEP ? nearest(DEF) : DEF);
  commit(startAngle);
}
function onclick(x, y, button, cmd, shift, capslock, option, ctrl) {
  show();
  startY = y;
  startAngle = _g;
  if (option || ctrl) toDefault(y);
  else mgraphics.redraw();
}
function ondrag(x, y, button, cmd, shift) {
  show();
  if (!button) {
    mgraphics.redraw();
    return;
  }
  commit(startAngle + (startY - y) * (AMAX - AMIN) / (STEP ? 260 : (shift ? 1100 : 200)));
}
function ondblclick(x, y) {
  show();
  toDefault(y);
}
function val(v) {
  _v = STEP ? nearest(v) : v;
  _g = angleOf(_v);
  mgraphics.redraw();
}
function msg_int(v) { val(v); }
function msg_float(v) { val(v); }
function bang() { mgraphics.redraw(); }
function onresize() { mgraphics.redraw(); }

function readout() {
  // The label of the nearest step, kept within the scale for a value sent from outside it.
  if (STEP) return LABELS[Math.max(0, Math.min(NPT - 1, nearest(_v)))];
  if (STYLE === 'screw') return (_v >= 0 ? '+' : '') + _v.toFixed(2) + ' dB';
  if (VALUES[NPT - 1] >= 1000) return _v < 1000 ? nearest(_v) + ' ms' : (_v / 1000).toFixed(2) + ' s';
  if (VALUES[NPT - 1] === 100) return nearest(_v) + ' %';
  return (_v > 0 ? '+' : '') + _v.toFixed(1) + ' dB';
}

function disc(x, y, r) {
  if (r <= 0) return;
  mgraphics.ellipse(x - r, y - r, 2 * r, 2 * r);
  mgraphics.fill();
}
function circle(x, y, r, width) {
  mgraphics.set_line_width(width);
  mgraphics.ellipse(x - r, y - r, 2 * r, 2 * r);
  mgraphics.stroke();
}
function line(x0, y0, x1, y1) {
  mgraphics.move_to(x0, y0);
  mgraphics.line_to(x1, y1);
  mgraphics.stroke();
}
// Brushed aluminium: concentric discs from the rim inward.
function aluminium(x, y, r, lo, hi) {
  var n = Math.max(4, nearest(r));
  for (var k = 0; k < n; k++) {
    var t = k / (n - 1), g = lo + (hi - lo) * Math.sqrt(t);
    mgraphics.set_source_rgb(g, g * 1.005, g * 1.02);
    disc(x, y, r * (1 - 0.98 * t));
  }
}
function skirt(cx, cy, a, rs, p, width) {
  for (var k = 0; k <= 120; k++) {
    var phi = -Math.PI + 2 * Math.PI * k / 120;
    var r = rs + p * Math.exp(-Math.pow(phi / width, 2));
    r += 0.10 * R * (Math.exp(-Math.pow((phi - 1.78) / 0.16, 2)) + Math.exp(-Math.pow((phi + 1.78) / 0.16, 2)) +
                     Math.exp(-Math.pow((Math.abs(phi) - Math.PI) / 0.16, 2)));
    if (Math.abs(phi) < 1.2 && r * Math.cos(phi) > rs + 0.86 * p) r = (rs + 0.86 * p) / Math.cos(phi);
    var x = cx + r * Math.sin(a + phi), y = cy - r * Math.cos(a + phi);
    if (k === 0) mgraphics.move_to(x, y);
    else mgraphics.line_to(x, y);
  }
  mgraphics.close_path();
  mgraphics.fill();
}
function vertical(y0, y1, c0, c1) {
  var grad = mgraphics.pattern_create_linear(0, y0, 0, y1);
  grad.add_color_stop_rgb(0, c0[0], c0[1], c0[2]);
  grad.add_color_stop_rgb(1, c1[0], c1[1], c1[2]);
  mgraphics.set_source(grad);
}

function paint() {
  var w = box.rect[2] - box.rect[0], h = box.rect[3] - box.rect[1], cx = w / 2, cy = h / 2;
  var a = _g * Math.PI / 180, ux = Math.sin(a), uy = -Math.cos(a), k, black = STYLE === 'black';

  if (STYLE !== 'screw') {
    mgraphics.select_font_face('Arial Bold');
    mgraphics.set_font_size(R >= 18 ? 8.8 : 8.3);
    for (k = 0; k < NPT; k++) {
      var b = ANGLES[k] * Math.PI / 180, s = Math.sin(b), c = Math.cos(b), rd = R + (black ? 8 : 7);
      mgraphics.set_source_rgb(0.22, 0.60, 0.98);
      disc(cx + rd * s, cy - rd * c, 1.3);
      if (!LABELS[k]) continue;
      var m = mgraphics.text_measure(LABELS[k]);
      var rl = R + (black ? 12.5 : 10.5) + 0.5 * Math.abs(s) * m[0] + 0.3 * Math.abs(c) * m[1];
      var x = cx + rl * s - m[0] / 2, y = cy - rl * c + 0.38 * m[1];
      mgraphics.set_source_rgba(0, 0, 0, 0.85);
      mgraphics.move_to(x + 0.6, y + 0.7);
      mgraphics.show_text(LABELS[k]);
      mgraphics.set_source_rgb(1.0, 1.0, 0.99);
      mgraphics.move_to(x, y);
      mgraphics.show_text(LABELS[k]);
    }
  }

  if (STYLE === 'screw') {
    mgraphics.set_source_rgba(0, 0, 0, 0.6);
    disc(cx + 0.7, cy + 1.0, R + 0.8);
    aluminium(cx, cy, R, 0.30, 0.66);
    mgraphics.set_source_rgb(0.12, 0.12, 0.12);
    circle(cx, cy, R - 0.4, 0.8);
    mgraphics.set_source_rgb(0.05, 0.05, 0.05);
    mgraphics.set_line_width(Math.max(1.4, 0.30 * R));
    line(cx - 0.78 * R * ux, cy - 0.78 * R * uy, cx + 0.78 * R * ux, cy + 0.78 * R * uy);
    var ox = -0.9 * uy, oy = 0.9 * ux;
    mgraphics.set_source_rgba(1, 1, 1, 0.25);
    mgraphics.set_line_width(0.8);
    line(cx - 0.70 * R * ux + ox, cy - 0.70 * R * uy + oy, cx + 0.70 * R * ux + ox, cy + 0.70 * R * uy + oy);
  } else if (STYLE === 'small') {
    mgraphics.set_source_rgba(0, 0, 0, 0.55);
    disc(cx + 0.12 * R, cy + 0.18 * R, 1.05 * R);
    mgraphics.set_source_rgb(0.26, 0.27, 0.28);
    disc(cx, cy, R);
    // The knurled teeth turn with the knob.
    var teeth = Math.max(24, nearest(3.2 * R));
    mgraphics.set_line_width(1);
    for (k = 0; k < teeth; k++) {
      var ta = a + 2 * Math.PI * k / teeth, g = 0.38 + 0.42 * (0.5 + 0.5 * Math.cos(ta + 2.3));
      mgraphics.set_source_rgb(g, g, g);
      line(cx + 0.80 * R * Math.sin(ta), cy - 0.80 * R * Math.cos(ta), cx + 0.98 * R * Math.sin(ta), cy - 0.98 * R * Math.cos(ta));
    }
    aluminium(cx, cy, 0.76 * R, 0.46, 0.80);
    mgraphics.set_source_rgba(1, 1, 1, 0.28);
    mgraphics.ellipse(cx - 0.46 * R, cy - 0.56 * R, 0.56 * R, 0.34 * R);
    mgraphics.fill();
    mgraphics.set_source_rgb(0.06, 0.06, 0.06);
    mgraphics.set_line_width(Math.max(1.3, 0.16 * R));
    line(cx + 0.15 * R * ux, cy + 0.15 * R * uy, cx + 0.74 * R * ux, cy + 0.74 * R * uy);
  } else {
    var rs = 0.94 * R, p = (black ? 0.62 : 0.58) * R, fw = black ? 0.21 : 0.28;
    mgraphics.set_source_rgba(0, 0, 0, 0.22);
    skirt(cx + 0.22 * R, cy + 0.30 * R, a, 1.04 * rs, p, fw);
    mgraphics.set_source_rgba(0, 0, 0, 0.35);
    skirt(cx + 0.10 * R, cy + 0.15 * R, a, rs, p, fw);
    mgraphics.set_source_rgb(0.30, 0.31, 0.32);
    skirt(cx, cy, a, rs, p, fw);
    var grad = mgraphics.pattern_create_linear(cx - R, cy - R, cx + R, cy + R);
    grad.add_color_stop_rgb(0, 0.80, 0.81, 0.82);
    grad.add_color_stop_rgb(0.55, 0.68, 0.69, 0.70);
    grad.add_color_stop_rgb(1, 0.50, 0.51, 0.52);
    mgraphics.set_source(grad);
    skirt(cx, cy, a, rs - 0.7, p - 0.4, fw);
    var cr = (black ? 0.80 : 0.84) * rs;
    if (black) {
      mgraphics.set_source_rgb(0.86, 0.87, 0.88);
      disc(cx - 0.4, cy - 0.5, cr + 0.9);
      mgraphics.set_source_rgb(0.38, 0.39, 0.40);
      disc(cx + 0.4, cy + 0.5, cr + 0.9);
      mgraphics.set_source_rgb(0.13, 0.13, 0.135);
      disc(cx, cy, cr);
      mgraphics.set_source_rgba(0, 0, 0, 0.35);
      circle(cx, cy, cr - 0.6, 1.2);
      mgraphics.set_source_rgba(1, 1, 1, 0.04);
      disc(cx - 0.15 * cr, cy - 0.18 * cr, 0.7 * cr);
    } else {
      mgraphics.set_source_rgb(0.34, 0.35, 0.36);
      disc(cx, cy, cr + 0.4);
      mgraphics.set_source_rgb(0.58, 0.59, 0.60);
      disc(cx - 0.3, cy - 0.4, cr - 0.4);
      var cc = cr - Math.max(1.4, 0.09 * R);
      if (STYLE === 'red') vertical(cy - cc, cy + cc, [0.90, 0.24, 0.26], [0.74, 0.12, 0.15]);
      else vertical(cy - cc, cy + cc, [0.78, 0.79, 0.80], [0.66, 0.67, 0.68]);
      disc(cx, cy, cc);
      mgraphics.set_source_rgba(0, 0, 0, 0.30);
      circle(cx, cy, cc, 0.8);
    }
  }

  if (!_show) return;
  var str = readout();
  mgraphics.select_font_face('Arial Bold');
  mgraphics.set_font_size(9);
  var tm = mgraphics.text_measure(str), pw = tm[0] + 8, ph = tm[1] + 6, px = cx - pw / 2, top = cy + 0.35 * R;
  mgraphics.set_source_rgba(0.04, 0.04, 0.05, 0.92);
  mgraphics.rectangle_rounded(px, top, pw, ph, 3, 3);
  mgraphics.fill();
  mgraphics.set_source_rgba(0.24, 0.52, 0.92, 0.9);
  mgraphics.set_line_width(1);
  mgraphics.rectangle_rounded(px + 0.5, top + 0.5, pw - 1, ph - 1, 3, 3);
  mgraphics.stroke();
  mgraphics.set_source_rgba(0.97, 0.97, 0.97, 1);
  mgraphics.move_to(cx - tm[0] / 2, top + ph / 2 + 0.36 * tm[1]);
  mgraphics.show_text(str);
}
