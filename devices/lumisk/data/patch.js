// The levelling amplifier's patch. Every parameter shows on its controls as a position from 0
// to 1, feeds the core under its DSP name and, for slice A's settings and the stereo and link
// state, tells the strip controllers; the panel's positions come back through scales into the
// parameters. The strip controllers decide what each strip shows and give the core its link.
// The second strip is a copy of the first.

var nextNumber = 100;
function add(text, keys) { return box('obj-' + nextNumber++, text, keys); }

// Host parameters with their node ids, the mapping onto their controls' positions and the
// controls, the DSP name (through "expr $i1 + 1" for the slopes) and the controller name.
var PARAMS = [
  {index: 0, id: 'obj-17', name: 'Power', kind: 'enum', min: 0, max: 1, init: 1,
   show: 'scale 0. 1. 0. 1.', ui: 5, dsp: 'pwr'},
  {index: 1, id: 'obj-16', name: 'Meter', kind: 'enum', min: 0, max: 2, init: 1, show: 'scale 0. 2. 0. 1.', ui: 3},
  {index: 2, id: 'obj-15', name: 'Slope', kind: 'enum', min: 0, max: 1, init: 0,
   show: 'scale 0. 1. 0. 1.', ui: 4, dsp: 'mode', plusOne: true, ctrl: 'a slope'},
  {index: 3, id: 'obj-14', name: 'Mix', kind: 'float', min: 0, max: 100, init: 100,
   show: 'scale 0. 100. 0. 1.', ui: 7, dsp: 'dwmix'},
  {index: 4, id: 'obj-13', name: 'Emphasis', kind: 'float', min: -10, max: 10, init: 0,
   show: 'scale -10. 10. 0. 1.', ui: 6, dsp: 'emph', ctrl: 'a emph'},
  {index: 5, id: 'obj-12', name: 'Peak Reduction', kind: 'float', min: 0, max: 100, init: 50,
   show: 'scale 0. 100. 0. 1.', ui: 2, dsp: 'peak', ctrl: 'a peak'},
  {index: 6, id: 'obj-11', name: 'Gain', kind: 'float', min: 0, max: 100, init: 20,
   show: 'scale 0. 100. 0. 1.', ui: 1, dsp: 'gainc', ctrl: 'a gain'},
  {index: 7, id: 'obj-16st', name: 'Stereo', kind: 'enum', min: 0, max: 1, init: 0,
   show: 'scale 0. 1. 0. 1.', ui: 10, dsp: 'stmode', ctrl: 'stmode', ctrlFirst: true},
  {index: 8, id: 'obj-14it', name: 'In Trim', kind: 'float', min: -18, max: 18, init: 0,
   show: 'scale -18. 18. 0. 1.', ui: 13, dsp: 'intrim', ctrl: 'a intrim', ctrlFirst: true},
  {index: 9, id: 'obj-14ot', name: 'Out Trim', kind: 'float', min: -18, max: 18, init: 0,
   show: 'scale -18. 18. 0. 1.', ui: 14, dsp: 'outtrim', ctrl: 'a outtrim', ctrlFirst: true},
  {index: 10, id: 'obj-lklinklr', name: 'Link L/R', kind: 'enum', min: 0, max: 1, init: 1, ctrl: 'linklr'},
  {index: 11, id: 'obj-lklinkms', name: 'Link M/S', kind: 'enum', min: 0, max: 1, init: 0, ctrl: 'linkms'},
  {index: 12, id: 'obj-11B', name: 'Gain R/S', kind: 'float', min: 0, max: 100, init: 20,
   show: 'scale 0. 100. 0. 1.', ui: 16, dsp: 'gaincb'},
  {index: 13, id: 'obj-12B', name: 'Peak Reduction R/S', kind: 'float', min: 0, max: 100, init: 50,
   show: 'scale 0. 100. 0. 1.', ui: 17, dsp: 'peakb'},
  {index: 14, id: 'obj-15B', name: 'Slope R/S', kind: 'enum', min: 0, max: 1, init: 0,
   show: 'scale 0. 1. 0. 1.', ui: 18, dsp: 'modeb', plusOne: true},
  {index: 15, id: 'obj-13B', name: 'Emphasis R/S', kind: 'float', min: -10, max: 10, init: 0,
   show: 'scale -10. 10. 0. 1.', ui: 19, dsp: 'emphb'},
  {index: 16, id: 'obj-14itB', name: 'In Trim R/S', kind: 'float', min: -18, max: 18, init: 0,
   show: 'scale -18. 18. 0. 1.', ui: 20, dsp: 'intrimb'},
  {index: 17, id: 'obj-14otB', name: 'Out Trim R/S', kind: 'float', min: -18, max: 18, init: 0,
   show: 'scale -18. 18. 0. 1.', ui: 21, dsp: 'outtrimb'},
  {index: 18, id: 'obj-14sth', name: 'S Threshold', kind: 'float', min: -10, max: 10, init: 0,
   show: 'scale -10. 10. 0. 1.', ui: 22, dsp: 'sthr'},
  {index: 19, id: 'obj-14hpf', name: 'SC HPF', kind: 'float', min: 20, max: 500, init: 20,
   show: 'expr exp(log(($f1 - 19.999) / 480.) / 3.)', ui: 23, dsp: 'schpf'}
];

// Strip 1's panel nodes by ui index, with their scripting names.
var PANEL = [
  ['obj-2', 'uiPanel'], ['obj-3', 'uiA_gain'], ['obj-4', 'uiA_peak'], ['obj-5'], ['obj-6', 'uiA_slope'],
  ['obj-7'], ['obj-8', 'uiA_emph'], ['obj-9'], ['obj-10'], ['obj-10n'], ['obj-5st'], ['obj-clipled'],
  ['obj-clipledin'], ['obj-9it', 'uiA_intrim'], ['obj-9ot', 'uiA_outtrim'], ['obj-tab', 'uiTab'],
  ['obj-3B', 'uiB_gain'], ['obj-4B', 'uiB_peak'], ['obj-6B', 'uiB_slope'], ['obj-8B', 'uiB_emph'],
  ['obj-9itB', 'uiB_intrim'], ['obj-9otB', 'uiB_outtrim'], ['obj-9sth', 'uiSthr'], ['obj-9hpf']
];
var STRIP_UI = PANEL.length;
var NEEDLE = 9, DIAL = 8, OUT_LAMP = 11, IN_LAMP = 12, TAB = 15;

// Panel positions back to the parameters: the control, its mapping and whether it is whole.
var FROM_PANEL = [
  {ui: 1, map: 'scale 0. 1. 0. 100.', param: 6}, {ui: 2, map: 'scale 0. 1. 0. 100.', param: 5},
  {ui: 3, map: 'scale 0. 1. 0. 2.', whole: true, param: 1}, {ui: 4, map: 'scale 0. 1. 0. 1.', whole: true, param: 2},
  {ui: 5, map: 'scale 0. 1. 0. 1.', whole: true, param: 0}, {ui: 6, map: 'scale 0. 1. -10. 10.', param: 4},
  {ui: 7, map: 'scale 0. 1. 0. 100.', param: 3}, {ui: 10, map: 'scale 0. 1. 0. 1.', whole: true, param: 7},
  {ui: 13, map: 'scale 0. 1. -18. 18.', param: 8}, {ui: 14, map: 'scale 0. 1. -18. 18.', param: 9},
  {ui: 16, map: 'scale 0. 1. 0. 100.', param: 12}, {ui: 17, map: 'scale 0. 1. 0. 100.', param: 13},
  {ui: 18, map: 'scale 0. 1. 0. 1.', whole: true, param: 14}, {ui: 19, map: 'scale 0. 1. -10. 10.', param: 15},
  {ui: 20, map: 'scale 0. 1. -18. 18.', param: 16}, {ui: 21, map: 'scale 0. 1. -18. 18.', param: 17},
  {ui: 22, map: 'scale 0. 1. -10. 10.', param: 18}, {ui: 23, map: 'expr 20. + 480. * $f1 * $f1 * $f1', param: 19}
];

// The order in which the load trigger's bang reaches the slice-A parameters.
var TRIGGER_ORDER = [6, 5, 4, 3, 2, 1, 0];

// ---- Nodes that exist once, and the parameters.
var DSP = box('obj-19', 'gen~ @title Lumisk', {nout: 10});
var P = [];
PARAMS.forEach(function (p) {
  P[p.index] = param(p.id, p.name, {index: p.index, kind: p.kind, min: p.min, max: p.max, init: p.init});
});
var LOAD = box('obj-58', 'thisdevice');
box('obj-clipsnap', 'snapshot~ 8');
box('obj-clipsnapin', 'snapshot~ 8');

// ---- Strip 1's logic; copyStrip makes strip 2's at the end.
inert('obj-1', {text: 'plugin~'});
inert('obj-18', {text: 'plugout~'});
inert('obj-20');
var UI = PANEL.map(function (row, ui) {
  return jsui(row[0], ui, row[1] ? {varname: row[1]} : {});
});
box('obj-52', 'snapshot~ 8');
box('obj-53', 'snapshot~ 8');
var CTRL = box('obj-ctrl', 'js lumisk_ctrl.js', {src: read('lumisk_ctrl.js'), nout: 5, force: {tab: 0}, strip: 0,
                                                  pre: 'tab = __STRIP;'});
var THISP = box('obj-thisp', 'thispatcher', {prefix: ''});
var ROUTE_B = box('obj-routeb', 'route gain peak slope emph intrim outtrim');
var ROUTE_LINK = box('obj-routelk', 'route linklr linkms');
var TRIGGER = box('obj-59', 't b b b b b b b');
var READY_DELAY = box('obj-rdydel', 'delay 1500');
var READY = message('obj-rdymsg', 'ready');

// Cords of one outlet fire from the largest x down: each list is in firing order.
function fan(from, outlet, list) {
  list.forEach(function (to, k) { cord(from, outlet, to, 0, 2000 - 20 * k); });
}
function via(text, next) {
  var id = add(text);
  cord(id, 0, next, 0);
  return id;
}
// A prepend of `selector` into the given ui indexes, in that firing order.
function toPanel(selector, uis) {
  var id = add('prepend ' + selector);
  fan(id, 0, uis.map(function (ui) { return UI[ui]; }));
  return id;
}

// ---- Parameters to the panel, the core and the controllers.
PARAMS.forEach(function (p) {
  var list = [];
  if (p.show) list.push(via(p.show, toPanel('val', [p.ui])));
  if (p.index === 0) list.push(toPanel('lit', [NEEDLE, DIAL]));
  if (p.index === 1) list.push(toPanel('mode', [NEEDLE, DIAL]));
  var toCtrl = p.ctrl ? via('prepend ' + p.ctrl, CTRL) : null;
  if (toCtrl && p.ctrlFirst) list.push(toCtrl);
  if (p.dsp) {
    var named = via('prepend ' + p.dsp, DSP);
    list.push(p.plusOne ? via('expr $i1 + 1', named) : named);
  }
  if (toCtrl && !p.ctrlFirst) list.push(toCtrl);
  fan(P[p.index], 0, list);
});

// ---- Panel positions back to the parameters; the slice tab talks to its controller.
FROM_PANEL.forEach(function (r) {
  var target = r.whole ? via('expr int($f1 + 0.5)', P[r.param]) : P[r.param];
  cord(UI[r.ui], 0, via(r.map, target), 0);
});
cord(UI[TAB], 0, CTRL, 0);

// ---- The controller's outlets.
cord(CTRL, 0, THISP, 0);
cord(CTRL, 1, ROUTE_B, 0);
cord(CTRL, 2, ROUTE_LINK, 0);
cord(CTRL, 3, DSP, 0);
cord(CTRL, 4, UI[TAB], 0);
[12, 13, 14, 15, 16, 17].forEach(function (index, k) { cord(ROUTE_B, k, P[index], 0); });
cord(ROUTE_LINK, 0, P[10], 0);
cord(ROUTE_LINK, 1, P[11], 0);

// ---- Meters and lamps from the monitor values.
cord('obj-52', 0, toPanel('gr', [NEEDLE, DIAL]), 0);
cord('obj-53', 0, toPanel('lvl', [NEEDLE, DIAL]), 0);

// ---- Load: every value again, slice B and the links first, then "ready" 1.5 s later.
fan(LOAD, 0, [P[16], P[17], P[14], P[15], P[13], P[12], P[11], P[10], READY_DELAY, P[8], P[9], P[18], P[19],
              P[7], TRIGGER]);
TRIGGER_ORDER.forEach(function (index, k) { cord(TRIGGER, TRIGGER_ORDER.length - 1 - k, P[index], 0); });
cord(READY_DELAY, 0, READY, 0);
cord(READY, 0, CTRL, 0);

copyStrip({uiOffset: STRIP_UI, shared: [DSP, LOAD, 'obj-clipsnap', 'obj-clipsnapin'], notInto: [DSP]});

// The clip counts exist once and reach the lamps of both strips, strip 1's first.
[['obj-clipsnap', OUT_LAMP], ['obj-clipsnapin', IN_LAMP]].forEach(function (lamp) {
  var id = add('prepend clip');
  cord(lamp[0], 0, id, 0);
  fan(id, 0, [UI[lamp[1]], UI[lamp[1]] + '~B']);
});
