// Script boxes: a small program carried in the document, compiled at load into a scope of its
// own, with messages dispatched to its functions by name. Tasks are the runtime's timed calls.

function Task(fn, obj) {
  this.fn = fn;
  this.obj = obj;
  this.interval = 0;
  this.running = 0;
  this.iterations = 0;
  this.due = -1;
  this.left = 0;
}

Task.prototype.execute = function () { this.fn.call(this.obj); };

Task.prototype.schedule = function (ms) {
  this.left = 0;
  this.running = 1;
  this.due = __now() + (ms || 0);
  arm(this);
};

Task.prototype.repeat = function (count, initial) {
  this.left = count === undefined || count === null || count < 0 ? -1 : Math.max(0, count - 1);
  this.running = 1;
  this.due = __now() + (initial !== undefined ? initial : this.interval);
  arm(this);
};

Task.prototype.cancel = function () {
  this.due = -1;
  this.running = 0;
};

// RT.tick has set due to -1 already. A throwing function leaves the task unarmed.
Task.prototype.fire = function () {
  this.iterations++;
  this.execute();
  if (this.left !== 0 && this.running) {
    if (this.left > 0) this.left--;
    this.due = __now() + Math.max(1, this.interval);
  } else {
    this.running = 0;
  }
};

var kFunctionName = /\bfunction\s+([A-Za-z_$][A-Za-z0-9_$]*)\s*\(/g;

function scriptFunctionNames(src) {
  var names = [], seen = Object.create(null), m;
  kFunctionName.lastIndex = 0;
  while ((m = kFunctionName.exec(src)) !== null) {
    if (!seen[m[1]]) {
      seen[m[1]] = true;
      names.push(m[1]);
    }
  }
  return names;
}

OBJ.js = function (n) {
  var src = typeof n.src === 'string' ? n.src : '';
  var names = scriptFunctionNames(src);
  var exported = [];
  for (var i = 0; i < names.length; i++) {
    exported.push(JSON.stringify(names[i]) + ': typeof ' + names[i] + " === 'function' ? " + names[i] +
                  ' : undefined');
  }
  var body =
      "var inlets = 1, outlets = 1, autowatch = 0, inlet = 0, messagename = '', jsarguments = __jsargs;\n" +
      'var __STRIP = ' + (+n.strip || 0) + ';\n' + src + '\n;\nreturn {fns: {' + exported.join(', ') + '}, ' +
      'ctx: function (i, m) { inlet = i; messagename = m; }, ' +
      "compile: function (__code) { return eval('(function () {\\n' + __code + '\\n})'); }};";
  var words = n.text.replace(/^\s+|\s+$/g, '').split(/\s+/);
  var jsargs = [words.length > 1 ? words[1] : 'js'].concat(n.a);
  function outlet(k, v) {
    var values = arguments.length === 2 ? [v] : Array.prototype.slice.call(arguments, 1);
    var list = values.length === 1 && isArray(values[0]) ? values[0] : values;
    emit(n, k, list.length === 1 ? list[0] : list);
  }
  var api;
  try {
    api = new Function('outlet', 'post', 'Task', '__jsargs', 'messnamed', 'error', 'cpost', body)(
        outlet, noop, Task, jsargs, noop, noop, noop);
  } catch (e) {
    report(e);
    api = {fns: {}, ctx: noop};
  }

  function invoke(fnName, messName, a, inlet) {
    var f = hasOwn(api.fns, fnName) ? api.fns[fnName] : undefined;
    if (typeof f !== 'function') return false;
    api.ctx(inlet || 0, messName);
    f.apply(null, a);
    return true;
  }

  // The box's snippet, run in the script's own scope before every message; compiled at its
  // first message, and again at the next one if it did not compile.
  var pre = null;

  n.api = api;
  n.call = function (name, a, inlet) { return invoke(name, name, a, inlet); };
  n.onload = true;
  n.load = function () { n.call('loadbang', [], 0); };
  n.fn = function (node, inlet, msg) {
    var s = sel(msg), a = args(msg);
    if (n.pre && api.compile) {
      try {
        if (!pre) pre = api.compile(n.pre);
        pre();
      } catch (e) {
        report(e);
      }
    }
    if (s === 'int') {
      invoke('msg_int', 'msg_int', a, inlet) || invoke('list', 'list', a, inlet) || invoke('anything', 'int', a, inlet);
    } else if (s === 'float') {
      invoke('msg_float', 'msg_float', a, inlet) || invoke('list', 'list', a, inlet) ||
          invoke('anything', 'float', a, inlet);
    } else if (s === 'list') {
      invoke('list', 'list', a, inlet) || invoke('anything', 'list', a, inlet);
    } else if (s === 'bang') {
      invoke('bang', 'bang', [], inlet) || invoke('anything', 'bang', [], inlet);
    } else {
      invoke(s, s, a, inlet) || invoke('anything', s, a, inlet);
    }
  };
};
