// The compressor's patch. Every parameter feeds the DSP core under its name and shows on the
// panel; every panel gesture goes through the strip's slice controller, which picks the side it
// edits; a panel switch to mid/side first clears both detector links and the image link; three
// monitor outputs drive the meters; a start trigger sends every value once more. The second
// strip is a copy of the first.

// Host parameters: index, node, box x of the cords into it, kind, range, start value.
var PARAMS = [
  {index: 0, id: 'obj-30', x: 1140, name: 'Stereo Mode', kind: 'enum', min: 0, max: 1, init: 0, dsp: 'p_ms'},
  {index: 1, id: 'obj-29', x: 1070, name: '1:1 Jumper', kind: 'enum', min: 0, max: 1, init: 1, dsp: 'p_j11'},
  {index: 2, id: 'obj-28', x: 1000, name: 'S Thresh', kind: 'float', min: -10, max: 10, init: 0, dsp: 'p_sth'},
  {index: 3, id: 'obj-27', x: 930, name: 'Mix', kind: 'float', min: 0, max: 100, init: 100, dsp: 'p_mix', side: 'pl mix'},
  {index: 4, id: 'obj-26', x: 860, name: 'Headroom', kind: 'float', min: 4, max: 28, init: 16, dsp: 'p_hr'},
  {index: 5, id: 'obj-25', x: 790, name: 'Power', kind: 'enum', min: 0, max: 1, init: 1, dsp: 'p_power'},
  {index: 6, id: 'obj-24', x: 720, name: 'British Mode', kind: 'enum', min: 0, max: 1, init: 0, dsp: 'p_brit', side: 'pl brit'},
  {index: 7, id: 'obj-23', x: 650, name: 'Image Link', kind: 'enum', min: 0, max: 1, init: 0, dsp: 'p_ilink'},
  {index: 8, id: 'obj-22', x: 580, name: 'Bypass', kind: 'enum', min: 0, max: 1, init: 0, dsp: 'p_byp', side: 'pl byp'},
  {index: 9, id: 'obj-21', x: 510, name: 'Audio', kind: 'enum', min: 0, max: 5, init: 0, dsp: 'p_audio', side: 'pl audio'},
  {index: 10, id: 'obj-20', x: 440, name: 'Detector', kind: 'enum', min: 0, max: 7, init: 0, dsp: 'p_det', side: 'pl det'},
  {index: 11, id: 'obj-19', x: 370, name: 'Ratio', kind: 'enum', min: 0, max: 7, init: 4, dsp: 'p_ratio', side: 'pl ratio'},
  {index: 12, id: 'obj-18', x: 300, name: 'Output', kind: 'float', min: 0, max: 10.5, init: 5, dsp: 'p_out', side: 'pl out'},
  {index: 13, id: 'obj-17', x: 230, name: 'Release', kind: 'float', min: 0, max: 10.5, init: 5, dsp: 'p_rel', side: 'pl rel'},
  {index: 14, id: 'obj-16', x: 160, name: 'Attack', kind: 'float', min: 0, max: 10.5, init: 5, dsp: 'p_atk', side: 'pl atk'},
  {index: 15, id: 'obj-15', x: 90, name: 'Input', kind: 'float', min: 0, max: 10.5, init: 5, dsp: 'p_in', side: 'pl in'},
  {index: 16, id: 'obj-42', x: 1980, name: 'Mix R', kind: 'float', min: 0, max: 100, init: 100, dsp: 'p_mix_r', side: 'pr mix'},
  {index: 17, id: 'obj-41', x: 1910, name: 'British Mode R', kind: 'enum', min: 0, max: 1, init: 0, dsp: 'p_brit_r', side: 'pr brit'},
  {index: 18, id: 'obj-40', x: 1840, name: 'Bypass R', kind: 'enum', min: 0, max: 1, init: 0, dsp: 'p_byp_r', side: 'pr byp'},
  {index: 19, id: 'obj-39', x: 1770, name: 'Audio R', kind: 'enum', min: 0, max: 5, init: 0, dsp: 'p_audio_r', side: 'pr audio'},
  {index: 20, id: 'obj-38', x: 1700, name: 'Detector R', kind: 'enum', min: 0, max: 7, init: 0, dsp: 'p_det_r', side: 'pr det'},
  {index: 21, id: 'obj-37', x: 1630, name: 'Ratio R', kind: 'enum', min: 0, max: 7, init: 4, dsp: 'p_ratio_r', side: 'pr ratio'},
  {index: 22, id: 'obj-36', x: 1560, name: 'Output R', kind: 'float', min: 0, max: 10.5, init: 5, dsp: 'p_out_r', side: 'pr out'},
  {index: 23, id: 'obj-35', x: 1490, name: 'Release R', kind: 'float', min: 0, max: 10.5, init: 5, dsp: 'p_rel_r', side: 'pr rel'},
  {index: 24, id: 'obj-34', x: 1420, name: 'Attack R', kind: 'float', min: 0, max: 10.5, init: 5, dsp: 'p_atk_r', side: 'pr atk'},
  {index: 25, id: 'obj-33', x: 1350, name: 'Input R', kind: 'float', min: 0, max: 10.5, init: 5, dsp: 'p_in_r', side: 'pr in'},
  {index: 26, id: 'obj-32', x: 1280, name: 'Slice View', kind: 'enum', min: 0, max: 1, init: 0},
  {index: 27, id: 'obj-31', x: 1210, name: 'Slice Link', kind: 'enum', min: 0, max: 1, init: 1, dsp: 'p_lnk'}
];
var P = {};
PARAMS.forEach(function (p) { P[p.index] = p.id; });

// Panel controls of one strip: ui index, node, and the x of its control's left edge.
var UI = [];
for (var u = 0; u <= 12; u++) UI.push('obj-' + (u + 2));
var UI_X = [0, 48, 764, 914, 1064, 1198, 885, 1035, 1330, 1400, 1300, 1333, 1361];
function toUi(from, outlet, ui) { return cord(from, outlet, UI[ui], 0, UI_X[ui]); }

// The DSP core's parameter prepends, in id order from obj-46.
var DSP_NAMES = ['p_in', 'p_atk', 'p_rel', 'p_out', 'p_ratio', 'p_det', 'p_audio', 'p_byp', 'p_ilink', 'p_brit',
                 'p_power', 'p_hr', 'p_mix', 'p_j11', 'p_ms', 'p_sth', 'p_in_r', 'p_atk_r', 'p_rel_r', 'p_out_r',
                 'p_ratio_r', 'p_det_r', 'p_audio_r', 'p_byp_r', 'p_brit_r', 'p_mix_r', 'p_lnk'];
var DSP_PREPEND = {};
DSP_NAMES.forEach(function (name, i) { DSP_PREPEND[name] = 'obj-' + (46 + i); });

// Slice messages: "ui <name>" from the strip's controls, "pl"/"pr <name>" from the two sides.
var SLICE_NAMES = ['in', 'atk', 'rel', 'out', 'mix', 'brit'];
var SIDE_IDS = {pl: {}, pr: {}, ui: {}};
SLICE_NAMES.forEach(function (name, i) {
  SIDE_IDS.ui[name] = 'obj-' + (78 + 3 * i);
  SIDE_IDS.pl[name] = 'obj-' + (79 + 3 * i);
  SIDE_IDS.pr[name] = 'obj-' + (80 + 3 * i);
});
['ratio', 'det', 'audio', 'byp'].forEach(function (name, i) {
  SIDE_IDS.pl[name] = 'obj-' + (96 + 2 * i);
  SIDE_IDS.pr[name] = 'obj-' + (97 + 2 * i);
});

// Where the slice controller's side route sends each selector.
var SIDE_ROUTE = ['L_in', 'L_atk', 'L_rel', 'L_out', 'L_mix', 'L_brit', 'L_ratio', 'L_det', 'L_audio', 'L_byp',
                  'R_in', 'R_atk', 'R_rel', 'R_out', 'R_mix', 'R_brit', 'R_ratio', 'R_det', 'R_audio', 'R_byp', 'lnk'];
var SIDE_TARGET = [15, 14, 13, 12, 3, 6, 11, 10, 9, 8, 25, 24, 23, 22, 16, 17, 21, 20, 19, 18, 27];

// The panel route's "val" prepends: knobs and the British Mode switch of the strip, then the
// shared controls' values straight from their parameters.
var PANEL_VALUES = [
  {id: 'obj-73', ui: 2}, {id: 'obj-74', ui: 3}, {id: 'obj-75', ui: 4}, {id: 'obj-76', ui: 5},
  {id: 'obj-107', ui: 10}, {id: 'obj-108', ui: 7}
];
var SHARED_VALUES = {2: {id: 'obj-109', ui: 12}, 4: {id: 'obj-110', ui: 11}, 5: {id: 'obj-111', ui: 8},
                     7: {id: 'obj-112', ui: 6}};

// Start: the triggers bang the parameters from their last outlet to their first in this order.
var START_ORDER = [15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 1, 0, 2, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 27, 26];

// ---- Nodes, in document order: obj-brand, then obj-138 down to obj-1.
inert('obj-brand');
box('obj-138', 't' + new Array(29).join(' b'));
box('obj-137', 'thisdevice');
box('obj-136', 'prepend thd');
box('obj-135', 'snapshot~ 60');
box('obj-134', 'prepend gr');
box('obj-133', 'prepend gl');
box('obj-132', 'snapshot~ 30');
box('obj-131', 'snapshot~ 30');
box('obj-130', 'prepend power');
var CHAIN = ['> 0', 'change', 'sel 1', 't 0 b', 'i', '& 3', 'i', '& 3', '> 0', 'prepend set'];
for (var c = CHAIN.length - 1; c >= 0; c--) box('obj-' + (120 + c), CHAIN[c]);
var SWITCH_PREPENDS = ['uilnk', 'ms', 'tab', 'link', 'tab', 'lnk'];
for (c = SWITCH_PREPENDS.length - 1; c >= 0; c--) box('obj-' + (114 + c), 'prepend ' + SWITCH_PREPENDS[c]);
box('obj-113', 'route ms tab link');
for (c = 112; c >= 107; c--) box('obj-' + c, 'prepend val');
box('obj-106', 'route ' + SLICE_NAMES.join(' '));
box('obj-105', 'route ' + SIDE_ROUTE.join(' '));
box('obj-104', 'prepend ui');
var byId = {};
['ui', 'pl', 'pr'].forEach(function (kind) {
  for (var name in SIDE_IDS[kind]) byId[SIDE_IDS[kind][name]] = 'prepend ' + kind + ' ' + name;
});
for (c = 103; c >= 78; c--) box('obj-' + c, byId['obj-' + c]);
box('obj-77', 'js corvin_slice', {src: read('corvin_slice.js'), force: {tab: 0}, strip: 0, pre: '_tab = __STRIP;'});
for (c = 76; c >= 73; c--) box('obj-' + c, 'prepend val');
for (c = DSP_NAMES.length - 1; c >= 0; c--) box('obj-' + (46 + c), 'prepend ' + DSP_NAMES[c]);
box('obj-45', 'plugout~', {nout: 2});
box('obj-44', 'gen~ @title corvin', {nout: 5});
box('obj-43', 'plugin~', {nout: 2});
var PARAM_BY_ID = {};
PARAMS.forEach(function (p) { PARAM_BY_ID[p.id] = p; });
for (c = 42; c >= 15; c--) {
  var p = PARAM_BY_ID['obj-' + c];
  param(p.id, p.name, {index: p.index, kind: p.kind, min: p.min, max: p.max, init: p.init});
}
for (c = 12; c >= 0; c--) jsui(UI[c], c);
inert('obj-1');

// ---- Host parameter to DSP core and panel. Cords of one outlet fire from the largest x.
PARAMS.forEach(function (p) {
  if (p.side) cord(p.id, 0, SIDE_IDS[p.side.split(' ')[0]][p.side.split(' ')[1]], 0, p.index < 16 ? 1560 : 1670);
  if (SHARED_VALUES[p.index]) cord(p.id, 0, SHARED_VALUES[p.index].id, 0, 600);
  if (p.dsp) cord(p.id, 0, DSP_PREPEND[p.dsp], 0, 400);
});
for (var k in SHARED_VALUES) toUi(SHARED_VALUES[k].id, 0, SHARED_VALUES[k].ui);
DSP_NAMES.forEach(function (name) { cord(DSP_PREPEND[name], 0, 'obj-44', 0); });
['pl', 'pr'].forEach(function (kind) {
  for (var name in SIDE_IDS[kind]) cord(SIDE_IDS[kind][name], 0, 'obj-77', 0);
});

// Stereo mode: the switch chain's memory follows the parameter; the switch block shows it.
cord(P[0], 0, 'obj-128', 0, 1120);
cord('obj-128', 0, 'obj-129', 0);
cord('obj-129', 0, 'obj-121', 0);
cord(P[0], 0, 'obj-115', 0, 1100);
toUi('obj-115', 0, 9);
// Power: the switch block, the two bat switches and the button field light their lamps by it.
cord(P[5], 0, 'obj-130', 0, 800);
[9, 7, 6, 1].forEach(function (ui) { toUi('obj-130', 0, ui); });
// The detector values, kept for the mid/side switch.
cord(P[10], 0, 'obj-124', 1, 1060);
cord(P[20], 0, 'obj-126', 1, 1110);
// Slice view and link reach both the slice controller and the switch block.
cord(P[26], 0, 'obj-118', 0, 1200);
cord('obj-118', 0, 'obj-77', 0);
cord(P[26], 0, 'obj-116', 0, 1100);
toUi('obj-116', 0, 9);
cord(P[27], 0, 'obj-119', 0, 1200);
cord('obj-119', 0, 'obj-77', 0);
cord(P[27], 0, 'obj-117', 0, 1100);
toUi('obj-117', 0, 9);

// ---- Panel to host parameters. The strip's own settings go through its slice controller; the
// shared ones go straight to their parameters.
cord(UI[1], 0, 'obj-104', 0);
cord('obj-104', 0, 'obj-77', 0);
[{ui: 2, name: 'in'}, {ui: 3, name: 'atk'}, {ui: 4, name: 'rel'}, {ui: 5, name: 'out'}, {ui: 10, name: 'mix'},
 {ui: 7, name: 'brit'}].forEach(function (r) {
  cord(UI[r.ui], 0, SIDE_IDS.ui[r.name], 0);
  cord(SIDE_IDS.ui[r.name], 0, 'obj-77', 0);
});
[{ui: 6, param: 7}, {ui: 8, param: 5}, {ui: 11, param: 4}, {ui: 12, param: 2}].forEach(function (r) {
  cord(UI[r.ui], 0, P[r.param], 0, PARAMS[r.param].x);
});
cord(UI[9], 0, 'obj-113', 0);

// The slice controller's answers: side route to the parameters, panel route to the strip.
cord('obj-77', 0, 'obj-105', 0);
cord('obj-77', 1, 'obj-106', 0);
SIDE_TARGET.forEach(function (index, outlet) { cord('obj-105', outlet, P[index], 0, PARAMS[index].x); });
PANEL_VALUES.forEach(function (v, outlet) {
  cord('obj-106', outlet, v.id, 0, 1300 + 70 * outlet);
  toUi(v.id, 0, v.ui);
});
toUi('obj-106', SLICE_NAMES.length, 1);  // ratio, det, audio, byp and gr: the button field

// ---- Switch block. "ms": the chain first, then the parameter. The chain passes a change to
// mid/side only: it recalls both detectors with their link bit cleared and turns the image
// link off.
cord('obj-113', 0, 'obj-120', 0, 3000);
cord('obj-113', 0, P[0], 0, PARAMS[0].x);
cord('obj-113', 1, P[26], 0, PARAMS[26].x);
cord('obj-113', 2, 'obj-114', 0);
cord('obj-114', 0, 'obj-77', 0);
cord('obj-120', 0, 'obj-121', 0);
cord('obj-121', 0, 'obj-122', 0);
cord('obj-122', 0, 'obj-123', 0);
cord('obj-123', 1, 'obj-126', 0, 1110);
cord('obj-123', 1, 'obj-124', 0, 1060);
cord('obj-123', 0, P[7], 0, PARAMS[7].x);
cord('obj-124', 0, 'obj-125', 0);
cord('obj-125', 0, P[10], 0, PARAMS[10].x);
cord('obj-126', 0, 'obj-127', 0);
cord('obj-127', 0, P[20], 0, PARAMS[20].x);

// ---- Meters: both sides' gain reduction to the slice controllers, distortion to the field.
cord('obj-44', 2, 'obj-131', 0);
cord('obj-44', 3, 'obj-132', 0);
cord('obj-44', 4, 'obj-135', 0);
cord('obj-131', 0, 'obj-133', 0);
cord('obj-133', 0, 'obj-77', 0);
cord('obj-132', 0, 'obj-134', 0);
cord('obj-134', 0, 'obj-77', 0);
cord('obj-135', 0, 'obj-136', 0, 220);
toUi('obj-136', 0, 1);

// ---- Audio boxes.
cord('obj-43', 0, 'obj-44', 0);
cord('obj-43', 1, 'obj-44', 1);
cord('obj-44', 0, 'obj-45', 0);
cord('obj-44', 1, 'obj-45', 1);

// ---- Start: every parameter once more, in the trigger's order.
cord('obj-137', 0, 'obj-138', 0, 800);
START_ORDER.forEach(function (index, k) { cord('obj-138', 27 - k, P[index], 0, PARAMS[index].x); });

copyStrip({uiOffset: 13, shared: ['obj-44', 'obj-131', 'obj-132', 'obj-135', 'obj-137'], notInto: ['obj-44']});
