// Objects that route, store, reshape and time messages. Unless said otherwise the inlet does
// not matter and output leaves outlet 0.

// Fires its outlets right to left, each with the message shaped by that outlet's kind.
OBJ.trigger = function (n) {
  var kinds = n.a.length ? n.a : ['b', 'b'];
  n.fn = function (node, inlet, msg) {
    var m = norm(msg), x = first(msg);
    for (var k = kinds.length - 1; k >= 0; k--) {
      var kind = kinds[k], out;
      if (kind === 'b') out = 'bang';
      else if (kind === 'i') out = toInt(x);
      else if (kind === 'f') out = toFloat(x);
      else if (kind === 'l' || kind === 'a' || kind === 's') out = m;
      else if (isNum(kind)) out = kind;
      else out = [kind];
      emit(n, k, out);
    }
  };
};

function packer(always) {
  return function (n) {
    var v = n.a.length ? n.a.slice() : [0, 0];
    n.fn = function (node, inlet, msg) {
      if (sel(msg) === 'bang') {
        emit(n, 0, v.slice());
        return;
      }
      var g = args(msg);
      if (inlet === 0 && g.length > 1) {
        for (var i = 0; i < g.length && i < v.length; i++) v[i] = g[i];
      } else {
        var x = first(msg);
        if (isInt(n.a[inlet]) && !n.floatArg[inlet]) x = Math.round(x);
        v[inlet] = x;
      }
      if (inlet === 0 || always) emit(n, 0, v.slice());
    };
  };
}
OBJ.pack = packer(false);
OBJ.pak = packer(true);

OBJ.unpack = function (n) {
  n.fn = function (node, inlet, msg) {
    var g = args(msg);
    for (var k = Math.min(g.length, n.nout) - 1; k >= 0; k--) emit(n, k, g[k]);
  };
};

OBJ.route = function (n) {
  n.fn = function (node, inlet, msg) {
    var m = norm(msg);
    for (var k = 0; k < n.a.length; k++) {
      if (m[0] === n.a[k]) {
        var rest = m.slice(1);
        emit(n, k, rest.length === 0 ? 'bang' : (rest.length === 1 ? rest[0] : rest));
        return;
      }
    }
    emit(n, n.a.length, m);
  };
};

OBJ.select = function (n) {
  var match = n.a.slice();
  n.fn = function (node, inlet, msg) {
    if (inlet >= 1) {
      match[inlet - 1] = first(msg);
      return;
    }
    var m = norm(msg);
    for (var k = 0; k < match.length; k++) {
      if (m[0] === match[k]) {
        emit(n, k, 'bang');
        return;
      }
    }
    emit(n, match.length, msg);
  };
};

// Inlet 0 picks the open outlet (0 closes); other inlets pass through it.
OBJ.gate = function (n) {
  var open = n.a.length >= 2 ? n.a[1] : 0;
  n.fn = function (node, inlet, msg) {
    if (inlet === 0) {
      open = Math.round(first(msg));
    } else if (open >= 1 && open <= n.nout) {
      emit(n, open - 1, msg);
    }
  };
};

function affix(after) {
  return function (n) {
    var stored = n.a;
    n.fn = function (node, inlet, msg) {
      var m = norm(msg);
      if (inlet !== 0) {
        stored = m;
        return;
      }
      var body = m[0] === 'bang' ? [] : m;
      emit(n, 0, after ? body.concat(stored) : stored.concat(body));
    };
  };
}
OBJ.prepend = affix(false);
OBJ.append = affix(true);

var kNumberToken = /^-?(\d+(\.\d*)?|\.\d+)$/;
var kArgumentToken = /^\$\d$/;

// A message box: comma-separated messages with "$1".."$9" standing for incoming arguments.
OBJ.message = function (n) {
  var content = n.content;
  n.fn = function (node, inlet, msg) {
    if (inlet !== 0) return;
    var s = sel(msg);
    if (s === 'set') {
      content = args(msg).join(' ');
      return;
    }
    var g = s === 'bang' ? [] : args(msg);
    var parts = content.split(',');
    for (var i = 0; i < parts.length; i++) {
      var tokens = parts[i].replace(/^\s+|\s+$/g, '').split(/\s+/), list = [];
      for (var j = 0; j < tokens.length; j++) {
        var t = tokens[j];
        if (t === '') continue;
        if (kArgumentToken.test(t)) {
          var d = +t.charAt(1);
          list.push(d >= 1 && d <= g.length ? g[d - 1] : 0);
        } else if (kNumberToken.test(t)) {
          list.push(parseFloat(t));
        } else {
          list.push(t);
        }
      }
      if (list.length) emit(n, 0, list.length === 1 ? list[0] : list);
    }
  };
};

OBJ.change = function (n) {
  var last = null;
  n.fn = function (node, inlet, msg) {
    if (sel(msg) === 'set') {
      last = first(msg);
      return;
    }
    var x = first(msg);
    if (x !== last) {
      last = x;
      emit(n, 0, x);
    }
  };
};

function store(kind) {
  return function (n) {
    var v = typed(kind, n.a[0]);
    n.fn = function (node, inlet, msg) {
      if (inlet === 1) {
        v = typed(kind, first(msg));
        return;
      }
      if (sel(msg) !== 'bang') v = typed(kind, first(msg));
      emit(n, 0, v);
    };
  };
}
OBJ['int'] = store('i');
OBJ['float'] = store('f');

OBJ.pass = function (n) {
  n.fn = function (node, inlet, msg) {
    if (inlet === 0) emit(n, 0, msg);
  };
};

// One pending bang at most; a new message moves it. Resolution is the idle timer's period.
OBJ.delay = function (n) {
  n.ms = n.a[0] || 0;
  n.fn = function (node, inlet, msg) {
    if (inlet === 1) {
      n.ms = first(msg);
      return;
    }
    var s = sel(msg);
    if (s === 'stop') {
      n.due = -1;
      return;
    }
    if (s === 'int' || s === 'float') n.ms = first(msg);
    n.due = __now() + n.ms;
    arm(n);
  };
  n.fire = function () { emit(n, 0, 'bang'); };
};

OBJ.clip = function (n) {
  var lo = n.a[0] || 0, hi = n.a[1] || 0;
  n.fn = function (node, inlet, msg) {
    if (inlet === 1) {
      lo = first(msg);
    } else if (inlet === 2) {
      hi = first(msg);
    } else {
      var x = first(msg);
      emit(n, 0, x < lo ? lo : (x > hi ? hi : x));
    }
  };
};
