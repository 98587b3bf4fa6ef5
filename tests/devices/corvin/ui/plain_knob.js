// The knob written out plainly in its three looks (big dial knob, small pointer knob, screwdriver
// trim) with its drag and readout: the yardstick the panel's knob script is held against call
// for call.
autowatch = 1;
inlets = 1;
outlets = 1;
mgraphics.init();
mgraphics.relative_coords = 0;
mgraphics.autofill = 0;

var STYLE = jsarguments.length > 1 ? String(jsarguments[1]) : "big";
var RAD = jsarguments.length > 2 ? parseFloat(jsarguments[2]) : 50;
var VMIN = jsarguments.length > 3 ? parseFloat(jsarguments[3]) : 0;
var VMAX = jsarguments.length > 4 ? parseFloat(jsarguments[4]) : 10.5;
var DEF = jsarguments.length > 5 ? parseFloat(jsarguments[5]) : 5;
var STEPS = jsarguments.length > 6 ? parseInt(jsarguments[6]) : 0;
var LX = -0.62, LY = -0.78;

var _v = DEF, _dragY = 0, _dragV = 0, _show = 0;
var _hide = new Task(function () {
  _show = 0;
  mgraphics.redraw();
}, this);

function clamp(v) { return Math.max(VMIN, Math.min(VMAX, v)); }
function quantize(v) {
  if (!(STEPS > 1)) return v;
  var st = (VMAX - VMIN) / (STEPS - 1);
  return VMIN + Math.round((v - VMIN) / st) * st;
}

function val(v) { _v = clamp(v); mgraphics.redraw(); }
function msg_float(v) { val(v); }
function msg_int(v) { val(v); }
function bang() { mgraphics.redraw(); }
function onresize() { mgraphics.redraw(); }

function touch() {
  _show = 1;
  _hide.cancel();
  _hide.schedule(900);
}
function send(v) {
  v = quantize(clamp(v));
  if (v !== _v) {
    _v = v;
    outlet(0, _v);
  }
  mgraphics.redraw();
}
function onclick(x, y, button, cmd, shift, caps, alt, ctrl) {
  touch();
  _dragY = y;
  _dragV = _v;
  // A reset re-anchors the drag at the default, so that a drag going on from here starts there.
  if (alt || ctrl) {
    _dragV = DEF;
    send(DEF);
  }
  mgraphics.redraw();
}
function ondrag(x, y, button, cmd, shift) {
  touch();
  if (!button) {
    mgraphics.redraw();
    return;
  }
  var span = STYLE === "big" ? 260 : 160;
  if (shift) span = span * 6;
  send(_dragV + (_dragY - y) * (VMAX - VMIN) / span);
}
function ondblclick(x, y) {
  touch();
  _dragY = y;
  _dragV = DEF;
  send(DEF);
}

function disc(cx, cy, r) {
  if (r <= 0) return;
  mgraphics.ellipse(cx - r, cy - r, 2 * r, 2 * r);
  mgraphics.fill();
}
function ring(cx, cy, r, width) {
  mgraphics.set_line_width(width);
  mgraphics.ellipse(cx - r, cy - r, 2 * r, 2 * r);
  mgraphics.stroke();
}
function dome(cx, cy, r, ga, gb, pull, tr, tg, tb) {
  var n = Math.max(6, Math.round(0.8 * r));
  for (var i = 0; i < n; i++) {
    var t = i / (n - 1), v = ga + (gb - ga) * Math.sqrt(t);
    mgraphics.set_source_rgb(v * tr, v * tg, v * tb);
    disc(cx + LX * r * pull * t, cy + LY * r * pull * t, r * (1 - 0.94 * t));
  }
}
function line(x0, y0, x1, y1, width) {
  mgraphics.set_line_width(width);
  mgraphics.move_to(x0, y0);
  mgraphics.line_to(x1, y1);
  mgraphics.stroke();
}
function arc(cx, cy, r, a0, a1, width) {
  mgraphics.set_line_width(width);
  mgraphics.arc(cx, cy, r, a0, a1);
  mgraphics.stroke();
}

function bigKnob(cx, cy) {
  var R = RAD, rot = _v * 30 * Math.PI / 180, i;
  for (i = 0; i < 6; i++) {
    mgraphics.set_source_rgba(0, 0, 0, 0.10 + 0.03 * i);
    disc(cx + 0.07 * R, cy + 0.11 * R, R * (1.10 - 0.02 * i));
  }
  mgraphics.set_source_rgb(0.34, 0.33, 0.29);
  disc(cx, cy, R);

  var teeth = Math.round(2.6 * R);
  var tw = Math.max(0.8, 0.55 * 2 * Math.PI * R / teeth);
  for (i = 0; i < teeth; i++) {
    var a = 2 * Math.PI * i / teeth + rot, s = Math.sin(a), c = -Math.cos(a);
    var lit = 0.5 + 0.5 * (s * LX + c * LY), v = 0.42 + 0.48 * lit * lit;
    mgraphics.set_source_rgb(v, 0.985 * v, 0.90 * v);
    line(cx + 0.925 * R * s, cy + 0.925 * R * c, cx + 0.995 * R * s, cy + 0.995 * R * c, tw);
  }
  mgraphics.set_source_rgba(0.12, 0.12, 0.13, 0.9);
  ring(cx, cy, R - 0.4, 0.9);

  // Dial.
  var rs = 0.915 * R;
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

  // Scale: the dial turns, so the current value stands at the top.
  mgraphics.set_source_rgb(0.07, 0.065, 0.06);
  for (var h = 0; h <= 105; h++) {
    var ah = -(h / 10 - _v) * 30 * Math.PI / 180, inner, width;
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
    line(cx + 0.965 * rs * Math.sin(ah), cy - 0.965 * rs * Math.cos(ah), cx + inner * rs * Math.sin(ah),
         cy - inner * rs * Math.cos(ah), width);
  }
  mgraphics.select_font_face("Arial Bold");
  mgraphics.set_font_size(Math.max(7, 0.185 * R));
  mgraphics.set_source_rgb(0.05, 0.05, 0.06);
  for (var k = 0; k <= 10; k++) {
    var ak = -(k - _v) * 30 * Math.PI / 180, m = mgraphics.text_measure(String(k));
    mgraphics.save();
    mgraphics.translate(cx + 0.745 * rs * Math.sin(ak), cy - 0.745 * rs * Math.cos(ak));
    mgraphics.rotate(ak);
    mgraphics.move_to(-m[0] / 2, 0.36 * m[1]);
    mgraphics.show_text(String(k));
    mgraphics.restore();
  }

  // Cap.
  var rc = 0.585 * R;
  mgraphics.set_source_rgba(0, 0, 0, 0.35);
  disc(cx + 0.03 * R, cy + 0.045 * R, rc + 0.05 * R);
  mgraphics.set_source_rgb(0.22, 0.22, 0.23);
  disc(cx, cy, rc + 0.035 * R);
  mgraphics.set_source_rgba(1, 1, 1, 0.35);
  arc(cx, cy, rc + 0.03 * R, 0.05 * Math.PI, 0.95 * Math.PI, Math.max(1, 0.02 * R));
  mgraphics.set_source_rgb(0.05, 0.05, 0.05);
  disc(cx, cy, rc);
  dome(cx, cy, rc - Math.max(1.2, 0.03 * R), 0.70, 0.93, 0.16, 1.0, 0.985, 0.93);
  mgraphics.set_source_rgba(0, 0, 0, 0.10);
  ring(cx, cy, 0.8 * rc, 0.8);
  mgraphics.set_source_rgba(1, 1, 1, 0.30);
  mgraphics.ellipse(cx - 0.60 * rc, cy - 0.75 * rc, 0.80 * rc, 0.45 * rc);
  mgraphics.fill();

  // Sheen.
  mgraphics.set_source_rgba(1, 1, 1, 0.10);
  arc(cx, cy, 0.80 * R, 1.02 * Math.PI, 1.58 * Math.PI, 0.10 * R);
  mgraphics.set_source_rgba(0, 0, 0, 0.12);
  arc(cx, cy, 0.80 * R, 0.05 * Math.PI, 0.58 * Math.PI, 0.10 * R);
}

function smallKnob(cx, cy, ux, uy) {
  var R = RAD;
  mgraphics.set_source_rgba(0, 0, 0, 0.5);
  disc(cx + 0.10 * R, cy + 0.16 * R, 1.05 * R);
  mgraphics.set_source_rgb(0.02, 0.02, 0.02);
  disc(cx, cy, R);
  dome(cx, cy, 0.92 * R, 0.05, 0.26, 0.28, 1, 1, 1.05);
  mgraphics.set_source_rgba(1, 1, 1, 0.12);
  mgraphics.ellipse(cx - 0.6 * R, cy - 0.75 * R, 0.8 * R, 0.45 * R);
  mgraphics.fill();
  mgraphics.set_source_rgb(0.96, 0.96, 0.94);
  line(cx + 0.25 * R * ux, cy + 0.25 * R * uy, cx + 0.88 * R * ux, cy + 0.88 * R * uy, Math.max(1.4, 0.14 * R));
}

function screwTrim(cx, cy, ux, uy) {
  var R = RAD;
  mgraphics.set_source_rgba(0, 0, 0, 0.6);
  disc(cx + 0.7, cy + 1.0, R + 0.8);
  dome(cx, cy, R, 0.30, 0.72, 0.2, 1, 1.004, 1.02);
  mgraphics.set_source_rgb(0.12, 0.12, 0.12);
  ring(cx, cy, R - 0.4, 0.8);
  mgraphics.set_source_rgb(0.05, 0.05, 0.05);
  line(cx - 0.78 * R * ux, cy - 0.78 * R * uy, cx + 0.78 * R * ux, cy + 0.78 * R * uy, Math.max(1.4, 0.30 * R));
  mgraphics.set_source_rgb(0.97, 0.97, 0.97);
  disc(cx + 0.55 * R * ux, cy + 0.55 * R * uy, Math.max(0.9, 0.14 * R));
}

// The side-threshold trim shares the screw look with the headroom trim but reads in dB.
function readoutText() {
  if (STYLE === "big") return _v.toFixed(1);
  if (STYLE === "screw") return VMIN < 0 ? _v.toFixed(1) : "HR " + Math.round(_v);
  return Math.round(_v) + " %";
}

function paint() {
  var w = box.rect[2] - box.rect[0], h = box.rect[3] - box.rect[1];
  var cx = w / 2, cy = STYLE === "big" ? h / 2 : RAD + 2;
  var frac = (_v - VMIN) / (VMAX - VMIN);
  var a = (-135 + 270 * frac) * Math.PI / 180, ux = Math.sin(a), uy = -Math.cos(a);
  if (STYLE === "big") bigKnob(cx, cy);
  else if (STYLE === "screw") screwTrim(cx, cy, ux, uy);
  else smallKnob(cx, cy, ux, uy);
  if (!_show) return;

  var text = readoutText();
  mgraphics.select_font_face("Arial Bold");
  mgraphics.set_font_size(STYLE === "big" ? 12 : 9);
  var m = mgraphics.text_measure(text);
  var pw = m[0] + 10, ph = m[1] + 7, px = cx - pw / 2;
  var py = STYLE === "big" ? cy - ph / 2 : cy + RAD + 2;
  mgraphics.set_source_rgba(0.03, 0.03, 0.035, 0.92);
  mgraphics.rectangle_rounded(px, py, pw, ph, 3.5, 3.5);
  mgraphics.fill();
  mgraphics.set_source_rgba(0.98, 0.72, 0.10, 0.95);
  mgraphics.set_line_width(1);
  mgraphics.rectangle_rounded(px + 0.5, py + 0.5, pw - 1, ph - 1, 3.5, 3.5);
  mgraphics.stroke();
  mgraphics.set_source_rgba(1.0, 0.86, 0.35, 1);
  mgraphics.move_to(cx - m[0] / 2, py + ph / 2 + 0.36 * m[1]);
  mgraphics.show_text(text);
}
