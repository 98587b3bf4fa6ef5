// The button field written out plainly, with its own copy of the lamp and button positions:
// the yardstick the panel's button field script is held against call for call.
autowatch = 1;
inlets = 1;
outlets = 1;
mgraphics.init();
mgraphics.relative_coords = 0;
mgraphics.autofill = 0;

var OX = 48, OY = 0;
var GR_Y = 37;
var GR_XS = [172, 197, 222, 247, 272, 297, 322, 347, 372, 397, 422, 447, 472, 497, 522, 547];
var GR_VALS = [26, 23, 20, 17, 14, 12, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1];
var GR_COLS = ["r", "r", "r", "r", "r", "r", "y", "y", "y", "y", "g", "g", "g", "g", "g", "g"];
var BYP_BTN = [226, 79, 44, 22], BYP_LED = [304, 89];
var THD_RED = [402, 74], THD_ONE = [402, 94];
var RATIO_Y = 142, RATIO_XS = [196, 234, 272, 310, 348, 386, 424, 462];
var RATIO_COLS = ["r", "g", "g", "g", "y", "r", "r", "b"];
var RATIO_BTN = [488, 101, 44, 22];
var DET_LEDS = [[642, 34, "g"], [642, 56, "y"], [642, 77, "r"]], DET_BTN = [589, 101, 44, 22];
var AUD_LEDS = [[736, 34, "g"], [736, 56, "y"], [736, 77, "r"]], AUD_BTN = [682, 101, 44, 22];
var LEDRGB = {r: [1.00, 0.10, 0.06], o: [1.00, 0.45, 0.05], y: [1.00, 0.80, 0.08], g: [0.30, 1.00, 0.18],
              b: [0.20, 0.55, 1.00]};

var _gr = 0, _thd = 0, _ratio = 4, _det = 0, _aud = 0, _byp = 0, _pow = 1, _press = "";

function lit(v) { return (v >= 1 ? 1 : 0) + (v >= 3 ? 1 : 0); }
function gr(v) {
  if (v < 0) v = 0;
  if (Math.abs(v - _gr) < 0.05) return;
  _gr = v;
  mgraphics.redraw();
}
function thd(v) {
  var before = lit(_thd);
  _thd = v;
  if (lit(_thd) !== before) mgraphics.redraw();
}
function ratio(v) { _ratio = Math.min(7, Math.max(0, Math.round(v))); mgraphics.redraw(); }
function det(v) { _det = Math.min(7, Math.max(0, Math.round(v))); mgraphics.redraw(); }
function audio(v) { _aud = Math.min(5, Math.max(0, Math.round(v))); mgraphics.redraw(); }
function byp(v) { _byp = v > 0.5 ? 1 : 0; mgraphics.redraw(); }
function power(v) { _pow = v > 0.5 ? 1 : 0; mgraphics.redraw(); }
function bang() { mgraphics.redraw(); }
function onresize() { mgraphics.redraw(); }

function disc(x, y, r) {
  mgraphics.ellipse(x - r, y - r, 2 * r, 2 * r);
  mgraphics.fill();
}

function lamp(x, y, letter, on) {
  var k = LEDRGB[letter] || LEDRGB.g;
  x = x - OX;
  y = y - OY;
  mgraphics.set_source_rgba(0, 0, 0, 0.55);
  disc(x + 0.5, y + 0.8, 5.2);
  mgraphics.set_source_rgb(0.02, 0.02, 0.02);
  disc(x, y, 4.7);
  if (on > 0) {
    var a = Math.min(1, on);
    mgraphics.set_source_rgba(k[0], k[1], k[2], 0.10 * a);
    disc(x, y, 11.0);
    mgraphics.set_source_rgba(k[0], k[1], k[2], 0.20 * a);
    disc(x, y, 7.2);
    mgraphics.set_source_rgb(0.55 * k[0], 0.55 * k[1], 0.55 * k[2]);
    disc(x, y, 3.8);
    mgraphics.set_source_rgba(k[0], k[1], k[2], a);
    disc(x, y, 3.6);
    mgraphics.set_source_rgba(Math.min(1, 0.4 * k[0] + 0.6), Math.min(1, 0.4 * k[1] + 0.6),
                              Math.min(1, 0.4 * k[2] + 0.6), 0.9 * a);
    disc(x - 0.3, y - 0.4, 1.8);
    mgraphics.set_source_rgba(1, 1, 1, 0.85 * a);
    disc(x - 1.1, y - 1.3, 0.8);
  } else {
    mgraphics.set_source_rgb(0.24 * k[0], 0.24 * k[1], 0.24 * k[2]);
    disc(x, y, 3.6);
    mgraphics.set_source_rgba(0.42 * k[0], 0.42 * k[1], 0.42 * k[2], 0.6);
    disc(x - 0.4, y - 0.5, 2.0);
    mgraphics.set_source_rgba(1, 1, 1, 0.22);
    disc(x - 1.1, y - 1.3, 0.85);
  }
}

function button(rect, style, pressed) {
  var x = rect[0] - OX, y = rect[1] - OY, w = rect[2], h = rect[3];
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
  var top = style === "black" ? 0.30 : 0.80;
  var bot = style === "black" ? 0.10 : 0.56;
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

function paint() {
  var P = _pow ? 1 : 0, i;
  for (i = 0; i < 16; i++) {
    var on = (_gr - (GR_VALS[i] - 0.55)) / 0.5;
    on = Math.max(0, Math.min(1, on));
    lamp(GR_XS[i], GR_Y, GR_COLS[i], on * P);
  }
  lamp(BYP_LED[0], BYP_LED[1], "r", _byp * P);
  lamp(THD_RED[0], THD_RED[1], "r", _thd >= 3 ? P : 0);
  lamp(THD_ONE[0], THD_ONE[1], "y", _thd >= 1 ? P : 0);
  for (i = 0; i < 8; i++) lamp(RATIO_XS[i], RATIO_Y, RATIO_COLS[i], _ratio === i ? P : 0);
  for (i = 0; i < 3; i++) lamp(DET_LEDS[i][0], DET_LEDS[i][1], DET_LEDS[i][2], (_det >> i) & 1 ? P : 0);
  var audLit = [_aud % 2 === 1, _aud === 2 || _aud === 3, _aud >= 4];
  for (i = 0; i < 3; i++) lamp(AUD_LEDS[i][0], AUD_LEDS[i][1], AUD_LEDS[i][2], audLit[i] ? P : 0);
  button(BYP_BTN, "black", _press === "byp");
  button(RATIO_BTN, "grey", _press === "ratio");
  button(DET_BTN, "grey", _press === "det");
  button(AUD_BTN, "grey", _press === "aud");
}

function inside(rect, x, y) {
  var bx = rect[0] - OX, by = rect[1] - OY;
  return x >= bx - 3 && x <= bx + rect[2] + 3 && y >= by - 3 && y <= by + rect[3] + 3;
}
function columnRow(leds, x, y) {
  for (var i = 0; i < 3; i++) {
    var lx = leds[i][0] - OX, ly = leds[i][1] - OY;
    if (x >= lx - 44 && x <= lx + 7 && Math.abs(y - ly) <= 10) return i;
  }
  return -1;
}

function onclick(x, y, button_, cmd, shift) {
  var i, row;
  if (inside(BYP_BTN, x, y)) {
    _press = "byp";
    _byp = _byp ? 0 : 1;
    outlet(0, ["byp", _byp]);
  } else if (inside(RATIO_BTN, x, y)) {
    _press = "ratio";
    _ratio = shift ? (_ratio + 7) % 8 : (_ratio + 1) % 8;
    outlet(0, ["ratio", _ratio]);
  } else if (inside(DET_BTN, x, y)) {
    _press = "det";
    _det = shift ? (_det + 7) % 8 : (_det + 1) % 8;
    outlet(0, ["det", _det]);
  } else if (inside(AUD_BTN, x, y)) {
    _press = "aud";
    _aud = shift ? (_aud + 5) % 6 : (_aud + 1) % 6;
    outlet(0, ["audio", _aud]);
  } else {
    for (i = 0; i < 8; i++) {
      if (Math.abs(x - (RATIO_XS[i] - OX)) <= 17 && Math.abs(y - (RATIO_Y - 6 - OY)) <= 13) break;
    }
    if (i < 8) {
      _ratio = i;
      outlet(0, ["ratio", i]);
    } else if ((row = columnRow(DET_LEDS, x, y)) >= 0) {
      _det = _det ^ (1 << row);
      outlet(0, ["det", _det]);
    } else if ((row = columnRow(AUD_LEDS, x, y)) >= 0) {
      var hp = _aud % 2, dm = _aud >= 4 ? 2 : (_aud >= 2 ? 1 : 0);
      if (row === 0) hp = 1 - hp;
      else dm = dm === row ? 0 : row;
      _aud = 2 * dm + hp;
      outlet(0, ["audio", _aud]);
    }
  }
  mgraphics.redraw();
}

function ondrag(x, y, button_) {
  if (!button_ && _press !== "") {
    _press = "";
    mgraphics.redraw();
  }
}
