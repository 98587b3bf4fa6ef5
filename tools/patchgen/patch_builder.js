// The vocabulary of a device's patch script. The build runs the script after this file and
// writes the document it built: {"nodes": [...], "lines": [...]}, on one line.
//
//   param(id, name, {index, kind, min, max, init})  a host parameter (kind "float", "enum",
//                                                   "bool" or "int"); name is its varname
//   box(id, text, keys)     a box from its text, as in "prepend p_in", "t b b", "sel 1",
//                           "route ms tab link", "expr $i1 + 1", "js slice.js", "snapshot~ 30";
//                           `keys` adds or overrides record keys (nout, cls, src, pre, force,
//                           varname...)
//   jsui(id, ui, keys)      a panel control's node
//   message(id, content)    a message box
//   inert(id, keys)         a box without behaviour (class none)
//   node(record)            any record as it stands
//   cord(from, outlet, to, inlet, x)   x orders the cords of one outlet: rightmost fires first
//   copyStrip(options)      the second strip's copies (below)
//   read(path)              the text of a file next to the script (a script box's program)
//
// Every function returns the id it was given, so rows can be wired as they are declared.

var __nodes = [];
var __lines = [];
var __byId = {};

// Box words that name a runtime class by another name; the audio boxes have no behaviour.
var __aliases = {t: 'trigger', sel: 'select', i: 'int', f: 'float', 'gen~': 'gen', 'snapshot~': 'snapshot',
                 'plugin~': 'none', 'plugout~': 'none'};
var __numberWord = /^[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?$/;

function __assign(target, keys) {
  for (var k in keys) {
    if (Object.prototype.hasOwnProperty.call(keys, k)) target[k] = keys[k];
  }
  return target;
}

function __add(record) {
  if (typeof record.id !== 'string' || !record.id) throw new Error('a node needs an id');
  if (__byId[record.id]) throw new Error('two nodes have the id ' + record.id);
  __byId[record.id] = record;
  __nodes.push(record);
  return record.id;
}

function __defaultOutlets(cls, args) {
  switch (cls) {
    case 'trigger': return args.length || 2;
    case 'route': case 'select': return args.length + 1;
    case 'unpack': return args.length || 2;
    case 'gate': return typeof args[0] === 'number' ? args[0] : 1;
    case 'change': case 'thisdevice': return 3;
    case 'js': return 2;
    default: return 1;
  }
}

function node(record) { return __add(record); }

function box(id, text, keys) {
  var words = String(text).replace(/^\s+|\s+$/g, '').split(/\s+/);
  var cls = (keys && keys.cls) || __aliases[words[0]] || words[0];
  var argWords = words.slice(1);
  var args = [], floatArg = [];
  for (var i = 0; i < argWords.length; i++) {
    var w = argWords[i], isNumber = __numberWord.test(w);
    floatArg.push(isNumber && w.indexOf('.') >= 0);
    // A script box's first word is its program's name, counted in floatArg but not an arg.
    if (cls === 'js' && i === 0) continue;
    args.push(isNumber ? parseFloat(w) : w);
  }
  var floatArgs = false;
  for (i = 0; i < floatArg.length; i++) floatArgs = floatArgs || floatArg[i];
  var record = {id: id, cls: cls, args: args, text: String(text), nout: __defaultOutlets(cls, args),
                floatArg: floatArg, floatArgs: floatArgs};
  return __add(__assign(record, keys || {}));
}

function param(id, name, p) {
  if (typeof p.index !== 'number') throw new Error('parameter ' + id + ' needs an index');
  var max = p.max !== undefined ? p.max : p.duv;
  return __add({id: id, varname: name, cls: 'param',
                param: {index: p.index, kind: p.kind || 'float', min: p.min, duv: max, init: p.init}});
}

function jsui(id, ui, keys) { return __add(__assign({id: id, cls: 'jsui', ui: ui}, keys || {})); }

function message(id, content) { return __add({id: id, cls: 'message', content: String(content)}); }

function inert(id, keys) { return __add(__assign({id: id, cls: 'none'}, keys || {})); }

function cord(from, outlet, to, inlet, x) {
  __lines.push([from, outlet, to, inlet, x === undefined ? 0 : x]);
  return to;
}

function __clone(v) { return JSON.parse(JSON.stringify(v)); }

// Copies every node declared so far except the parameter nodes and `shared`, for the second
// strip, and wires the copies as the first strip is wired:
//   suffix      added to every copied id ("~B")
//   uiOffset    added to a panel node's ui (the first strip's number of ui indexes)
//   prefix      put before a copied panel node's varname and made the prefix of a copied
//               thispatcher ("~B:")
//   shared      ids that exist once (the DSP core, monitors, the start node...)
//   notInto     shared ids that copied nodes do not feed (the DSP core inlet)
//   edit        optional function (copy, original) for anything else
// A script box copy gets strip 1 and its force table's words pinned to 1. A cord between two
// copied nodes joins their copies; a cord between a shared and a copied node gets a second cord
// to or from the copy; a cord between two shared nodes exists once. Copies keep their cord's x.
function copyStrip(o) {
  var suffix = o.suffix || '~B', prefix = o.prefix || '~B:', uiOffset = o.uiOffset || 0;
  var shared = {}, notInto = {}, copied = {}, i;
  for (i = 0; o.shared && i < o.shared.length; i++) shared[o.shared[i]] = true;
  for (i = 0; o.notInto && i < o.notInto.length; i++) notInto[o.notInto[i]] = true;
  var originals = __nodes.slice();
  for (i = 0; i < originals.length; i++) {
    var n = originals[i];
    if (n.cls === 'param' || shared[n.id]) continue;
    var c = __clone(n);
    c.id = n.id + suffix;
    if (c.cls === 'jsui') {
      c.ui = n.ui + uiOffset;
      if (typeof n.varname === 'string') c.varname = prefix + n.varname;
    } else if (c.cls === 'js') {
      c.strip = 1;
      if (c.force) {
        for (var k in c.force) c.force[k] = 1;
      }
    } else if (c.cls === 'thispatcher') {
      c.prefix = prefix;
    }
    if (o.edit) o.edit(c, n);
    copied[n.id] = true;
    __add(c);
  }
  var lines = __lines.slice();
  for (i = 0; i < lines.length; i++) {
    var l = lines[i], from = l[0], to = l[2];
    if (copied[from] && copied[to]) {
      cord(from + suffix, l[1], to + suffix, l[3], l[4]);
    } else if (copied[to]) {
      cord(from, l[1], to + suffix, l[3], l[4]);
    } else if (copied[from] && !notInto[to]) {
      cord(from + suffix, l[1], to, l[3], l[4]);
    }
  }
}

// JSON on one line with ", " and ": ", numbers written with a decimal point where the box
// text had one and for every parameter bound.
function __number(v, decimal) {
  var text = String(v);
  if (decimal && isFinite(v) && !/[.eE]/.test(text)) text += '.0';
  return text;
}

function __write(v, decimal) {
  if (typeof v === 'number') {
    if (!isFinite(v)) throw new Error('the document cannot hold the number ' + v);
    return __number(v, decimal);
  }
  if (v === null || typeof v !== 'object') return JSON.stringify(v);
  var parts = [], i;
  if (Object.prototype.toString.call(v) === '[object Array]') {
    for (i = 0; i < v.length; i++) parts.push(__write(v[i], decimal && decimal[i]));
    return '[' + parts.join(', ') + ']';
  }
  for (var k in v) {
    if (!Object.prototype.hasOwnProperty.call(v, k) || v[k] === undefined) continue;
    var d = k === 'args' ? (v.floatArg || []) : (k === 'min' || k === 'duv' || k === 'init');
    parts.push(JSON.stringify(k) + ': ' + __write(v[k], d));
  }
  return '{' + parts.join(', ') + '}';
}

function __patchText() {
  for (var i = 0; i < __lines.length; i++) {
    var l = __lines[i];
    if (!__byId[l[0]] || !__byId[l[2]]) throw new Error('cord ' + JSON.stringify(l) + ' names a missing node');
  }
  return __write({nodes: __nodes, lines: __lines}) + '\n';
}
