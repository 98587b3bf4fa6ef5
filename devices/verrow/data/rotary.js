// One knob or selector with its printed scale. The argument list gives the look ("big", "trim",
// "chicken"), the radius, the kind ("cont" or "step"), the default, the unit and the scale: its
// labels, for a continuous knob their values, and their angles. The scale is also the mapping
// between angle and value, so the pointer always stands exactly on a printed figure. A turn sends
// the value (continuous) or the position (step); "val" shows what the patch sends back.
// Uses args.js, dome.js, drag.js, plate.js, scale.js and light.js.
autowatch = 1;
inlets = 1;
outlets = 1;
mgraphics.init();
mgraphics.relative_coords = 0;
mgraphics.autofill = 0;

var style = jsarguments[1], R = jsarguments[2], stepped = jsarguments[3] === 'step';
var def = jsarguments[4], unit = unmarked(jsarguments[5]);
var printed = new KnobScale(6, stepped, {values: [0, 1], angles: [-135, 135]});
var n = printed.n, labels = printed.labels, angles = printed.angles;
var AMIN = angles[0], AMAX = angles[n - 1];

var v = def, g = printed.angleAt(def);
var drag = new KnobDrag();
var plate = new ValuePlate(900);
// The knobs' domes: at least five discs, one for every 1.1 pixels of radius, each shrinking
// towards a top 0.07 of the radius across.
var DOME = new Dome({
  count: function (r) { return Math.max(5, Math.round(0.9 * r)); },
  shade: Math.sqrt,
  radius: function (t) { return 1 - 0.93 * t; },
  offset: function (t) { return t; },
  light: [LX, LY]
});
// Centred on the knob over a soft shadow, its text on the knob's centre line.
var PLATE_STYLE = {face: "Arial Bold", size: 9, padX: 10, padY: 7, radius: 3.5, middle: true,
                   shadow: {colour: [0, 0, 0, 0.35], dx: 1, dy: 2}, fill: [0.05, 0.06, 0.07, 0.94],
                   edge: [0.93, 0.80, 0.55, 0.9], ink: [0.98, 0.97, 0.94, 1], edgeWidth: 1,
                   baseline: function (top, ph, textHeight, middle) { return middle + 0.36 * textHeight; }};

function commit(a) {
  var to = printed.turn(a);
  g = to.angle;
  if (to.value !== v) {
    v = to.value;
    outlet(0, v);
  }
  mgraphics.redraw();
}

function resetToDefault(y) { commit(drag.reset(y, printed.angleAt(def))); }

function onclick(x, y, button, cmd, shift, capslock, option, ctrl) {
  plate.touch();
  drag.begin(y, g);
  if (option || ctrl) resetToDefault(y);
  mgraphics.redraw();
}
function ondrag(x, y, button, cmd, shift) {
  plate.touch();
  if (!button) {
    mgraphics.redraw();
    return;
  }
  var span = stepped ? 40 * (n - 1) : (shift ? 1100 : 200);
  commit(drag.value(y, AMAX - AMIN, span));
}
function ondblclick(x, y) {
  plate.touch();
  resetToDefault(y);
}

function val(x) {
  v = stepped ? Math.round(x) : x;
  g = printed.angleAt(v);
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

// ---- Drawing

function shadowedText(text, x, y, r, gr, b) {
  mgraphics.set_source_rgba(0, 0, 0.05, 0.45);
  mgraphics.move_to(x + 0.4, y + 0.8);
  mgraphics.show_text(text);
  mgraphics.set_source_rgb(r, gr, b);
  mgraphics.move_to(x, y);
  mgraphics.show_text(text);
}

function scale(cx, cy) {
  mgraphics.select_font_face('Arial Bold');
  mgraphics.set_font_size(style === 'trim' ? 9 : 10.5);
  var r1 = style === 'chicken' ? R + 5.0 : 1.30 * R + 1.0;
  for (var i = 0; i < n; i++) {
    if (!labels[i]) continue;
    var a = angles[i] * Math.PI / 180, sx = Math.sin(a), sy = -Math.cos(a);
    var m = mgraphics.text_measure(labels[i]);
    var rr = r1 + 0.5 * Math.abs(sx) * m[0] + 0.5 * Math.abs(sy) * m[1] + 1.0;
    shadowedText(labels[i], cx + sx * rr - m[0] / 2, cy + sy * rr + 0.38 * m[1], 0.97, 0.97, 0.98);
  }
}

// A closed outline of [along, across] points in knob coordinates, turned with the pointer
// (ux, uy), scaled by k and moved by (dx, dy).
function outline(cx, cy, pts, ux, uy, k, dx, dy) {
  for (var i = 0; i < pts.length; i++) {
    var p = pts[i], x = cx + dx + k * (p[0] * ux - p[1] * uy), y = cy + dy + k * (p[0] * uy + p[1] * ux);
    if (i === 0) mgraphics.move_to(x, y);
    else mgraphics.line_to(x, y);
  }
  mgraphics.close_path();
}

function castShadow(cx, cy, pts, ux, uy, grow, off0, offStep) {
  for (var j = 7; j >= 0; j--) {
    var k = j / 7;
    mgraphics.set_source_rgba(0, 0, 0.04, 0.10 * (1 - 0.6 * k));
    outline(cx, cy, pts, ux, uy, 1 + grow * k, R * (off0[0] + offStep[0] * k), R * (off0[1] + offStep[1] * k));
    mgraphics.fill();
  }
}

var flutedCache = {};
function flutedOutline(flutes) {
  var key = R + ':' + flutes;
  if (flutedCache[key]) return flutedCache[key];
  var pts = [], count = 12 * flutes;
  for (var i = 0; i < count; i++) {
    var th = 2 * Math.PI * i / count, s = Math.abs(Math.cos(th * flutes / 2));
    var r = R * (0.915 + 0.085 * Math.pow(s, 0.30));
    pts.push([r * Math.cos(th), r * Math.sin(th)]);
  }
  return (flutedCache[key] = pts);
}

function flutedKnob(cx, cy, ux, uy) {
  var pts = flutedOutline(style === 'trim' ? 8 : 9);
  castShadow(cx, cy, pts, ux, uy, 0.16, [0.10, 0.16], [0.12, 0.18]);
  mgraphics.set_source_rgb(0.015, 0.015, 0.02);
  outline(cx, cy, pts, ux, uy, 1, 0, 0);
  mgraphics.fill();

  // Sheen on the crests that face the light.
  mgraphics.set_line_width(Math.max(0.8, 0.05 * R));
  for (var i = 0; i < pts.length; i += 3) {
    var p = pts[i], px = p[0] * ux - p[1] * uy, py = p[0] * uy + p[1] * ux;
    var len = Math.sqrt(px * px + py * py), lit = (px * LX + py * LY) / len;
    if (lit <= 0) continue;
    mgraphics.set_source_rgba(1, 1, 1, 0.20 * lit * lit);
    mgraphics.move_to(cx + 0.97 * px, cy + 0.97 * py);
    mgraphics.line_to(cx + 0.84 * px, cy + 0.84 * py);
    mgraphics.stroke();
  }

  var tr = 0.74 * R;
  mgraphics.set_source_rgba(0, 0, 0, 0.7);
  disc(cx, cy, tr + 0.8);
  DOME.draw(cx, cy, tr, 0.025, 0.21, 0.34, 1.0, 1.0, 1.08);
  mgraphics.set_source_rgba(1, 1, 1, 0.22);
  mgraphics.set_line_width(Math.max(0.8, 0.05 * R));
  mgraphics.arc(cx, cy, tr - 0.5, 1.02 * Math.PI, 1.55 * Math.PI);
  mgraphics.stroke();

  var lw = Math.max(1.5, 0.085 * R);
  indexLine(cx, cy, ux, uy, 0.12 * R, 0.90 * R, [0, 0, 0, 0.55], lw + 1.2);
  indexLine(cx, cy, ux, uy, 0.12 * R, 0.90 * R, [0.97, 0.97, 0.95, 1], lw);

  mgraphics.set_source_rgba(1, 1, 1, 0.13);
  mgraphics.ellipse(cx - 0.66 * tr, cy - 0.82 * tr, 0.86 * tr, 0.50 * tr);
  mgraphics.fill();
  mgraphics.set_source_rgba(1, 1, 1, 0.10);
  mgraphics.ellipse(cx - 0.46 * tr, cy - 0.70 * tr, 0.40 * tr, 0.20 * tr);
  mgraphics.fill();
}

function indexLine(cx, cy, ux, uy, from, to, c, width) {
  mgraphics.set_source_rgba(c[0], c[1], c[2], c[3]);
  mgraphics.set_line_width(width);
  mgraphics.move_to(cx + ux * from, cy + uy * from);
  mgraphics.line_to(cx + ux * to, cy + uy * to);
  mgraphics.stroke();
}

var pointerPts = null;
function pointerOutline() {
  if (pointerPts) return pointerPts;
  var L = R, t = 0.66 * R, wc = 0.40 * R, wt = 0.17 * R, wb = 0.31 * R, pts = [], i, a;
  for (i = 0; i <= 10; i++) {
    a = Math.PI / 2 - Math.PI * i / 10;
    pts.push([L + wt * Math.cos(a), wt * Math.sin(a)]);
  }
  pts.push([0.15 * R, -wc]);
  for (i = 0; i <= 10; i++) {
    a = -Math.PI / 2 - Math.PI * i / 10;
    pts.push([-t + wb * Math.cos(a), wb * Math.sin(a)]);
  }
  pts.push([0.15 * R, wc]);
  return (pointerPts = pts);
}

function pointerKnob(cx, cy, ux, uy) {
  var pts = pointerOutline(), L = R, t = 0.66 * R;
  castShadow(cx, cy, pts, ux, uy, 0.10, [0.08, 0.12], [0.12, 0.18]);
  mgraphics.set_source_rgb(0.01, 0.01, 0.014);
  outline(cx, cy, pts, ux, uy, 1, 0, 0);
  mgraphics.fill();
  for (var q = 1; q <= 9; q++) {
    var f = q / 9, grey = 0.02 + 0.16 * f * f;
    mgraphics.set_source_rgb(grey, grey, 1.08 * grey);
    outline(cx, cy, pts, ux, uy, 1 - 0.55 * f, LX * 0.10 * R * f, LY * 0.10 * R * f);
    mgraphics.fill();
  }

  // The edge that faces the light, through the tail, the boss and the tip.
  var ax = -uy, ay = ux, side = ax * LX + ay * LY >= 0 ? 1 : -1;
  var along = [-t, 0.15 * R, 0.98 * L], half = [0.31 * R, 0.40 * R, 0.17 * R];
  mgraphics.set_source_rgba(1, 1, 1, 0.25);
  mgraphics.set_line_width(Math.max(0.8, 0.04 * R));
  for (var i = 0; i < 3; i++) {
    var x = cx + ux * along[i] + ax * side * 0.9 * half[i], y = cy + uy * along[i] + ay * side * 0.9 * half[i];
    if (i === 0) mgraphics.move_to(x, y);
    else mgraphics.line_to(x, y);
  }
  mgraphics.stroke();

  mgraphics.set_source_rgba(0, 0, 0, 0.6);
  disc(cx + 0.02 * R, cy + 0.04 * R, 0.33 * R);
  DOME.draw(cx, cy, 0.30 * R, 0.03, 0.24, 0.35, 1.0, 1.0, 1.08);
  indexLine(cx, cy, ux, uy, 0.42 * R, 0.97 * L, [0.97, 0.97, 0.95, 1], Math.max(1.4, 0.07 * R));
  mgraphics.set_source_rgba(1, 1, 1, 0.18);
  mgraphics.ellipse(cx - 0.20 * R, cy - 0.24 * R, 0.22 * R, 0.12 * R);
  mgraphics.fill();
}

function valuePlate(cx, cy) {
  var text = readout();
  if (text) plate.draw(text, cx, cy, PLATE_STYLE);
}

function paint() {
  var w = box.rect[2] - box.rect[0], h = box.rect[3] - box.rect[1], cx = w / 2, cy = h / 2;
  var a = g * Math.PI / 180, ux = Math.sin(a), uy = -Math.cos(a);
  scale(cx, cy);
  if (style === 'chicken') pointerKnob(cx, cy, ux, uy);
  else flutedKnob(cx, cy, ux, uy);
  if (plate.shown) valuePlate(cx, cy);
}
