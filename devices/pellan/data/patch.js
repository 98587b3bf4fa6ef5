// The compressor's patch. Each panel control keeps its host parameter in step and the parameter
// feeds the DSP core under its name; the calibration settings feed the core without a control;
// the compression mode dims channel 2's controls in ST; snapshots of the core's monitor outputs
// move the needles and lamps.

// x of the cords from a parameter: back to its control first of all (the smaller x fires last),
// the DSP path after it.
var kToControl = 100, kToDsp = 200;

box('obj-3', 'plugin~', {nout: 2});
box('obj-4', 'gen~ @title pellan_core', {nout: 9});
box('obj-5', 'plugout~');
cord('obj-3', 0, 'obj-4', 0);
cord('obj-3', 1, 'obj-4', 1);
cord('obj-4', 0, 'obj-5', 0);
cord('obj-4', 1, 'obj-5', 1);

// Host parameters with a panel control: parameter node, control node (ui), DSP name, and the
// node that scales compression from percent to a fraction.
var controls = [
  {param: 'obj-29', name: 'Threshold L', index: 0, min: -37.79, max: 11.76, init: 0, ctl: 'obj-30', ui: 18, dsp: 'thrL', path: 'obj-31'},
  {param: 'obj-32', name: 'Compression L', index: 1, min: 0, max: 100, init: 50, ctl: 'obj-33', ui: 17, dsp: 'ratL', path: 'obj-35', divide: 'obj-34'},
  {param: 'obj-36', name: 'Output Gain L', index: 2, min: -20, max: 20, init: 0, ctl: 'obj-37', ui: 16, dsp: 'ogL', path: 'obj-38'},
  {param: 'obj-39', name: 'Input L', index: 3, min: -20, max: 20, init: 0, ctl: 'obj-40', ui: 15, dsp: 'igL', path: 'obj-41'},
  {param: 'obj-42', name: 'Mix L', index: 4, min: 0, max: 100, init: 100, ctl: 'obj-43', ui: 14, dsp: 'mixL', path: 'obj-44'},
  {param: 'obj-45', name: 'HP-SC L', index: 5, kind: 'bool', min: 0, max: 1, init: 0, ctl: 'obj-46', ui: 13, dsp: 'hpL', path: 'obj-47'},
  {param: 'obj-48', name: 'Threshold R', index: 6, min: -37.79, max: 11.76, init: 0, ctl: 'obj-49', ui: 12, dsp: 'thrR', path: 'obj-50'},
  {param: 'obj-51', name: 'Compression R', index: 7, min: 0, max: 100, init: 50, ctl: 'obj-52', ui: 11, dsp: 'ratR', path: 'obj-54', divide: 'obj-53'},
  {param: 'obj-55', name: 'Output Gain R', index: 8, min: -20, max: 20, init: 0, ctl: 'obj-56', ui: 10, dsp: 'ogR', path: 'obj-57'},
  {param: 'obj-58', name: 'Input R', index: 9, min: -20, max: 20, init: 0, ctl: 'obj-59', ui: 9, dsp: 'igR', path: 'obj-60'},
  {param: 'obj-61', name: 'Mix R', index: 10, min: 0, max: 100, init: 100, ctl: 'obj-62', ui: 8, dsp: 'mixR', path: 'obj-63'},
  {param: 'obj-64', name: 'HP-SC R', index: 11, kind: 'bool', min: 0, max: 1, init: 0, ctl: 'obj-65', ui: 7, dsp: 'hpR', path: 'obj-66'},
  {param: 'obj-67', name: 'In Level', index: 24, min: -18, max: 18, init: 0, ctl: 'obj-68', ui: 6, dsp: 'intrim', path: 'obj-69'},
  {param: 'obj-70', name: 'Out Level', index: 25, min: -18, max: 18, init: 0, ctl: 'obj-71', ui: 5, dsp: 'outtrim', path: 'obj-72'},
  {param: 'obj-73', name: 'Noise', index: 12, min: 0, max: 100, init: 0, ctl: 'obj-74', ui: 4, dsp: 'noiseamt', path: 'obj-75'},
  {param: 'obj-76', name: 'Meter', index: 13, kind: 'enum', min: 0, max: 2, init: 2, ctl: 'obj-77', ui: 3, dsp: 'metersel', path: 'obj-78'},
  {param: 'obj-79', name: 'Comp Mode', index: 14, kind: 'enum', min: 0, max: 2, init: 0, ctl: 'obj-80', ui: 2, dsp: 'cmode', path: 'obj-81'},
  {param: 'obj-82', name: 'Monitor', index: 15, kind: 'enum', min: 0, max: 3, init: 2, ctl: 'obj-83', ui: 1, dsp: 'monsel', path: 'obj-84'}
];

// Calibration settings: a parameter node and its DSP path, each after an unused box.
var calibration = [
  {param: 'obj-89', name: 'Ref Level', index: 16, min: -24, max: -12, init: -16.5, dsp: 'refdbfs', path: 'obj-91', spare: 'obj-88'},
  {param: 'obj-92', name: 'Release Rate', index: 17, min: 60, max: 250, init: 125, dsp: 'relrate', path: 'obj-94', spare: 'obj-90'},
  {param: 'obj-95', name: 'Attack Rate', index: 18, min: 60, max: 400, init: 150, dsp: 'attrate', path: 'obj-97', spare: 'obj-93'},
  {param: 'obj-98', name: 'GR Attack', index: 19, min: 0, max: 5, init: 0.2, dsp: 'gratt', path: 'obj-100', spare: 'obj-96'},
  {param: 'obj-101', name: 'Knee Width', index: 20, min: 0, max: 6, init: 0.5, dsp: 'knee', path: 'obj-103', spare: 'obj-99'},
  {param: 'obj-104', name: 'VCA H2', index: 21, min: 0, max: 0.02, init: 0.0005, dsp: 'thd2', path: 'obj-106', spare: 'obj-102'},
  {param: 'obj-107', name: 'VCA H3', index: 22, min: 0, max: 0.02, init: 0.00004, dsp: 'thd3', path: 'obj-109', spare: 'obj-105'},
  {param: 'obj-110', name: 'Clip Level', index: 23, min: 18, max: 30, init: 26, dsp: 'clipdbu', path: 'obj-112', spare: 'obj-108'}
];

function parameter(r) {
  return param(r.param, r.name, {index: r.index, kind: r.kind || 'float', min: r.min, max: r.max, init: r.init});
}
function dspPath(r) {
  cord(box(r.path, 'prepend ' + r.dsp), 0, 'obj-4', 0);
  return r.path;
}

controls.forEach(function (r) {
  parameter(r);
  jsui(r.ctl, r.ui);
  cord(r.ctl, 0, r.param, 0);
  cord(r.param, 0, r.ctl, 0, kToControl);
  if (r.divide) {
    cord(r.param, 0, box(r.divide, '/ 100.'), 0, kToControl);
    cord(r.divide, 0, dspPath(r), 0);
  } else {
    cord(r.param, 0, dspPath(r), 0, kToDsp);
  }
});

calibration.forEach(function (r) {
  inert(r.spare);
  parameter(r);
  cord(r.param, 0, dspPath(r), 0, kToDsp);
});
inert('obj-111');

// ST links the channels: channel 2's controls and the veil over them are dimmed.
cord('obj-79', 0, box('obj-85', '== 0'), 0, kToControl);
cord('obj-85', 0, box('obj-86', 'prepend dim'), 0);
jsui('obj-87', 0);
['obj-49', 'obj-52', 'obj-56', 'obj-59', 'obj-62', 'obj-65', 'obj-87'].forEach(function (id) {
  cord('obj-86', 0, id, 0);
});

// Monitor snapshots: DSP output, snapshot node and interval, the message word, the controls.
var meters = [
  {output: 2, snapshot: 'obj-7', interval: 16, word: 'needle', prepend: 'obj-8', panels: [['obj-9', 26]]},
  {output: 3, snapshot: 'obj-14', interval: 16, word: 'needle', prepend: 'obj-15', panels: [['obj-16', 23]]},
  {output: 4, snapshot: 'obj-11', interval: 33, word: 'led', prepend: 'obj-12', panels: [['obj-13', 25], ['obj-10', 24]]},
  {output: 5, snapshot: 'obj-18', interval: 33, word: 'led', prepend: 'obj-19', panels: [['obj-20', 22], ['obj-17', 21]]},
  {output: 7, snapshot: 'obj-21', interval: 33, word: 'led', prepend: 'obj-22', panels: [['obj-23', 20]]},
  {output: 8, snapshot: 'obj-24', interval: 33, word: 'led', prepend: 'obj-25', panels: [['obj-6', 19]]}
];
meters.forEach(function (m) {
  cord('obj-4', m.output, box(m.snapshot, 'snapshot~ ' + m.interval), 0);
  cord(m.snapshot, 0, box(m.prepend, 'prepend ' + m.word), 0);
  m.panels.forEach(function (p) {
    cord(m.prepend, 0, jsui(p[0], p[1]), 0);
  });
});

// Load-time lines from outlet 1 of the device object, which only ever bangs outlet 0: the lamp
// state of the needles and lamps and `active` keep their start values.
box('obj-26', 'thisdevice');
cord('obj-26', 1, box('obj-27', 'prepend lamp'), 0);
cord('obj-26', 1, box('obj-28', 'prepend active'), 0);
cord('obj-28', 0, 'obj-4', 0);
['obj-9', 'obj-13', 'obj-10', 'obj-16', 'obj-20', 'obj-17', 'obj-23', 'obj-6'].forEach(function (id) {
  cord('obj-27', 0, id, 0);
});

inert('obj-brand');
inert('obj-1');
inert('obj-2');
