// The limiter's patch. Every parameter feeds the DSP core under its name and shows on the panel
// as a position from 0 to 1; the panel's positions come back through scales into the
// parameters. Two rules join the strips: switching the strip link off copies the first strip's
// settings into the second, and switching to mid and side resets the stereo link. Both wait
// for a quarter second after load, so the start-up values trigger neither. The second strip is
// a copy of the first.

// Node ids: a running count that leaves out the four monitor nodes' numbers.
var MONITOR_IDS = {159: true, 161: true, 163: true, 165: true};
var nextNumber = 1;
function newId() {
  while (MONITOR_IDS[nextNumber]) nextNumber++;
  return 'obj-' + nextNumber++;
}
function add(text, keys) { return box(newId(), text, keys); }

// Panel controls of one strip, by ui index (the second strip's are these + 20).
var UI_NAMES = ['plate', 'vu', 'input', 'output', 'attack', 'release', 'model', 'mix', 'link', 'stereo',
                'sthr', 'headroom', 'schpf', 'ratio', 'meter', 'intrim', 'outtrim', 'inlamp', 'outlamp', 'keys'];
var UI = [];

// Host parameters: index, name, kind, range, start value, DSP name, whether the core counts it
// in 0..1 (percent / 100), and the panel control that shows it with its scale and selector.
var PARAMS = [
  {index: 0, name: 'Stereo Mode', kind: 'enum', min: 0, max: 1, init: 0, dsp: 'p_ms'},
  {index: 1, name: 'Stereo Link', kind: 'float', min: 0, max: 100, init: 100, dsp: 'p_link', percent: true,
   show: {ui: 8, scale: 'scale 0.0 100.0 0. 1.'}},
  {index: 2, name: 'Model', kind: 'enum', min: 0, max: 2, init: 1, dsp: 'p_model'},
  {index: 3, name: 'Meter', kind: 'enum', min: 0, max: 3, init: 0, dsp: 'p_meter'},
  {index: 4, name: 'Ratio 4 (4|2)', kind: 'enum', min: 0, max: 1, init: 1, dsp: 'p_b4', button: 3, store: 'i'},
  {index: 5, name: 'Ratio 3 (8|4)', kind: 'enum', min: 0, max: 1, init: 0, dsp: 'p_b3', button: 2, store: 'i'},
  {index: 6, name: 'Ratio 2 (12|8)', kind: 'enum', min: 0, max: 1, init: 0, dsp: 'p_b2', button: 1, store: 'i'},
  {index: 7, name: 'Ratio 1 (20)', kind: 'enum', min: 0, max: 1, init: 0, dsp: 'p_b1', button: 0, store: 'i'},
  {index: 8, name: 'Headroom', kind: 'float', min: -12, max: 12, init: 0, dsp: 'p_head',
   show: {ui: 11, scale: 'scale -12.0 12.0 0. 1.'}},
  {index: 9, name: 'Side Thresh', kind: 'float', min: -10, max: 10, init: 0, dsp: 'p_sthr',
   show: {ui: 10, scale: 'scale -10.0 10.0 0. 1.'}},
  {index: 10, name: 'Mix', kind: 'float', min: 0, max: 100, init: 100, dsp: 'p_mix', percent: true,
   show: {ui: 7, scale: 'scale 0.0 100.0 0. 1.'}},
  {index: 11, name: 'Release', kind: 'float', min: 1, max: 7, init: 5, dsp: 'p_rel', store: 'f',
   show: {ui: 5, scale: 'scale 1.0 7.0 0. 1.'}},
  {index: 12, name: 'Attack', kind: 'float', min: 0, max: 7, init: 4, dsp: 'p_att', store: 'f',
   show: {ui: 4, scale: 'scale 0.0 7.0 0. 1.'}},
  {index: 13, name: 'Output', kind: 'float', min: 0, max: 100, init: 62.59, dsp: 'p_out', percent: true, store: 'f',
   show: {ui: 3, scale: 'scale 0.0 100.0 0. 1.'}},
  {index: 14, name: 'Input', kind: 'float', min: 0, max: 100, init: 20, dsp: 'p_in', percent: true, store: 'f',
   show: {ui: 2, scale: 'scale 0.0 100.0 0. 1.'}},
  {index: 15, name: 'Out Trim', kind: 'float', min: -12, max: 12, init: 0, dsp: 'p_otr',
   show: {ui: 16, scale: 'scale -12.0 12.0 0. 1.'}},
  {index: 16, name: 'In Trim', kind: 'float', min: -12, max: 12, init: 0, dsp: 'p_itr',
   show: {ui: 15, scale: 'scale -12.0 12.0 0. 1.'}},
  {index: 17, name: 'Strip Link', kind: 'enum', min: 0, max: 1, init: 1, dsp: 'p_clk'},
  {index: 18, name: 'Ratio 4 (4|2) R', kind: 'enum', min: 0, max: 1, init: 1, dsp: 'p_b4R', buttonR: 3},
  {index: 19, name: 'Ratio 3 (8|4) R', kind: 'enum', min: 0, max: 1, init: 0, dsp: 'p_b3R', buttonR: 2},
  {index: 20, name: 'Ratio 2 (12|8) R', kind: 'enum', min: 0, max: 1, init: 0, dsp: 'p_b2R', buttonR: 1},
  {index: 21, name: 'Ratio 1 (20) R', kind: 'enum', min: 0, max: 1, init: 0, dsp: 'p_b1R', buttonR: 0},
  {index: 22, name: 'Release R', kind: 'float', min: 1, max: 7, init: 5, dsp: 'p_relR',
   show: {ui: 5, scale: 'scale 1.0 7.0 0. 1.', selector: 'valr'}},
  {index: 23, name: 'Attack R', kind: 'float', min: 0, max: 7, init: 4, dsp: 'p_attR',
   show: {ui: 4, scale: 'scale 0.0 7.0 0. 1.', selector: 'valr'}},
  {index: 24, name: 'Output R', kind: 'float', min: 0, max: 100, init: 62.59, dsp: 'p_outR', percent: true,
   show: {ui: 3, scale: 'scale 0.0 100.0 0. 1.', selector: 'valr'}},
  {index: 25, name: 'Input R', kind: 'float', min: 0, max: 100, init: 20, dsp: 'p_inR', percent: true,
   show: {ui: 2, scale: 'scale 0.0 100.0 0. 1.', selector: 'valr'}},
  {index: 26, name: 'SC HPF', kind: 'float', min: 20, max: 500, init: 20, dsp: 'p_schp',
   show: {ui: 12, scale: 'scale 20. 500. 0. 1. 0.4'}}
];

// What the unlink copy carries: each first-strip parameter into its second-strip twin, in the
// order the copy runs.
var COPIED = [[4, 18], [5, 19], [6, 20], [7, 21], [11, 22], [12, 23], [13, 24], [14, 25]];
// The order in which the start triggers send every value again (their last outlet first).
var START_ORDER = [14, 13, 12, 11, 10, 9, 8, 16, 15, 4, 5, 6, 7, 25, 24, 23, 22, 18, 19, 20, 21, 26, 17, 0, 1, 3, 2];
// The controls that hear the model, in firing order.
var MODEL_UIS = [16, 14, 1, 13, 12, 4, 5, 3, 8, 6, 19, 7, 2, 15, 0];
// The controls that hear the strip link and the strip keys' side, in firing order.
var SLINK_UIS = [13, 4, 5, 3, 19, 2];
var SIDE_UIS = [13, 4, 5, 3, 2];

// Panel positions back to parameters: each control's scale, and for the dual knobs the
// parameters of the first and the second strip.
var FROM_PANEL = [
  {ui: 2, scale: 'scale 0. 1. 0.0 100.0', params: [14, 25]},
  {ui: 3, scale: 'scale 0. 1. 0.0 100.0', params: [13, 24]},
  {ui: 4, scale: 'scale 0. 1. 0.0 7.0', params: [12, 23]},
  {ui: 5, scale: 'scale 0. 1. 1.0 7.0', params: [11, 22]},
  {ui: 6, scale: 'scale 0. 1. 0. 2.0', round: true, params: [2]},
  {ui: 7, scale: 'scale 0. 1. 0.0 100.0', params: [10]},
  {ui: 8, scale: 'scale 0. 1. 0.0 100.0', params: [1]},
  {ui: 9, scale: 'scale 0. 1. 0. 1.0', round: true, params: [0]},
  {ui: 10, scale: 'scale 0. 1. -10.0 10.0', params: [9]},
  {ui: 11, scale: 'scale 0. 1. -12.0 12.0', params: [8]},
  {ui: 12, scale: 'scale 0. 1. 20. 500. 2.5', params: [26]},
  {ui: 15, scale: 'scale 0. 1. -12.0 12.0', params: [16]},
  {ui: 16, scale: 'scale 0. 1. -12.0 12.0', params: [15]}
];

// ---- Nodes that exist once, and the parameters.
var DSP = add('gen~ @title amberlin', {nout: 7});
var START = add('thisdevice');
var P = [];
PARAMS.forEach(function (p) {
  P[p.index] = param(newId(), p.name, {index: p.index, kind: p.kind, min: p.min, max: p.max, init: p.init});
});
box('obj-161', 'snapshot~ 30');
box('obj-163', 'snapshot~ 30');
box('obj-165', 'snapshot~ 30');

// ---- The first strip's logic; copyStrip makes the second strip's at the end.
inert(newId(), {text: 'plugin~'});
inert(newId(), {text: 'plugout~'});
inert(newId(), {text: 'brand'});
inert(newId());
UI_NAMES.forEach(function (name, ui) { UI[ui] = jsui(newId(), ui, {varname: name}); });
box('obj-159', 'snapshot~ 30');

// Cords of one outlet fire from the largest x down: each source lists its chains in firing order.
function chains(from, outlet, list) {
  list.forEach(function (to, k) {
    if (typeof to === 'string') to = {id: to, inlet: 0};
    cord(from, outlet, to.id, to.inlet, 2000 - 20 * k);
  });
}
// A box of `text` whose outlet 0 feeds `next`; returns the box.
function via(text, next) {
  var id = add(text);
  cord(id, 0, next, 0);
  return id;
}
// A prepend of `selector` that feeds the given ui indexes, in that firing order.
function toPanel(selector, uis) {
  var id = add('prepend ' + selector);
  uis.forEach(function (ui, k) { cord(id, 0, UI[ui], 0, 1000 - 20 * k); });
  return id;
}
// The prepend that names a DSP parameter, into the core; percent values are made 0..1 first.
function toDsp(p) {
  var named = via('prepend ' + p.dsp, DSP);
  return p.percent ? via('scale 0. 100. 0. 1.', named) : named;
}
function toShow(p) { return via(p.show.scale, toPanel(p.show.selector || 'val', [p.show.ui])); }

// The gates that hold both rules shut until a quarter second after load.
var unlinkGate = add('gate 1');
var resetGate = add('gate 1');
var openGates = add('t 1');
var openDelay = via('delay 250', openGates);
cord(openGates, 0, unlinkGate, 0, 200);
cord(openGates, 0, resetGate, 0, 100);

// Unlink copy: each store holds the first strip's latest value; the trigger bangs them from
// its last outlet to its first.
var unlinkCopy = add('t b b b b b b b b');
cord(unlinkGate, 0, unlinkCopy, 0);
var STORE = {};
PARAMS.forEach(function (p) { if (p.store) STORE[p.index] = add(p.store); });
COPIED.forEach(function (pair, k) {
  cord(unlinkCopy, COPIED.length - 1 - k, STORE[pair[0]], 0);
  cord(STORE[pair[0]], 0, P[pair[1]], 0);
});
var unlinkSel = add('sel 0');
cord(unlinkSel, 0, unlinkGate, 1);

// Link reset: only a change of the stereo mode to mid and side resets the link, so a repeated
// "M+S" keeps whatever link was set since.
var linkOff = add('t 0');
cord(resetGate, 0, linkOff, 0);
cord(linkOff, 0, P[1], 0);
var isMidSide = add('sel 1');
cord(isMidSide, 0, resetGate, 1);
var modeChange = via('change', isMidSide);

// The packers: the meter's mode message, and the two strips' button states.
var modePack = via('pak 0 100. 1', toPanel('mode', [1]));
var statePack = via('pak 0 0 0 1', toPanel('state', [13]));
var statePackR = via('pak 0 0 0 1', toPanel('stater', [13]));

// ---- Parameter flows, each source's chains in firing order.
function chains(from, list) {
  list.forEach(function (to, k) {
    if (typeof to === 'string') to = {id: to, inlet: 0};
    cord(from, 0, to.id, to.inlet, 2000 - 20 * k);
  });
}
var FLOWS = {
  0: [toPanel('ms', [19]), modeChange, via('expr $i1 == 1', toPanel('active', [10])),
      via('scale 0 1 0. 1.', toPanel('val', [9])), toDsp(PARAMS[0]), {id: modePack, inlet: 0}],
  1: [toShow(PARAMS[1]), toDsp(PARAMS[1]), {id: modePack, inlet: 1}],
  2: [toPanel('model', MODEL_UIS), via('scale 0 2 0. 1.', toPanel('val', [6])), toDsp(PARAMS[2])],
  3: [toPanel('val', [14]), via('expr $i1 != 3', toPanel('lit', [1, 0])), toDsp(PARAMS[3])],
  17: [unlinkSel, toPanel('slink', SLINK_UIS), toDsp(PARAMS[17]), {id: modePack, inlet: 2}]
};
PARAMS.forEach(function (p) {
  if (FLOWS[p.index]) return;
  var list = [];
  if (p.store) list.push({id: STORE[p.index], inlet: 1});
  if (p.button !== undefined) list.push({id: statePack, inlet: p.button});
  if (p.buttonR !== undefined) list.push({id: statePackR, inlet: p.buttonR});
  if (p.show) list.push(toShow(p));
  list.push(toDsp(p));
  FLOWS[p.index] = list;
});
PARAMS.forEach(function (p) { chains(P[p.index], FLOWS[p.index]); });

// ---- Panel positions back to the parameters.
FROM_PANEL.forEach(function (r) {
  var toParam = function (index) {
    var scale = add(r.scale);
    cord(scale, 0, r.round ? via('expr int($f1 + 0.5)', P[index]) : P[index], 0);
    return scale;
  };
  if (r.params.length === 2) {
    var sides = add('route l r');
    cord(UI[r.ui], 0, sides, 0);
    cord(sides, 0, toParam(r.params[0]), 0);
    cord(sides, 1, toParam(r.params[1]), 0);
  } else {
    cord(UI[r.ui], 0, toParam(r.params[0]), 0);
  }
});
// The ratio column: "l" or "r" with the four buttons, the fourth (lowest ratio) set first.
var ratioSides = add('route l r');
cord(UI[13], 0, ratioSides, 0);
[[4, 5, 6, 7], [18, 19, 20, 21]].forEach(function (strip, side) {
  var buttons = add('unpack 0 0 0 0');
  cord(ratioSides, side, buttons, 0);
  strip.forEach(function (index, k) { cord(buttons, 3 - k, P[index], 0); });
});
cord(UI[14], 0, P[3], 0);
// The strip keys: "link" sets the strip link, "side" tells the strip's controls which side the
// user looks at.
var keys = add('route side link');
cord(UI[19], 0, keys, 0);
cord(keys, 0, toPanel('side', SIDE_UIS), 0);
cord(keys, 1, P[17], 0);

// ---- Meters and lamps from the monitor values.
cord('obj-159', 0, toPanel('pos', [1]), 0);
cord('obj-161', 0, toPanel('pos2', [1]), 0);
cord('obj-163', 0, toPanel('clip', [17]), 0);
cord('obj-165', 0, toPanel('clip', [18]), 0);

// ---- Start: the delay opens the gates later; the trigger sends every value once more now.
var resend = add('t' + new Array(START_ORDER.length + 1).join(' b'));
START_ORDER.forEach(function (index, k) { cord(resend, START_ORDER.length - 1 - k, P[index], 0); });
cord(START, 0, openDelay, 0, 300);
cord(START, 0, resend, 0, 200);

copyStrip({uiOffset: 20, shared: [DSP, START, 'obj-161', 'obj-163', 'obj-165'], notInto: [DSP]});
