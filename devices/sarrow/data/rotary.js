// One knob of the preamplifier's panel: a wing-shaped switch, a fluted knob over a clear skirt, a
// frequency ring around a gain knob, or a small fluted knob. Its scale comes from its arguments:
// style, outer radius R, then one control spec, or two for the concentric "conc" (ring first):
//   "step", n, default, n angles, n names      or      "cont", min, max, default, first, last angle, unit
// Angles are degrees clockwise from twelve o'clock; names and units carry a leading "_".
autowatch = 1;
inlets = 1;
outlets = 1;
mgraphics.init();
mgraphics.relative_coords = 0;
mgraphics.autofill = 0;

var STYLE = String(jsarguments[1]);
var R = Number(jsarguments[2]);
var CONCENTRIC = STYLE === "conc";
var RING_SHARE = 0.70;          // the ring's inner radius, as a share of R
var STEP_PIXELS = 14, STEP_PIXELS_FINE = 30;
var CONT_PIXELS = 180, CONT_PIXELS_FINE = 900;

// The controls of this knob, read from the argument list.
var controls = (function () {
  var list = [], i = 3;
  while (i < jsarguments.length) {
    var kind = jsarguments[i], c;
    if (kind === "step") {
      var n = Number(jsarguments[i + 1]);
      c = {kind: "step", n: n, def: Number(jsarguments[i + 2]), angles: [], names: []};
      for (var k = 0; k < n; k++) {
        c.angles.push(Number(jsarguments[i + 3 + k]));
        c.names.push(unmarked(jsarguments[i + 3 + n + k]));
      }
      i += 3 + 2 * n;
    } else if (kind === "cont") {
      c = {kind: "cont", min: Number(jsarguments[i + 1]), max: Number(jsarguments[i + 2]), def: Number(jsarguments[i + 3]),
           first: Number(jsarguments[i + 4]), last: Number(jsarguments[i + 5]), unit: unmarked(jsarguments[i + 6])};
      i += 7;
    } else {
      break;
    }
    c.v = c.def;
    list.push(c);
  }
  return list;
})();

var drag = new KnobDrag();
var dragIndex = 0;
var plate = new ValuePlate(900);
var plateIndex = 0;

function centre() { return [box.rect[2] / 2, box.rect[3] / 2]; }

function clampStep(c, x) { return Math.max(0, Math.min(c.n - 1, Math.round(x))); }

// Degrees clockwise from twelve o'clock, not clamped for a continuous control.
function angleOf(c) {
  if (c.kind === "step") return c.angles[clampStep(c, c.v)];
  return c.first + (c.v - c.min) / (c.max - c.min) * (c.last - c.first);
}
function pointer(degrees) {
  var a = degrees * Math.PI / 180;
  return [Math.sin(a), -Math.cos(a)];
}

function send(i) {
  var v = controls[i].v;
  if (CONCENTRIC) outlet(0, i === 0 ? "outer" : "inner", v);
  else outlet(0, v);
}
function setControl(i, x) {
  var c = controls[i];
  var next = c.kind === "step" ? clampStep(c, x) : Math.max(c.min, Math.min(c.max, x));
  if (next !== c.v) {
    c.v = next;
    send(i);
  }
  mgraphics.redraw();
}

function hit(x, y) {
  if (!CONCENTRIC) return 0;
  var m = centre();
  return Math.sqrt((x - m[0]) * (x - m[0]) + (y - m[1]) * (y - m[1])) > RING_SHARE * R ? 0 : 1;
}
function touch(i) {
  plateIndex = i;
  plate.touch();
}

function onclick(x, y, button, cmd, shift, capslock, option, ctrl) {
  dragIndex = hit(x, y);
  var c = controls[dragIndex];
  drag.begin(y, c.v);
  touch(dragIndex);
  if (option || ctrl) setControl(dragIndex, drag.reset(y, c.def));
  mgraphics.redraw();
}
function ondrag(x, y, button, cmd, shift) {
  touch(dragIndex);
  if (!button) return mgraphics.redraw();
  var c = controls[dragIndex];
  if (c.kind === "step") setControl(dragIndex, drag.value(y, 1, shift ? STEP_PIXELS_FINE : STEP_PIXELS));
  else setControl(dragIndex, drag.value(y, c.max - c.min, shift ? CONT_PIXELS_FINE : CONT_PIXELS));
}
function ondblclick(x, y) {
  var i = hit(x, y), c = controls[i];
  touch(i);
  if (c.kind === "cont") {
    dragIndex = i;
    setControl(i, drag.reset(y, c.def));
  } else {
    mgraphics.redraw();
  }
}

// Values from the patch are shown as they come; nothing is sent back.
function val(x) {
  controls[0].v = Number(x);
  mgraphics.redraw();
}
function outer(x) { val(x); }
function inner(x) {
  if (controls.length < 2) return;
  controls[1].v = Number(x);
  mgraphics.redraw();
}
function msg_float(x) { val(x); }
function msg_int(x) { val(x); }
function bang() { mgraphics.redraw(); }
function onresize() { mgraphics.redraw(); }

function readout(c) {
  if (c.kind === "step") {
    var name = c.names[Math.round(c.v)];
    return name === undefined ? "" : name;
  }
  if (c.unit === "dB") return (c.v > 0.05 ? "+" : "") + c.v.toFixed(1) + " dB";
  if (c.unit === "out") return c.v <= c.min + 0.05 ? "OFF" : c.v.toFixed(1) + " dB";
  return c.v.toFixed(1);
}

// ---- Drawing

function rgba(c, a) { mgraphics.set_source_rgba(c[0], c[1], c[2], a === undefined ? 1 : a); }
function line(x0, y0, x1, y1, width) {
  mgraphics.set_line_width(width);
  mgraphics.move_to(x0, y0);
  mgraphics.line_to(x1, y1);
  mgraphics.stroke();
}
function arcStroke(cx, cy, r, a0, a1, width) {
  mgraphics.set_line_width(width);
  mgraphics.arc(cx, cy, r, a0, a1);
  mgraphics.stroke();
}
function ellipseFill(x, y, w, h) {
  mgraphics.ellipse(x, y, w, h);
  mgraphics.fill();
}
// The knobs' domes run evenly between two colours, each channel on its own, the highlight
// drifting up and to the left: n = max(6, round(0.8 r)) discs shrinking to 0.18 of the radius.
function colourDome(cx, cy, r, c0, c1, drift) {
  var n = Math.max(6, Math.round(0.8 * r));
  for (var i = 0; i < n; i++) {
    var t = i / (n - 1);
    mgraphics.set_source_rgb(c0[0] + (c1[0] - c0[0]) * t, c0[1] + (c1[1] - c0[1]) * t, c0[2] + (c1[2] - c0[2]) * t);
    disc(cx - r * drift * t, cy - 1.2 * r * drift * t, r * (1 - 0.82 * t));
  }
}

// A dark clear skirt with a washer ring, a lit rim and a reflection.
function clearSkirt(cx, cy, r) {
  mgraphics.set_source_rgba(0, 0, 0, 0.45);
  disc(cx + 0.05 * r, cy + 0.09 * r, 1.02 * r);
  mgraphics.set_source_rgba(0.16, 0.17, 0.18, 0.92);
  disc(cx, cy, r);
  mgraphics.set_source_rgba(0.55, 0.56, 0.55, 0.55);
  ring(cx, cy, 0.80 * r, Math.max(1, 0.05 * r));
  mgraphics.set_source_rgba(0.85, 0.86, 0.84, 0.35);
  arcStroke(cx, cy, 0.80 * r, 0.95 * Math.PI, 1.55 * Math.PI, Math.max(1, 0.03 * r));
  var rim = Math.max(1, 0.06 * r);
  mgraphics.set_source_rgba(0.80, 0.82, 0.82, 0.55);
  arcStroke(cx, cy, 0.96 * r, 0.95 * Math.PI, 1.75 * Math.PI, rim);
  mgraphics.set_source_rgba(0.35, 0.36, 0.37, 0.8);
  arcStroke(cx, cy, 0.96 * r, 1.75 * Math.PI, 2.95 * Math.PI, rim);
  mgraphics.set_source_rgba(1, 1, 1, 0.10);
  ellipseFill(cx - 0.72 * r, cy - 0.86 * r, 1.2 * r, 0.55 * r);
}

function quad(cx, cy, u, p, halfLength, halfWidth, dx, dy) {
  var ax = u[0] * halfLength, ay = u[1] * halfLength, bx = p[0] * halfWidth, by = p[1] * halfWidth;
  mgraphics.move_to(cx + ax + bx + dx, cy + ay + by + dy);
  mgraphics.line_to(cx + ax - bx + dx, cy + ay - by + dy);
  mgraphics.line_to(cx - ax - bx + dx, cy - ay - by + dy);
  mgraphics.line_to(cx - ax + bx + dx, cy - ay + by + dy);
  mgraphics.close_path();
  mgraphics.fill();
}

// A bar-shaped switch knob across a domed cap, over a clear skirt; the pointer is on one end.
function wingKnob(cx, cy, r, degrees, col, wingFactor, capFactor) {
  clearSkirt(cx, cy, r);
  var u = pointer(degrees), p = [-u[1], u[0]];
  var rc = capFactor * r, w = wingFactor * r, hw = 0.21 * r;
  var dk = [0.45 * col[0], 0.45 * col[1], 0.45 * col[2]];
  mgraphics.set_source_rgba(0, 0, 0, 0.45);
  quad(cx, cy, u, p, w, hw, 1.5, 2.2);
  rgba(dk);
  quad(cx, cy, u, p, w, hw, 0, 0);
  rgba([0.95 * col[0], 0.95 * col[1], 0.95 * col[2]]);
  quad(cx, cy, u, p, w - 1, 0.72 * hw, 0, 0);
  var s = p[0] * -0.6 + p[1] * -0.8 > 0 ? 1 : -1;
  var ox = 0.85 * hw * s * p[0], oy = 0.85 * hw * s * p[1], l = w - 1.5;
  mgraphics.set_source_rgba(1, 1, 1, 0.22);
  line(cx - l * u[0] + ox, cy - l * u[1] + oy, cx + l * u[0] + ox, cy + l * u[1] + oy, 1);
  mgraphics.set_source_rgb(0.97, 0.97, 0.95);
  line(cx + 1.02 * rc * u[0], cy + 1.02 * rc * u[1], cx + (w - 1.2) * u[0], cy + (w - 1.2) * u[1], Math.max(1.2, 0.05 * r));
  mgraphics.set_source_rgba(0, 0, 0, 0.35);
  disc(cx + 1, cy + 1.6, 1.03 * rc);
  rgba(dk);
  disc(cx, cy, rc);
  colourDome(cx, cy, 0.94 * rc, [0.80 * col[0], 0.80 * col[1], 0.80 * col[2]],
             [1.08 * col[0] + 0.02, 1.08 * col[1] + 0.02, 1.08 * col[2] + 0.02], 0.04);
  mgraphics.set_source_rgba(0, 0, 0, 0.30);
  ring(cx, cy, 0.86 * rc, 1);
  mgraphics.set_source_rgba(1, 1, 1, 0.09);
  ellipseFill(cx - 0.62 * rc, cy - 0.78 * rc, 0.95 * rc, 0.50 * rc);
}

// A knob with a fluted edge and a domed face; only its index line turns.
function flutedKnob(cx, cy, r, degrees) {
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
  colourDome(cx, cy, 0.75 * r, [0.36, 0.365, 0.375], [0.42, 0.425, 0.435], 0.02);
  mgraphics.set_source_rgba(1, 1, 1, 0.07);
  ellipseFill(cx - 0.55 * r, cy - 0.62 * r, 0.9 * r, 0.45 * r);
  var u = pointer(degrees);
  mgraphics.set_source_rgb(0.96, 0.96, 0.94);
  line(cx + 0.46 * r * u[0], cy + 0.46 * r * u[1], cx + 0.70 * r * u[0], cy + 0.70 * r * u[1], Math.max(1.1, 0.07 * r));
}

// A knurled satin ring with an index cut into it.
function satinRing(cx, cy, ro, ri, degrees) {
  var i, a;
  mgraphics.set_source_rgba(0, 0, 0, 0.5);
  disc(cx + 0.05 * ro, cy + 0.09 * ro, 1.02 * ro);
  for (i = 0; i < 72; i++) {
    var v = 0.50 + 0.22 * (0.5 + 0.5 * Math.cos(2 * Math.PI * i / 72 + 2.35));
    mgraphics.set_source_rgb(v, v, 0.90 * v);
    arcStroke(cx, cy, (ro + ri) / 2, 2 * Math.PI * i / 72, 2 * Math.PI * (i + 1.2) / 72, ro - ri);
  }
  var k = Math.round(3.2 * ro);
  mgraphics.set_source_rgba(0.15, 0.15, 0.14, 0.45);
  for (i = 0; i < k; i++) {
    a = 2 * Math.PI * i / k;
    line(cx + 0.90 * ro * Math.cos(a), cy + 0.90 * ro * Math.sin(a), cx + 0.995 * ro * Math.cos(a), cy + 0.995 * ro * Math.sin(a), 0.8);
  }
  mgraphics.set_source_rgba(0.85, 0.86, 0.80, 0.35);
  ring(cx, cy, 0.885 * ro, 0.8);
  mgraphics.set_source_rgb(0.05, 0.05, 0.05);
  ring(cx, cy, ri + 0.6, 1.4);
  var u = pointer(degrees);
  mgraphics.set_source_rgb(0.03, 0.03, 0.03);
  line(cx + (ri + 1.5) * u[0], cy + (ri + 1.5) * u[1], cx + 0.97 * ro * u[0], cy + 0.97 * ro * u[1], Math.max(1.3, 0.045 * ro));
}

// Centred on its middle, the text on the plate's centre line.
var PLATE_STYLE = {face: "Arial Bold", size: 9, padX: 8, padY: 6, radius: 3, middle: true, fill: [0.04, 0.04, 0.05, 0.9],
                   edge: [0.95, 0.93, 0.85, 0.8], ink: [0.97, 0.97, 0.95, 1], edgeWidth: 1,
                   baseline: function (top, ph, textHeight, middle) { return middle + 0.36 * textHeight; }};

function drawPlate(cx, cy) {
  var text = readout(controls[plateIndex]);
  if (!plate.shown || text === "") return;
  plate.draw(text, cx, CONCENTRIC ? cy : cy + 0.05 * R, PLATE_STYLE);
}

function paint() {
  var m = centre(), cx = m[0], cy = m[1];
  if (STYLE === "red") wingKnob(cx, cy, R, angleOf(controls[0]), [0.40, 0.15, 0.13], 1.22, 0.64);
  else if (STYLE === "blue") wingKnob(cx, cy, R, angleOf(controls[0]), [0.15, 0.22, 0.40], 1.0, 0.52);
  else if (STYLE === "fluted") {
    clearSkirt(cx, cy, R);
    flutedKnob(cx, cy, 0.68 * R, angleOf(controls[0]));
  } else if (CONCENTRIC) {
    satinRing(cx, cy, R, RING_SHARE * R, angleOf(controls[0]));
    flutedKnob(cx, cy, 0.68 * R, angleOf(controls[1]));
  } else {
    flutedKnob(cx, cy, R, angleOf(controls[0]));
  }
  drawPlate(cx, cy);
}
