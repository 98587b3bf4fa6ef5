// Objects that reach the plug-in around the patch: host parameters, panel controls, the DSP
// core's parameter inlet, monitor values, UI groups, load-time bangs and named buses.

// A host parameter. Rounds and clamps by kind; a number tells the host before anything
// downstream reacts, so the host hears the value the patch goes on with.
OBJ.param = function (n) {
  var p = n.p || {};
  var rounds = p.kind === 'enum' || p.kind === 'bool' || p.kind === 'int';
  n.value = p.init;
  n.setv = function (v) {
    if (rounds) v = Math.round(v);
    if (v < p.min) v = p.min;
    if (v > p.duv) v = p.duv;
    n.value = v;
  };
  n.out = function () { return p.kind === 'float' ? n.value : Math.round(n.value); };
  n.toHost = function () { __hostSetParam(p.index, n.value); };
  n.fn = function (node, inlet, msg) {
    var s = sel(msg);
    if (s === 'bang') {
      emit(n, 0, n.out());
    } else if (s === 'set') {
      if (isHeld(p.index)) return;
      n.setv(first(msg));
    } else if (s === 'int' || s === 'float' || s === 'list') {
      if (isHeld(p.index)) return;
      n.setv(first(msg));
      n.toHost();
      emit(n, 0, n.out());
    }
  };
};

// A panel control. Keeps the latest call of each function so that a panel built later can be
// brought up to date; calls reach the controls only while the editor is open.
OBJ.jsui = function (n) {
  n.hist = [];
  n.fn = function (node, inlet, msg) {
    var m = isArray(msg) ? msg : [msg], head = m[0], name, a;
    if (typeof head === 'number') {
      name = m.length > 1 ? 'list' : (Math.floor(head) === head ? 'msg_int' : 'msg_float');
      a = m;
    } else if (head === 'bang') {
      name = 'bang';
      a = [];
    } else {
      name = head;
      a = m.slice(1);
    }
    var hist = n.hist, last = hist.length - 1;
    if (last >= 0 && hist[last][0] === name) {
      // The usual case, a meter fed again: its call is the latest already.
      hist[last][1] = a;
    } else {
      for (var i = 0; i < last; i++) {
        if (hist[i][0] === name) {
          hist.splice(i, 1);
          break;
        }
      }
      hist.push([name, a]);
    }
    __jsuiCall(n.ui, name, a);
  };
};

// The DSP core: inlet 0 takes [name, value]; its other inlets and its outlets carry audio.
OBJ.gen = function (n) {
  n.fn = function (node, inlet, msg) {
    if (inlet !== 0) return;
    var m = norm(msg);
    if (!isNum(m[0]) && m.length >= 2 && m[0] !== 'set') __genSet(m[0], m[1]);
  };
};

// Emits only when the idle pass feeds it a monitor value through RT.snapshot.
OBJ.snapshot = function (n) { n.fn = noop; };

function loadBang(n) {
  n.onload = true;
  n.fn = function () { emit(n, 0, 'bang'); };
}
OBJ.thisdevice = loadBang;
OBJ.loadbang = loadBang;

OBJ.receive = function (n) {
  var name = String(n.a[0]);
  (sends[name] = sends[name] || []).push(n);
  n.fn = noop;
};

OBJ.send = function (n) {
  var name = String(n.a[0]);
  n.fn = function (node, inlet, msg) {
    var list = sends[name];
    if (!list) return;
    for (var i = 0; i < list.length; i++) emit(list[i], 0, msg);
  };
};

// Shows and hides UI groups and sends to named boxes; the prefix lets a second-strip copy
// address its own strip's names.
OBJ.thispatcher = function (n) {
  n.fn = function (node, inlet, msg) {
    var m = norm(msg);
    if (m[0] !== 'script') return;
    if ((m[1] === 'show' || m[1] === 'hide') && m.length >= 3) {
      __uiShow(n.prefix + String(m[2]), m[1] === 'show');
    } else if (m[1] === 'sendbox' && m.length >= 4) {
      var list = byVar[n.prefix + String(m[2])];
      if (!list) return;
      for (var i = 0; i < list.length; i++) deliver(list[i], 0, m.slice(3));
    }
  };
};

OBJ.none = function (n) { n.fn = noop; };
