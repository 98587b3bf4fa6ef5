// The compressor's panel control as its drawing is written, spelled out plainly for the tests:
// each kind's parts in order, with the written constants and laws and nothing shared. Where the
// written drawing leaves a detail open (the order of a stroke's calls, where a light copy sits,
// the size of the cap's shading discs) this follows the panel's own choice and says so. The
// state comes in through the same messages as the panel's; `plateShown` is set by the tests.

var a = jsarguments;
var kind = a.length > 1 ? String(a[1]) : "big";
var knob = kind === "big" || kind === "small" || kind === "screw";
var min = 0, max = 1, def = 0, format = "", colour = "red", invert = 0, captions = [];
if (knob) {
  if (a.length > 2) min = parseFloat(a[2]);
  if (a.length > 3) max = parseFloat(a[3]);
  if (a.length > 4) def = parseFloat(a[4]);
  if (a.length > 5) format = String(a[5]);
} else if (kind === "led") {
  if (a.length > 2) colour = String(a[2]);
  if (a.length > 3) invert = parseInt(a[3], 10);
} else if (kind === "radio") {
  for (var c = 2; c < a.length; c++) captions.push(String(a[c]));
}

var v = knob ? def : 0, lampLit = 1, dimmed = 0, plateShown = 0;
var LIGHT_X = -0.62, LIGHT_Y = -0.78;

function value(x) { v = knob ? (x < min ? min : (x > max ? max : x)) : x; }
function msg_float(x) { value(x); }
function msg_int(x) { value(x); }
function val(x) { value(x); }
function needle(x) { value(x); }
function led(x) { value(x); }
function lamp(x) { lampLit = x ? 1 : 0; }
function dim(x) { dimmed = x ? 1 : 0; }

// ---- Plain shapes

function fillCircle(x, y, r) {
  if (r <= 0) return;
  mgraphics.ellipse(x - r, y - r, 2 * r, 2 * r);
  mgraphics.fill();
}
function strokeCircle(x, y, r, width) {
  mgraphics.set_line_width(width);
  mgraphics.ellipse(x - r, y - r, 2 * r, 2 * r);
  mgraphics.stroke();
}
function line(x0, y0, x1, y1, width) {
  mgraphics.set_line_width(width);
  mgraphics.move_to(x0, y0);
  mgraphics.line_to(x1, y1);
  mgraphics.stroke();
}
// A line along angle g (radians from 12 o'clock, clockwise) from radius r0 to r1 about (x, y).
function radial(x, y, g, r0, r1, width) {
  line(x + r0 * Math.sin(g), y - r0 * Math.cos(g), x + r1 * Math.sin(g), y - r1 * Math.cos(g), width);
}

// Dome: 14 stacked discs, t = i / 13, radius r (1 - 0.82 t), centre moved towards the light by
// r x pull x t, grey lo + (hi - lo) t^2 times the tint.
function dome(x, y, r, lo, hi, pull, tr, tg, tb) {
  for (var i = 0; i <= 13; i++) {
    var t = i / 13, grey = lo + (hi - lo) * (t * t);
    mgraphics.set_source_rgb(grey * tr, grey * tg, grey * tb);
    fillCircle(x + LIGHT_X * r * pull * t, y + LIGHT_Y * r * pull * t, r * (1 - 0.82 * t));
  }
}

// Shadow discs of radius R + spread x s, s = 3, 2, 1, at (dx, dy).
function shadowDiscs(x, y, R, spread, dx, dy, alpha) {
  for (var s = 3; s >= 1; s--) {
    mgraphics.set_source_rgba(0, 0, 0, alpha);
    var r = R + spread * s;
    mgraphics.ellipse(x + dx - r, y + dy - r, 2 * r, 2 * r);
    mgraphics.fill();
  }
}

function pointerAngle() {
  var p = max > min ? (v - min) / (max - min) : 0;
  return (-135 + 270 * p) * Math.PI / 180;
}

// ---- The kinds

function chromeKnob(x, y, R) {
  var g = pointerAngle();
  shadowDiscs(x, y, R, 0.6, 1.2, 2.0, 0.16);
  dome(x, y, R, 0.02, 0.13, 0.06, 1, 1, 1);
  var knurls = Math.max(48, Math.round(2.6 * R));
  for (var i = 0; i < knurls; i++) {
    var k = g + 2 * Math.PI * i / knurls;
    var facing = Math.max(0, Math.sin(k) * LIGHT_X - Math.cos(k) * LIGHT_Y);
    mgraphics.set_source_rgba(0.55, 0.53, 0.50, 0.10 + 0.35 * facing);
    radial(x, y, k, R - 1.9, R - 0.3, 0.7);
  }
  var Rc = 0.86 * R;
  mgraphics.set_source_rgb(0.03, 0.03, 0.02);  // the dark ring: a disc 0.8 wider under the cap
  fillCircle(x, y, Rc + 0.8);
  mgraphics.set_source_rgb(0.835 * 1.0, 0.835 * 0.955, 0.835 * 0.885);
  fillCircle(x, y, Rc);
  var count = Math.max(180, Math.round(12 * Rc)), lightAngle = Math.atan2(LIGHT_X, -LIGHT_Y);
  for (i = 0; i < count; i++) {
    var b = 2 * Math.PI * i / count;
    var level = 0.835 + 0.075 * Math.cos(2 * (b - lightAngle)) + 0.022 * Math.sin(7 * b) +
                0.015 * Math.sin(13 * b + 1.3);
    mgraphics.set_source_rgb(level * 1.0, level * 0.955, level * 0.885);
    radial(x, y, b, 0, 0.99 * Rc, 1.5 * 2 * Math.PI * Rc / count);
  }
  for (var j = 0; 1 + 0.9 * j < Rc; j++) {
    var r = 1 + 0.9 * j;
    if (Math.floor(10 * r / Rc) % 2 === 1) mgraphics.set_source_rgba(0.25, 0.22, 0.17, 0.022);
    else mgraphics.set_source_rgba(1, 0.98, 0.94, 0.022);
    strokeCircle(x, y, r, 0.45);
  }
  // The shading and highlight discs' steps are the panel's: 0.08 Rc and 0.1 Rc.
  mgraphics.set_source_rgba(0.25, 0.22, 0.17, 0.035);
  for (i = 1; i <= 5; i++) fillCircle(x - LIGHT_X * 0.08 * i * Rc, y - LIGHT_Y * 0.08 * i * Rc, Rc * (1 - 0.08 * i));
  mgraphics.set_source_rgba(1, 1, 0.97, 0.03);
  for (i = 1; i <= 6; i++) fillCircle(x + LIGHT_X * 0.1 * i * Rc, y + LIGHT_Y * 0.1 * i * Rc, Rc * (1 - 0.1 * i));
  mgraphics.set_source_rgba(0, 0, 0, 0.55);
  strokeCircle(x, y, Rc, 0.9);
  var width = Math.max(1.8, 0.085 * R);
  // The light copy sits 0.7 px towards the light (the panel's choice of direction).
  mgraphics.set_source_rgba(1, 1, 0.95, 0.25);
  radial(x + 0.7 * LIGHT_X, y + 0.7 * LIGHT_Y, g, 0.08 * Rc, 0.98 * Rc, 0.6 * width);
  mgraphics.set_source_rgb(0.03, 0.03, 0.03);
  radial(x, y, g, 0.08 * Rc, 0.98 * Rc, width);
}

function flutedKnob(x, y, R) {
  var g = pointerAngle();
  shadowDiscs(x, y, R, 0.5, 1.0, 1.7, 0.18);
  dome(x, y, R, 0.06, 0.30, 0.12, 1, 1, 1);
  mgraphics.set_source_rgba(0, 0, 0, 0.55);
  for (var i = 0; i < 16; i++) radial(x, y, g + 2 * Math.PI * (i + 0.5) / 16, 0.74 * R, R - 0.3, 1.1);
  dome(x, y, 0.72 * R, 0.13, 0.42, 0.18, 1, 1, 1);
  mgraphics.set_source_rgba(0, 0, 0, 0.5);
  strokeCircle(x, y, 0.72 * R, 0.6);
  mgraphics.set_source_rgba(0, 0, 0, 0.5);
  radial(x + 0.6, y + 0.8, g, 0.1 * R, 0.92 * R, 2.4);
  mgraphics.set_source_rgb(0.93, 0.93, 0.91);
  radial(x, y, g, 0.1 * R, 0.92 * R, 2.2);
}

function levelScrew(x, y, R) {
  var g = pointerAngle(), sx = Math.sin(g), sy = -Math.cos(g);
  shadowDiscs(x, y, R, 0.5, 0.8, 1.4, 0.20);
  dome(x, y, R, 0.05, 0.22, 0.10, 1, 1, 1);
  mgraphics.set_source_rgba(0, 0, 0, 0.8);
  strokeCircle(x, y, 0.80 * R, 0.8);
  dome(x, y, 0.78 * R, 0.45, 0.92, 0.22, 1.0, 0.99, 0.96);
  var width = Math.max(1.6, 0.20 * R), half = 0.70 * R;
  // The slot's light copy sits half a pixel down and right (the panel's choice).
  mgraphics.set_source_rgba(1, 1, 1, 0.35);
  line(x - half * sx + 0.5, y - half * sy + 0.5, x + half * sx + 0.5, y + half * sy + 0.5, width);
  mgraphics.set_source_rgb(0.10, 0.10, 0.10);
  line(x - half * sx, y - half * sy, x + half * sx, y + half * sy, width);
  mgraphics.set_source_rgb(0.97, 0.97, 0.95);
  fillCircle(x + 0.55 * R * sx, y + 0.55 * R * sy, Math.max(0.9, 0.10 * R));
}

function vuNeedle(w, h) {
  var px = w / 2, py = 1.75 * h, length = 1.51 * h;  // 1.45 h + 0.06 h
  var g = (v - 0.5) * 52 * Math.PI / 180, width = Math.max(1.25, 0.017 * h);
  mgraphics.set_source_rgba(0, 0, 0, 0.18);
  line(px + 2, py, px + 2 + length * Math.sin(g), py - length * Math.cos(g), width + 0.3);
  mgraphics.set_source_rgb(0.07, 0.07, 0.08);
  line(px, py, px + length * Math.sin(g), py - length * Math.cos(g), width);
  mgraphics.set_source_rgba(1, 1, 1, 0.07);
  mgraphics.rectangle(0, 0, w, 0.32 * h);
  mgraphics.fill();
  if (lampLit === 0) {
    mgraphics.set_source_rgba(0, 0, 0, 0.38);
    mgraphics.rectangle(0, 0, w, h);
    mgraphics.fill();
  }
}

function indicatorLamp(w, h) {
  var r = Math.min(w, h) / 2 - 2.6, x = w / 2, y = h / 2;
  var level = lampLit === 0 ? 0 : (invert ? 1 - v : v);
  var on = colour === "amber" ? [1.0, 0.70, 0.16] : [1.0, 0.16, 0.10];
  var off = colour === "amber" ? [0.26, 0.18, 0.05] : [0.27, 0.05, 0.04];
  if (level > 0.02) {
    for (var i = 4; i >= 1; i--) {
      mgraphics.set_source_rgba(on[0], on[1], on[2], 0.07 * level);
      fillCircle(x, y, r + 0.9 * i);
    }
  }
  mgraphics.set_source_rgb(0.03, 0.03, 0.03);
  fillCircle(x, y, r + 0.9);
  dome(x, y, r, 0.55, 1.0, 0.25, off[0] + (on[0] - off[0]) * level, off[1] + (on[1] - off[1]) * level,
       off[2] + (on[2] - off[2]) * level);
  mgraphics.set_source_rgba(1, 1, 1, 0.30 + 0.35 * level);
  fillCircle(x + 0.38 * r * LIGHT_X, y + 0.38 * r * LIGHT_Y, 0.28 * r);
}

// The highlight and shadow lines sit 0.4 px inside the top and bottom edges, half a pixel in
// from the sides (the panel's choice).
function pushButton(x, y, w, h, lit) {
  mgraphics.set_source_rgba(0, 0, 0, 0.85);
  mgraphics.rectangle_rounded(x - 1, y - 1, w + 2, h + 2, 2, 2);
  mgraphics.fill();
  if (lit) {
    mgraphics.set_source_rgba(1, 0.98, 0.85, 0.08);
    for (var grow = 1; grow <= 3; grow++) {
      mgraphics.rectangle_rounded(x - grow, y - grow, w + 2 * grow, h + 2 * grow, 2 + grow, 2 + grow);
      mgraphics.fill();
    }
  }
  var top = lit ? 1.00 : 0.62, bottom = lit ? 0.90 : 0.40, bands = Math.max(2, Math.round(h));
  for (var i = 0; i < bands; i++) {
    var level = top + (bottom - top) * (i / (bands - 1)), start = y + h * i / bands;
    if (lit) mgraphics.set_source_rgb(level, 0.99 * level, 0.93 * level);
    else mgraphics.set_source_rgb(level, level, 0.97 * level);
    mgraphics.rectangle(x, start, w, y + h - start);
    mgraphics.fill();
  }
  mgraphics.set_source_rgba(1, 1, 1, lit ? 0.6 : 0.35);
  line(x + 0.5, y + 0.4, x + w - 0.5, y + 0.4, 0.8);
  mgraphics.set_source_rgba(0, 0, 0, 0.35);
  line(x + 0.5, y + h - 0.4, x + w - 0.5, y + h - 0.4, 0.8);
}

function widest(lines) {
  var most = 0;
  for (var i = 0; i < lines.length; i++) most = Math.max(most, mgraphics.text_measure(lines[i])[0]);
  return most;
}

function radioRow(w, h) {
  var n = Math.max(1, captions.length), bw = (w - 2 * (n - 1)) / n, lh = Math.round(0.36 * h);
  for (var i = 0; i < n; i++) {
    var x = i * (bw + 2), lit = i === Math.round(v);
    if (i < captions.length) {
      var text = captions[i], size = Math.min(9.5, 0.82 * lh), lines = [text];
      mgraphics.select_font_face("Arial Bold");
      mgraphics.set_font_size(size);
      if (mgraphics.text_measure(text)[0] > bw - 1 && text.indexOf(" ") >= 0) {
        lines = text.split(" ");
        size = Math.min(size, 0.48 * lh);
      }
      mgraphics.set_font_size(size);
      while (widest(lines) > bw - 1 && size > 4.5) {
        size = Math.max(4.5, size - 0.25);
        mgraphics.set_font_size(size);
      }
      if (lit) mgraphics.set_source_rgb(0.98, 0.88, 0.10);
      else mgraphics.set_source_rgb(0.72, 0.72, 0.70);
      for (var k = 0; k < lines.length; k++) {
        mgraphics.move_to(x + (bw - mgraphics.text_measure(lines[k])[0]) / 2,
                          lh - 2 - 1.02 * size * (lines.length - 1 - k));
        mgraphics.show_text(lines[k]);
      }
    }
    pushButton(x + 1, lh + 2, bw - 2, h - lh - 4, lit);
  }
}

// ---- The value plate

var RATIOS = [
  1.00, 1.02, 1.04, 1.06, 1.08, 1.10, 1.12, 1.13, 1.15, 1.17, 1.19, 1.21, 1.23, 1.25, 1.27, 1.29, 1.31,
  1.33, 1.35, 1.37, 1.38, 1.40, 1.42, 1.44, 1.46, 1.48, 1.50, 1.53, 1.55, 1.57, 1.60, 1.63, 1.65, 1.68,
  1.70, 1.72, 1.75, 1.78, 1.80, 1.82, 1.85, 1.87, 1.90, 1.93, 1.95, 1.97, 2.00, 2.03, 2.07, 2.10, 2.14,
  2.17, 2.21, 2.24, 2.28, 2.31, 2.34, 2.38, 2.41, 2.45, 2.48, 2.52, 2.55, 2.59, 2.62, 2.66, 2.69, 2.72,
  2.76, 2.79, 2.83, 2.86, 2.90, 2.93, 2.97, 3.00, 3.04, 3.08, 3.12, 3.16, 3.20, 3.24, 3.28, 3.32, 3.36,
  3.40, 3.44, 3.48, 3.52, 3.56, 3.60, 3.64, 3.68, 3.72, 3.76, 3.80, 3.84, 3.88, 3.92, 3.96, 4.00, 4.06,
  4.12, 4.19, 4.25, 4.31, 4.37, 4.44, 4.50, 4.56, 4.63, 4.69, 4.75, 4.81, 4.87, 4.94, 5.00, 5.06, 5.12,
  5.19, 5.25, 5.31, 5.38, 5.44, 5.50, 5.56, 5.62, 5.69, 5.75, 5.81, 5.87, 5.94, 6.00, 6.13, 6.27, 6.40,
  6.53, 6.67, 6.80, 6.93, 7.07, 7.20, 7.33, 7.47, 7.60, 7.73, 7.87, 8.00, 8.13, 8.27, 8.40, 8.53, 8.67,
  8.80, 8.93, 9.07, 9.20, 9.33, 9.47, 9.60, 9.73, 9.87, 10.00, 10.50, 11.00, 11.50, 12.00, 12.50, 13.00,
  13.50, 14.00, 14.50, 15.00, 15.50, 16.00, 16.50, 17.00, 17.50, 18.00, 18.50, 19.00, 19.50, 20.00, 24.44,
  28.89, 33.33, 37.78, 42.22, 46.67, 51.11, 55.56, 60.00, 64.44, 68.89, 73.33, 77.78, 82.22, 86.67, 91.11,
  95.56, 0];

function plateText() {
  if (format === "thr") {
    var volts = 0.775 * Math.pow(10, v / 20);
    return volts < 1 ? volts.toFixed(3) + " V" : volts.toFixed(2) + " V";
  }
  if (format === "ratio") {
    var r = RATIOS[Math.round(Math.min(1, Math.max(0, v / 100)) * 200)];
    if (r === 0) return "INF : 1";
    return (r < 10 ? r.toFixed(2) : r.toFixed(1)) + " : 1";
  }
  if (format === "db") return (v > 0.04 ? "+" : "") + v.toFixed(1) + " dB";
  if (format === "pct") return Math.round(v) + " %";
  if (format === "noise") return v < 0.5 ? "OFF" : String(Math.round(v));
  return v.toFixed(2);
}

// A box of text width + 10 by text height + 7 centred on the knob.
function valuePlate(x, y) {
  var text = plateText(), size = kind === "big" ? 12 : (kind === "screw" ? 8.5 : 9.5);
  mgraphics.select_font_face("Arial Bold");
  mgraphics.set_font_size(size);
  var m = mgraphics.text_measure(text), pw = m[0] + 10, ph = m[1] + 7, left = x - pw / 2, top = y - ph / 2;
  mgraphics.set_source_rgba(0.03, 0.03, 0.035, 0.92);
  mgraphics.rectangle_rounded(left, top, pw, ph, 3.5, 3.5);
  mgraphics.fill();
  mgraphics.set_source_rgba(0.98, 0.72, 0.10, 0.95);
  mgraphics.set_line_width(1);
  mgraphics.rectangle_rounded(left + 0.5, top + 0.5, pw - 1, ph - 1, 3.5, 3.5);
  mgraphics.stroke();
  mgraphics.set_source_rgba(1.0, 0.86, 0.35, 1);
  mgraphics.move_to(x - m[0] / 2, top + ph / 2 + 0.36 * m[1]);
  mgraphics.show_text(text);
}

function paint() {
  var w = box.rect[2], h = box.rect[3], x = w / 2, y = h / 2, half = Math.min(w, h) / 2;
  if (kind === "big") chromeKnob(x, y, half - 2.5);
  else if (kind === "small") flutedKnob(x, y, half - 2.2);
  else if (kind === "screw") levelScrew(x, y, 12);
  else if (kind === "needle") vuNeedle(w, h);
  else if (kind === "led") indicatorLamp(w, h);
  else if (kind === "radio") radioRow(w, h);
  else if (kind === "toggle") pushButton(2, 2, w - 4, h - 4, Math.round(v) === 1);
  else if (kind === "shade" && dimmed === 1) {
    mgraphics.set_source_rgba(0, 0, 0, 0.30);
    mgraphics.rectangle(0, 0, w, h);
    mgraphics.fill();
  }
  if (knob && dimmed === 1) {
    mgraphics.set_source_rgba(0.05, 0.05, 0.05, 0.30);
    fillCircle(x, y, half);
  }
  if (kind === "toggle" && dimmed === 1) {
    mgraphics.set_source_rgba(0.02, 0.02, 0.02, 0.45);
    mgraphics.rectangle(0, 0, w, h);
    mgraphics.fill();
  }
  if (knob && plateShown) valuePlate(x, y);
}
