// One strip's controller. It decides which slice's controls the strip shows (its own slice
// while unlinked, slice A's while linked), keeps the link of each stereo mode, copies slice A's
// settings into slice B when the user unlinks, greys the side threshold outside mid/side, and
// gives the core its link and the slice the needles read.
//
// Outlets: 0 scripting messages for the strip's patcher; 1 slice B setters [name, v]; 2 link
// setters [linklr, v] or [linkms, v]; 3 the core's [link, v] and [vusel, v]; 4 the slice tab's
// [state, tab, link, stmode]. The patch sets `tab` to the strip's number before every message.

autowatch = 1;
inlets = 1;
outlets = 5;

var NAMES = ["gain", "peak", "slope", "emph", "intrim", "outtrim"];
var A = {};
var linklr = 1;
var linkms = 0;
var stmode = 0;
var tab = 0;
var lastEff = -1;
var ready = 0;
// Settles the device when the patch's "ready" never comes.
var _ready = new Task(function () { ready = 1; }, this);

function bit(v) { return v > 0.5 ? 1 : 0; }

function effectiveLink() { return stmode === 1 ? linkms : linklr; }

function refresh() {
  var lk = effectiveLink();
  if (lk === 1) tab = 0;
  // Only an unlink by the user copies: the start-up values arrive before "ready".
  if (ready === 1 && lastEff === 1 && lk === 0) {
    for (var i = 0; i < NAMES.length; i++) {
      if (A.hasOwnProperty(NAMES[i])) outlet(1, [NAMES[i], A[NAMES[i]]]);
    }
  }
  lastEff = lk;
  for (var k = 0; k < NAMES.length; k++) {
    outlet(0, ["script", tab === 0 ? "show" : "hide", "uiA_" + NAMES[k]]);
    outlet(0, ["script", tab === 0 ? "hide" : "show", "uiB_" + NAMES[k]]);
  }
  var off = stmode === 1 ? 0 : 1;
  outlet(0, ["script", "sendbox", "uiSthr", "disable", off]);
  outlet(0, ["script", "sendbox", "uiPanel", "sthroff", off]);
  outlet(3, ["link", lk]);
  outlet(3, ["vusel", tab]);
  outlet(4, ["state", tab, lk, stmode]);
}

// [a, name, v]: slice A's latest value of one setting.
function a(name, v) { A[name] = v; }

// The LINK button toggles the link of the current stereo mode; the parameter's answer refreshes.
function linkclick() {
  if (stmode === 1) outlet(2, ["linkms", 1 - linkms]);
  else outlet(2, ["linklr", 1 - linklr]);
}

function loadbang() {
  ready = 0;
  _ready.schedule(6000);
}

// The selectors that share their names with the state they set.
function anything() {
  var v = arguments.length ? arguments[0] : 0;
  switch (messagename) {
    case "linklr": linklr = bit(v); break;
    case "linkms": linkms = bit(v); break;
    case "stmode": stmode = bit(v); break;
    case "tab":
      if (effectiveLink() === 0) tab = bit(v);
      break;
    case "ready":
      _ready.cancel();
      ready = 1;
      break;
    default: return;
  }
  refresh();
}
