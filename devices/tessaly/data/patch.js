// The patch of the dual-section bus compressor. Every host parameter has a node that carries
// its value three ways: to its panel control ("val"), to the DSP core by name, and, for the 42
// section controls, through a change node and a gate to its twin in the other section. "Link"
// opens or closes the 42 gates; the mode keys also set "Link"; the mode decides the meters'
// side marks and whether the balance knob applies; the modifier keys switch the attack and
// release knobs between steps and free turning.

var SECTION = 21;
// Section a's host parameters in index order: name, kind, min, max, default, DSP name, panel ui.
var sectionRows = [
  ['Thresh', 'float', -20, 20, 10, 'p_thr', 9],
  ['Make-up', 'float', -20, 20, 0, 'p_mkp', 10],
  ['Auto Gain', 'enum', 0, 1, 1, 'p_tlk', 11],
  ['Attack', 'float', 0, 5, 3, 'p_atk', 12],
  ['Atk Mod', 'enum', 0, 1, 0, 'p_amod', 14],
  ['Release', 'float', 0, 5, 1, 'p_rel', 13],
  ['Rel Mod', 'enum', 0, 1, 0, 'p_rmod', 15],
  ['Ratio', 'enum', 0, 6, 3, 'p_rat', 16],
  ['Mix', 'float', 0, 100, 100, 'p_mix', 17],
  ['Comp In', 'enum', 0, 1, 1, 'p_in', 18],
  ['SC HPF', 'float', 10, 500, 10, 'p_hpf', 19],
  ['SC Freq', 'float', 150, 5000, 2500, 'p_mf', 20],
  ['SC Gain', 'float', -12, 12, 0, 'p_mfg', 21],
  ['SC LPF', 'float', 1000, 20000, 20000, 'p_lpf', 22],
  ['SC Listen', 'enum', 0, 1, 0, 'p_solo', 23],
  ['Saturation', 'enum', 0, 1, 0, 'p_sat', 28],
  ['Sat Position', 'enum', 0, 1, 1, 'p_post', 29],
  ['Sat Mix', 'float', 0, 100, 100, 'p_smix', 24],
  ['Odd', 'float', 0, 100, 50, 'p_odd', 25],
  ['Even', 'float', 0, 100, 0, 'p_even', 26],
  ['Tone', 'float', -10, 10, 0, 'p_tone', 27]
];
// The shared host parameters 42 to 52; Mode drives the three mode keys.
var sharedRows = [
  ['Mode', 'enum', 0, 2, 1, 'p_mode', [51, 52, 53]],
  ['M/S Balance', 'float', -100, 100, 0, 'p_bal', [55]],
  ['Width', 'float', 0, 150, 100, 'p_width', [56]],
  ['Headroom', 'float', -12, 12, 0, 'p_head', [57]],
  ['Input', 'float', -20, 20, 0, 'p_gin', [3]],
  ['Output', 'float', -20, 20, 0, 'p_gout', [5]],
  ['In/Out Link', 'enum', 0, 1, 1, 'p_iolk', [4]],
  ['HQ', 'enum', 0, 2, 0, 'p_hq', [6]],
  ['Bypass', 'enum', 0, 1, 0, 'p_byp', [7]],
  ['Link', 'enum', 0, 1, 1, 'p_link', [54]],
  ['Advanced', 'enum', 0, 1, 1, 'p_adv', [8]]
];
var MODE = 42, LINK = 51, NPARAMS = 53;

// Ids follow fixed blocks: panels from obj-2, parameters down from obj-112, DSP names from
// obj-116, "prepend val" from obj-169 in panel order.
function obj(n) { return 'obj-' + n; }
function panel(ui) { return obj(2 + ui); }
function paramNode(i) { return obj(112 - i); }
// Cords into a parameter node are placed at its box position, so that the rightmost fires first.
function paramX(i) { return 3730 - 70 * i; }
var X = {gate: 1160, change: 1100, sel1: 1000, snap: 980, t0: 950, modeSel: 900, t1: 900, act: 800,
         labelMS: 760, ms: 700, labelLR: 700, val: 600, dsp: 400, modeParam: 790, panel: 0};

// Every host parameter as a row: index, name, kind, range, DSP name, panel uis.
var rows = [];
[0, 1].forEach(function (section) {
  sectionRows.forEach(function (r, k) {
    rows.push({index: section * SECTION + k, name: (section ? 'R/S ' : 'L/M ') + r[0], kind: r[1], min: r[2],
               max: r[3], init: r[4], dsp: r[5] + (section ? '_b' : '_a'), uis: [r[6] + section * SECTION]});
  });
});
sharedRows.forEach(function (r, k) {
  rows.push({index: MODE + k, name: r[0], kind: r[1], min: r[2], max: r[3], init: r[4], dsp: r[5], uis: r[6]});
});

// The "prepend val" nodes, one per panel control that shows a parameter, numbered in ui order:
// ui 3..8 are obj-169..174, ui 9..50 obj-175..216, then Link (ui 54) obj-217, Balance, Width
// and Headroom (ui 55..57) obj-218..220, and the mode keys (ui 51..53) obj-221..223.
function valNode(ui) {
  if (ui <= 50) return obj(166 + ui);
  if (ui >= 54) return obj(163 + ui);
  return obj(170 + ui);
}

// Inert and structural boxes.
inert(obj(1));
for (var ui = 0; ui < 58; ui++) jsui(panel(ui), ui);
rows.forEach(function (r) {
  param(paramNode(r.index), r.name, {index: r.index, kind: r.kind, min: r.min, max: r.max, init: r.init});
});
box(obj(113), 'plugin~', {nout: 2});
var GEN = box(obj(114), 'gen~ @title tessaly', {nout: 4});
box(obj(115), 'plugout~', {nout: 2});
cord(obj(113), 0, GEN, 0, 20);
cord(obj(113), 1, GEN, 1, 20);
cord(GEN, 0, obj(115), 0, 20);
cord(GEN, 1, obj(115), 1, 20);

// Per parameter: panel to parameter, parameter to panel, parameter to the DSP core by name.
rows.forEach(function (r, i) {
  var p = paramNode(r.index);
  var dspNode = box(obj(116 + i), 'prepend ' + r.dsp);
  cord(p, 0, dspNode, 0, X.dsp);
  cord(dspNode, 0, GEN, 0, 20);
  r.uis.forEach(function (u) {
    cord(panel(u), 0, p, 0, r.index === MODE ? X.modeParam : paramX(r.index));
    var v = box(valNode(u), 'prepend val');
    cord(p, 0, v, 0, X.val);
    cord(v, 0, panel(u), 0, X.panel);
  });
});

// Mode keys also set Link: MN and ST switch it on, MS off.
var modeSel = box(obj(224), 'sel 0 1 2');
var linkOn = box(obj(225), 't 1'), linkOff = box(obj(226), 't 0');
[51, 52, 53].forEach(function (u) { cord(panel(u), 0, modeSel, 0, X.modeSel); });
cord(modeSel, 0, linkOn, 0, X.t1);
cord(modeSel, 1, linkOn, 0, X.t1);
cord(modeSel, 2, linkOff, 0, X.t0);
cord(linkOn, 0, paramNode(LINK), 0, paramX(LINK));
cord(linkOff, 0, paramNode(LINK), 0, paramX(LINK));

// The section link: a(k) through its change node and gate into b(k), and back.
function crossing(from, to, changeId) {
  var change = box(obj(changeId), 'change');
  var gate = box(obj(changeId + 1), 'gate');
  cord(paramNode(from), 0, change, 0, X.change);
  cord(change, 0, gate, 1, X.gate);
  cord(gate, 0, paramNode(to), 0, paramX(to));
  cord(paramNode(LINK), 0, gate, 0, X.gate);
}
for (var k = 0; k < SECTION; k++) {
  crossing(k, k + SECTION, 227 + 4 * k);
  crossing(k + SECTION, k, 229 + 4 * k);
}

// Link switched on re-emits section a: every change node already holds its value, so nothing
// crosses; the sections stay as they were until one of them moves.
var sel1 = box(obj(311), 'sel 1');
var reemit = box(obj(312), 't' + new Array(SECTION + 1).join(' b'));
cord(paramNode(LINK), 0, sel1, 0, X.sel1);
cord(sel1, 0, reemit, 0, X.sel1);
for (k = 0; k < SECTION; k++) cord(reemit, k, paramNode(k), 0, paramX(k));

// The mode's display: side marks L and R, or M and S, and the balance knob only in MS.
var isMs = box(obj(313), 'expr $i1 >= 2');
var marks = box(obj(314), 'sel 0 1');
cord(paramNode(MODE), 0, isMs, 0, X.ms);
cord(isMs, 0, marks, 0, X.ms);
var labels = [['label L', 1, X.labelLR, 0], ['label M', 1, X.labelMS, 1], ['label R', 2, X.labelLR, 0],
              ['label S', 2, X.labelMS, 1]];
labels.forEach(function (l, j) {
  message(obj(315 + j), l[0]);
  cord(marks, l[3], obj(315 + j), 0, l[2]);
  cord(obj(315 + j), 0, panel(l[1]), 0, X.panel);
});
var balanceActive = box(obj(319), 'expr $i1 == 2');
cord(paramNode(MODE), 0, balanceActive, 0, X.act);
cord(balanceActive, 0, box(obj(320), 'prepend act'), 0, X.act);
cord(obj(320), 0, panel(55), 0, X.panel);

// "Steps" (0) makes the matching time knob snap.
[[4, 12], [6, 13], [25, 33], [27, 34]].forEach(function (pair, j) {
  var steps = box(obj(321 + 2 * j), 'expr $i1 == 0');
  cord(paramNode(pair[0]), 0, steps, 0, X.snap);
  cord(steps, 0, box(obj(322 + 2 * j), 'prepend snap'), 0, X.snap);
  cord(obj(322 + 2 * j), 0, panel(pair[1]), 0, X.panel);
});

// The gain-reduction needles, fed by the idle pass.
[[329, 1, 2, 20], [331, 2, 3, 140]].forEach(function (m) {
  box(obj(m[0]), 'snapshot~ 5');
  cord(GEN, m[2], obj(m[0]), 0, m[3]);
  cord(obj(m[0]), 0, box(obj(m[0] + 1), 'prepend pos'), 0, m[3]);
  cord(obj(m[0] + 1), 0, panel(m[1]), 0, X.panel);
});

// Start-up: once every parameter has emitted, all of them emit again in index order (a
// trigger fires its rightmost outlet first).
var start = box(obj(333), 'thisdevice');
var restart = box(obj(334), 't' + new Array(NPARAMS + 1).join(' b'));
cord(start, 0, restart, 0, 20);
for (var i = 0; i < NPARAMS; i++) cord(restart, i, paramNode(NPARAMS - 1 - i), 0, paramX(NPARAMS - 1 - i));
