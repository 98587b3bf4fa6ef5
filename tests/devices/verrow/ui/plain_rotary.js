// One knob or selector of the equaliser written out plainly: its scale, the fluted or pointer
// knob and the value plate, with the messages and mouse calls that change how it looks.
var LX = -0.53, LY = -0.85;

var style = jsarguments[1], R = jsarguments[2], stepped = jsarguments[3] === 'step';
var def = jsarguments[4], unit = String(jsarguments[5]).replace(/^_/, '');
var n = jsarguments[6], labels = [], values = [], angles = [], i;
for (i = 0; i < n; i++) labels.push(String(jsarguments[7 + i]).replace(/^_/, ''));
var at = 7 + n;
for (i = 0; i < n; i++) values.push(stepped ? i : jsarguments[at + i]);
if (!stepped) at += n;
for (i = 0; i < n; i++) angles.push(jsarguments[at + i]);
var AMIN = angles[0], AMAX = angles[n - 1];

function angOf(v) {
  var rising = values[n - 1] > values[0];
  if (rising ? v <= values[0] : v >= values[0]) return angles[0];
  for (var k = 1; k < n; k++)
    if (rising ? values[k] >= v : values[k] <= v)
      return angles[k - 1] + (angles[k] - angles[k - 1]) * (v - values[k - 1]) / (values[k] - values[k - 1]);
  return angles[n - 1];
}
function valOf(a) {
  if (a <= angles[0]) return values[0];
  for (var k = 1; k < n; k++)
    if (angles[k] >= a) return values[k - 1] + (values[k] - values[k - 1]) * (a - angles[k - 1]) / (angles[k] - angles[k - 1]);
  return values[n - 1];
}
function nearestStep(a) {
  var best = 0;
  for (var k = 1; k < n; k++) if (Math.abs(angles[k] - a) < Math.abs(angles[best] - a)) best = k;
  return best;
}

var v = def, g = angOf(def), startAngle = g, startY = 0, shown = 0;
var hide = new Task(function () {
  shown = 0;
  mgraphics.redraw();
});
function touch() {
  shown = 1;
  hide.cancel();
  hide.schedule(900);
}
function commit(a) {
  a = Math.max(AMIN, Math.min(AMAX, a));
  var next;
  if (stepped) {
    next = nearestStep(a);
    g = angles[next];
  } else {
    g = a;
    next = valOf(a);
  }
  if (next !== v) {
    v = next;
    outlet(0, v);
  }
  mgraphics.redraw();
}
function onclick(x, y, button, cmd, shift, capslock, option, ctrl) {
  touch();
  startY = y;
  startAngle = g;
  if (option || ctrl) {
    startAngle = angOf(def);
    commit(startAngle);
  }
  mgraphics.redraw();
}
function ondrag(x, y, button, cmd, shift) {
  touch();
  if (!button) {
    mgraphics.redraw();
    return;
  }
  var span = stepped ? 40 * (n - 1) : (shift ? 1100 : 200);
  commit(startAngle + (startY - y) * (AMAX - AMIN) / span);
}
function ondblclick(x, y) {
  touch();
  startY = y;
  startAngle = angOf(def);
  commit(startAngle);
}
function val(x) {
  v = stepped ? Math.round(x) : x;
  g = angOf(v);
  mgraphics.redraw();
}
function msg_float(x) { val(x); }
function msg_int(x) { val(x); }
function bang() { mgraphics.redraw(); }
function onresize() { mgraphics.redraw(); }

function readout() {
  if (stepped) {
    var label = labels[Math.round(v)];
    if (!label) return '';
    return unit ? label + ' ' + unit : label;
  }
  if (unit === 'dB') return (v > 0.05 ? '+' : '') + v.toFixed(1) + ' dB';
  return v.toFixed(1);
}

function disc(x, y, r) {
  mgraphics.ellipse(x - r, y - r, 2 * r, 2 * r);
  mgraphics.fill();
}
function dome(x, y, r, ga, gb, pull, tr, tg, tb) {
  var count = Math.max(5, Math.round(0.9 * r));
  for (var k = 0; k < count; k++) {
    var t = k / (count - 1), grey = ga + (gb - ga) * Math.sqrt(t);
    mgraphics.set_source_rgb(grey * tr, grey * tg, grey * tb);
    disc(x + LX * r * pull * t, y + LY * r * pull * t, r * (1 - 0.93 * t));
  }
}
// An outline of [along, across] points turned to the pointer (ux, uy), scaled and moved.
function outline(cx, cy, pts, ux, uy, k, dx, dy) {
  for (var j = 0; j < pts.length; j++) {
    var p = pts[j], x = cx + dx + k * (p[0] * ux - p[1] * uy), y = cy + dy + k * (p[0] * uy + p[1] * ux);
    if (j === 0) mgraphics.move_to(x, y);
    else mgraphics.line_to(x, y);
  }
  mgraphics.close_path();
}
function castShadow(cx, cy, pts, ux, uy, grow, ox, oy, sx, sy) {
  for (var j = 7; j >= 0; j--) {
    var k = j / 7;
    mgraphics.set_source_rgba(0, 0, 0.04, 0.10 * (1 - 0.6 * k));
    outline(cx, cy, pts, ux, uy, 1 + grow * k, R * (ox + sx * k), R * (oy + sy * k));
    mgraphics.fill();
  }
}
function line(x0, y0, x1, y1) {
  mgraphics.move_to(x0, y0);
  mgraphics.line_to(x1, y1);
  mgraphics.stroke();
}

function fluted(cx, cy, ux, uy) {
  var N = style === 'trim' ? 8 : 9, pts = [], count = 12 * N, j;
  for (j = 0; j < count; j++) {
    var th = 2 * Math.PI * j / count, sv = Math.abs(Math.cos(th * N / 2)), rad = R * (0.915 + 0.085 * Math.pow(sv, 0.30));
    pts.push([rad * Math.cos(th), rad * Math.sin(th)]);
  }
  castShadow(cx, cy, pts, ux, uy, 0.16, 0.10, 0.16, 0.12, 0.18);
  mgraphics.set_source_rgb(0.015, 0.015, 0.02);
  outline(cx, cy, pts, ux, uy, 1, 0, 0);
  mgraphics.fill();
  mgraphics.set_line_width(Math.max(0.8, 0.05 * R));
  for (j = 0; j < count; j += 3) {
    var px = pts[j][0] * ux - pts[j][1] * uy, py = pts[j][0] * uy + pts[j][1] * ux;
    var lit = (px * LX + py * LY) / Math.sqrt(px * px + py * py);
    if (lit <= 0) continue;
    mgraphics.set_source_rgba(1, 1, 1, 0.20 * lit * lit);
    line(cx + 0.97 * px, cy + 0.97 * py, cx + 0.84 * px, cy + 0.84 * py);
  }
  var tr = 0.74 * R;
  mgraphics.set_source_rgba(0, 0, 0, 0.7);
  disc(cx, cy, tr + 0.8);
  dome(cx, cy, tr, 0.025, 0.21, 0.34, 1.0, 1.0, 1.08);
  mgraphics.set_source_rgba(1, 1, 1, 0.22);
  mgraphics.set_line_width(Math.max(0.8, 0.05 * R));
  mgraphics.arc(cx, cy, tr - 0.5, 1.02 * Math.PI, 1.55 * Math.PI);
  mgraphics.stroke();
  var lw = Math.max(1.5, 0.085 * R);
  mgraphics.set_source_rgba(0, 0, 0, 0.55);
  mgraphics.set_line_width(lw + 1.2);
  line(cx + ux * (0.12 * R), cy + uy * (0.12 * R), cx + ux * (0.90 * R), cy + uy * (0.90 * R));
  mgraphics.set_source_rgba(0.97, 0.97, 0.95, 1);
  mgraphics.set_line_width(lw);
  line(cx + ux * (0.12 * R), cy + uy * (0.12 * R), cx + ux * (0.90 * R), cy + uy * (0.90 * R));
  mgraphics.set_source_rgba(1, 1, 1, 0.13);
  mgraphics.ellipse(cx - 0.66 * tr, cy - 0.82 * tr, 0.86 * tr, 0.50 * tr);
  mgraphics.fill();
  mgraphics.set_source_rgba(1, 1, 1, 0.10);
  mgraphics.ellipse(cx - 0.46 * tr, cy - 0.70 * tr, 0.40 * tr, 0.20 * tr);
  mgraphics.fill();
}

function pointer(cx, cy, ux, uy) {
  var Lp = R, tl = 0.66 * R, wc = 0.40 * R, wt = 0.17 * R, wb = 0.31 * R, pts = [], j, a;
  for (j = 0; j <= 10; j++) {
    a = Math.PI / 2 - Math.PI * j / 10;
    pts.push([Lp + wt * Math.cos(a), wt * Math.sin(a)]);
  }
  pts.push([0.15 * R, -wc]);
  for (j = 0; j <= 10; j++) {
    a = -Math.PI / 2 - Math.PI * j / 10;
    pts.push([-tl + wb * Math.cos(a), wb * Math.sin(a)]);
  }
  pts.push([0.15 * R, wc]);
  castShadow(cx, cy, pts, ux, uy, 0.10, 0.08, 0.12, 0.12, 0.18);
  mgraphics.set_source_rgb(0.01, 0.01, 0.014);
  outline(cx, cy, pts, ux, uy, 1, 0, 0);
  mgraphics.fill();
  for (j = 1; j <= 9; j++) {
    var q = j / 9, grey = 0.02 + 0.16 * q * q;
    mgraphics.set_source_rgb(grey, grey, 1.08 * grey);
    outline(cx, cy, pts, ux, uy, 1 - 0.55 * q, LX * 0.10 * R * q, LY * 0.10 * R * q);
    mgraphics.fill();
  }
  // The across direction, turned to the side that faces the light.
  var ax = -uy, ay = ux, side = ax * LX + ay * LY >= 0 ? 1 : -1;
  var along = [-tl, 0.15 * R, 0.98 * Lp], half = [wb, wc, wt];
  mgraphics.set_source_rgba(1, 1, 1, 0.25);
  mgraphics.set_line_width(Math.max(0.8, 0.04 * R));
  for (j = 0; j < 3; j++) {
    var x = cx + ux * along[j] + ax * side * 0.9 * half[j], y = cy + uy * along[j] + ay * side * 0.9 * half[j];
    if (j === 0) mgraphics.move_to(x, y);
    else mgraphics.line_to(x, y);
  }
  mgraphics.stroke();
  mgraphics.set_source_rgba(0, 0, 0, 0.6);
  disc(cx + 0.02 * R, cy + 0.04 * R, 0.33 * R);
  dome(cx, cy, 0.30 * R, 0.03, 0.24, 0.35, 1.0, 1.0, 1.08);
  mgraphics.set_source_rgba(0.97, 0.97, 0.95, 1);
  mgraphics.set_line_width(Math.max(1.4, 0.07 * R));
  line(cx + ux * (0.42 * R), cy + uy * (0.42 * R), cx + ux * (0.97 * Lp), cy + uy * (0.97 * Lp));
  mgraphics.set_source_rgba(1, 1, 1, 0.18);
  mgraphics.ellipse(cx - 0.20 * R, cy - 0.24 * R, 0.22 * R, 0.12 * R);
  mgraphics.fill();
}

function paint() {
  var w = box.rect[2] - box.rect[0], h = box.rect[3] - box.rect[1], cx = w / 2, cy = h / 2;
  var a = g * Math.PI / 180, ux = Math.sin(a), uy = -Math.cos(a), j;

  mgraphics.select_font_face('Arial Bold');
  mgraphics.set_font_size(style === 'trim' ? 9 : 10.5);
  var r1 = style === 'chicken' ? R + 5.0 : 1.30 * R + 1.0;
  for (j = 0; j < n; j++) {
    if (!labels[j]) continue;
    var b = angles[j] * Math.PI / 180, sx = Math.sin(b), sy = -Math.cos(b), m = mgraphics.text_measure(labels[j]);
    var rr = r1 + 0.5 * Math.abs(sx) * m[0] + 0.5 * Math.abs(sy) * m[1] + 1.0;
    var x = cx + sx * rr - m[0] / 2, y = cy + sy * rr + 0.38 * m[1];
    mgraphics.set_source_rgba(0, 0, 0.05, 0.45);
    mgraphics.move_to(x + 0.4, y + 0.8);
    mgraphics.show_text(labels[j]);
    mgraphics.set_source_rgb(0.97, 0.97, 0.98);
    mgraphics.move_to(x, y);
    mgraphics.show_text(labels[j]);
  }

  if (style === 'chicken') pointer(cx, cy, ux, uy);
  else fluted(cx, cy, ux, uy);

  var str = shown ? readout() : '';
  if (!str) return;
  mgraphics.select_font_face('Arial Bold');
  mgraphics.set_font_size(9);
  var tm = mgraphics.text_measure(str), pw = tm[0] + 10, ph = tm[1] + 7, px = cx - pw / 2, top = cy - ph / 2;
  mgraphics.set_source_rgba(0, 0, 0, 0.35);
  mgraphics.rectangle_rounded(px + 1, top + 2, pw, ph, 3.5, 3.5);
  mgraphics.fill();
  mgraphics.set_source_rgba(0.05, 0.06, 0.07, 0.94);
  mgraphics.rectangle_rounded(px, top, pw, ph, 3.5, 3.5);
  mgraphics.fill();
  mgraphics.set_source_rgba(0.93, 0.80, 0.55, 0.9);
  mgraphics.set_line_width(1);
  mgraphics.rectangle_rounded(px + 0.5, top + 0.5, pw - 1, ph - 1, 3.5, 3.5);
  mgraphics.stroke();
  mgraphics.set_source_rgba(0.98, 0.97, 0.94, 1);
  mgraphics.move_to(cx - tm[0] / 2, cy + 0.36 * tm[1]);
  mgraphics.show_text(str);
}
