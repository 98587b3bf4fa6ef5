// Tracked (letter-spaced) text: each character measured and drawn on its own, `tracking` pixels
// between neighbours, with the current face, size and source. `anchor` places the line: 0 starts
// it at x, 0.5 centres it on x, 1 ends it at x. Returns [left, width].
function trackedWidth(text, tracking) {
  var s = String(text), total = 0;
  for (var i = 0; i < s.length; i++) total += mgraphics.text_measure(s.charAt(i))[0];
  return total + tracking * Math.max(0, s.length - 1);
}
function trackedText(text, x, y, tracking, anchor) {
  var s = String(text);
  var width = trackedWidth(s, tracking);
  var left = x - width * (anchor || 0);
  var pen = left;
  for (var i = 0; i < s.length; i++) {
    var c = s.charAt(i);
    mgraphics.move_to(pen, y);
    mgraphics.show_text(c);
    pen += mgraphics.text_measure(c)[0] + tracking;
  }
  return [left, width];
}
