// One knob of the preamplifier written out plainly: wing knob, fluted knob over its clear
// skirt, satin ring around a fluted knob, or the small fluted knob, and the value plate, with
// the messages and mouse calls that change how it looks.
var STYLE = String(jsarguments[1]), R = Number(jsarguments[2]), CONC = STYLE === 'conc';
function word(x) { return String(x).replace(/^_/, ''); }

var controls = [], at = 3;
while (at < jsarguments.length) {
  var c;
  if (jsarguments[at] === 'step') {
    var count = Number(jsarguments[at + 1]);
    c = {kind: 'step', n: count, def: Number(jsarguments[at + 2]), angles: [], names: []};
    for (var k = 0; k < count; k++) c.angles.push(Number(jsarguments[at + 3 + k]));
    for (k = 0; k < count; k++) c.names.push(word(jsarguments[at + 3 + count + k]));
    at += 3 + 2 * count;
  } else if (jsarguments[at] === 'cont') {
    c = {kind: 'cont', min: Number(jsarguments[at + 1]), max: Number(jsarguments[at + 2]), def: Number(jsarguments[at + 3]),
         first: Number(jsarguments[at + 4]), last: Number(jsarguments[at + 5]), unit: word(jsarguments[at + 6])};
    at += 7;
  } else {
    break;
  }
  c.v = c.def;
  controls.push(c);
}

var shown = 0, shownIndex = 0, dragIndex = 0, startY = 0, startValue = 0;
var hide = new Task(function () {
  shown = 0;
  mgraphics.redraw();
});
function touch(i) {
  shown = 1;
  shownIndex = i;
  hide.cancel();
  hide.schedule(900);
}
function position(ctl, x) { return Math.max(0, Math.min(ctl.n - 1, Math.round(x))); }
function angleOf(ctl) {
  if (ctl.kind === 'step') return ctl.angles[position(ctl, ctl.v)];
  return ctl.first + (ctl.v - ctl.min) / (ctl.max - ctl.min) * (ctl.last - ctl.first);
}
function set(i, x) {
  var ctl = controls[i], next = ctl.kind === 'step' ? position(ctl, x) : Math.max(ctl.min, Math.min(ctl.max, x));
  if (next !== ctl.v) {
    ctl.v = next;
    if (CONC) outlet(0, i === 0 ? 'outer' : 'inner', ctl.v);
    else outlet(0, ctl.v);
  }
  mgraphics.redraw();
}
function hit(x, y) {
  if (!CONC) return 0;
  var dx = x - box.rect[2] / 2, dy = y - box.rect[3] / 2;
  return Math.sqrt(dx * dx + dy * dy) > 0.70 * R ? 0 : 1;
}
// A jump to the default also moves the drag's anchor there, so that a drag goes on from it.
function onclick(x, y, button, cmd, shift, capslock, option, ctrl) {
  dragIndex = hit(x, y);
  startY = y;
  startValue = controls[dragIndex].v;
  touch(dragIndex);
  if (option || ctrl) {
    startValue = controls[dragIndex].def;
    set(dragIndex, startValue);
  }
  mgraphics.redraw();
}
function ondrag(x, y, button, cmd, shift) {
  touch(dragIndex);
  if (!button) {
    mgraphics.redraw();
    return;
  }
  var ctl = controls[dragIndex], dy = startY - y;
  if (ctl.kind === 'step') set(dragIndex, startValue + dy / (shift ? 30 : 14));
  else set(dragIndex, startValue + dy * (ctl.max - ctl.min) / (shift ? 900 : 180));
}
function ondblclick(x, y) {
  var i = hit(x, y);
  touch(i);
  if (controls[i].kind === 'cont') {
    dragIndex = i;
    startY = y;
    startValue = controls[i].def;
    set(i, startValue);
  } else {
    mgraphics.redraw();
  }
}
function val(x) {
  controls[0].v = x;
  mgraphics.redraw();
}
function outer(x) { val(x); }
function inner(x) {
  if (controls.length < 2) return;
  controls[1].v = x;
  mgraphics.redraw();
}
function msg_float(x) { val(x); }
function msg_int(x) { val(x); }
function bang() { mgraphics.redraw(); }
function onresize() { mgraphics.redraw(); }

function readout(ctl) {
  if (ctl.kind === 'step') {
    var name = ctl.names[Math.round(ctl.v)];
    return name === undefined ? '' : name;
  }
  if (ctl.unit === 'dB') return (ctl.v > 0.05 ? '+' : '') + ctl.v.toFixed(1) + ' dB';
  if (ctl.unit === 'out') return ctl.v <= ctl.min + 0.05 ? 'OFF' : ctl.v.toFixed(1) + ' dB';
  return ctl.v.toFixed(1);
}

function disc(x, y, r) {
  mgraphics.ellipse(x - r, y - r, 2 * r, 2 * r);
  mgraphics.fill();
}
function circle(x, y, r, width) {
  mgraphics.set_line_width(width);
  mgraphics.ellipse(x - r, y - r, 2 * r, 2 * r);
  mgraphics.stroke();
}
function line(x0, y0, x1, y1, width) {
  mgraphics.set_line_width(width);
  mgraphics.move_to(x0, y0);
  mgraphics.line_to(x1, y1);
  mgraphics.stroke();
}
function arc(x, y, r, a0, a1, width) {
  mgraphics.set_line_width(width);
  mgraphics.arc(x, y, r, a0, a1);
  mgraphics.stroke();
}
function oval(x, y, w, h) {
  mgraphics.ellipse(x, y, w, h);
  mgraphics.fill();
}
function dome(x, y, r, c0, c1, drift) {
  var n = Math.max(6, Math.round(0.8 * r));
  for (var i = 0; i < n; i++) {
    var t = i / (n - 1);
    mgraphics.set_source_rgb(c0[0] + (c1[0] - c0[0]) * t, c0[1] + (c1[1] - c0[1]) * t, c0[2] + (c1[2] - c0[2]) * t);
    disc(x - r * drift * t, y - 1.2 * r * drift * t, r * (1 - 0.82 * t));
  }
}
function unit(degrees) {
  var a = degrees * Math.PI / 180;
  return [Math.sin(a), -Math.cos(a)];
}

function skirt(cx, cy, r) {
  mgraphics.set_source_rgba(0, 0, 0, 0.45);
  disc(cx + 0.05 * r, cy + 0.09 * r, 1.02 * r);
  mgraphics.set_source_rgba(0.16, 0.17, 0.18, 0.92);
  disc(cx, cy, r);
  mgraphics.set_source_rgba(0.55, 0.56, 0.55, 0.55);
  circle(cx, cy, 0.80 * r, Math.max(1, 0.05 * r));
  mgraphics.set_source_rgba(0.85, 0.86, 0.84, 0.35);
  arc(cx, cy, 0.80 * r, 0.95 * Math.PI, 1.55 * Math.PI, Math.max(1, 0.03 * r));
  mgraphics.set_source_rgba(0.80, 0.82, 0.82, 0.55);
  arc(cx, cy, 0.96 * r, 0.95 * Math.PI, 1.75 * Math.PI, Math.max(1, 0.06 * r));
  mgraphics.set_source_rgba(0.35, 0.36, 0.37, 0.8);
  arc(cx, cy, 0.96 * r, 1.75 * Math.PI, 2.95 * Math.PI, Math.max(1, 0.06 * r));
  mgraphics.set_source_rgba(1, 1, 1, 0.10);
  oval(cx - 0.72 * r, cy - 0.86 * r, 1.2 * r, 0.55 * r);
}
function quad(cx, cy, u, p, W, hw, dx, dy) {
  mgraphics.move_to(cx + W * u[0] + hw * p[0] + dx, cy + W * u[1] + hw * p[1] + dy);
  mgraphics.line_to(cx + W * u[0] - hw * p[0] + dx, cy + W * u[1] - hw * p[1] + dy);
  mgraphics.line_to(cx - W * u[0] - hw * p[0] + dx, cy - W * u[1] - hw * p[1] + dy);
  mgraphics.line_to(cx - W * u[0] + hw * p[0] + dx, cy - W * u[1] + hw * p[1] + dy);
  mgraphics.close_path();
  mgraphics.fill();
}
function wing(cx, cy, r, degrees, col, wk, ck) {
  skirt(cx, cy, r);
  var u = unit(degrees), p = [-u[1], u[0]], Rc = ck * r, W = wk * r, hw = 0.21 * r;
  var dk = [0.45 * col[0], 0.45 * col[1], 0.45 * col[2]];
  mgraphics.set_source_rgba(0, 0, 0, 0.45);
  quad(cx, cy, u, p, W, hw, 1.5, 2.2);
  mgraphics.set_source_rgba(dk[0], dk[1], dk[2], 1);
  quad(cx, cy, u, p, W, hw, 0, 0);
  mgraphics.set_source_rgba(0.95 * col[0], 0.95 * col[1], 0.95 * col[2], 1);
  quad(cx, cy, u, p, W - 1, 0.72 * hw, 0, 0);
  var s = p[0] * -0.6 + p[1] * -0.8 > 0 ? 1 : -1, ox = 0.85 * hw * s * p[0], oy = 0.85 * hw * s * p[1];
  mgraphics.set_source_rgba(1, 1, 1, 0.22);
  line(cx - (W - 1.5) * u[0] + ox, cy - (W - 1.5) * u[1] + oy, cx + (W - 1.5) * u[0] + ox, cy + (W - 1.5) * u[1] + oy, 1);
  mgraphics.set_source_rgb(0.97, 0.97, 0.95);
  line(cx + 1.02 * Rc * u[0], cy + 1.02 * Rc * u[1], cx + (W - 1.2) * u[0], cy + (W - 1.2) * u[1], Math.max(1.2, 0.05 * r));
  mgraphics.set_source_rgba(0, 0, 0, 0.35);
  disc(cx + 1, cy + 1.6, 1.03 * Rc);
  mgraphics.set_source_rgba(dk[0], dk[1], dk[2], 1);
  disc(cx, cy, Rc);
  dome(cx, cy, 0.94 * Rc, [0.80 * col[0], 0.80 * col[1], 0.80 * col[2]],
       [1.08 * col[0] + 0.02, 1.08 * col[1] + 0.02, 1.08 * col[2] + 0.02], 0.04);
  mgraphics.set_source_rgba(0, 0, 0, 0.30);
  circle(cx, cy, 0.86 * Rc, 1);
  mgraphics.set_source_rgba(1, 1, 1, 0.09);
  oval(cx - 0.62 * Rc, cy - 0.78 * Rc, 0.95 * Rc, 0.50 * Rc);
}
function fluted(cx, cy, r, degrees) {
  var i, a;
  mgraphics.set_source_rgba(0, 0, 0, 0.5);
  disc(cx + 0.06 * r, cy + 0.10 * r, 1.03 * r);
  for (i = 0; i < 18; i++) {
    a = 2 * Math.PI * i / 18;
    var v = 0.30 + 0.14 * (0.5 + 0.5 * Math.cos(a + 2.4));
    mgraphics.set_source_rgb(v, 1.01 * v, 1.03 * v);
    disc(cx + 0.86 * r * Math.cos(a), cy + 0.86 * r * Math.sin(a), 0.17 * r);
  }
  mgraphics.set_source_rgb(0.33, 0.335, 0.345);
  disc(cx, cy, 0.88 * r);
  mgraphics.set_source_rgba(0.16, 0.16, 0.17, 0.55);
  for (i = 0; i < 18; i++) {
    a = 2 * Math.PI * (i + 0.5) / 18;
    line(cx + 0.76 * r * Math.cos(a), cy + 0.76 * r * Math.sin(a), cx + 0.98 * r * Math.cos(a), cy + 0.98 * r * Math.sin(a),
         Math.max(1, 0.05 * r));
  }
  mgraphics.set_source_rgb(0.20, 0.20, 0.21);
  disc(cx, cy, 0.78 * r);
  dome(cx, cy, 0.75 * r, [0.36, 0.365, 0.375], [0.42, 0.425, 0.435], 0.02);
  mgraphics.set_source_rgba(1, 1, 1, 0.07);
  oval(cx - 0.55 * r, cy - 0.62 * r, 0.9 * r, 0.45 * r);
  var u = unit(degrees);
  mgraphics.set_source_rgb(0.96, 0.96, 0.94);
  line(cx + 0.46 * r * u[0], cy + 0.46 * r * u[1], cx + 0.70 * r * u[0], cy + 0.70 * r * u[1], Math.max(1.1, 0.07 * r));
}
function ring(cx, cy, ro, ri, degrees) {
  var i, a;
  mgraphics.set_source_rgba(0, 0, 0, 0.5);
  disc(cx + 0.05 * ro, cy + 0.09 * ro, 1.02 * ro);
  for (i = 0; i < 72; i++) {
    var v = 0.50 + 0.22 * (0.5 + 0.5 * Math.cos(2 * Math.PI * i / 72 + 2.35));
    mgraphics.set_source_rgb(v, v, 0.90 * v);
    arc(cx, cy, (ro + ri) / 2, 2 * Math.PI * i / 72, 2 * Math.PI * (i + 1.2) / 72, ro - ri);
  }
  var k = Math.round(3.2 * ro);
  mgraphics.set_source_rgba(0.15, 0.15, 0.14, 0.45);
  for (i = 0; i < k; i++) {
    a = 2 * Math.PI * i / k;
    line(cx + 0.90 * ro * Math.cos(a), cy + 0.90 * ro * Math.sin(a), cx + 0.995 * ro * Math.cos(a), cy + 0.995 * ro * Math.sin(a), 0.8);
  }
  mgraphics.set_source_rgba(0.85, 0.86, 0.80, 0.35);
  circle(cx, cy, 0.885 * ro, 0.8);
  mgraphics.set_source_rgb(0.05, 0.05, 0.05);
  circle(cx, cy, ri + 0.6, 1.4);
  var u = unit(degrees);
  mgraphics.set_source_rgb(0.03, 0.03, 0.03);
  line(cx + (ri + 1.5) * u[0], cy + (ri + 1.5) * u[1], cx + 0.97 * ro * u[0], cy + 0.97 * ro * u[1], Math.max(1.3, 0.045 * ro));
}

function paint() {
  var cx = box.rect[2] / 2, cy = box.rect[3] / 2;
  if (STYLE === 'red') wing(cx, cy, R, angleOf(controls[0]), [0.40, 0.15, 0.13], 1.22, 0.64);
  else if (STYLE === 'blue') wing(cx, cy, R, angleOf(controls[0]), [0.15, 0.22, 0.40], 1.0, 0.52);
  else if (STYLE === 'fluted') {
    skirt(cx, cy, R);
    fluted(cx, cy, 0.68 * R, angleOf(controls[0]));
  } else if (CONC) {
    ring(cx, cy, R, 0.70 * R, angleOf(controls[0]));
    fluted(cx, cy, 0.68 * R, angleOf(controls[1]));
  } else {
    fluted(cx, cy, R, angleOf(controls[0]));
  }

  var str = readout(controls[shownIndex]);
  if (!shown || str === '') return;
  mgraphics.select_font_face('Arial Bold');
  mgraphics.set_font_size(9);
  var m = mgraphics.text_measure(str), pw = m[0] + 8, ph = m[1] + 6, middle = CONC ? cy : cy + 0.05 * R;
  var px = cx - pw / 2, top = middle - ph / 2;
  mgraphics.set_source_rgba(0.04, 0.04, 0.05, 0.9);
  mgraphics.rectangle_rounded(px, top, pw, ph, 3, 3);
  mgraphics.fill();
  mgraphics.set_source_rgba(0.95, 0.93, 0.85, 0.8);
  mgraphics.set_line_width(1);
  mgraphics.rectangle_rounded(px + 0.5, top + 0.5, pw - 1, ph - 1, 3, 3);
  mgraphics.stroke();
  mgraphics.set_source_rgba(0.97, 0.97, 0.95, 1);
  mgraphics.move_to(cx - m[0] / 2, middle + 0.36 * m[1]);
  mgraphics.show_text(str);
}
