// The red jewel pilot lamp written out plainly: glow, shadow, knurled bezel, jewel, facets
// and highlight, lit or dark.
var LX = -0.53, LY = -0.85;

// On from 0.5 upward (the written rule is above 0.5), as the engine and the host's text read
// the parameter.
var v = 1;
function onclick() {
  v = v >= 0.5 ? 0 : 1;
  outlet(0, v);
  mgraphics.redraw();
}
function val(x) {
  v = x >= 0.5 ? 1 : 0;
  mgraphics.redraw();
}
function msg_float(x) { val(x); }
function msg_int(x) { val(x); }
function bang() { mgraphics.redraw(); }
function onresize() { mgraphics.redraw(); }

function disc(x, y, r) {
  if (r <= 0) return;
  mgraphics.ellipse(x - r, y - r, 2 * r, 2 * r);
  mgraphics.fill();
}
function dome(x, y, r, c0, c1, pull) {
  var n = Math.max(5, Math.round(0.9 * r));
  for (var i = 0; i < n; i++) {
    var t = i / (n - 1), s = Math.sqrt(t);
    mgraphics.set_source_rgb(c0[0] + (c1[0] - c0[0]) * s, c0[1] + (c1[1] - c0[1]) * s, c0[2] + (c1[2] - c0[2]) * s);
    disc(x + LX * r * pull * t, y + LY * r * pull * t, r * (1 - 0.93 * t));
  }
}

function paint() {
  var w = box.rect[2] - box.rect[0], h = box.rect[3] - box.rect[1];
  var cx = w / 2, cy = h / 2, R = 0.30 * Math.min(w, h), on = v >= 0.5, i, a;
  if (on) {
    for (i = 0; i < 8; i++) {
      var t = i / 7;
      mgraphics.set_source_rgba(1.0, 0.25, 0.12, 0.030 + 0.030 * t);
      disc(cx, cy, R * (1.65 - 0.6 * t));
    }
  }
  for (i = 0; i < 5; i++) {
    mgraphics.set_source_rgba(0.02, 0.04, 0.06, 0.06 + 0.04 * i / 4);
    disc(cx - LX * 1.8, cy - LY * 1.8, R * (1.22 - 0.18 * i / 4));
  }
  mgraphics.set_source_rgb(0.12, 0.12, 0.13);
  disc(cx, cy, R + 0.8);
  mgraphics.set_line_width(1.0);
  for (i = 0; i < 30; i++) {
    a = 2 * Math.PI * i / 30;
    var lit = 0.5 + 0.5 * (Math.cos(a) * LX + Math.sin(a) * LY), g = 0.35 + 0.60 * lit;
    mgraphics.set_source_rgb(g, g, 1.02 * g);
    mgraphics.move_to(cx + Math.cos(a) * 0.74 * R, cy + Math.sin(a) * 0.74 * R);
    mgraphics.line_to(cx + Math.cos(a) * 0.98 * R, cy + Math.sin(a) * 0.98 * R);
    mgraphics.stroke();
  }
  var jr = 0.70 * R;
  mgraphics.set_source_rgb(0.10, 0, 0);
  disc(cx, cy, jr + 0.5);
  if (on) dome(cx, cy, jr, [0.62, 0.04, 0.02], [1.0, 0.62, 0.45], 0.20);
  else dome(cx, cy, jr, [0.20, 0.02, 0.02], [0.46, 0.10, 0.08], 0.28);
  mgraphics.set_line_width(0.6);
  mgraphics.set_source_rgba(0, 0, 0, on ? 0.12 : 0.25);
  for (i = 0; i < 6; i++) {
    a = i * Math.PI / 3 + 0.3;
    mgraphics.move_to(cx + Math.cos(a) * 0.35 * jr, cy + Math.sin(a) * 0.35 * jr);
    mgraphics.line_to(cx + Math.cos(a) * 0.95 * jr, cy + Math.sin(a) * 0.95 * jr);
    mgraphics.stroke();
  }
  mgraphics.set_source_rgba(1, 1, 1, on ? 0.75 : 0.35);
  mgraphics.ellipse(cx - 0.55 * jr, cy - 0.62 * jr, 0.55 * jr, 0.34 * jr);
  mgraphics.fill();
}
