// The bus compressor's patch: every parameter shows on its panel control and feeds the DSP core
// under its name (the calibration position as a level in dBu); every panel gesture sets its
// parameter; the stereo-mode button unlinks the channels on the way to mid/side and links them
// fully on the way back; the needles and the lamp come from three monitor outputs; a start
// trigger sends every value once more.

// Host parameters in the order of their paths' nodes (obj-59 onwards): node, index, kind, range,
// start value, DSP parameter, the panel control (jsui node) that edits and shows it, the x of
// the cord from that control and of the cord to it, and the start trigger's outlet.
var PARAMS = [
  {id: 'obj-31', index: 22, name: 'Threshold', kind: 'float', min: -20, max: 10, init: 10, dsp: 'p_thresh', ui: 'obj-5', xIn: 90, xShow: 18, load: 24},
  {id: 'obj-32', index: 21, name: 'Attack', kind: 'enum', min: 0, max: 6, init: 3, dsp: 'p_attack', ui: 'obj-7', xIn: 160, xShow: 95, load: 23},
  {id: 'obj-33', index: 20, name: 'Ratio', kind: 'enum', min: 0, max: 6, init: 3, dsp: 'p_ratio', ui: 'obj-8', xIn: 230, xShow: 187, load: 22},
  {id: 'obj-34', index: 19, name: 'Release', kind: 'enum', min: 0, max: 6, init: 3, dsp: 'p_release', ui: 'obj-9', xIn: 300, xShow: 279, load: 21},
  {id: 'obj-35', index: 18, name: 'Variable Release', kind: 'float', min: 50, max: 3000, init: 500, dsp: 'p_relvar', ui: 'obj-10', xIn: 370, xShow: 375, load: 20},
  {id: 'obj-36', index: 17, name: 'Knee', kind: 'enum', min: 0, max: 2, init: 0, dsp: 'p_knee', ui: 'obj-11', xIn: 440, xShow: 464, load: 19},
  {id: 'obj-37', index: 16, name: 'Thrust', kind: 'enum', min: 0, max: 2, init: 2, dsp: 'p_thrust', ui: 'obj-12', xIn: 510, xShow: 514, load: 18},
  {id: 'obj-38', index: 15, name: 'Type', kind: 'enum', min: 0, max: 1, init: 0, dsp: 'p_type', ui: 'obj-13', xIn: 580, xShow: 564, load: 17},
  {id: 'obj-39', index: 14, name: 'L/R Link', kind: 'enum', min: 0, max: 6, init: 6, dsp: 'p_link', ui: 'obj-14', xIn: 650, xShow: 620, load: 16},
  {id: 'obj-40', index: 13, name: 'Link Shape', kind: 'enum', min: 0, max: 3, init: 0, dsp: 'p_shape', ui: 'obj-15', xIn: 720, xShow: 714, load: 15},
  {id: 'obj-41', index: 12, name: 'Comp In', kind: 'enum', min: 0, max: 1, init: 1, dsp: 'p_in', ui: 'obj-18', xIn: 790, xShow: 872, load: 14},
  {id: 'obj-42', index: 11, name: 'Bypass', kind: 'enum', min: 0, max: 1, init: 0, dsp: 'p_byp', ui: 'obj-19', xIn: 860, xShow: 900, load: 13},
  {id: 'obj-43', index: 10, name: 'Gain Mode', kind: 'enum', min: 0, max: 1, init: 1, dsp: 'p_man', ui: 'obj-20', xIn: 930, xShow: 928, load: 12},
  {id: 'obj-44', index: 9, name: 'Make-up Gain', kind: 'float', min: 0, max: 24, init: 0, dsp: 'p_gain', ui: 'obj-21', xIn: 1000, xShow: 960, load: 11},
  {id: 'obj-45', index: 8, name: 'Blend', kind: 'enum', min: 0, max: 2, init: 0, dsp: 'p_blend', ui: 'obj-22', xIn: 1070, xShow: 1034, load: 10},
  {id: 'obj-46', index: 7, name: 'Mix', kind: 'float', min: 0, max: 100, init: 100, dsp: 'p_mix', ui: 'obj-23', xIn: 1140, xShow: 1063, load: 9},
  {id: 'obj-47', index: 6, name: 'Meter', kind: 'enum', min: 0, max: 2, init: 0, dsp: 'p_meter', ui: 'obj-27', xIn: 1210, xShow: 1677, load: 8},
  {id: 'obj-48', index: 5, name: 'L/R Tilt', kind: 'float', min: -2, max: 2, init: 0, dsp: 'p_tilt', ui: 'obj-26', xIn: 1280, xShow: 1461, load: 7},
  {id: 'obj-49', index: 4, name: 'Calibration', kind: 'enum', min: 0, max: 6, init: 4, dsp: 'p_cal', ui: 'obj-30', xIn: 1350, xShow: 1790, load: 6},
  {id: 'obj-50', index: 3, name: 'Analog', kind: 'enum', min: 0, max: 1, init: 1, dsp: 'p_analog', ui: 'obj-29', xIn: 1420, xShow: 1758, load: 5},
  {id: 'obj-51', index: 2, name: 'Output Stage', kind: 'enum', min: 0, max: 1, init: 0, dsp: 'p_xfmr', ui: 'obj-28', xIn: 1490, xShow: 1730, load: 4},
  {id: 'obj-52', index: 1, name: 'Stereo Mode', kind: 'enum', min: 0, max: 1, init: 0, dsp: 'p_ms', ui: 'obj-16', xIn: 1560, xShow: 760, load: 3},
  {id: 'obj-53', index: 0, name: 'Side Thresh', kind: 'float', min: -10, max: 10, init: 0, dsp: 'p_sth', ui: 'obj-17', xIn: 1630, xShow: 804, load: 2},
  {id: 'obj-54', index: 24, name: 'Mid Level', kind: 'float', min: -60, max: 12, init: 0, dsp: 'p_mlev', ui: 'obj-24', xIn: 1700, xShow: 1142, load: 1},
  {id: 'obj-55', index: 23, name: 'Side Level', kind: 'float', min: -60, max: 12, init: 0, dsp: 'p_slev', ui: 'obj-25', xIn: 1770, xShow: 1202, load: 0}
];
var STEREO_MODE = 'obj-52', LINK = 'obj-39', CALIBRATION = 'obj-49';

inert('obj-1');
// The panel controls: obj-N serves jsui index N - 2.
for (var ui = 0; ui <= 28; ui++) jsui('obj-' + (ui + 2), ui);

// The parameter nodes in index order.
PARAMS.slice().sort(function (a, b) { return a.index - b.index; }).forEach(function (p) {
  param(p.id, p.name, {index: p.index, kind: p.kind, min: p.min, max: p.max, init: p.init});
});

// The DSP core; its audio boxes have no behaviour here.
box('obj-56', 'plugin~', {nout: 2});
box('obj-57', 'gen~ @title Doriel', {nout: 5});
box('obj-58', 'plugout~', {nout: 2});
cord('obj-56', 0, 'obj-57', 0, 20);
cord('obj-56', 1, 'obj-57', 1, 20);
cord('obj-57', 0, 'obj-58', 0, 20);
cord('obj-57', 1, 'obj-58', 1, 20);

// Each parameter's path: its value to the panel (x 600, first) and to the core (x 400).
var next = 59;
function nextId() { return 'obj-' + next++; }
PARAMS.forEach(function (p) {
  if (p.id === CALIBRATION) {
    var position = nextId(), level = nextId();
    cord(p.id, 0, box(position, 'expr 12 + 2 * $i1'), 0, 400);
    cord(position, 0, box(level, 'prepend p_cal'), 0, 400);
    cord(level, 0, 'obj-57', 0, 20);
  } else {
    var toDsp = nextId();
    cord(p.id, 0, box(toDsp, 'prepend ' + p.dsp), 0, 400);
    cord(toDsp, 0, 'obj-57', 0, 20);
  }
  var show = nextId();
  cord(p.id, 0, box(show, 'prepend val'), 0, 600);
  cord(show, 0, p.ui, 0, p.xShow);
  if (p.id !== STEREO_MODE) cord(p.ui, 0, p.id, 0, p.xIn);
});

// The stereo-mode button: on a change of mode the link moves first (mid/side: "IND", left/right:
// "100%"), then the mode itself. Every emission of the mode, from wherever, stores its 0/1 form
// in the change filter, so a host change of the mode never moves the link.
box('obj-110', 't i i');
box('obj-111', 'expr $i1 > 0');
box('obj-112', 'change');
box('obj-113', 'sel 0 1');
box('obj-114', 't 6');
box('obj-115', 't 0');
box('obj-116', 'expr $i1 > 0');
box('obj-117', 'prepend set');
box('obj-118', 'prepend ms');
box('obj-119', 'prepend ms');
cord('obj-16', 0, 'obj-110', 0, 600);
cord('obj-110', 1, 'obj-111', 0, 660);
cord('obj-111', 0, 'obj-112', 0, 660);
cord('obj-112', 0, 'obj-113', 0, 660);
cord('obj-113', 0, 'obj-114', 0, 660);
cord('obj-113', 1, 'obj-115', 0, 710);
cord('obj-114', 0, LINK, 0, 650);
cord('obj-115', 0, LINK, 0, 650);
cord('obj-110', 0, STEREO_MODE, 0, 1560);
cord(STEREO_MODE, 0, 'obj-116', 0, 760);
cord('obj-116', 0, 'obj-117', 0, 760);
cord('obj-117', 0, 'obj-112', 0, 660);
cord(STEREO_MODE, 0, 'obj-118', 0, 600);
cord(STEREO_MODE, 0, 'obj-119', 0, 600);
cord('obj-118', 0, 'obj-3', 0, 1270);
cord('obj-119', 0, 'obj-4', 0, 1472);

// The monitors: needle positions to the two meters, the lamp level (when it moves) to the lamp.
cord('obj-57', 2, box('obj-120', 'snapshot~ 5'), 0, 20);
cord('obj-120', 0, box('obj-121', 'prepend pos'), 0, 20);
cord('obj-121', 0, 'obj-3', 0, 1270);
cord('obj-57', 3, box('obj-122', 'snapshot~ 5'), 0, 130);
cord('obj-122', 0, box('obj-123', 'prepend pos'), 0, 130);
cord('obj-123', 0, 'obj-4', 0, 1472);
cord('obj-57', 4, box('obj-124', 'snapshot~ 30'), 0, 240);
cord('obj-124', 0, box('obj-125', 'change 0.'), 0, 240);
cord('obj-125', 0, box('obj-126', 'prepend led'), 0, 240);
cord('obj-126', 0, 'obj-6', 0, 47);

// At load, after every parameter has sent its start value, each sends it once more:
// Threshold first, Side Level last.
box('obj-127', 'thisdevice', {nout: 3});
var bangs = [];
for (var k = 0; k < PARAMS.length; k++) bangs.push('b');
box('obj-128', 't ' + bangs.join(' '));
cord('obj-127', 0, 'obj-128', 0, 800);
PARAMS.forEach(function (p) { cord('obj-128', p.load, p.id, 0, p.xIn); });
