// Numeric objects: two-operand operators, the linear-or-power mapping `scale`, and `expr`,
// which compiles a box's expression once at load.

function truthy(v) { return v ? 1 : 0; }

// Integer-typed operators work on truncated operands unless the box's first argument was
// written with a decimal point; a bang re-computes with the stored operands.
function binop(f, intTyped) {
  return function (n) {
    var r = n.a.length ? n.a[0] : 0, l = 0;
    var ints = intTyped && !n.floatArg[0];
    n.fn = function (node, inlet, msg) {
      if (inlet === 1) {
        r = first(msg);
        return;
      }
      if (sel(msg) !== 'bang') {
        var g = args(msg);
        l = g.length ? g[0] : 0;
        if (g.length >= 2) r = g[1];
      }
      emit(n, 0, ints ? f(toInt(l), toInt(r), true) : f(l, r, false));
    };
  };
}

function quotient(a, b, ints) {
  if (b === 0) return 0;
  return ints ? toInt(a / b) : a / b;
}

OBJ['+'] = binop(function (l, r) { return l + r; }, true);
OBJ['-'] = binop(function (l, r) { return l - r; }, true);
OBJ['*'] = binop(function (l, r) { return l * r; }, true);
OBJ['/'] = binop(function (l, r, ints) { return quotient(l, r, ints); }, true);
OBJ['%'] = binop(function (l, r) { return r === 0 ? 0 : l % r; }, true);
OBJ['!-'] = binop(function (l, r) { return r - l; }, true);
OBJ['!/'] = binop(function (l, r, ints) { return quotient(r, l, ints); }, true);
OBJ['=='] = binop(function (l, r) { return l === r ? 1 : 0; }, false);
OBJ['!='] = binop(function (l, r) { return l !== r ? 1 : 0; }, false);
OBJ['>'] = binop(function (l, r) { return l > r ? 1 : 0; }, false);
OBJ['<'] = binop(function (l, r) { return l < r ? 1 : 0; }, false);
OBJ['>='] = binop(function (l, r) { return l >= r ? 1 : 0; }, false);
OBJ['<='] = binop(function (l, r) { return l <= r ? 1 : 0; }, false);
OBJ['&&'] = binop(function (l, r) { return truthy(l) && truthy(r); }, false);
OBJ['||'] = binop(function (l, r) { return truthy(l) || truthy(r); }, false);
OBJ['&'] = binop(function (l, r) { return toInt(l) & toInt(r); }, false);
OBJ['|'] = binop(function (l, r) { return toInt(l) | toInt(r); }, false);
OBJ.maximum = binop(function (l, r) { return l > r ? l : r; }, true);
OBJ.minimum = binop(function (l, r) { return l < r ? l : r; }, true);

// F = [input low, input high, output low, output high, exponent]. No clamping: inputs outside
// the input range extrapolate, mirrored through the origin of the curve when below it.
OBJ.scale = function (n) {
  var F = n.a.length >= 4 ? n.a.slice() : [0, 127, 0, 1];
  n.fn = function (node, inlet, msg) {
    if (inlet >= 1 && inlet <= 5) {
      F[inlet - 1] = first(msg);
      return;
    }
    var g = args(msg), out = [];
    for (var i = 0; i < g.length; i++) {
      var x = g[i], d = F[1] - F[0];
      var t = d === 0 ? 0 : (x - F[0]) / d;
      if (F.length > 4 && F[4] !== 1) t = t >= 0 ? Math.pow(t, F[4]) : -Math.pow(-t, F[4]);
      var y = F[2] + (F[3] - F[2]) * t;
      out.push(n.floatArgs || !isInt(x) ? y : Math.round(y));
    }
    emit(n, 0, out.length === 1 ? out[0] : out);
  };
};

var kMathWords = /\b(abs|min|duv|pow|exp|log10|log|sqrt|sin|cos|tan|atan2|atan|floor|ceil|round)\s*\(/g;

function log10(x) { return Math.log(x) / Math.LN10; }

// Translates the box text into a script expression over the input list v. `duv` is the larger
// of its arguments.
OBJ.expr = function (n) {
  var source = n.text.replace(/^expr\s*/, '');
  var isFloat = /\$f\d|\d\.|\.\d/.test(source);
  var nin = 1;
  var code = source
    .replace(/\$[ifs](\d+)/g, function (all, k) {
      nin = Math.max(nin, +k);
      return 'v[' + (k - 1) + ']';
    })
    .replace(/\bint\s*\(/g, '__int(')
    .replace(/\bfloat\s*\(/g, '(')
    .replace(kMathWords, function (all, word) {
      return word === 'log10' ? '__log10(' : 'Math.' + (word === 'duv' ? 'max' : word) + '(';
    });
  var f = new Function('v', '__int', '__log10', 'return (' + code + '\n);');
  var v = [];
  for (var i = 0; i < nin; i++) v.push(0);
  n.fn = function (node, inlet, msg) {
    var g = args(msg);
    if (inlet === 0 && g.length > 1) {
      for (var j = 0; j < g.length && j < v.length; j++) v[j] = g[j];
    } else if (sel(msg) !== 'bang') {
      v[inlet] = g.length ? g[0] : 0;
    }
    if (inlet !== 0) return;
    var result = f(v, toInt, log10);
    if (result === true) result = 1;
    else if (result === false) result = 0;
    emit(n, 0, isFloat ? result : toInt(result));
  };
};
