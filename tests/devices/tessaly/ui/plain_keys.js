// The push buttons written out plainly in their looks (amber, teal and tealv, flat and flatv):
// the yardstick the panel's key script is held against call for call.
autowatch = 1;
inlets = 1;
outlets = 1;
mgraphics.init();
mgraphics.relative_coords = 0;
mgraphics.autofill = 0;

var LOOK = jsarguments.length > 1 ? String(jsarguments[1]) : "amber";
var KIND = jsarguments.length > 2 ? String(jsarguments[2]) : "toggle";
var IDX = jsarguments.length > 3 ? parseInt(jsarguments[3]) : 0;
var LABEL = jsarguments.length > 4 ? String(jsarguments[4]) : "";
if (LABEL.charAt(0) === "_") LABEL = LABEL.substring(1);
var STATES = LABEL.split("|");

var violet = LOOK === "tealv" || LOOK === "flatv";
var ACC = violet ? [0.68, 0.42, 1.0] : [0.18, 0.86, 0.82];
var ACCH = violet ? [0.90, 0.80, 1.0] : [0.70, 1.0, 0.98];
var ACCL = violet ? [0.50, 0.26, 0.86] : [0.12, 0.72, 0.70];
var ACCD = violet ? [0.30, 0.20, 0.42] : [0.16, 0.30, 0.30];
var ACCK = violet ? [0.10, 0.04, 0.16] : [0.03, 0.10, 0.10];
var ACCT = violet ? [0.70, 0.56, 0.92] : [0.30, 0.78, 0.76];

var _v = 0, _act = 1, _press = 0;

function on() {
  if (KIND === "radio") return Math.round(_v) === IDX;
  if (KIND === "cycle") return Math.round(_v) > 0;
  return _v > 0.5;
}

function val(v) {
  _v = v;
  _press = 0;
  mgraphics.redraw();
}
function msg_int(v) { val(v); }
function msg_float(v) { val(v); }
function act(v) {
  _act = v ? 1 : 0;
  mgraphics.redraw();
}
function bang() { mgraphics.redraw(); }
function onresize() { mgraphics.redraw(); }
function onidle() {
  _press = 0;
  mgraphics.redraw();
}
function onidleout() {
  _press = 0;
  mgraphics.redraw();
}

function onclick(x, y, button, cmd, shift) {
  _press = 1;
  if (KIND === "radio") {
    _v = IDX;
  } else if (KIND === "cycle") {
    var n = Math.max(IDX, 2);
    if (shift) _v = (Math.round(_v) + n - 1) % n;
    else _v = (Math.round(_v) + 1) % n;
  } else {
    _v = _v > 0.5 ? 0 : 1;
  }
  outlet(0, _v);
  mgraphics.redraw();
}
function ondrag(x, y, button) {
  if (!button && _press) {
    _press = 0;
    mgraphics.redraw();
  }
}

function rounded(x, y, w, h, r) {
  mgraphics.rectangle_rounded(x, y, w, h, r, r);
  mgraphics.fill();
}
function label(s, x, y, size, c) {
  mgraphics.select_font_face("Arial Bold");
  mgraphics.set_font_size(size);
  var m = mgraphics.text_measure(s);
  mgraphics.set_source_rgba(c[0], c[1], c[2], 1);
  mgraphics.move_to(x - m[0] / 2, y + 0.34 * m[1]);
  mgraphics.show_text(s);
}
function shownLabel() {
  if (KIND !== "cycle") return LABEL;
  var s = STATES[Math.round(_v)];
  return s === undefined ? "" : s;
}

function amber(x, y, w, h, lit) {
  mgraphics.set_source_rgb(0.02, 0.02, 0.02);
  rounded(x, y, w, h, 3);
  var p = mgraphics.pattern_create_linear(0, y + 1, 0, y + h - 1);
  if (lit) {
    p.add_color_stop_rgba(0, 1.0, 0.78, 0.38, 1);
    p.add_color_stop_rgba(0.5, 0.98, 0.56, 0.14, 1);
    p.add_color_stop_rgba(1, 0.80, 0.36, 0.06, 1);
  } else {
    p.add_color_stop_rgba(0, 0.42, 0.40, 0.37, 1);
    p.add_color_stop_rgba(1, 0.24, 0.23, 0.22, 1);
  }
  mgraphics.set_source(p);
  rounded(x + 1.5, y + 1.5 + _press, w - 3, h - 3, 2.5);
  if (lit) {
    mgraphics.set_source_rgba(1.0, 0.85, 0.55, 0.35);
    rounded(x + 3, y + 3, w - 6, 0.45 * (h - 6), 2);
  } else {
    mgraphics.set_source_rgba(1, 1, 1, 0.08);
    rounded(x + 3, y + 3, w - 6, 0.4 * (h - 6), 2);
  }
  if (LABEL !== "") {
    label(shownLabel(), x + w / 2, y + 0.53 * h + _press, Math.min(9.5, 0.36 * h),
          lit ? [0.30, 0.12, 0.02] : [0.82, 0.80, 0.76]);
  }
}

function teal(x, y, w, h, lit) {
  var s = Math.min(w, h), bx = x + (w - s) / 2, by = y + (h - s) / 2;
  mgraphics.set_source_rgb(0.02, 0.02, 0.02);
  rounded(bx, by, s, s, 2.5);
  var top = lit ? ACCH : [0.46, 0.47, 0.48], bottom = lit ? ACCL : [0.26, 0.27, 0.28];
  if (lit) {
    mgraphics.set_source_rgba(ACC[0], ACC[1], ACC[2], 0.25);
    rounded(bx - 2, by - 2, s + 4, s + 4, 4);
  }
  var p = mgraphics.pattern_create_linear(0, by, 0, by + s);
  p.add_color_stop_rgba(0, top[0], top[1], top[2], 1);
  p.add_color_stop_rgba(1, bottom[0], bottom[1], bottom[2], 1);
  mgraphics.set_source(p);
  rounded(bx + 1.5, by + 1.5 + _press, s - 3, s - 3, 2);
  mgraphics.set_source_rgba(1, 1, 1, 0.14);
  rounded(bx + 2.5, by + 2.5, s - 5, 0.4 * (s - 5), 1.5);
}

function flat(x, y, w, h, lit) {
  mgraphics.set_source_rgb(0.04, 0.05, 0.06);
  rounded(x, y, w, h, 3);
  if (lit) {
    mgraphics.set_source_rgba(ACC[0], ACC[1], ACC[2], 1);
    rounded(x + 1, y + 1, w - 2, h - 2, 2.5);
  } else {
    mgraphics.set_source_rgba(ACCD[0], ACCD[1], ACCD[2], 1);
    mgraphics.set_line_width(1);
    mgraphics.rectangle_rounded(x + 0.5, y + 0.5, w - 1, h - 1, 3, 3);
    mgraphics.stroke();
  }
  label(shownLabel(), x + w / 2, y + 0.53 * h, Math.min(9, 0.55 * h), lit ? ACCK : ACCT);
}

function paint() {
  var w = box.rect[2] - box.rect[0], h = box.rect[3] - box.rect[1];
  var lit = on() && _act === 1;
  if (LOOK === "teal" || LOOK === "tealv") teal(0, 0, w, h, lit);
  else if (LOOK === "flat" || LOOK === "flatv") flat(0, 0, w, h, lit);
  else amber(0, 0, w, h, lit);
  if (_act === 0) {
    mgraphics.set_source_rgba(0.10, 0.11, 0.12, 0.5);
    mgraphics.rectangle(0, 0, w, h);
    mgraphics.fill();
  }
}
