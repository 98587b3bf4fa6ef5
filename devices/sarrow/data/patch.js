// The preamplifier's patch. Every host parameter feeds the DSP core under its name and shows on
// its panel control; the panel's gestures come back to the parameters; the two concentric band
// controls send "outer" (the frequency ring) and "inner" (the gain knob), which a route splits
// into their two parameters; at load a trigger sends every value once more.

// Host parameters in index order: node, kind, range, start value, DSP name, the panel control
// (ui index), the selector of the message that shows the value on it, and the x of the control's
// left edge.
var PARAMS = [
  {name: 'Noise', kind: 'enum', min: 0, max: 1, init: 1, dsp: 'p_noise', ui: 9, show: 'val', left: 847.6},
  {name: 'Output', kind: 'float', min: -40, max: 0, init: 0, dsp: 'p_out', ui: 8, show: 'val', left: 847.6},
  {name: 'Phase', kind: 'enum', min: 0, max: 1, init: 0, dsp: 'p_phase', ui: 6, show: 'val', left: 729.65},
  {name: 'EQ', kind: 'enum', min: 0, max: 1, init: 1, dsp: 'p_eq', ui: 7, show: 'val', left: 729.65},
  {name: 'High Pass', kind: 'enum', min: 0, max: 4, init: 0, dsp: 'p_hpf', ui: 5, show: 'val', left: 594.39},
  {name: 'LF Gain', kind: 'float', min: -16, max: 16, init: 0, dsp: 'p_lfg', ui: 4, show: 'inner', left: 464.46},
  {name: 'LF Freq', kind: 'enum', min: 0, max: 4, init: 2, dsp: 'p_lff', ui: 4, show: 'outer', left: 464.46},
  {name: 'Mid Gain', kind: 'float', min: -18, max: 18, init: 0, dsp: 'p_midg', ui: 3, show: 'inner', left: 333.29},
  {name: 'Mid Freq', kind: 'enum', min: 0, max: 6, init: 3, dsp: 'p_midf', ui: 3, show: 'outer', left: 333.29},
  {name: 'HF Gain', kind: 'float', min: -16, max: 16, init: 0, dsp: 'p_hf', ui: 2, show: 'val', left: 202.04},
  {name: 'Gain', kind: 'enum', min: 0, max: 21, init: 4, dsp: 'p_gain', ui: 1, show: 'val', left: 60.32}
];
var COUNT = PARAMS.length;
PARAMS.forEach(function (p, k) {
  p.id = 'obj-' + (22 - k);
  p.panelPrepend = 'obj-' + (47 - 2 * k);
  p.dspPrepend = 'obj-' + (46 - 2 * k);
  // The cords into a parameter, from its control and from the load trigger, share one x.
  p.x = 845 - 75 * k;
});
function uiNode(ui) { return 'obj-' + (ui + 2); }
var UI_COUNT = 10;  // ui 0 is the front panel, which takes no messages

// The two concentric controls: their ui index and the route that splits their messages into the
// frequency (outer) and gain (inner) parameters, with the x of those two cords.
var CONCENTRIC = [
  {ui: 3, route: 'obj-48', outer: 8, inner: 7, x: [245, 320]},
  {ui: 4, route: 'obj-49', outer: 6, inner: 5, x: [395, 470]}
];
function concentric(ui) {
  for (var i = 0; i < CONCENTRIC.length; i++)
    if (CONCENTRIC[i].ui === ui) return true;
  return false;
}

// Nodes, in document order.
inert('obj-brand');
box('obj-51', 't' + new Array(COUNT + 1).join(' b'));
box('obj-50', 'thisdevice');
box('obj-49', 'route outer inner');
box('obj-48', 'route outer inner');
PARAMS.forEach(function (p) {
  box(p.panelPrepend, 'prepend ' + p.show);
  box(p.dspPrepend, 'prepend ' + p.dsp);
});
box('obj-25', 'plugout~', {nout: 2});
box('obj-24', 'gen~ @title sarrow', {nout: 2});
box('obj-23', 'plugin~', {nout: 2});
PARAMS.forEach(function (p, k) {
  param(p.id, p.name, {index: k, kind: p.kind, min: p.min, max: p.max, init: p.init});
});
for (var ui = UI_COUNT - 1; ui >= 0; ui--) jsui(uiNode(ui), ui);
inert('obj-1');

// The audio boxes around the DSP core.
cord('obj-23', 0, 'obj-24', 0, 20);
cord('obj-23', 1, 'obj-24', 1, 20);
cord('obj-24', 0, 'obj-25', 0, 20);
cord('obj-24', 1, 'obj-25', 1, 20);

// Each parameter: to the DSP core, from its control (the concentric ones through their route),
// and back to its control. The control's cord fires first (x 600 before 400).
for (var k = COUNT - 1; k >= 0; k--) {
  var p = PARAMS[k];
  cord(p.id, 0, p.dspPrepend, 0, 400);
  cord(p.dspPrepend, 0, 'obj-24', 0, 20);
  if (!concentric(p.ui)) cord(uiNode(p.ui), 0, p.id, 0, p.x);
  cord(p.id, 0, p.panelPrepend, 0, 600);
  cord(p.panelPrepend, 0, uiNode(p.ui), 0, p.left + 20);
}
CONCENTRIC.forEach(function (c) {
  cord(uiNode(c.ui), 0, c.route, 0, 800);
  cord(c.route, 0, PARAMS[c.outer].id, 0, c.x[0]);
  cord(c.route, 1, PARAMS[c.inner].id, 0, c.x[1]);
});

// At load every parameter sends its value once more, the last parameter first.
cord('obj-50', 0, 'obj-51', 0, 1000);
PARAMS.forEach(function (p, k) { cord('obj-51', k, p.id, 0, p.x); });
