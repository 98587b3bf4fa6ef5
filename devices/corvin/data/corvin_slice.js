// One strip's slice controller. It decides which side's settings the strip shows and edits
// (the first side while the strips are linked, else the strip's own side), remembers both
// sides' latest values, copies the first side onto the second when the panel unlinks, and picks
// the gain reduction the strip's meter shows.
//
// Outlet 0 goes to the parameters: ["L_<name>", v], ["R_<name>", v] or ["lnk", v].
// Outlet 1 goes to the strip's panel: [name, v], or ["gr", dB] for the meter.
// `_tab` is held at the strip's number by the patch before every message.

autowatch = 1;
inlets = 1;
outlets = 2;

var NAMES = ["in", "atk", "rel", "out", "mix", "brit", "ratio", "det", "audio", "byp"];
var S = [{}, {}];
var _tab = 0;
var _lnk = 1;
var _gl = 0;
var _gr = 0;

function shown() {
  return _lnk === 1 ? 0 : _tab;
}

function show(name) {
  var v = S[shown()][name];
  if (v !== undefined) outlet(1, [name, v]);
}

function refresh() {
  for (var i = 0; i < NAMES.length; i++) show(NAMES[i]);
}

// The user set `name` on this strip; the value comes back through its parameter as pl or pr.
function ui(name, v) {
  outlet(0, [(shown() === 0 ? "L_" : "R_") + name, v]);
}

function pl(name, v) {
  S[0][name] = v;
  if (shown() === 0) outlet(1, [name, v]);
}

function pr(name, v) {
  S[1][name] = v;
  if (shown() === 1) outlet(1, [name, v]);
}

function tab(v) {
  _tab = v > 0.5 ? 1 : 0;
  refresh();
}

function lnk(v) {
  _lnk = v > 0.5 ? 1 : 0;
  refresh();
}

// Unlinking on the panel starts the second side from the first side's settings. The link
// itself changes when the parameter answers with lnk.
function uilnk(v) {
  var u = v > 0.5 ? 1 : 0;
  if (u === 0 && _lnk === 1) {
    for (var i = 0; i < NAMES.length; i++) {
      var value = S[0][NAMES[i]];
      if (value !== undefined) outlet(0, ["R_" + NAMES[i], value]);
    }
  }
  outlet(0, ["lnk", u]);
}

function gl(v) {
  _gl = v;
}

// Linked strips show the larger reduction of the two; unlinked ones their own side's.
function gr(v) {
  _gr = v;
  var g = _lnk === 1 ? Math.max(_gl, _gr) : (_tab === 1 ? _gr : _gl);
  outlet(1, ["gr", g]);
}
