// A knob's printed scale, read from the argument list: at `at` the number of points n, then n
// labels (a leading "_" removed), for a continuous scale n values (a stepped scale's values are
// its step indexes), and n angles in degrees (0 at twelve o'clock, clockwise, rising). Value and
// angle map through the points piecewise linearly, so the pointer stands exactly on a printed
// figure for any value. With no points the scale is `plain`, the device's {values, angles} of its
// two ends. Uses args.js.
function KnobScale(at, stepped, plain) {
  var n = at < jsarguments.length ? Number(jsarguments[at]) : 0, i;
  var next = function (fallback) {
    at += 1;
    return at < jsarguments.length ? jsarguments[at] : fallback;
  };
  this.stepped = stepped;
  this.labels = [];
  this.values = [];
  this.angles = [];
  for (i = 0; i < n; i++) this.labels.push(unmarked(next('')));
  for (i = 0; i < n; i++) this.values.push(stepped ? i : Number(next(0)));
  for (i = 0; i < n; i++) this.angles.push(Number(next(0)));
  if (!(n > 0)) {
    n = 2;
    this.labels = ['', ''];
    this.values = plain.values.slice();
    this.angles = plain.angles.slice();
  }
  this.n = n;
}

// x on the scale `from` (rising or falling) read off on `to`.
KnobScale.prototype.lookup = function (x, from, to) {
  var n = this.n, rising = from[n - 1] > from[0];
  var atOrBefore = function (a, b) { return rising ? a <= b : a >= b; };
  if (atOrBefore(x, from[0])) return to[0];
  for (var i = 1; i < n; i++) {
    if (atOrBefore(x, from[i])) {
      var span = from[i] - from[i - 1];
      return span === 0 ? to[i] : to[i - 1] + (to[i] - to[i - 1]) * (x - from[i - 1]) / span;
    }
  }
  return to[n - 1];
};
KnobScale.prototype.angleAt = function (v) { return this.lookup(v, this.values, this.angles); };
KnobScale.prototype.valueAt = function (g) { return this.lookup(g, this.angles, this.values); };
// The step whose angle is nearest to g (the first on a tie).
KnobScale.prototype.nearestStep = function (g) {
  var best = 0;
  for (var i = 1; i < this.n; i++)
    if (Math.abs(this.angles[i] - g) < Math.abs(this.angles[best] - g)) best = i;
  return best;
};
// Where a turn to angle g leaves the knob: within the scale's ends and, on a stepped scale, on
// the nearest step. Returns {angle, value}.
KnobScale.prototype.turn = function (g) {
  var first = this.angles[0], last = this.angles[this.n - 1];
  g = Math.max(Math.min(first, last), Math.min(Math.max(first, last), g));
  if (!this.stepped) return {angle: g, value: this.valueAt(g)};
  var step = this.nearestStep(g);
  return {angle: this.angles[step], value: step};
};
