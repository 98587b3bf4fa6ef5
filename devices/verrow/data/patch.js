// The equaliser's patch: every host parameter feeds its DSP parameter and its panel control, and
// the control's gestures come back to the parameter. At load the core is armed (programme
// changes glide in from then on) and every parameter sends its value out once more, so the
// panel's history holds the current values.

// One row per host parameter: its node, its varname, its range, its panel control (node, group
// name, ui index, left edge in the editor), the DSP parameter it feeds.
var programme = [
  {index: 0, id: 'obj-35', name: 'input_gain', min: -20, max: 20, init: 0, ui: 21, left: 171, dsp: 'in_gain'},
  {index: 1, id: 'obj-38', name: 'lf_freq', min: 0, max: 3, init: 3, ui: 20, left: 297, dsp: 'lf_freq'},
  {index: 2, id: 'obj-41', name: 'lf_boost', min: 0, max: 10, init: 0, ui: 19, left: 409, dsp: 'lf_boost'},
  {index: 3, id: 'obj-44', name: 'lf_atten', min: 0, max: 10, init: 0, ui: 18, left: 521, dsp: 'lf_atten'},
  {index: 4, id: 'obj-47', name: 'hf_freq', min: 0, max: 6, init: 4, ui: 17, left: 649, dsp: 'hf_freq'},
  {index: 5, id: 'obj-50', name: 'hf_bandwidth', min: 0, max: 10, init: 0, ui: 16, left: 761, dsp: 'hf_bw'},
  {index: 6, id: 'obj-53', name: 'hf_boost', min: 0, max: 10, init: 0, ui: 15, left: 873, dsp: 'hf_boost'},
  {index: 7, id: 'obj-56', name: 'hf_atten_freq', min: 0, max: 2, init: 1, ui: 14, left: 1001, dsp: 'hfa_freq'},
  {index: 8, id: 'obj-59', name: 'hf_atten', min: 0, max: 10, init: 0, ui: 13, left: 1113, dsp: 'hf_atten'},
  {index: 9, id: 'obj-62', name: 'output_gain', min: -20, max: 20, init: 0, ui: 12, left: 1313, dsp: 'out_gain'},
  {index: 10, id: 'obj-65', name: 'valve', min: 0, max: 1, init: 1, ui: 11, left: 1240, dsp: 'valve'}
];
// The mid-range section's rows (and the programme section's in/out switch, which sits with them).
var midRange = [
  {index: 11, name: 'me_low_freq', min: 0, max: 4, init: 2, group: 'fx_me_0', ui: 10, left: 305},
  {index: 12, name: 'me_low_peak', min: 0, max: 10, init: 0, group: 'fx_me_1', ui: 9, left: 423},
  {index: 13, name: 'me_mid_freq', min: 0, max: 10, init: 4, group: 'fx_me_2', ui: 8, left: 605},
  {index: 14, name: 'me_mid_dip', min: 0, max: 10, init: 0, group: 'fx_me_3', ui: 7, left: 723},
  {index: 15, name: 'me_high_freq', min: 0, max: 4, init: 2, group: 'fx_me_4', ui: 6, left: 905},
  {index: 16, name: 'me_high_peak', min: 0, max: 10, init: 0, group: 'fx_me_5', ui: 5, left: 1023},
  {index: 17, name: 'me_out_gain', min: -10, max: 10, init: 0, group: 'fx_me_6', ui: 4, left: 1313},
  {index: 18, name: 'me_in', min: 0, max: 1, init: 1, group: 'fx_me_7', ui: 3, left: 1240},
  {index: 19, name: 'pe_in', min: 0, max: 1, init: 1, group: 'fx_pe_in', ui: 2, left: 90}
];

function bangs(n) {
  var words = [];
  for (var i = 0; i < n; i++) words.push('b');
  return 't ' + words.join(' ');
}

inert('obj-brand');
box('gen-1', 'gen~ @title Verrow', {nout: 2});
message('msg-armed', 'armed 1');
programme.forEach(function (r) { box('pp-' + r.dsp, 'prepend ' + r.dsp); });
box('obj-1', 'thisdevice', {nout: 1});
box('obj-2', bangs(3));
box('obj-4', 'plugin~', {nout: 2});
box('obj-5', 'plugout~', {nout: 0});

// The programme section's parameter, panel control and "prepend val" share consecutive ids.
function idPlus(id, k) { return 'obj-' + (parseInt(id.slice(4), 10) + k); }
programme.forEach(function (r) {
  param(r.id, r.name, {index: r.index, kind: 'float', min: r.min, max: r.max, init: r.init});
  jsui(idPlus(r.id, 1), r.ui, {varname: 'fx_pe_' + r.index});
  box(idPlus(r.id, 2), 'prepend val');
});
box('obj-68', bangs(programme.length));
inert('obj-73');
inert('obj-74');
jsui('obj-34', 1, {varname: 'fx_pe_11'});

midRange.forEach(function (r) {
  jsui('me-j-' + r.name, r.ui, {varname: r.group});
  box('me-pv-' + r.name, 'prepend val');
  box('me-pp-' + r.name, 'prepend ' + r.name);
});
midRange.forEach(function (r) {
  param('me-d-' + r.name, r.name, {index: r.index, kind: 'float', min: r.min, max: r.max, init: r.init});
});
box('me-refresh', bangs(midRange.length));
jsui('me-plate', 0, {varname: 'fx_me_plate'});

// Audio boxes: inert, kept for the document's shape.
cord('obj-4', 0, 'gen-1', 0, 240.0);
cord('obj-4', 1, 'gen-1', 1, 240.0);
cord('gen-1', 0, 'obj-5', 0, 240);
cord('gen-1', 1, 'obj-5', 1, 240);
cord('gen-1', 0, 'obj-73', 0, 700);
cord('gen-1', 1, 'obj-74', 0, 700);

cord('obj-2', 2, 'msg-armed', 0, 240.0);
cord('msg-armed', 0, 'gen-1', 0, 240.0);

programme.forEach(function (r) {
  cord(r.id, 0, 'pp-' + r.dsp, 0, 480.0);
  cord('pp-' + r.dsp, 0, 'gen-1', 0, 240.0);
});

cord('obj-1', 0, 'obj-2', 0, 20);

programme.forEach(function (r) {
  var x = 80 + 60 * r.index;
  cord(idPlus(r.id, 1), 0, r.id, 0, x);
  cord(r.id, 0, idPlus(r.id, 2), 0, x);
  cord(idPlus(r.id, 2), 0, idPlus(r.id, 1), 0, r.left);
});

// Load: the refresh bangs every programme parameter in index order (a trigger fires right to left).
cord('obj-2', 0, 'obj-68', 0, 20);
for (var k = 0; k < programme.length; k++) cord('obj-68', k, programme[programme.length - 1 - k].id, 0, 680 - 60 * k);

midRange.forEach(function (r) {
  var x = 40.0 + 60 * (r.index - 11);
  cord('me-j-' + r.name, 0, 'me-d-' + r.name, 0, x);
  cord('me-d-' + r.name, 0, 'me-pv-' + r.name, 0, x);
  cord('me-pv-' + r.name, 0, 'me-j-' + r.name, 0, r.left);
  cord('me-d-' + r.name, 0, 'me-pp-' + r.name, 0, x);
  cord('me-pp-' + r.name, 0, 'gen-1', 0, 240.0);
});

cord('obj-2', 0, 'me-refresh', 0, 40.0);
for (k = 0; k < midRange.length; k++) cord('me-refresh', k, 'me-d-' + midRange[midRange.length - 1 - k].name, 0, 520.0 - 60 * k);
