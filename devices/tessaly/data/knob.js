// Every knob of the panel: the machined aluminium knobs of the main controls with a printed scale
// and a ring of lamp dots ("big"), the black knobs with a value arc and a readout ("adv", and
// "advv" in the violet of the advanced sections), and the small input/output trims ("mini").
// The scale is a list of points (label, value, angle); angle and value map piecewise linearly
// through them, so a logarithmic scale is written as many points. Stepped knobs send step
// indexes; the patch can switch them to turn freely between their steps.
autowatch = 1;
inlets = 1;
outlets = 1;
mgraphics.init();
mgraphics.relative_coords = 0;
mgraphics.autofill = 0;

function num(v, fallback) {
  var x = parseFloat(v);
  return isNaN(x) ? fallback : x;
}

var STYLE = String(arg(1, "big"));
var RAD = num(arg(2, 20), 20);
var KIND = String(arg(3, "cont"));
var DEF = num(arg(4, 0), 0);
var FMT = String(arg(5, "none"));
var N = parseInt(arg(6, 0), 10) || 0;
var CONT = KIND === "cont";
var LABELS = [], VALUES = [], ANGLES = [];
(function () {
  var at = 7, i;
  for (i = 0; i < N; i++) LABELS.push(unmarked(arg(at++, "")));
  for (i = 0; i < N; i++) VALUES.push(CONT ? num(arg(at++, 0), 0) : i);
  for (i = 0; i < N; i++) ANGLES.push(num(arg(at++, 0), 0));
  if (N === 0) {
    LABELS = ["", ""];
    VALUES = [0, 1];
    ANGLES = [-135, 135];
  }
})();
var AMIN = ANGLES[0], AMAX = ANGLES[ANGLES.length - 1];
var BIPOLAR = Math.min.apply(null, VALUES) < 0 && Math.max.apply(null, VALUES) > 0;
var VIOLET = STYLE === "advv";
var TEAL = VIOLET ? [0.68, 0.42, 1.0] : [0.18, 0.86, 0.82];
var TEALD = VIOLET ? [0.24, 0.14, 0.36] : [0.10, 0.27, 0.27];
var LOOK = STYLE === "big" || STYLE === "mini" ? STYLE : "adv";
// The readout stands under an "adv" knob; the others show it on a plate while handled.
var READOUT_LINE = LOOK === "adv" && FMT !== "none";

function angleOf(v) {
  var n = VALUES.length, rising = VALUES[n - 1] > VALUES[0], i;
  var atOrBefore = function (a, b) { return rising ? a <= b : a >= b; };
  if (atOrBefore(v, VALUES[0])) return ANGLES[0];
  for (i = 1; i < n; i++) {
    if (atOrBefore(v, VALUES[i])) {
      var t = (v - VALUES[i - 1]) / (VALUES[i] - VALUES[i - 1]);
      return ANGLES[i - 1] + t * (ANGLES[i] - ANGLES[i - 1]);
    }
  }
  return ANGLES[n - 1];
}
function valueOf(g) {
  var n = ANGLES.length, i;
  if (g <= ANGLES[0]) return VALUES[0];
  for (i = 1; i < n; i++) {
    if (ANGLES[i] >= g) {
      var t = (g - ANGLES[i - 1]) / (ANGLES[i] - ANGLES[i - 1]);
      return VALUES[i - 1] + t * (VALUES[i] - VALUES[i - 1]);
    }
  }
  return VALUES[n - 1];
}
function nearestStep(g) {
  var best = 0;
  for (var i = 1; i < ANGLES.length; i++) {
    if (Math.abs(ANGLES[i] - g) < Math.abs(ANGLES[best] - g)) best = i;
  }
  return best;
}

var _v = DEF;
var _g = angleOf(DEF);
// The value as the patch last gave it: a freely turned stepped knob keeps it while snapping
// shows the nearest step, and shows it again when it turns freely once more.
var _raw = DEF;
var _act = 1;
var _snap = 1;
var _drag = new KnobDrag();
var _plate = new ValuePlate(900);

function snapping() { return !CONT && _snap === 1; }

function val(v) {
  _raw = v;
  _v = snapping() ? Math.round(v) : v;
  _g = angleOf(_v);
  mgraphics.redraw();
}
function msg_float(v) { val(v); }
function msg_int(v) { val(v); }
function act(v) {
  _act = v ? 1 : 0;
  mgraphics.redraw();
}
function snap(v) {
  var was = _snap;
  _snap = v ? 1 : 0;
  if (_snap && !was) _v = Math.round(_v);
  if (!_snap && was) _v = _raw;
  _g = angleOf(_v);
  mgraphics.redraw();
}
function bang() { mgraphics.redraw(); }
function onresize() { mgraphics.redraw(); }

function commit(g) {
  g = Math.max(AMIN, Math.min(AMAX, g));
  var v;
  if (snapping()) {
    v = nearestStep(g);
    _g = ANGLES[v];
  } else {
    _g = g;
    v = valueOf(g);
  }
  if (v !== _v) {
    _v = v;
    outlet(0, _v);
  }
  mgraphics.redraw();
}

function onclick(x, y, but, cmd, shift, caps, alt, ctrl) {
  _plate.touch();
  _drag.begin(y, _g);
  if (alt || ctrl) commit(_drag.reset(y, angleOf(DEF)));
  mgraphics.redraw();
}
function ondrag(x, y, but, cmd, shift) {
  _plate.touch();
  if (!but) return mgraphics.redraw();
  var span = snapping() ? 240 : (shift ? 1100 : 200);
  commit(_drag.value(y, AMAX - AMIN, span));
}
function ondblclick(x, y) {
  _plate.touch();
  commit(_drag.reset(y, angleOf(DEF)));
}

function readout(v) {
  if (!CONT) {
    var k = Math.round(v);
    return (Math.abs(v - k) > 0.02 ? "~" : "") + (LABELS[k] || "");
  }
  var sign = v > 0.04 ? "+" : "";
  switch (FMT) {
    case "hz": return v < 1000 ? Math.round(v) + " Hz" : (v / 1000).toFixed(2) + " kHz";
    case "db": return sign + v.toFixed(1) + " dB";
    case "pct": return Math.round(v) + "%";
    case "tone": return Math.abs(v) < 0.05 ? "FLAT" : (v < 0 ? "LF " : "HF ") + Math.abs(v).toFixed(1);
    case "bal": return Math.abs(v) < 0.5 ? "M = S" : (v < 0 ? "M " + Math.round(-v) : "S " + Math.round(v));
    case "int": return String(Math.round(v));
    default: return sign + v.toFixed(1);
  }
}

function rad(deg) { return deg * Math.PI / 180; }
function rgb(c, a) { mgraphics.set_source_rgba(c[0], c[1], c[2], a === undefined ? 1 : a); }
function segment(cx, cy, ux, uy, r0, r1, width) {
  mgraphics.set_line_width(width);
  mgraphics.move_to(cx + r0 * ux, cy + r0 * uy);
  mgraphics.line_to(cx + r1 * ux, cy + r1 * uy);
  mgraphics.stroke();
}
// An arc between two knob angles (degrees from twelve o'clock).
function knobArc(cx, cy, r, g0, g1, width) {
  mgraphics.set_line_width(width);
  mgraphics.arc(cx, cy, r, rad(g0 - 90), rad(g1 - 90));
  mgraphics.stroke();
}

function scaleTexts(cx, cy, rr, fs) {
  mgraphics.select_font_face("Arial Bold");
  mgraphics.set_font_size(fs);
  for (var i = 0; i < LABELS.length; i++) {
    if (!LABELS[i]) continue;
    var a = rad(ANGLES[i]), sx = Math.sin(a), sy = -Math.cos(a), m = mgraphics.text_measure(LABELS[i]);
    var r2 = rr + 0.5 * Math.abs(sx) * m[0] + 0.35 * Math.abs(sy) * m[1];
    var x = cx + sx * r2 - m[0] / 2, y = cy + sy * r2 + 0.36 * m[1];
    mgraphics.set_source_rgba(0, 0, 0, 0.7);
    mgraphics.move_to(x + 0.5, y + 0.6);
    mgraphics.show_text(LABELS[i]);
    mgraphics.set_source_rgb(0.86, 0.87, 0.88);
    mgraphics.move_to(x, y);
    mgraphics.show_text(LABELS[i]);
  }
}

function dot(x, y, s, lit) {
  if (lit) {
    rgb(TEAL, 0.20);
    disc(x, y, 2.3 * s);
    rgb(TEAL, 0.45);
    disc(x, y, 1.5 * s);
    mgraphics.set_source_rgb(0.75, 1.0, 0.98);
    disc(x, y, 0.9 * s);
  } else {
    rgb(TEALD);
    disc(x, y, s);
  }
}

function lampRing(cx, cy) {
  var r = RAD + 6.5, i, a;
  if (!CONT) {
    for (i = 0; i < ANGLES.length; i++) {
      a = rad(ANGLES[i]);
      dot(cx + r * Math.sin(a), cy - r * Math.cos(a), 1.9, _act && Math.round(_v) === i);
    }
    return;
  }
  for (i = 0; i < 15; i++) {
    var g = AMIN + (AMAX - AMIN) * i / 14, lit;
    if (BIPOLAR) lit = _g >= 0 ? g >= -0.01 && g <= _g + 0.5 : g >= _g - 0.5 && g <= 0.01;
    else lit = g <= _g + 0.5;
    a = rad(g);
    dot(cx + r * Math.sin(a), cy - r * Math.cos(a), 1.6, _act && lit);
  }
}

function bigKnob(cx, cy, ux, uy) {
  var R = RAD, i;
  mgraphics.set_source_rgba(0, 0, 0, 0.35);
  disc(cx + 0.10 * R, cy + 0.16 * R, 1.04 * R);
  mgraphics.set_source_rgba(0, 0, 0, 0.5);
  disc(cx + 0.04 * R, cy + 0.07 * R, R);
  var skirt = mgraphics.pattern_create_linear(cx - R, cy - R, cx + R, cy + R);
  skirt.add_color_stop_rgba(0, 0.78, 0.79, 0.80, 1);
  skirt.add_color_stop_rgba(0.5, 0.55, 0.56, 0.57, 1);
  skirt.add_color_stop_rgba(1, 0.32, 0.33, 0.34, 1);
  mgraphics.set_source(skirt);
  disc(cx, cy, R);
  // The knurl is fixed: it does not turn with the knob.
  var n = Math.max(28, Math.round(3 * R));
  mgraphics.set_line_width(1.0);
  for (i = 0; i < n; i++) {
    var a = 2 * Math.PI * i / n, v = 0.30 + 0.45 * (0.5 + 0.5 * Math.cos(a + 2.4));
    mgraphics.set_source_rgba(v, v, 1.02 * v, 0.9);
    mgraphics.move_to(cx + 0.86 * R * Math.cos(a), cy + 0.86 * R * Math.sin(a));
    mgraphics.line_to(cx + 0.99 * R * Math.cos(a), cy + 0.99 * R * Math.sin(a));
    mgraphics.stroke();
  }
  var cr = 0.80 * R;
  mgraphics.set_source_rgb(0.24, 0.25, 0.26);
  disc(cx, cy, cr + 0.8);
  var cap = mgraphics.pattern_create_linear(cx - cr, cy - cr, cx + 0.6 * cr, cy + cr);
  cap.add_color_stop_rgba(0, 0.93, 0.93, 0.94, 1);
  cap.add_color_stop_rgba(0.55, 0.74, 0.75, 0.76, 1);
  cap.add_color_stop_rgba(1, 0.56, 0.57, 0.58, 1);
  mgraphics.set_source(cap);
  disc(cx, cy, cr);
  mgraphics.set_source_rgba(1, 1, 1, 0.06);
  for (i = 1; i <= 4; i++) ring(cx, cy, cr * i / 5, 0.6);
  mgraphics.set_source_rgba(1, 1, 1, 0.22);
  mgraphics.ellipse(cx - 0.62 * cr, cy - 0.70 * cr, 0.75 * cr, 0.42 * cr);
  mgraphics.fill();
  mgraphics.set_source_rgb(0.05, 0.05, 0.06);
  segment(cx, cy, ux, uy, 0.15 * cr, 0.97 * R, Math.max(1.6, 0.10 * R));
}

function advKnob(cx, cy, ux, uy) {
  var R = RAD, r0 = R + 3.5;
  mgraphics.set_source_rgb(0.06, 0.07, 0.08);
  knobArc(cx, cy, r0, AMIN, AMAX, 2.6);
  if (_act) {
    var a0 = BIPOLAR ? 0 : AMIN, lo = Math.min(a0, _g), hi = Math.max(a0, _g);
    rgb(TEAL, 0.25);
    knobArc(cx, cy, r0, lo, hi, 5.0);
    rgb(TEAL);
    knobArc(cx, cy, r0, lo, hi, 2.2);
  }
  mgraphics.set_source_rgba(0, 0, 0, 0.55);
  disc(cx + 0.8, cy + 1.4, R);
  var body = mgraphics.pattern_create_linear(cx, cy - R, cx, cy + R);
  body.add_color_stop_rgba(0, 0.24, 0.25, 0.27, 1);
  body.add_color_stop_rgba(1, 0.07, 0.07, 0.08, 1);
  mgraphics.set_source(body);
  disc(cx, cy, R);
  mgraphics.set_source_rgb(0.32, 0.33, 0.35);
  ring(cx, cy, R - 0.5, 0.8);
  mgraphics.set_source_rgb(0.10, 0.10, 0.11);
  disc(cx, cy, 0.72 * R);
  mgraphics.set_source_rgba(1, 1, 1, 0.07);
  mgraphics.ellipse(cx - 0.55 * R, cy - 0.62 * R, 0.8 * R, 0.45 * R);
  mgraphics.fill();
  mgraphics.set_source_rgb(0.92, 0.94, 0.95);
  segment(cx, cy, ux, uy, 0.30 * R, 0.92 * R, Math.max(1.4, 0.13 * R));
}

function miniKnob(cx, cy, ux, uy) {
  var R = RAD;
  mgraphics.set_source_rgba(0, 0, 0, 0.5);
  disc(cx + 0.6, cy + 1.0, R);
  var body = mgraphics.pattern_create_linear(cx - R, cy - R, cx + R, cy + R);
  body.add_color_stop_rgba(0, 0.88, 0.88, 0.89, 1);
  body.add_color_stop_rgba(1, 0.42, 0.43, 0.44, 1);
  mgraphics.set_source(body);
  disc(cx, cy, R);
  mgraphics.set_source_rgb(0.2, 0.2, 0.2);
  ring(cx, cy, R - 0.4, 0.7);
  mgraphics.set_source_rgb(0.05, 0.05, 0.05);
  segment(cx, cy, ux, uy, 0, 0.9 * R, 1.5);
}

function paint() {
  var w = box.rect[2], h = box.rect[3], cx = w / 2, cy = READOUT_LINE ? RAD + 6 : h / 2;
  var g = rad(_g), ux = Math.sin(g), uy = -Math.cos(g);
  if (LOOK === "big") {
    scaleTexts(cx, cy, RAD + 13, RAD >= 22 ? 9 : 8.2);
    lampRing(cx, cy);
    bigKnob(cx, cy, ux, uy);
  } else if (LOOK === "mini") {
    miniKnob(cx, cy, ux, uy);
  } else {
    if (LABELS[0]) scaleTexts(cx, cy, RAD + 9, 7.5);
    advKnob(cx, cy, ux, uy);
    if (READOUT_LINE) {
      var s = readout(_v);
      mgraphics.select_font_face("Arial Bold");
      mgraphics.set_font_size(8.5);
      var m = mgraphics.text_measure(s);
      rgb(TEAL, _act ? 1 : 0.35);
      mgraphics.move_to(cx - m[0] / 2, cy + RAD + 9 + 0.7 * m[1]);
      mgraphics.show_text(s);
    }
  }
  if (!_act) {
    mgraphics.set_source_rgba(0.12, 0.13, 0.14, 0.45);
    disc(cx, cy, RAD + 1);
  }
  if (_plate.shown && !READOUT_LINE) {
    var text = readout(_v);
    if (text) valuePlate(text, cx, cy);
  }
}

// The value plate above the knob, or below it where above would leave the control.
function valuePlate(text, cx, cy) {
  var top = function (ph) {
    var above = cy - RAD - ph - 2;
    return above < 0 ? cy + RAD + 2 : above;
  };
  _plate.draw(text, cx, top, {
    face: "Arial Bold", size: 9, padX: 8, padY: 5, radius: 3, fill: [0.03, 0.04, 0.05, 0.94],
    edge: [TEAL[0], TEAL[1], TEAL[2], 0.9], ink: [0.95, 0.98, 0.98, 1], edgeWidth: 1,
    baseline: function (top, ph, textHeight) { return top + ph / 2 + 0.34 * textHeight; }
  });
}
