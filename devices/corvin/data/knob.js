// Every continuous control of a strip: the large knurled knob with its turning numbered dial
// ("big": input, attack, release, output), the small pointer knob ("small": mix) and the
// screwdriver trim ("screw": headroom, side threshold). A vertical drag sets the value and
// sends it; the patch's messages set what is shown. A readout shows the value while the control
// is handled. Arguments: style, radius, lowest, highest, default, positions (0: continuous).
// Uses dome.js, drag.js, plate.js, shadow.js and screw.js.
autowatch = 1;
inlets = 1;
outlets = 1;
mgraphics.init();
mgraphics.relative_coords = 0;
mgraphics.autofill = 0;

function argument(i, fallback, convert) {
  return jsarguments.length > i ? convert(jsarguments[i]) : fallback;
}
var STYLE = argument(1, "big", String);
var RAD = argument(2, 50, parseFloat);
var VMIN = argument(3, 0, parseFloat);
var VMAX = argument(4, 10.5, parseFloat);
var DEF = argument(5, 5, parseFloat);
var STEPS = argument(6, 0, parseInt);

// Pixels for the whole range: the big knobs travel further; shift makes any drag six times finer.
var SPAN_BIG = 260, SPAN_SMALL = 160, FINE = 6;
var DIAL_DEGREES_PER_UNIT = 30;

var _v = DEF;
var _drag = new KnobDrag();
var _readout = new ValuePlate(900);
var LX = -0.62, LY = -0.78;  // towards the light, upper left
var DOME = new Dome({
  count: function (r) { return Math.max(6, Math.round(0.8 * r)); },
  shade: Math.sqrt,
  radius: function (t) { return 1 - 0.94 * t; },
  offset: function (t) { return t; },
  light: [LX, LY]
});
var SHADOW = new Shadow({
  count: 6,
  radius: function (r, k) { return r * (1.10 - 0.02 * k); },
  shift: function () { return 1; },
  colour: function (k) { return [0, 0, 0, 0.10 + 0.03 * k]; }
});
var SCREW = new Screw({
  shadow: {colour: [0, 0, 0, 0.6], dx: 0.7, dy: 1.0, grow: 0.8},
  head: {dome: DOME, lo: 0.30, hi: 0.72, pull: 0.2, tint: [1, 1.004, 1.02]},
  rim: {colour: [0.12, 0.12, 0.12], inset: 0.4, width: 0.8},
  slot: {colour: [0.05, 0.05, 0.05], width: function (r) { return Math.max(1.4, 0.30 * r); }, reach: 0.78},
  marker: {colour: [0.97, 0.97, 0.97], at: 0.55, radius: function (r) { return Math.max(0.9, 0.14 * r); }}
});

function clamp(v) { return Math.max(VMIN, Math.min(VMAX, v)); }
function quantize(v) {
  if (STEPS <= 1) return v;
  var st = (VMAX - VMIN) / (STEPS - 1);
  return VMIN + Math.round((v - VMIN) / st) * st;
}

function val(v) {
  _v = clamp(v);
  mgraphics.redraw();
}
function msg_float(v) { val(v); }
function msg_int(v) { val(v); }
function bang() { mgraphics.redraw(); }
function onresize() { mgraphics.redraw(); }

function send(v) {
  v = quantize(clamp(v));
  if (v !== _v) {
    _v = v;
    outlet(0, _v);
  }
  mgraphics.redraw();
}

function onclick(x, y, button, cmd, shift, caps, alt, ctrl) {
  _readout.touch();
  _drag.begin(y, _v);
  if (alt || ctrl) send(_drag.reset(y, DEF));
  mgraphics.redraw();
}
function ondrag(x, y, button, cmd, shift) {
  _readout.touch();
  if (!button) return mgraphics.redraw();
  var span = (STYLE === "big" ? SPAN_BIG : SPAN_SMALL) * (shift ? FINE : 1);
  send(_drag.value(y, VMAX - VMIN, span));
}
function ondblclick(x, y) {
  _readout.touch();
  send(_drag.reset(y, DEF));
}

function arcStroke(cx, cy, r, a0, a1, width) {
  mgraphics.set_line_width(width);
  mgraphics.arc(cx, cy, r, a0, a1);
  mgraphics.stroke();
}
function line(x0, y0, x1, y1, width) {
  mgraphics.set_line_width(width);
  mgraphics.move_to(x0, y0);
  mgraphics.line_to(x1, y1);
  mgraphics.stroke();
}

function knurl(cx, cy, R, rot) {
  var teeth = Math.round(2.6 * R);
  var width = Math.max(0.8, 0.55 * 2 * Math.PI * R / teeth);
  for (var i = 0; i < teeth; i++) {
    var a = 2 * Math.PI * i / teeth + rot, s = Math.sin(a), c = -Math.cos(a);
    var lit = 0.5 + 0.5 * (s * LX + c * LY), v = 0.42 + 0.48 * lit * lit;
    mgraphics.set_source_rgb(v, 0.985 * v, 0.90 * v);
    line(cx + 0.925 * R * s, cy + 0.925 * R * c, cx + 0.995 * R * s, cy + 0.995 * R * c, width);
  }
}

// The numbered dial turns with the value, so the current value always sits under the index mark.
function dial(cx, cy, R) {
  var rs = 0.915 * R, i;
  mgraphics.set_source_rgb(0.50, 0.49, 0.44);
  disc(cx, cy, rs);
  var n = Math.round(rs);
  for (i = 0; i < n; i++) {
    var t = i / (n - 1), vv = 0.66 + 0.22 * Math.sqrt(t);
    mgraphics.set_source_rgb(vv, 0.975 * vv, 0.88 * vv);
    disc(cx + 0.18 * LX * rs * t, cy + 0.18 * LY * rs * t, rs * (1 - 0.55 * t));
  }
  mgraphics.set_source_rgba(0, 0, 0, 0.035);
  for (i = 0; i < 5; i++) ring(cx, cy, rs * (0.66 + 0.065 * i), 0.6);

  mgraphics.set_source_rgb(0.07, 0.065, 0.06);
  for (var h = 0; h <= 105; h++) {
    var a = -(h / 10 - _v) * DIAL_DEGREES_PER_UNIT * Math.PI / 180, inner, width;
    if (h % 10 === 0) {
      inner = 0.85;
      width = Math.max(1.1, 0.026 * R);
    } else if (h % 5 === 0) {
      inner = 0.885;
      width = Math.max(0.9, 0.02 * R);
    } else {
      inner = 0.92;
      width = Math.max(0.55, 0.011 * R);
    }
    line(cx + 0.965 * rs * Math.sin(a), cy - 0.965 * rs * Math.cos(a), cx + inner * rs * Math.sin(a),
         cy - inner * rs * Math.cos(a), width);
  }
  mgraphics.select_font_face("Arial Bold");
  mgraphics.set_font_size(Math.max(7, 0.185 * R));
  mgraphics.set_source_rgb(0.05, 0.05, 0.06);
  for (var k = 0; k <= 10; k++) {
    var ak = -(k - _v) * DIAL_DEGREES_PER_UNIT * Math.PI / 180, m = mgraphics.text_measure(String(k));
    mgraphics.save();
    mgraphics.translate(cx + 0.745 * rs * Math.sin(ak), cy - 0.745 * rs * Math.cos(ak));
    mgraphics.rotate(ak);
    mgraphics.move_to(-m[0] / 2, 0.36 * m[1]);
    mgraphics.show_text(String(k));
    mgraphics.restore();
  }
}

function cap(cx, cy, R) {
  var rc = 0.585 * R;
  mgraphics.set_source_rgba(0, 0, 0, 0.35);
  disc(cx + 0.03 * R, cy + 0.045 * R, rc + 0.05 * R);
  mgraphics.set_source_rgb(0.22, 0.22, 0.23);
  disc(cx, cy, rc + 0.035 * R);
  mgraphics.set_source_rgba(1, 1, 1, 0.35);
  arcStroke(cx, cy, rc + 0.03 * R, 0.05 * Math.PI, 0.95 * Math.PI, Math.max(1, 0.02 * R));
  mgraphics.set_source_rgb(0.05, 0.05, 0.05);
  disc(cx, cy, rc);
  DOME.draw(cx, cy, rc - Math.max(1.2, 0.03 * R), 0.70, 0.93, 0.16, 1.0, 0.985, 0.93);
  mgraphics.set_source_rgba(0, 0, 0, 0.10);
  ring(cx, cy, 0.8 * rc, 0.8);
  mgraphics.set_source_rgba(1, 1, 1, 0.30);
  mgraphics.ellipse(cx - 0.60 * rc, cy - 0.75 * rc, 0.80 * rc, 0.45 * rc);
  mgraphics.fill();
}

function bigKnob(cx, cy) {
  var R = RAD;
  SHADOW.draw(cx, cy, R, 0.07 * R, 0.11 * R);
  mgraphics.set_source_rgb(0.34, 0.33, 0.29);
  disc(cx, cy, R);
  knurl(cx, cy, R, _v * DIAL_DEGREES_PER_UNIT * Math.PI / 180);
  mgraphics.set_source_rgba(0.12, 0.12, 0.13, 0.9);
  ring(cx, cy, R - 0.4, 0.9);
  dial(cx, cy, R);
  cap(cx, cy, R);
  mgraphics.set_source_rgba(1, 1, 1, 0.10);
  arcStroke(cx, cy, 0.80 * R, 1.02 * Math.PI, 1.58 * Math.PI, 0.10 * R);
  mgraphics.set_source_rgba(0, 0, 0, 0.12);
  arcStroke(cx, cy, 0.80 * R, 0.05 * Math.PI, 0.58 * Math.PI, 0.10 * R);
}

// Pointer direction of the small knob and the trim: 270 degrees of travel centred on the top.
function pointer(frac) {
  var a = (-135 + 270 * frac) * Math.PI / 180;
  return [Math.sin(a), -Math.cos(a), a];
}

function smallKnob(cx, cy, frac) {
  var R = RAD, u = pointer(frac);
  mgraphics.set_source_rgba(0, 0, 0, 0.5);
  disc(cx + 0.10 * R, cy + 0.16 * R, 1.05 * R);
  mgraphics.set_source_rgb(0.02, 0.02, 0.02);
  disc(cx, cy, R);
  DOME.draw(cx, cy, 0.92 * R, 0.05, 0.26, 0.28, 1, 1, 1.05);
  mgraphics.set_source_rgba(1, 1, 1, 0.12);
  mgraphics.ellipse(cx - 0.6 * R, cy - 0.75 * R, 0.8 * R, 0.45 * R);
  mgraphics.fill();
  mgraphics.set_source_rgb(0.96, 0.96, 0.94);
  line(cx + 0.25 * R * u[0], cy + 0.25 * R * u[1], cx + 0.88 * R * u[0], cy + 0.88 * R * u[1], Math.max(1.4, 0.14 * R));
}

// The readout: one decimal on the big knobs, the side threshold in dB with one decimal, the
// headroom trim as "HR" and whole dB, the mix as whole percent.
function readoutText() {
  if (STYLE === "big") return _v.toFixed(1);
  if (STYLE === "screw") return VMIN < 0 ? _v.toFixed(1) : "HR " + Math.round(_v);
  return Math.round(_v) + " %";
}

// The readout plate: over the cap on the big knobs, under the knob on the others.
function readout(cx, cy) {
  var big = STYLE === "big";
  var top = function (ph) { return big ? cy - ph / 2 : cy + RAD + 2; };
  _readout.draw(readoutText(), cx, top, {
    face: "Arial Bold", size: big ? 12 : 9, padX: 10, padY: 7, radius: 3.5, fill: [0.03, 0.03, 0.035, 0.92],
    edge: [0.98, 0.72, 0.10, 0.95], ink: [1.0, 0.86, 0.35, 1], edgeWidth: 1,
    baseline: function (top, ph, textHeight) { return top + ph / 2 + 0.36 * textHeight; }
  });
}

function paint() {
  var w = box.rect[2] - box.rect[0], h = box.rect[3] - box.rect[1];
  var cx = w / 2, cy = STYLE === "big" ? h / 2 : RAD + 2;
  var frac = (_v - VMIN) / (VMAX - VMIN);
  if (STYLE === "big") bigKnob(cx, cy);
  else if (STYLE === "screw") SCREW.draw(cx, cy, RAD, pointer(frac)[2], true);
  else smallKnob(cx, cy, frac);
  if (_readout.shown) readout(cx, cy);
}
