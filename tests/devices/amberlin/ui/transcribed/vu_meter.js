// The VU meter's drawing, written out plainly from its description for the tests: face, hot
// spot, scale, emblem, the second needle with its legends while it is shown, the needle and the
// glass.
//
// The panel gives each meter the argument list [1] where its strip script would set DUAL = 0
// after every message: one needle, so that a meter fed every 30 ms repaints only when its
// needle moves. A meter without that argument may show the second needle.

var NEEDLES = jsarguments.length > 1 ? jsarguments[1] : 2;
var POS = 0, SHOWN = 0, POS2 = 0, SHOWN2 = 0, LIT = 1, MODEL = 1, DUAL = 0, MS = 0;
var FULL = 1.4125, R = 76;

function nearest(x) { return Math.floor(x + 0.5); }
function pos(p) {
  POS = p;
  if (Math.abs(POS - SHOWN) > 0.0005) SHOWN = POS;
}
function pos2(p) {
  POS2 = p;
  if (DUAL && Math.abs(POS2 - SHOWN2) > 0.0005) SHOWN2 = POS2;
}
function mode(ms, link, slnk) {
  var m = nearest(ms);
  var d = NEEDLES > 1 && (m === 1 || (m === 0 && link < 99.9) || slnk === 0) ? 1 : 0;
  if (d !== DUAL || (m === 1) !== (MS === 1)) {
    DUAL = d;
    MS = m === 1 ? 1 : 0;
    SHOWN2 = POS2;
  }
}
function lit(v) { LIT = v ? 1 : 0; }
function model(m) { MODEL = Math.min(2, Math.max(0, nearest(m))); }

var W, H, CX, PY;
function angle(p) {
  var q = Math.min(FULL * 1.07, Math.max(0.1, p));
  return (-48 + 96 * q / 1.4125 - 90) * Math.PI / 180;
}
function point(p, r) { return [CX + r * Math.cos(angle(p)), PY + r * Math.sin(angle(p))]; }
function stroke(a, b, w) {
  mgraphics.set_line_width(w);
  mgraphics.move_to(a[0], a[1]);
  mgraphics.line_to(b[0], b[1]);
  mgraphics.stroke();
}
function centred(text, x, y) {
  var m = mgraphics.text_measure(text);
  mgraphics.move_to(x - m[0] / 2, y + m[1] / 2);
  mgraphics.show_text(text);
}
function gradient(x0, y0, x1, y1, from, to, rect) {
  var g = mgraphics.pattern_create_linear(x0, y0, x1, y1);
  g.add_color_stop_rgba(0, from[0], from[1], from[2], from[3]);
  g.add_color_stop_rgba(1, to[0], to[1], to[2], to[3]);
  mgraphics.set_source(g);
  mgraphics.rectangle(rect[0], rect[1], rect[2], rect[3]);
  mgraphics.fill();
}
function grey(g, a) { mgraphics.set_source_rgba(g, g, g, a === undefined ? 1 : a); }
function red() {
  if (LIT) mgraphics.set_source_rgb(0.80, 0.10, 0.08);
  else mgraphics.set_source_rgb(0.35, 0.08, 0.07);
}
function needle(p, shadowAlpha, shadowWidth, colour) {
  var c = Math.cos(angle(p)), s = Math.sin(angle(p));
  mgraphics.set_source_rgba(0, 0, 0, shadowAlpha);
  stroke([CX + 22 * c + 2.2, PY + 22 * s + 2.6], [CX + (R + 7) * c + 2.2, PY + (R + 7) * s + 2.6], shadowWidth);
  mgraphics.set_source_rgb(colour[0], colour[1], colour[2]);
  stroke([CX + 20 * c, PY + 20 * s], [CX + (R + 7) * c, PY + (R + 7) * s], 1.1);
}

function paint() {
  W = box.rect[2] - box.rect[0];
  H = box.rect[3] - box.rect[1];
  CX = W / 2;
  PY = H + 26;
  var i, d, g = LIT ? 0.06 : 0.16;
  // 1, 2. Face, hot spot and vignettes.
  if (LIT) gradient(0, 0, 0, H, [0.965, 0.745, 0.37, 1], [0.785, 0.545, 0.22, 1], [0, 0, W, H]);
  else gradient(0, 0, 0, H, [0.30, 0.246, 0.165, 1], [0.33, 0.2706, 0.1815, 1], [0, 0, W, H]);
  if (LIT) {
    mgraphics.save();
    mgraphics.translate(CX, 0.30 * H);
    mgraphics.scale(2.4, 1);
    var spot = mgraphics.pattern_create_radial(0, 0, 0, 0, 0, 36);
    spot.add_color_stop_rgba(0, 1.0, 0.93, 0.55, 0.47);
    spot.add_color_stop_rgba(1, 1.0, 0.93, 0.55, 0);
    mgraphics.set_source(spot);
    mgraphics.rectangle(-40, -40, 80, 80);
    mgraphics.fill();
    mgraphics.restore();
    gradient(0, 0, 12, 0, [0.55, 0.30, 0.05, 0.35], [0.55, 0.30, 0.05, 0], [0, 0, 12, H]);
    gradient(W, 0, W - 12, 0, [0.55, 0.30, 0.05, 0.35], [0.55, 0.30, 0.05, 0], [W - 12, 0, 12, H]);
  }
  // 3. The arc and the red zone.
  grey(g);
  mgraphics.set_line_width(0.9);
  mgraphics.arc(CX, PY, R, angle(0.1), angle(1.0));
  mgraphics.stroke();
  red();
  for (i = 0; i < 4; i++) {
    mgraphics.set_line_width(1.0);
    mgraphics.arc(CX, PY, R - 0.2 + 0.9 * i, angle(1.0), angle(FULL));
    mgraphics.stroke();
  }
  // 4, 5, 6. Major ticks with their figures, minor ticks, the percent scale.
  mgraphics.select_font_face('Arial');
  mgraphics.set_font_size(7.5);
  [-20, -10, -7, -5, -3, -2, -1, 0, 1, 2, 3].forEach(function (db) {
    var p = Math.pow(10, db / 20);
    if (db > 0) red();
    else grey(g);
    stroke(point(p, R), point(p, R + 5), db === 0 ? 1.4 : 1.0);
    var at = point(p, R + 11);
    centred((db > 0 ? '+' : '') + db, at[0], at[1]);
  });
  grey(g);
  [-15, -8, -6, -4, -2.5, -1.5, -0.5, 0.5, 1.5, 2.5].forEach(function (db) {
    var p = Math.pow(10, db / 20);
    stroke(point(p, R), point(p, R + 2.8), 0.7);
  });
  mgraphics.set_font_size(5.6);
  for (i = 1; i <= 5; i++) {
    var dot = point(0.2 * i, R - 4), fig = point(0.2 * i, R - 10);
    mgraphics.ellipse(dot[0] - 0.9, dot[1] - 0.9, 1.8, 1.8);
    mgraphics.fill();
    centred(String(20 * i), fig[0], fig[1]);
  }
  // 7. The legends.
  mgraphics.select_font_face('Arial Bold');
  mgraphics.set_font_size(7);
  var vu = point(0.2, R + 12);
  mgraphics.move_to(vu[0] - 6, vu[1] - 7);
  mgraphics.show_text('VU');
  red();
  var vuRed = point(1.2, R + 12);
  mgraphics.move_to(vuRed[0] - 2, vuRed[1] - 7);
  mgraphics.show_text('VU');
  // 8. The centre emblem.
  grey(g, 0.85);
  mgraphics.set_line_width(0.9);
  mgraphics.move_to(CX - 11, H - 24);
  mgraphics.line_to(CX, H - 30);
  mgraphics.line_to(CX + 11, H - 24);
  mgraphics.line_to(CX, H - 18);
  mgraphics.close_path();
  mgraphics.stroke();
  mgraphics.select_font_face('Arial Bold');
  mgraphics.set_font_size(5.4);
  centred(MODEL === 1 ? 'AMBER' : 'LIN', CX, H - 24);
  // 9. The second needle and its legends.
  if (DUAL) {
    needle(SHOWN2, 0.16, 1.5, [0.78, 0.09, 0.07]);
    mgraphics.select_font_face('Arial Bold');
    mgraphics.set_font_size(6.2);
    grey(g);
    mgraphics.move_to(8, H - 7);
    mgraphics.show_text(MS ? 'M' : 'L');
    mgraphics.set_source_rgb(0.78, 0.09, 0.07);
    d = MS ? 'S' : 'R';
    mgraphics.move_to(W - 8 - mgraphics.text_measure(d)[0], H - 7);
    mgraphics.show_text(d);
  }
  // 10. The needle.
  needle(SHOWN, 0.18, 1.6, [0.05, 0.05, 0.05]);
  // 11. The glass.
  gradient(0, 0, 0, 6, [0, 0, 0, 0.07], [0, 0, 0, 0], [0, 0, W, 6]);
  gradient(0, 0, 6, 0, [0, 0, 0, 0.07], [0, 0, 0, 0], [0, 0, 6, H]);
  var n = Math.sqrt(H * H + 0.04 * W * W), len = 0.30 * W * H / n;
  var x0 = -0.02 * W, y0 = H / 2;
  var sheen = mgraphics.pattern_create_linear(x0, y0, x0 + H / n * len, y0 + 0.2 * W / n * len);
  sheen.add_color_stop_rgba(0, 1, 1, 1, 0);
  sheen.add_color_stop_rgba(0.5, 1, 1, 1, LIT ? 0.12 : 0.06);
  sheen.add_color_stop_rgba(1, 1, 1, 1, 0);
  mgraphics.set_source(sheen);
  mgraphics.rectangle(0, 0, W, H);
  mgraphics.fill();
}
