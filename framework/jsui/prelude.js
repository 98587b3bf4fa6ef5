// Evaluated in every panel control's heap before its script: timers driven by the host's idle
// tick, the globals panel scripts expect, gradient patterns, and the two constructors of
// off-screen drawing that a plug-in panel cannot offer.
var __tasks = [];

function Task(fn, ctx, args) {
  this.fn = fn;
  this.ctx = ctx;
  this.args = args || [];
  this.due = -1;
  this.left = 0;
  this.interval = 500;
  this.running = 0;
  this.iterations = 0;
  this.valid = 1;
  fn.task = this;
  __tasks.push(this);
}
Task.prototype.schedule = function (ms) {
  this.due = __now() + (ms || 0);
  this.left = 1;
};
Task.prototype.repeat = function (n, delay) {
  this.left = (n === undefined || n < 0) ? -1 : n;
  if (this.left === 0) return;
  this.iterations = 0;
  this.running = 1;
  this.due = __now() + (delay || 0);
};
Task.prototype.execute = function () {
  this.fn.task = this;
  this.fn.apply(this.ctx, this.args);
};
Task.prototype.cancel = function () {
  this.due = -1;
  this.left = 0;
  this.running = 0;
};
Task.prototype.freepeer = function () {
  this.cancel();
  this.valid = 0;
};

// Fires every due task once. The next firing counts from this tick, at least 1 ms later; a
// task's state is advanced before its function runs, so the function may reschedule it.
function __tick() {
  var t = __now();
  for (var i = 0; i < __tasks.length; i++) {
    var k = __tasks[i];
    if (!(k.due >= 0 && t >= k.due)) continue;
    if (k.left > 0) k.left -= 1;
    if (k.left !== 0) {
      k.due = t + Math.max(1, k.interval);
    } else {
      k.due = -1;
      k.running = 0;
    }
    k.iterations += 1;
    k.fn.task = k;
    k.fn.apply(k.ctx, k.args);
  }
}

var autowatch = 0;
var inlets = 1;
var outlets = 1;
var inlet = 0;
var duv = {};

function arrayfromargs(a) {
  return Array.prototype.slice.call(a);
}

function __pattern(kind, c) {
  return {
    kind: kind,
    c: c,
    stops: [],
    add_color_stop_rgba: function (o, r, g, b, a) {
      this.stops.push([o, r, g, b, a === undefined ? 1 : a]);
    },
    add_color_stop_rgb: function (o, r, g, b) {
      this.stops.push([o, r, g, b, 1]);
    }
  };
}
mgraphics.pattern_create_linear = function (x0, y0, x1, y1) {
  return __pattern(0, [x0, y0, x1, y1]);
};
mgraphics.pattern_create_radial = function (x0, y0, r0, x1, y1, r1) {
  return __pattern(1, [x0, y0, r0, x1, y1, r1]);
};

function MGraphics() {
  throw new Error("off-screen surfaces are not available in the plug-in");
}
function Image() {
  throw new Error("images are not available in the plug-in");
}
