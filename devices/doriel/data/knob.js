// A rotary control with its printed scale: a stepped switch or a continuous pot. The scale's
// points (labels, values, angles) come with the arguments and map value and angle (scale.js), so
// the pointer stays on the printed scale for any value. A drag turns it (upwards clockwise),
// Alt/Ctrl-click or a double click returns it to its default; the value goes out in the
// parameter's own units (the step index for a switch), and "val" shows a value without sending
// it back.
//
// Arguments: style ("black", "silver", "red", "small", "screw"), knob radius, "step" or "cont",
// default, number of points n, n labels ("_" prefix removed), for "cont" n values, n angles in
// degrees (0 = twelve o'clock, clockwise).

var DOT = [0.22, 0.60, 0.98];
var LABEL_INK = [1.0, 1.0, 0.99];

var STYLE = String(arg(1, 'grey'));
var R = arg(2, 18);
var KIND = String(arg(3, 'cont'));
var DEF = arg(4, 0);
var STEP = KIND === 'step';
var SCALE = new KnobScale(5, STEP, {values: [0, 1], angles: [-135, 135]});
var NPT = SCALE.n, LABELS = SCALE.labels, VALUES = SCALE.values, ANGLES = SCALE.angles;
var AMIN = ANGLES[0], AMAX = ANGLES[NPT - 1];

// The angle (degrees) of a value.
function angleOf(v) { return SCALE.angleAt(v); }

var _v = STEP ? nearest(DEF) : DEF;
var _g = angleOf(_v);
var drag = new KnobDrag();
var plate = new ValuePlate(900);
// Brushed aluminium faces: concentric discs, at least four, one per pixel of radius, from the
// rim inward to a fiftieth of it.
var ALUMINIUM = new Dome({
  count: function (r) { return Math.max(4, nearest(r)); },
  shade: Math.sqrt,
  radius: function (t) { return 1 - 0.98 * t; },
  offset: function (t) { return 0; },
  light: [0, 0]
});
var ALUMINIUM_TINT = [1, 1.005, 1.02];
var SCREW = new Screw({
  shadow: {colour: [0, 0, 0, 0.6], dx: 0.7, dy: 1.0, grow: 0.8},
  head: {dome: ALUMINIUM, lo: 0.30, hi: 0.66, pull: 0, tint: ALUMINIUM_TINT},
  rim: {colour: [0.12, 0.12, 0.12], inset: 0.4, width: 0.8},
  slot: {colour: [0.05, 0.05, 0.05], width: function (r) { return Math.max(1.4, 0.30 * r); }, reach: 0.78},
  marker: {colour: [0.97, 0.97, 0.97], at: 0.55, radius: function (r) { return Math.max(0.9, 0.14 * r); }}
});

function readout() {
  var last = VALUES[NPT - 1];
  if (STEP) return LABELS[Math.max(0, Math.min(NPT - 1, nearest(_v)))];
  if (STYLE === 'screw') return (_v >= 0 ? '+' : '') + _v.toFixed(2) + ' dB';
  if (last >= 1000) return _v < 1000 ? nearest(_v) + ' ms' : (_v / 1000).toFixed(2) + ' s';
  if (last === 100) return nearest(_v) + ' %';
  return (_v > 0 ? '+' : '') + _v.toFixed(1) + ' dB';
}

// ---- Drawing

// The skirt's outline: a round body with a pointed tip towards the pointer (cut square near
// its end) and three small lugs.
function skirt(cx, cy, a, rs, p, width) {
  for (var k = 0; k <= 120; k++) {
    var phi = -Math.PI + 2 * Math.PI * k / 120;
    var r = rs + p * Math.exp(-Math.pow(phi / width, 2));
    r += 0.10 * R * (Math.exp(-Math.pow((phi - 1.78) / 0.16, 2)) + Math.exp(-Math.pow((phi + 1.78) / 0.16, 2)) +
                     Math.exp(-Math.pow((Math.abs(phi) - Math.PI) / 0.16, 2)));
    var cut = rs + 0.86 * p;
    if (Math.abs(phi) < 1.2 && r * Math.cos(phi) > cut) r = cut / Math.cos(phi);
    var x = cx + r * Math.sin(a + phi), y = cy - r * Math.cos(a + phi);
    if (k === 0) mgraphics.move_to(x, y);
    else mgraphics.line_to(x, y);
  }
  mgraphics.close_path();
  mgraphics.fill();
}

function scale(cx, cy) {
  var black = STYLE === 'black';
  mgraphics.select_font_face('Arial Bold');
  mgraphics.set_font_size(R >= 18 ? 8.8 : 8.3);
  for (var i = 0; i < NPT; i++) {
    var a = ANGLES[i] * Math.PI / 180, s = Math.sin(a), c = Math.cos(a);
    var rd = R + (black ? 8 : 7);
    mgraphics.set_source_rgb(DOT[0], DOT[1], DOT[2]);
    disc(cx + rd * s, cy - rd * c, 1.3);
    if (!LABELS[i]) continue;
    var m = mgraphics.text_measure(LABELS[i]);
    var rl = R + (black ? 12.5 : 10.5) + 0.5 * Math.abs(s) * m[0] + 0.3 * Math.abs(c) * m[1];
    var x = cx + rl * s - m[0] / 2, y = cy - rl * c + 0.38 * m[1];
    mgraphics.set_source_rgba(0, 0, 0, 0.85);
    mgraphics.move_to(x + 0.6, y + 0.7);
    mgraphics.show_text(LABELS[i]);
    mgraphics.set_source_rgb(LABEL_INK[0], LABEL_INK[1], LABEL_INK[2]);
    mgraphics.move_to(x, y);
    mgraphics.show_text(LABELS[i]);
  }
}

function vertical(y0, y1, c0, c1) {
  var g = mgraphics.pattern_create_linear(0, y0, 0, y1);
  g.add_color_stop_rgb(0, c0[0], c0[1], c0[2]);
  g.add_color_stop_rgb(1, c1[0], c1[1], c1[2]);
  mgraphics.set_source(g);
}

function skirtKnob(cx, cy, a) {
  var black = STYLE === 'black';
  var rs = 0.94 * R, p = (black ? 0.62 : 0.58) * R, width = black ? 0.21 : 0.28;
  mgraphics.set_source_rgba(0, 0, 0, 0.22);
  skirt(cx + 0.22 * R, cy + 0.30 * R, a, 1.04 * rs, p, width);
  mgraphics.set_source_rgba(0, 0, 0, 0.35);
  skirt(cx + 0.10 * R, cy + 0.15 * R, a, rs, p, width);
  mgraphics.set_source_rgb(0.30, 0.31, 0.32);
  skirt(cx, cy, a, rs, p, width);
  var g = mgraphics.pattern_create_linear(cx - R, cy - R, cx + R, cy + R);
  g.add_color_stop_rgb(0, 0.80, 0.81, 0.82);
  g.add_color_stop_rgb(0.55, 0.68, 0.69, 0.70);
  g.add_color_stop_rgb(1, 0.50, 0.51, 0.52);
  mgraphics.set_source(g);
  skirt(cx, cy, a, rs - 0.7, p - 0.4, width);

  var cr = (black ? 0.80 : 0.84) * rs;
  if (black) {
    mgraphics.set_source_rgb(0.86, 0.87, 0.88);
    disc(cx - 0.4, cy - 0.5, cr + 0.9);
    mgraphics.set_source_rgb(0.38, 0.39, 0.40);
    disc(cx + 0.4, cy + 0.5, cr + 0.9);
    mgraphics.set_source_rgb(0.13, 0.13, 0.135);
    disc(cx, cy, cr);
    mgraphics.set_source_rgba(0, 0, 0, 0.35);
    ring(cx, cy, cr - 0.6, 1.2);
    mgraphics.set_source_rgba(1, 1, 1, 0.04);
    disc(cx - 0.15 * cr, cy - 0.18 * cr, 0.7 * cr);
    return;
  }
  mgraphics.set_source_rgb(0.34, 0.35, 0.36);
  disc(cx, cy, cr + 0.4);
  mgraphics.set_source_rgb(0.58, 0.59, 0.60);
  disc(cx - 0.3, cy - 0.4, cr - 0.4);
  var cc = cr - Math.max(1.4, 0.09 * R);
  if (STYLE === 'red') vertical(cy - cc, cy + cc, [0.90, 0.24, 0.26], [0.74, 0.12, 0.15]);
  else vertical(cy - cc, cy + cc, [0.78, 0.79, 0.80], [0.66, 0.67, 0.68]);
  disc(cx, cy, cc);
  mgraphics.set_source_rgba(0, 0, 0, 0.30);
  ring(cx, cy, cc, 0.8);
}

function knurledKnob(cx, cy, a) {
  mgraphics.set_source_rgba(0, 0, 0, 0.55);
  disc(cx + 0.12 * R, cy + 0.18 * R, 1.05 * R);
  mgraphics.set_source_rgb(0.26, 0.27, 0.28);
  disc(cx, cy, R);
  var teeth = Math.max(24, nearest(3.2 * R));
  mgraphics.set_line_width(1);
  for (var i = 0; i < teeth; i++) {
    var t = a + 2 * Math.PI * i / teeth, v = 0.38 + 0.42 * (0.5 + 0.5 * Math.cos(t + 2.3));
    mgraphics.set_source_rgb(v, v, v);
    mgraphics.move_to(cx + 0.80 * R * Math.sin(t), cy - 0.80 * R * Math.cos(t));
    mgraphics.line_to(cx + 0.98 * R * Math.sin(t), cy - 0.98 * R * Math.cos(t));
    mgraphics.stroke();
  }
  ALUMINIUM.draw(cx, cy, 0.76 * R, 0.46, 0.80, 0, ALUMINIUM_TINT[0], ALUMINIUM_TINT[1], ALUMINIUM_TINT[2]);
  mgraphics.set_source_rgba(1, 1, 1, 0.28);
  mgraphics.ellipse(cx - 0.46 * R, cy - 0.56 * R, 0.56 * R, 0.34 * R);
  mgraphics.fill();
  var ux = Math.sin(a), uy = -Math.cos(a);
  mgraphics.set_source_rgb(0.06, 0.06, 0.06);
  mgraphics.set_line_width(Math.max(1.3, 0.16 * R));
  mgraphics.move_to(cx + 0.15 * R * ux, cy + 0.15 * R * uy);
  mgraphics.line_to(cx + 0.74 * R * ux, cy + 0.74 * R * uy);
  mgraphics.stroke();
}

function screwKnob(cx, cy, a) {
  SCREW.draw(cx, cy, R, a, false);
  var ux = Math.sin(a), uy = -Math.cos(a), ox = -0.9 * uy, oy = 0.9 * ux;
  mgraphics.set_source_rgba(1, 1, 1, 0.25);
  mgraphics.set_line_width(0.8);
  mgraphics.move_to(cx - 0.70 * R * ux + ox, cy - 0.70 * R * uy + oy);
  mgraphics.line_to(cx + 0.70 * R * ux + ox, cy + 0.70 * R * uy + oy);
  mgraphics.stroke();
}

function paint() {
  var w = box.rect[2] - box.rect[0], h = box.rect[3] - box.rect[1], cx = w / 2, cy = h / 2;
  var a = _g * Math.PI / 180;
  if (STYLE !== 'screw') scale(cx, cy);
  if (STYLE === 'screw') screwKnob(cx, cy, a);
  else if (STYLE === 'small') knurledKnob(cx, cy, a);
  else skirtKnob(cx, cy, a);
  if (plate.shown)
    plate.draw(readout(), cx, cy + 0.35 * R, {face: 'Arial Bold', size: 9, padX: 8, padY: 6, radius: 3,
                                              fill: [0.04, 0.04, 0.05, 0.92], edge: [0.24, 0.52, 0.92, 0.9],
                                              ink: [0.97, 0.97, 0.97, 1], edgeWidth: 1,
                                              baseline: function (top, ph, textHeight) { return top + ph / 2 + 0.36 * textHeight; }});
}

// ---- Mouse

function commit(g) {
  var to = SCALE.turn(g);
  _g = to.angle;
  if (to.value !== _v) {
    _v = to.value;
    outlet(0, _v);
  }
  mgraphics.redraw();
}

function toDefault(y) { commit(drag.reset(y, angleOf(STEP ? nearest(DEF) : DEF))); }

function onclick(x, y, button, cmd, shift, capslock, option, ctrl) {
  plate.touch();
  drag.begin(y, _g);
  if (option || ctrl) toDefault(y);
  else mgraphics.redraw();
}

function ondblclick(x, y) {
  plate.touch();
  toDefault(y);
}

function ondrag(x, y, button, cmd, shift) {
  plate.touch();
  if (!button) {
    mgraphics.redraw();
    return;
  }
  var span = STEP ? 260 : (shift ? 1100 : 200);
  commit(drag.value(y, AMAX - AMIN, span));
}

// ---- From the patch

function val(v) {
  v = Number(v);
  _v = STEP ? nearest(v) : v;
  _g = angleOf(_v);
  mgraphics.redraw();
}
function msg_int(v) { val(v); }
function msg_float(v) { val(v); }
function bang() { mgraphics.redraw(); }
function onresize() { mgraphics.redraw(); }
