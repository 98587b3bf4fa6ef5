// The panel's push buttons, shared by the button field and the switch block.
// A push button in its well; the cap sinks by 1.2 px and loses its highlight while pressed.
// Style "black" (bypass) or "grey" (the step buttons); (x, y, w, h) in control pixels.
function pushButton(x, y, w, h, style, pressed) {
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
  var top = style === "black" ? 0.30 : 0.80, bot = style === "black" ? 0.10 : 0.56;
  if (pressed) {
    top *= 0.86;
    bot *= 0.86;
  }
  mgraphics.set_source_rgb(0.55 * bot, 0.55 * bot, 0.58 * bot);
  mgraphics.rectangle_rounded(x, y + d, w, h - d, 3.5, 3.5);
  mgraphics.fill();
  var n = Math.max(4, Math.round(h - 3));
  for (var i = 0; i < n; i++) {
    var t = i / (n - 1), v = top + (bot - top) * t + 0.06 * Math.sin(Math.PI * t);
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

