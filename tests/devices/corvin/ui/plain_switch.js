// The two-position controls written out plainly in their four looks (bat toggle, mini toggle,
// power rocker, stereo block): the yardstick the panel's switch script is held against call for
// call.
autowatch = 1;
inlets = 1;
outlets = 1;
mgraphics.init();
mgraphics.relative_coords = 0;
mgraphics.autofill = 0;

var STYLE = jsarguments.length > 1 ? String(jsarguments[1]) : "bat";
var LEDY = jsarguments.length > 2 ? parseFloat(jsarguments[2]) : 10;

var _on = 0, _pow = 1, _ms = 0, _tab = 0, _lnk = 1, _press = 0;

function val(v) { _on = v > 0.5 ? 1 : 0; mgraphics.redraw(); }
function ms(v) { _ms = v > 0.5 ? 1 : 0; mgraphics.redraw(); }
function tab(v) { _tab = v > 0.5 ? 1 : 0; mgraphics.redraw(); }
function link(v) { _lnk = v > 0.5 ? 1 : 0; mgraphics.redraw(); }
function power(v) { _pow = v > 0.5 ? 1 : 0; mgraphics.redraw(); }
function msg_int(v) { val(v); }
function msg_float(v) { val(v); }
function bang() { mgraphics.redraw(); }
function onresize() { mgraphics.redraw(); }

function disc(cx, cy, r) {
  mgraphics.ellipse(cx - r, cy - r, 2 * r, 2 * r);
  mgraphics.fill();
}

function chromeDisc(cx, cy, r, ga, gb) {
  var n = Math.max(5, Math.round(r));
  for (var i = 0; i < n; i++) {
    var t = i / (n - 1), v = ga + (gb - ga) * Math.sqrt(t);
    mgraphics.set_source_rgb(v, v, 1.02 * v);
    disc(cx - 0.3 * r * t, cy - 0.35 * r * t, r * (1 - 0.9 * t));
  }
}

function polygon(p) {
  mgraphics.move_to(p[0], p[1]);
  for (var i = 2; i < p.length; i += 2) mgraphics.line_to(p[i], p[i + 1]);
  mgraphics.close_path();
  mgraphics.fill();
}

function toggle(w, h) {
  var cx = w / 2, ny = STYLE === "mini" ? h / 2 : h - 24;
  if (STYLE !== "mini") {
    mgraphics.set_source_rgba(0, 0, 0, 0.55);
    disc(cx + 0.4, LEDY + 0.7, 4.3);
    mgraphics.set_source_rgb(0.02, 0.02, 0.02);
    disc(cx, LEDY, 3.9);
    if (_on && _pow) {
      mgraphics.set_source_rgba(1, 0.1, 0.06, 0.12);
      disc(cx, LEDY, 9.5);
      mgraphics.set_source_rgba(1, 0.1, 0.06, 0.22);
      disc(cx, LEDY, 6.2);
      mgraphics.set_source_rgb(1, 0.12, 0.07);
      disc(cx, LEDY, 2.9);
      mgraphics.set_source_rgba(1, 0.7, 0.6, 0.9);
      disc(cx - 0.2, LEDY - 0.3, 1.4);
    } else {
      mgraphics.set_source_rgb(0.24, 0.03, 0.02);
      disc(cx, LEDY, 2.9);
      mgraphics.set_source_rgba(1, 1, 1, 0.22);
      disc(cx - 0.9, LEDY - 1.1, 0.75);
    }
    mgraphics.set_source_rgba(1.0, 0.84, 0.16, 0.95);
    mgraphics.set_line_width(1);
    mgraphics.move_to(cx, LEDY + 6);
    mgraphics.line_to(cx, h - 50);
    mgraphics.stroke();
  }

  mgraphics.set_source_rgba(0, 0, 0, 0.5);
  disc(cx + 0.8, ny + 1.2, 9.2);
  chromeDisc(cx, ny, 8.6, 0.35, 0.92);
  mgraphics.set_source_rgb(0.15, 0.15, 0.16);
  disc(cx, ny, 5.6);
  chromeDisc(cx, ny, 5.0, 0.45, 0.95);
  mgraphics.set_source_rgb(0.05, 0.05, 0.05);
  disc(cx, ny, 2.6);

  var L = 14, WB = 5.2, WT = 3.4;
  var tip = _on ? -L : L, tilt = _on ? -0.17 : 0.17;
  // Shadow.
  mgraphics.save();
  mgraphics.translate(cx + 2.2, ny + 2.2);
  mgraphics.rotate(tilt);
  mgraphics.set_source_rgba(0, 0, 0, 0.35);
  polygon([-WB / 2, 0, -WT / 2, tip, WT / 2, tip, WB / 2, 0]);
  mgraphics.restore();
  // Lever.
  mgraphics.save();
  mgraphics.translate(cx, ny);
  mgraphics.rotate(tilt);
  mgraphics.set_source_rgb(0.06, 0.06, 0.07);
  polygon([-WB / 2 - 0.8, 0, -WT / 2 - 0.8, tip, WT / 2 + 0.8, tip, WB / 2 + 0.8, 0]);
  for (var q = 0; q < 12; q++) {
    var u0 = q / 12, u1 = (q + 1) / 12, uc = (u0 + u1) / 2;
    var lv = 0.35 + 0.65 * Math.exp(-Math.pow((uc - 0.35) / 0.17, 2)) - 0.18 * Math.max(0, uc - 0.6);
    lv = Math.max(0.25, Math.min(1, lv));
    mgraphics.set_source_rgb(lv, lv, 1.03 * lv);
    polygon([-WB / 2 + WB * u0, 0, -WT / 2 + WT * u0, tip, -WT / 2 + WT * u1 + 0.15, tip, -WB / 2 + WB * u1 + 0.15, 0]);
  }
  mgraphics.set_source_rgb(0.06, 0.06, 0.07);
  mgraphics.ellipse(-WT / 2 - 0.8, tip - 1.6, WT + 1.6, 3.2);
  mgraphics.fill();
  mgraphics.set_source_rgb(0.86, 0.86, 0.88);
  mgraphics.ellipse(-WT / 2, tip - 1.0, WT, 2.0);
  mgraphics.fill();
  mgraphics.set_source_rgba(1, 1, 1, 0.9);
  mgraphics.ellipse(-WT / 2 + 0.4, tip - 0.8, 0.45 * WT, 0.9);
  mgraphics.fill();
  mgraphics.restore();
}

function rocker(w, h) {
  var x = 2, y = 2, bw = w - 4, bh = h - 4;
  mgraphics.set_source_rgba(0, 0, 0, 0.6);
  mgraphics.rectangle_rounded(x + 1, y + 2, bw, bh, 4, 4);
  mgraphics.fill();
  mgraphics.set_source_rgb(0.05, 0.05, 0.055);
  mgraphics.rectangle_rounded(x, y, bw, bh, 4, 4);
  mgraphics.fill();
  mgraphics.set_source_rgba(1, 1, 1, 0.18);
  mgraphics.set_line_width(1);
  mgraphics.rectangle_rounded(x + 0.5, y + 0.5, bw - 1, bh - 1, 4, 4);
  mgraphics.stroke();
  var ix = x + 5, iw = bw - 10, iy = y + 5, ih = bh - 10, mid = iy + ih / 2, n = Math.round(ih / 2);
  for (var i = 0; i < n; i++) {
    var t = i / (n - 1);
    var up = _on ? 0.05 + 0.05 * t : 0.20 - 0.10 * t;
    var low = _on ? 0.21 - 0.12 * t : 0.06 + 0.04 * t;
    mgraphics.set_source_rgb(up, up, 1.05 * up);
    mgraphics.rectangle(ix, iy + i, iw, 1.2);
    mgraphics.fill();
    mgraphics.set_source_rgb(low, low, 1.05 * low);
    mgraphics.rectangle(ix, mid + i, iw, 1.2);
    mgraphics.fill();
  }
  var e = _on ? mid + 1 : iy + 1;
  mgraphics.set_source_rgba(1, 1, 1, 0.30);
  mgraphics.set_line_width(1);
  mgraphics.move_to(ix + 1, e);
  mgraphics.line_to(ix + iw - 1, e);
  mgraphics.stroke();
  mgraphics.set_source_rgba(0.85, 0.85, 0.85, 0.75);
  mgraphics.set_line_width(1.6);
  mgraphics.move_to(ix + iw / 2, iy + 0.14 * ih);
  mgraphics.line_to(ix + iw / 2, iy + 0.34 * ih);
  mgraphics.stroke();
  mgraphics.ellipse(ix + iw / 2 - 3.2, iy + 0.66 * ih, 6.4, 6.4);
  mgraphics.stroke();
}

function smallLamp(x, y, lit) {
  mgraphics.set_source_rgba(0, 0, 0, 0.55);
  disc(x + 0.4, y + 0.6, 3.6);
  mgraphics.set_source_rgb(0.02, 0.02, 0.02);
  disc(x, y, 3.3);
  if (lit) {
    mgraphics.set_source_rgba(1, 0.84, 0.16, 0.18);
    disc(x, y, 7.5);
    mgraphics.set_source_rgb(1, 0.84, 0.16);
    disc(x, y, 2.5);
    mgraphics.set_source_rgba(1, 1, 0.8, 0.9);
    disc(x - 0.3, y - 0.4, 1.0);
  } else {
    mgraphics.set_source_rgb(0.25, 0.19, 0.03);
    disc(x, y, 2.5);
  }
}

// The grey button of the button field, at control coordinates.
function greyButton(x, y, w, h, pressed) {
  var d = pressed ? 1.2 : 0;
  mgraphics.set_source_rgba(0, 0, 0, 0.6);
  mgraphics.rectangle_rounded(x - 3, y - 2, w + 6, h + 6, 5, 5);
  mgraphics.fill();
  mgraphics.set_source_rgb(0.02, 0.02, 0.02);
  mgraphics.rectangle_rounded(x - 3, y - 3, w + 6, h + 6, 5, 5);
  mgraphics.fill();
  mgraphics.set_source_rgba(1, 1, 1, 0.16);
  mgraphics.set_line_width(0.8);
  mgraphics.rectangle_rounded(x - 2.6, y - 2.6, w + 5.2, h + 5.2, 4.6, 4.6);
  mgraphics.stroke();
  var top = 0.80, bot = 0.56;
  if (pressed) {
    top = top * 0.86;
    bot = bot * 0.86;
  }
  mgraphics.set_source_rgb(0.55 * bot, 0.55 * bot, 0.58 * bot);
  mgraphics.rectangle_rounded(x, y + d, w, h - d, 3.5, 3.5);
  mgraphics.fill();
  var n = Math.max(4, Math.round(h - 3));
  for (var i = 0; i < n; i++) {
    var t = i / (n - 1);
    var v = top + (bot - top) * t + 0.06 * Math.sin(Math.PI * t);
    var inset = i === 0 || i === n - 1 ? 1.8 : 0.9;
    mgraphics.set_source_rgb(v, 1.005 * v, 1.02 * v);
    mgraphics.rectangle(x + inset, y + d + 1 + (h - 3 - d) * i / n, w - 2 * inset, (h - 3 - d) / n + 0.6);
    mgraphics.fill();
  }
  mgraphics.set_source_rgba(1, 1, 1, pressed ? 0.10 : 0.45);
  mgraphics.rectangle_rounded(x + 3, y + d + 1.5, w - 6, 2.2, 1, 1);
  mgraphics.fill();
  mgraphics.set_source_rgba(0, 0, 0, 0.8);
  mgraphics.set_line_width(1);
  mgraphics.rectangle_rounded(x + 0.5, y + d + 0.5, w - 1, h - d - 1, 3.5, 3.5);
  mgraphics.stroke();
}

function centred(text, cx, y) {
  var m = mgraphics.text_measure(text);
  mgraphics.move_to(cx - m[0] / 2, y);
  mgraphics.show_text(text);
}

function ear(w) {
  mgraphics.select_font_face("Arial Bold");
  mgraphics.set_font_size(8.0);
  mgraphics.set_source_rgb(0.92, 0.92, 0.92);
  centred("STEREO", w / 2, 8);
  for (var i = 0; i < 2; i++) {
    var y = 19 + 11 * i;
    smallLamp(10, y, _ms === i && _pow);
    mgraphics.select_font_face("Arial Bold");
    mgraphics.set_font_size(8);
    mgraphics.set_source_rgba(1.0, 0.84, 0.16, 0.95);
    mgraphics.move_to(18, y + 3);
    mgraphics.show_text(i === 0 ? "L/R" : "M/S");
  }
  greyButton(9, 39, w - 18, 9, _press === 1);
  mgraphics.set_source_rgba(1, 1, 1, 0.22);
  mgraphics.set_line_width(1);
  mgraphics.move_to(4, 56.5);
  mgraphics.line_to(w - 4, 56.5);
  mgraphics.stroke();
  for (var t = 0; t < 2; t++) {
    var cx = t === 0 ? 14 : w - 14, pressed = _press === 2 + t;
    smallLamp(cx, 64, (_lnk || _tab === t) && _pow);
    greyButton(cx - 8, 72, 16, 13, pressed);
    mgraphics.select_font_face("Arial Bold");
    mgraphics.set_font_size(8.5);
    mgraphics.set_source_rgb(0.08, 0.08, 0.09);
    var letter = _ms ? (t === 0 ? "M" : "S") : (t === 0 ? "L" : "R");
    centred(letter, cx, 82 + (pressed ? 1.2 : 0));
  }
  smallLamp(10, 97, _lnk && _pow);
  mgraphics.select_font_face("Arial Bold");
  mgraphics.set_font_size(8);
  mgraphics.set_source_rgba(1.0, 0.84, 0.16, 0.95);
  mgraphics.move_to(18, 100);
  mgraphics.show_text("LINK");
}

function paint() {
  var w = box.rect[2] - box.rect[0], h = box.rect[3] - box.rect[1];
  if (STYLE === "ear") ear(w);
  else if (STYLE === "rocker") rocker(w, h);
  else toggle(w, h);
}

function onclick(x, y) {
  if (STYLE === "ear") {
    var w = box.rect[2] - box.rect[0];
    if (y < 25) {
      _ms = 0;
      outlet(0, ["ms", _ms]);
    } else if (y < 35) {
      _ms = 1;
      outlet(0, ["ms", _ms]);
    } else if (y < 54) {
      _ms = _ms ? 0 : 1;
      _press = 1;
      outlet(0, ["ms", _ms]);
    } else if (y < 89) {
      var t = x < w / 2 ? 0 : 1;
      _press = 2 + t;
      _tab = t;
      outlet(0, ["tab", t]);
    } else {
      _lnk = _lnk ? 0 : 1;
      outlet(0, ["link", _lnk]);
    }
  } else {
    _on = _on ? 0 : 1;
    outlet(0, _on);
  }
  mgraphics.redraw();
}

function ondrag(x, y, button) {
  if (!button && _press !== 0) {
    _press = 0;
    mgraphics.redraw();
  }
}
