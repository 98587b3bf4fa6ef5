// Whole numbers and positions: nearest(x) rounds halves up, clamp01(v) keeps v in 0..1.
function nearest(x) { return Math.floor(x + 0.5); }
function clamp01(v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
