// The rotary control written out plainly in its looks (big, adv and advv, mini) with its scale,
// drag and readouts: the yardstick the panel's knob script is held against call for call.
autowatch = 1;
inlets = 1;
outlets = 1;
mgraphics.init();
mgraphics.relative_coords = 0;
mgraphics.autofill = 0;

function argAt(i) { return i < jsarguments.length ? jsarguments[i] : undefined; }
function word(w) {
  var s = String(w);
  return s.charAt(0) === "_" ? s.substring(1) : s;
}

var STYLE = argAt(1) === undefined ? "big" : String(argAt(1));
var RAD = argAt(2) === undefined ? 20 : parseFloat(argAt(2));
var KIND = argAt(3) === undefined ? "cont" : String(argAt(3));
var DEF = argAt(4) === undefined ? 0 : parseFloat(argAt(4));
var FMT = argAt(5) === undefined ? "none" : String(argAt(5));
var N = argAt(6) === undefined ? 0 : parseInt(argAt(6));
var CONT = KIND === "cont";
var LABELS = [], VALUES = [], ANGLES = [];
var next = 7, i0;
for (i0 = 0; i0 < N; i0++) LABELS.push(word(argAt(next++)));
for (i0 = 0; i0 < N; i0++) VALUES.push(CONT ? parseFloat(argAt(next++)) : i0);
for (i0 = 0; i0 < N; i0++) ANGLES.push(parseFloat(argAt(next++)));
if (!(N > 0)) {
  N = 2;
  LABELS = ["", ""];
  VALUES = [0, 1];
  ANGLES = [-135, 135];
}
var AMIN = ANGLES[0], AMAX = ANGLES[N - 1];
var BIPOLAR = false, HAS_NEG = false, HAS_POS = false;
for (i0 = 0; i0 < N; i0++) {
  if (VALUES[i0] < 0) HAS_NEG = true;
  if (VALUES[i0] > 0) HAS_POS = true;
}
BIPOLAR = HAS_NEG && HAS_POS;
var TEAL = STYLE === "advv" ? [0.68, 0.42, 1.0] : [0.18, 0.86, 0.82];
var TEALD = STYLE === "advv" ? [0.24, 0.14, 0.36] : [0.10, 0.27, 0.27];
var ADV = STYLE !== "big" && STYLE !== "mini";

function angleOf(v) {
  var rising = VALUES[N - 1] > VALUES[0], i;
  if (rising ? v <= VALUES[0] : v >= VALUES[0]) return ANGLES[0];
  for (i = 1; i < N; i++) {
    if (rising ? VALUES[i] >= v : VALUES[i] <= v) {
      var t = (v - VALUES[i - 1]) / (VALUES[i] - VALUES[i - 1]);
      return ANGLES[i - 1] + t * (ANGLES[i] - ANGLES[i - 1]);
    }
  }
  return ANGLES[N - 1];
}
function valueOf(g) {
  if (g <= ANGLES[0]) return VALUES[0];
  for (var i = 1; i < N; i++) {
    if (ANGLES[i] >= g) {
      var t = (g - ANGLES[i - 1]) / (ANGLES[i] - ANGLES[i - 1]);
      return VALUES[i - 1] + t * (VALUES[i] - VALUES[i - 1]);
    }
  }
  return VALUES[N - 1];
}
function nearestStep(g) {
  var best = 0;
  for (var i = 1; i < N; i++) if (Math.abs(ANGLES[i] - g) < Math.abs(ANGLES[best] - g)) best = i;
  return best;
}

var _v = DEF, _g = angleOf(DEF), _dragG = 0, _dragY = 0, _act = 1, _snap = 1, _show = 0;
var _hide = new Task(function () {
  _show = 0;
  mgraphics.redraw();
}, this);
// The value as the patch last gave it. A stepped knob that snaps shows the nearest step; when it
// turns freely again it shows this value once more, so that a free value replayed before the
// knob's "snap" 0 (a restored session) is not lost to the rounding.
var _given = DEF;

function val(v) {
  _given = v;
  _v = CONT || !_snap ? v : Math.round(v);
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
  if (!_snap && was) _v = _given;
  _g = angleOf(_v);
  mgraphics.redraw();
}
function bang() { mgraphics.redraw(); }
function onresize() { mgraphics.redraw(); }

function touch() {
  _show = 1;
  _hide.cancel();
  _hide.schedule(900);
}
function commit(g) {
  g = Math.max(AMIN, Math.min(AMAX, g));
  var v;
  if (!CONT && _snap) {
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
function onclick(x, y, button, cmd, shift, caps, alt, ctrl) {
  touch();
  _dragY = y;
  _dragG = _g;
  // A reset re-anchors the drag at the default, so that a drag going on from here starts there.
  if (alt || ctrl) {
    _dragG = angleOf(DEF);
    commit(_dragG);
  }
  mgraphics.redraw();
}
function ondrag(x, y, button, cmd, shift) {
  touch();
  if (!button) {
    mgraphics.redraw();
    return;
  }
  var span = !CONT && _snap ? 240 : (shift ? 1100 : 200);
  commit(_dragG + (_dragY - y) * (AMAX - AMIN) / span);
}
function ondblclick(x, y) {
  touch();
  _dragY = y;
  _dragG = angleOf(DEF);
  commit(_dragG);
}

function readoutText(v) {
  if (!CONT) {
    var k = Math.round(v);
    return (Math.abs(v - k) > 0.02 ? "~" : "") + (LABELS[k] || "");
  }
  if (FMT === "hz") return v < 1000 ? Math.round(v) + " Hz" : (v / 1000).toFixed(2) + " kHz";
  if (FMT === "db") return (v > 0.04 ? "+" : "") + v.toFixed(1) + " dB";
  if (FMT === "pct") return Math.round(v) + "%";
  if (FMT === "tone") return Math.abs(v) < 0.05 ? "FLAT" : (v < 0 ? "LF " : "HF ") + Math.abs(v).toFixed(1);
  if (FMT === "bal") return Math.abs(v) < 0.5 ? "M = S" : (v < 0 ? "M " + Math.round(-v) : "S " + Math.round(v));
  if (FMT === "int") return String(Math.round(v));
  return (v > 0.04 ? "+" : "") + v.toFixed(1);
}

function disc(x, y, r) {
  mgraphics.ellipse(x - r, y - r, 2 * r, 2 * r);
  mgraphics.fill();
}
function ring(x, y, r, width) {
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
// An arc between two knob angles in degrees from twelve o'clock.
function knobArc(cx, cy, r, g0, g1, width) {
  mgraphics.set_line_width(width);
  mgraphics.arc(cx, cy, r, (g0 - 90) * Math.PI / 180, (g1 - 90) * Math.PI / 180);
  mgraphics.stroke();
}

function scaleTexts(cx, cy, rr, fs) {
  mgraphics.select_font_face("Arial Bold");
  mgraphics.set_font_size(fs);
  for (var i = 0; i < N; i++) {
    if (LABELS[i] === "") continue;
    var a = ANGLES[i] * Math.PI / 180, sx = Math.sin(a), sy = -Math.cos(a);
    var m = mgraphics.text_measure(LABELS[i]);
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
    mgraphics.set_source_rgba(TEAL[0], TEAL[1], TEAL[2], 0.20);
    disc(x, y, 2.3 * s);
    mgraphics.set_source_rgba(TEAL[0], TEAL[1], TEAL[2], 0.45);
    disc(x, y, 1.5 * s);
    mgraphics.set_source_rgb(0.75, 1.0, 0.98);
    disc(x, y, 0.9 * s);
  } else {
    mgraphics.set_source_rgba(TEALD[0], TEALD[1], TEALD[2], 1);
    disc(x, y, s);
  }
}

function lampRing(cx, cy) {
  var r = RAD + 6.5, i, a;
  if (!CONT) {
    for (i = 0; i < N; i++) {
      a = ANGLES[i] * Math.PI / 180;
      dot(cx + r * Math.sin(a), cy - r * Math.cos(a), 1.9, _act && Math.round(_v) === i);
    }
    return;
  }
  for (i = 0; i < 15; i++) {
    var g = AMIN + (AMAX - AMIN) * i / 14, lit;
    if (BIPOLAR) {
      if (_g >= 0) lit = g >= -0.01 && g <= _g + 0.5;
      else lit = g >= _g - 0.5 && g <= 0.01;
    } else {
      lit = g <= _g + 0.5;
    }
    a = g * Math.PI / 180;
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
  line(cx + 0.15 * cr * ux, cy + 0.15 * cr * uy, cx + 0.97 * R * ux, cy + 0.97 * R * uy, Math.max(1.6, 0.10 * R));
}

function advKnob(cx, cy, ux, uy) {
  var R = RAD, r0 = R + 3.5;
  mgraphics.set_source_rgb(0.06, 0.07, 0.08);
  knobArc(cx, cy, r0, AMIN, AMAX, 2.6);
  if (_act) {
    var a0 = BIPOLAR ? 0 : AMIN;
    var from = _g < a0 ? _g : a0, to = _g < a0 ? a0 : _g;
    mgraphics.set_source_rgba(TEAL[0], TEAL[1], TEAL[2], 0.25);
    knobArc(cx, cy, r0, from, to, 5.0);
    mgraphics.set_source_rgba(TEAL[0], TEAL[1], TEAL[2], 1);
    knobArc(cx, cy, r0, from, to, 2.2);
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
  line(cx + 0.30 * R * ux, cy + 0.30 * R * uy, cx + 0.92 * R * ux, cy + 0.92 * R * uy, Math.max(1.4, 0.13 * R));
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
  line(cx, cy, cx + 0.9 * R * ux, cy + 0.9 * R * uy, 1.5);
}

function paint() {
  var w = box.rect[2] - box.rect[0], h = box.rect[3] - box.rect[1], cx = w / 2;
  var cy = ADV && FMT !== "none" ? RAD + 6 : h / 2;
  var g = _g * Math.PI / 180, ux = Math.sin(g), uy = -Math.cos(g), m;
  if (STYLE === "big") {
    scaleTexts(cx, cy, RAD + 13, RAD >= 22 ? 9 : 8.2);
    lampRing(cx, cy);
    bigKnob(cx, cy, ux, uy);
  } else if (STYLE === "mini") {
    miniKnob(cx, cy, ux, uy);
  } else {
    if (LABELS[0] !== "") scaleTexts(cx, cy, RAD + 9, 7.5);
    advKnob(cx, cy, ux, uy);
    if (FMT !== "none") {
      var line1 = readoutText(_v);
      mgraphics.select_font_face("Arial Bold");
      mgraphics.set_font_size(8.5);
      m = mgraphics.text_measure(line1);
      mgraphics.set_source_rgba(TEAL[0], TEAL[1], TEAL[2], _act ? 1 : 0.35);
      mgraphics.move_to(cx - m[0] / 2, cy + RAD + 9 + 0.7 * m[1]);
      mgraphics.show_text(line1);
    }
  }
  if (!_act) {
    mgraphics.set_source_rgba(0.12, 0.13, 0.14, 0.45);
    disc(cx, cy, RAD + 1);
  }
  if (_show && !(ADV && FMT !== "none")) {
    var text = readoutText(_v);
    if (text === "") return;
    mgraphics.select_font_face("Arial Bold");
    mgraphics.set_font_size(9);
    m = mgraphics.text_measure(text);
    var pw = m[0] + 8, ph = m[1] + 5, px = cx - pw / 2;
    var py = cy - RAD - ph - 2;
    if (py < 0) py = cy + RAD + 2;
    mgraphics.set_source_rgba(0.03, 0.04, 0.05, 0.94);
    mgraphics.rectangle_rounded(px, py, pw, ph, 3, 3);
    mgraphics.fill();
    mgraphics.set_source_rgba(TEAL[0], TEAL[1], TEAL[2], 0.9);
    mgraphics.set_line_width(1);
    mgraphics.rectangle_rounded(px + 0.5, py + 0.5, pw - 1, ph - 1, 3, 3);
    mgraphics.stroke();
    mgraphics.set_source_rgba(0.95, 0.98, 0.98, 1);
    mgraphics.move_to(cx - m[0] / 2, py + ph / 2 + 0.34 * m[1]);
    mgraphics.show_text(text);
  }
}
