// Message runtime core: the graph, messages, delivery along cords and the entry points of RT.
// The files of this folder are one private scope, joined in a fixed order by the loader; only
// RT leaves it. Runs once per plug-in instance, on the UI thread only.

var nodes = Object.create(null);  // id -> node (the latest node of an id)
var order = [];                   // ids in order of first appearance
var outs = Object.create(null);   // id -> outlet -> cords [destination id, inlet, x, document position]
var params = [];                  // host parameter index -> parameter node
var jsuis = [];                   // ui index -> jsui node
var timers = [];                  // every delay or task ever armed; nothing is removed
var sends = Object.create(null);  // bus name -> receive nodes, in load order
var byVar = Object.create(null);  // scripting name -> nodes, in load order
var OBJ = Object.create(null);    // class name -> constructor

// Parameters the host changed during the current idle pass (or all, during a restore): their
// nodes ignore what cords send them until the pass ends, so the patch never overrules the host.
var held = Object.create(null);
var holdAll = false;

function noop() {}

var hasOwnProperty = Object.prototype.hasOwnProperty;
function hasOwn(o, k) { return hasOwnProperty.call(o, k); }

// Swallowed errors go nowhere in the product; a heap that defines __rtError (tests) hears them.
function report(e) {
  if (typeof __rtError !== 'function') return;
  try { __rtError(String(e && e.stack ? e.stack : e)); } catch (ignored) {}
}

var isArray = Array.isArray;
function isNum(v) { return typeof v === 'number'; }
function isInt(v) { return isNum(v) && Math.floor(v) === v; }

// A message is a number, a word or an array; its normal form is always an array.
function norm(m) { return isArray(m) ? m : [m]; }

function sel(m) {
  var a = norm(m);
  if (isNum(a[0])) return a.length >= 2 ? 'list' : (isInt(a[0]) ? 'int' : 'float');
  return a[0];
}

function args(m) {
  var a = norm(m);
  return isNum(a[0]) ? a : a.slice(1);
}

function first(m) {
  var g = args(m);
  return g.length ? g[0] : 0;
}

function toInt(v) { return isNum(v) ? (v < 0 ? Math.ceil(v) : Math.floor(v)) : 0; }
function toFloat(v) { return isNum(v) ? v : 0; }
function typed(kind, v) { return kind === 'i' ? toInt(v) : toFloat(v); }

function deliver(node, inlet, msg) {
  if (!node || typeof node.fn !== 'function') return;
  if (node.force && isArray(msg) && msg.length && hasOwn(node.force, msg[0])) {
    msg = [msg[0], node.force[msg[0]]];
  }
  try {
    node.fn(node, inlet, msg);
  } catch (e) {
    report(e);
  }
}

// Depth first: each destination, with all it causes, finishes before the next cord is served.
function emit(node, outlet, msg) {
  var byOutlet = outs[node.id];
  var list = byOutlet && byOutlet[outlet];
  if (!list) return;
  for (var i = 0; i < list.length; i++) {
    var cord = list[i];
    deliver(nodes[cord[0]], cord[1], msg);
  }
}

function arm(t) {
  if (timers.indexOf(t) < 0) timers.push(t);
}

function isHeld(index) { return holdAll || held[index] === true; }

// Rightmost destination first; cords at the same x keep their document order, so that every
// instance fires alike.
function byXDescending(a, b) {
  var d = b[2] - a[2];
  return d ? d : a[3] - b[3];
}

function makeNode(o) {
  return {
    id: o.id,
    cls: o.cls,
    a: isArray(o.args) ? o.args : [],
    floatArg: isArray(o.floatArg) ? o.floatArg : [],
    floatArgs: !!o.floatArgs,
    text: typeof o.text === 'string' ? o.text : '',
    nout: o.nout || 1,
    content: typeof o.content === 'string' ? o.content : '',
    ui: o.ui,
    p: o.param,
    src: o.src,
    force: o.force || null,
    prefix: o.prefix || '',
    pre: o.pre || '',
    strip: o.strip || 0,
    fn: null
  };
}

var RT = {
  load: function (json) {
    var doc = JSON.parse(json);
    if (!doc || !isArray(doc.nodes) || !isArray(doc.lines)) {
      throw new Error('patch document needs a "nodes" and a "lines" array');
    }
    var list = doc.nodes, i;
    for (i = 0; i < list.length; i++) {
      var o = list[i];
      var n = makeNode(o);
      var make = OBJ.none;
      if (typeof o.cls === 'string' && hasOwn(OBJ, o.cls)) {
        make = OBJ[o.cls];
      } else if (o.cls !== undefined) {
        report('patch node ' + o.id + ': no class "' + o.cls + '"');
      }
      make(n);
      if (!(n.id in nodes)) order.push(n.id);
      nodes[n.id] = n;
      if (typeof o.varname === 'string') (byVar[o.varname] = byVar[o.varname] || []).push(n);
      if (o.param) params[o.param.index] = n;
      if (o.cls === 'jsui') jsuis[o.ui] = n;
    }
    var lines = doc.lines;
    for (i = 0; i < lines.length; i++) {
      var l = lines[i];
      var byOutlet = outs[l[0]] = outs[l[0]] || [];
      (byOutlet[l[1]] = byOutlet[l[1]] || []).push([l[2], l[3], isNum(l[4]) ? l[4] : 0, i]);
    }
    for (var id in outs) {
      for (var k in outs[id]) outs[id][k].sort(byXDescending);
    }
  },

  start: function () {
    var i;
    for (i = 0; i < params.length; i++) {
      if (params[i]) emit(params[i], 0, params[i].out());
    }
    for (i = 0; i < order.length; i++) {
      var n = nodes[order[i]];
      if (!n.onload) continue;
      if (n.load) n.load();
      else n.fn(n, 0, 'bang');
    }
  },

  paramFromHost: function (i, v) {
    var n = params[i];
    if (!n) return;
    n.setv(v);
    emit(n, 0, n.out());
  },

  // Marks parameters as host-owned until releaseParams: an array of indexes, or true for all.
  holdParams: function (which) {
    if (which === true) {
      holdAll = true;
      return;
    }
    for (var i = 0; i < which.length; i++) held[which[i]] = true;
  },

  releaseParams: function () {
    held = Object.create(null);
    holdAll = false;
  },

  snapshot: function (id, v) {
    var n = nodes[id];
    if (n) emit(n, 0, v);
  },

  tick: function () {
    var t = __now();
    for (var i = 0; i < timers.length; i++) {
      var tm = timers[i];
      if (isNum(tm.due) && tm.due >= 0 && tm.due <= t) {
        tm.due = -1;
        tm.fire();
      }
    }
  },

  // `a` is undefined only when the control's text was not JSON: nothing to send.
  jsuiOutlet: function (ui, a) {
    var n = jsuis[ui];
    if (!n || a === undefined) return;
    emit(n, 0, isArray(a) && a.length === 1 ? a[0] : a);
  },

  jsuiHistory: function (ui) {
    var n = jsuis[ui];
    return n ? JSON.stringify(n.hist) : '[]';
  },

  paramValue: function (i) {
    var n = params[i];
    return n ? n.value : 0;
  }
};
