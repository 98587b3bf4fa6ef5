// The `mgraphics` drawing natives: a path-and-fill vocabulary drawn with NanoVG into the
// control's layer. Natives that need the paint do nothing outside it. Every path's bounds are
// tracked in control coordinates when the control has skip rectangles, so that whole paths
// inside them can be left out. A control with a call log attached also writes every call it
// receives there, as text.

#include <cmath>
#include <cstdio>
#include <string>

#include "framework/jsui/jsui_control.h"
#include "nanovg.h"

namespace qm {
namespace {

// Turns script drawing calls into NanoVG calls on the control that owns the heap. Each native
// first asks for its control, which also writes the call log, and the ones that draw then check
// that a paint is running. Path natives build NanoVG's current path and note its points in the
// control; fill and stroke compare those bounds with the skip rectangles, draw or drop the path,
// and start a new one. The current point, font, gradient source and save counts live on the
// control, so natives share them between calls. Registration puts the functions on an object the
// caller has pushed.
constexpr float kSmallFillArea = 2.5f;
// Stands for endless in the band clips of DrawWithSource: far beyond a control's size, yet small
// enough for float arithmetic.
constexpr float kBandExtent = 100000.f;
constexpr int kMaxScriptSaves = 24;  // NanoVG keeps 32 states; the frame and the paint use a few
// The leading 0xFF byte makes this a hidden Duktape key, which script code can neither read by
// name nor list.
constexpr char kNativeNameKey[] = "\xFF" "name";
constexpr int kMaxLoggedDepth = 4;

float Arg(duk_context* ctx, duk_idx_t i) { return static_cast<float>(duk_to_number(ctx, i)); }

NVGcolor Color(const ColorStop& s) { return nvgRGBAf(s.r, s.g, s.b, s.a); }

void AppendValue(duk_context* ctx, duk_idx_t i, std::string& out, int depth);

void AppendQuoted(const char* s, duk_size_t n, std::string& out) {
  out += '"';
  for (duk_size_t k = 0; k < n; ++k) {
    const char ch = s[k];
    // Quotes and backslashes are escaped so that the end of a logged string stays unambiguous.
    if (ch == '"' || ch == '\\') {
      out += '\\';
      out += ch;
    } else if (static_cast<unsigned char>(ch) < 0x20) {
      char esc[8];
      // Control bytes become hex, so a newline is logged as \x0a and a call stays on one line. The
      // test above casts to unsigned because UTF-8 bytes can be negative as plain char and would
      // be escaped too.
      std::snprintf(esc, sizeof esc, "\\x%02x", static_cast<unsigned>(static_cast<unsigned char>(ch)));
      out += esc;
    } else {
      out += ch;
    }
  }
  out += '"';
}

// Arrays by index, other objects by their own properties in order; functions (a pattern's
// methods) are left out of objects.
void AppendObject(duk_context* ctx, duk_idx_t i, std::string& out, int depth) {
  // The limit also ends the recursion on an object that contains itself. Arguments start at depth
  // 0, so five nested arrays around a 1 are logged as [[[[...]]]].
  if (depth >= kMaxLoggedDepth) {
    out += "...";
    return;
  }
  if (duk_is_array(ctx, i)) {
    out += '[';
    const duk_size_t n = duk_get_length(ctx, i);
    for (duk_size_t k = 0; k < n; ++k) {
      if (k) out += ", ";
      duk_get_prop_index(ctx, i, static_cast<duk_uarridx_t>(k));
      AppendValue(ctx, -1, out, depth + 1);
      duk_pop(ctx);
    }
    out += ']';
    return;
  }
  out += '{';
  bool first = true;
  duk_enum(ctx, i, DUK_ENUM_OWN_PROPERTIES_ONLY);
  while (duk_next(ctx, -1, 1)) {
    // Skipped functions must not leave a stray comma, hence the flag rather than a counter.
    if (!duk_is_function(ctx, -1)) {
      if (!first) out += ", ";
      first = false;
      out += duk_to_string(ctx, -2);
      out += ": ";
      AppendValue(ctx, -1, out, depth + 1);
    }
    duk_pop_2(ctx);
  }
  duk_pop(ctx);
  out += '}';
}

void AppendValue(duk_context* ctx, duk_idx_t i, std::string& out, int depth) {
  // A relative index such as -1 would point at another value once the nested calls push keys and
  // elements, so it is made absolute first.
  i = duk_normalize_index(ctx, i);
  switch (duk_get_type(ctx, i)) {
    case DUK_TYPE_NUMBER: {
      char text[40];
      // Seventeen significant digits are enough to read back the same double; the price is that
      // 0.1 is logged as 0.10000000000000001.
      std::snprintf(text, sizeof text, "%.17g", duk_get_number(ctx, i));
      out += text;
      break;
    }
    case DUK_TYPE_STRING: {
      duk_size_t n = 0;
      const char* s = duk_get_lstring(ctx, i, &n);
      AppendQuoted(s, n, out);
      break;
    }
    case DUK_TYPE_BOOLEAN:
      out += duk_get_boolean(ctx, i) ? "true" : "false";
      break;
    case DUK_TYPE_UNDEFINED:
      out += "undefined";
      break;
    case DUK_TYPE_NULL:
      out += "null";
      break;
    case DUK_TYPE_OBJECT:
      if (duk_is_function(ctx, i)) out += "function";
      else AppendObject(ctx, i, out, depth);
      break;
    default:
      out += "?";
      break;
  }
}

// One line for the native being called: its registered name and every argument it received.
void LogCall(duk_context* ctx, std::vector<std::string>& log) {
  // For a native registered with a fixed argument count Duktape pads or trims the stack to that
  // count, so a missing argument is logged as undefined. Variadic natives show just what was
  // passed.
  const duk_idx_t n = duk_get_top(ctx);
  std::string line;
  duk_push_current_function(ctx);
  duk_get_prop_string(ctx, -1, kNativeNameKey);
  line += duk_is_string(ctx, -1) ? duk_get_string(ctx, -1) : "?";
  duk_pop_2(ctx);
  line += '(';
  for (duk_idx_t i = 0; i < n; ++i) {
    if (i) line += ", ";
    AppendValue(ctx, i, line, 0);
  }
  line += ')';
  log.push_back(std::move(line));
}

// The control of the heap, with the call logged first when it keeps a log.
JsuiControl* Caller(duk_context* ctx) {
  JsuiControl* c = ControlOf(ctx);
  // Natives must come here before they read arguments, since duk_to_number and duk_to_string
  // convert stack values in place and the log would show the converted ones. A second call in the
  // same native would log it twice.
  if (c && c->mCallLog) LogCall(ctx, *c->mCallLog);
  return c;
}

// The control and its NanoVG context for one native call; tests false when the heap has no control
// or the control has no context at the moment.
struct Painting {
  JsuiControl* c;
  NVGcontext* vg;
  explicit operator bool() const { return c && vg; }
};

Painting Current(duk_context* ctx) {
  JsuiControl* c = Caller(ctx);
  return {c, c ? c->mVG : nullptr};
}

// Goes with each nvgBeginPath: without it the old path's points would widen the bounds of the new
// one.
void ResetBounds(JsuiControl* c) { c->mPathHasPoints = false; }

// Adds a point of the current path, mapped to device space and back through the paint's base.
void Track(JsuiControl* c, float x, float y) {
  // Without skip rectangles nothing is recorded, mPathHasPoints stays false and FillOrStroke draws
  // everything.
  if (!c->mVG || c->mSkipRects.empty()) return;
  float xf[6];
  nvgCurrentTransform(c->mVG, xf);
  float dx, dy, px, py;
  nvgTransformPoint(&dx, &dy, xf, x, y);
  // The skip rectangles know nothing of the script's own transforms. With a base that scales by 2
  // and shifts by (100, 50), and a script translate of (10, 0), point (5, 5) lands on device (130,
  // 60) and comes back as (15, 5).
  nvgTransformPoint(&px, &py, c->mBaseXformInv, dx, dy);
  float* b = c->mPathBounds;
  if (!c->mPathHasPoints) {
    b[0] = b[2] = px;
    b[1] = b[3] = py;
    c->mPathHasPoints = true;
  } else {
    // Taking minimum and maximum per axis also puts the corners in order when a width or height is
    // negative.
    b[0] = std::fmin(b[0], px);
    b[1] = std::fmin(b[1], py);
    b[2] = std::fmax(b[2], px);
    b[3] = std::fmax(b[3], py);
  }
}

// One rectangle must hold the whole bounds, edges included; two neighbours that cover it together
// do not count. Meaningful only while mPathHasPoints is set.
bool InsideSkipRect(const JsuiControl* c) {
  const float* b = c->mPathBounds;
  for (const IRECT& r : c->mSkipRects)
    if (b[0] >= r.L && b[1] >= r.T && b[2] <= r.R && b[3] <= r.B) return true;
  return false;
}

void Draw(NVGcontext* vg, bool fill) { fill ? nvgFill(vg) : nvgStroke(vg); }

// Fills or strokes the current path with the control's gradient source.
void DrawWithSource(JsuiControl* c, NVGcontext* vg, bool fill) {
  const JsuiPattern& p = c->mSource;
  const auto setColor = [&](NVGcolor col) { fill ? nvgFillColor(vg, col) : nvgStrokeColor(vg, col); };
  const auto setPaint = [&](NVGpaint paint) { fill ? nvgFillPaint(vg, paint) : nvgStrokePaint(vg, paint); };
  // Needs at least one stop, which SetSource ensures by activating only patterns that have some.
  // Handling a single stop here also keeps the size minus 2 below from wrapping around.
  if (p.stops.size() == 1) {
    setColor(Color(p.stops[0]));
    Draw(vg, fill);
    return;
  }
  if (p.kind == 1) {
    // The circle is centred on c[3], c[4] and blends between radii c[2] and c[5], from the first
    // stop's colour to the last one's.
    setPaint(nvgRadialGradient(vg, p.c[3], p.c[4], p.c[2], p.c[5], Color(p.stops.front()), Color(p.stops.back())));
    Draw(vg, fill);
    return;
  }
  const float x0 = p.c[0], y0 = p.c[1], dx = p.c[2] - x0, dy = p.c[3] - y0;
  const float len = std::sqrt(dx * dx + dy * dy);
  // A zero-length axis gives the bands no direction or width, so the last stop's colour covers the
  // whole path.
  if (len < 1e-6f) {
    setColor(Color(p.stops.back()));
    Draw(vg, fill);
    return;
  }
  // NanoVG gradients have two colours; each pair of neighbouring stops paints its own band
  // across the axis, clipped in the rotated frame of the gradient.
  const float angle = std::atan2(dy, dx);
  bool allOpaque = true;
  // Opaque bands may overlap, as each later one paints over the one before and no seam shows at
  // the joins. Translucent bands must end where the next begins, or the shared area would be
  // blended twice.
  for (const ColorStop& s : p.stops) allOpaque = allOpaque && s.a >= 0.999f;
  const size_t last = p.stops.size() - 2;
  for (size_t i = 0; i + 1 < p.stops.size(); ++i) {
    const ColorStop& a = p.stops[i];
    const ColorStop& b = p.stops[i + 1];
    // The first band reaches back without limit and the last one forward, so areas beyond the end
    // stops keep the end colours. With translucent stops at 0, 0.5 and 1 on an axis of length 200,
    // the bands run from -100000 to 100 and from 100 to 100000.
    const float lo = i == 0 ? -kBandExtent : a.offset * len;
    const float hi = (i == last || allOpaque) ? kBandExtent : b.offset * len;
    // Two translucent stops at the same offset can leave a band without width; it is skipped and
    // the colour changes abruptly there.
    if (!(hi > lo)) continue;
    const NVGpaint band =
        nvgLinearGradient(vg, x0 + dx * a.offset, y0 + dy * a.offset, x0 + dx * b.offset, y0 + dy * b.offset, Color(a), Color(b));
    nvgSave(vg);
    nvgTranslate(vg, x0, y0);
    nvgRotate(vg, angle);
    nvgIntersectScissor(vg, lo, -kBandExtent, hi - lo, 2.f * kBandExtent);
    // The scissor has already captured the rotated frame. The transform is turned back before the
    // paint is set, because NanoVG applies the current transform to a paint and the gradient
    // points are in the script's coordinates. The path itself was transformed as its points were
    // added, so it does not move.
    nvgRotate(vg, -angle);
    nvgTranslate(vg, -x0, -y0);
    setPaint(band);
    Draw(vg, fill);
    // Removes the band's clip and paint, so the next band is clipped on its own rather than within
    // this one.
    nvgRestore(vg);
  }
}

void FillOrStroke(JsuiControl* c, NVGcontext* vg, bool fill) {
  bool culled = false;
  if (c->mPathHasPoints && InsideSkipRect(c)) {
    const float* b = c->mPathBounds;
    const float area = (b[2] - b[0]) * (b[3] - b[1]);
    // A stroke inside a skip rectangle is always dropped, a fill only if small ones are not kept
    // or its area exceeds the limit. With mKeepSmallFills set, a 1.5 by 1.5 fill (2.25) is drawn
    // and a 2 by 2 fill (4) is not.
    culled = !fill || !c->mKeepSmallFills || area > kSmallFillArea;
  }
  if (!culled) {
    if (c->mSource.active) DrawWithSource(c, vg, fill);
    else Draw(vg, fill);
  }
  // Drawing uses up the path even when it was culled, so a script that wants both a fill and a
  // stroke must build the path twice.
  nvgBeginPath(vg);
  c->mPathHasPoints = false;
}

void ApplyFont(JsuiControl* c) {
  if (!c->mVG) return;
  // Only a name containing "Bold", with that capital, selects the bold face; every other name gets
  // plain Arial.
  nvgFontFace(c->mVG, c->mFontName.find("Bold") != std::string::npos ? "Arial Bold" : "Arial");
  nvgFontSize(c->mVG, c->mFontSize);
}

// Accepts a call that has no effect here but still lets it reach the log.
duk_ret_t Nothing(duk_context* ctx) {
  Caller(ctx);
  return 0;
}

duk_ret_t Redraw(duk_context* ctx) {
  if (JsuiControl* c = Caller(ctx)) {
    c->mDirty = true;
    c->SetDirty(false);
  }
  return 0;
}

duk_ret_t SetSourceRgba(duk_context* ctx) {
  const Painting p = Current(ctx);
  if (!p) return 0;
  const duk_idx_t n = duk_get_top(ctx);
  const float r = Arg(ctx, 0), g = Arg(ctx, 1), b = Arg(ctx, 2);
  // The same native serves set_source_rgb, so a missing or undefined fourth argument means opaque.
  const float a = n < 4 || duk_is_undefined(ctx, 3) ? 1.f : Arg(ctx, 3);
  const NVGcolor col = nvgRGBAf(r, g, b, a);
  nvgFillColor(p.vg, col);
  nvgStrokeColor(p.vg, col);
  // While a gradient source is active, FillOrStroke would ignore the plain colour just set.
  p.c->mSource.active = false;
  return 0;
}

duk_ret_t SetLineWidth(duk_context* ctx) {
  if (const Painting p = Current(ctx)) nvgStrokeWidth(p.vg, Arg(ctx, 0));
  return 0;
}

duk_ret_t MoveTo(duk_context* ctx) {
  JsuiControl* c = Caller(ctx);
  if (!c) return 0;
  const float x = Arg(ctx, 0), y = Arg(ctx, 1);
  // Kept even outside a paint. Only this native moves the point where ShowText draws; line_to and
  // curve_to leave it alone.
  c->mCurX = x;
  c->mCurY = y;
  if (c->mVG) {
    nvgMoveTo(c->mVG, x, y);
    Track(c, x, y);
  }
  return 0;
}

duk_ret_t LineTo(duk_context* ctx) {
  const Painting p = Current(ctx);
  if (!p) return 0;
  const float x = Arg(ctx, 0), y = Arg(ctx, 1);
  nvgLineTo(p.vg, x, y);
  Track(p.c, x, y);
  return 0;
}

duk_ret_t ClosePath(duk_context* ctx) {
  if (const Painting p = Current(ctx)) nvgClosePath(p.vg);
  return 0;
}

duk_ret_t Rectangle(duk_context* ctx) {
  const Painting p = Current(ctx);
  if (!p) return 0;
  const float x = Arg(ctx, 0), y = Arg(ctx, 1), w = Arg(ctx, 2), h = Arg(ctx, 3);
  // Shapes replace the current path instead of adding to it: two rectangles followed by one fill
  // paint only the second.
  nvgBeginPath(p.vg);
  nvgRect(p.vg, x, y, w, h);
  ResetBounds(p.c);
  Track(p.c, x, y);
  Track(p.c, x + w, y + h);
  return 0;
}

duk_ret_t RectangleRounded(duk_context* ctx) {
  const Painting p = Current(ctx);
  if (!p) return 0;
  const float x = Arg(ctx, 0), y = Arg(ctx, 1), w = Arg(ctx, 2), h = Arg(ctx, 3), rx = Arg(ctx, 4);
  // The radius may not exceed half of the shorter side: for 40 by 10 with a radius of 8 it becomes
  // 5.
  const float radius = std::fmin(rx, std::fmin(w / 2.f, h / 2.f));
  nvgBeginPath(p.vg);
  nvgRoundedRect(p.vg, x, y, w, h, radius);
  ResetBounds(p.c);
  Track(p.c, x, y);
  Track(p.c, x + w, y + h);
  return 0;
}

duk_ret_t Ellipse(duk_context* ctx) {
  const Painting p = Current(ctx);
  if (!p) return 0;
  const float x = Arg(ctx, 0), y = Arg(ctx, 1), w = Arg(ctx, 2), h = Arg(ctx, 3);
  nvgBeginPath(p.vg);
  // The script gives a box, NanoVG wants centre and radii: x 10 and width 40 become centre 30 and
  // radius 20. The centre also holds for a negative size, while fabs keeps the radii positive.
  nvgEllipse(p.vg, x + w / 2.f, y + h / 2.f, std::fabs(w / 2.f), std::fabs(h / 2.f));
  ResetBounds(p.c);
  Track(p.c, x, y);
  Track(p.c, x + w, y + h);
  return 0;
}

duk_ret_t Arc(duk_context* ctx) {
  const Painting p = Current(ctx);
  if (!p) return 0;
  const float cx = Arg(ctx, 0), cy = Arg(ctx, 1), r = Arg(ctx, 2), a0 = Arg(ctx, 3), a1 = Arg(ctx, 4);
  nvgBeginPath(p.vg);
  nvgArc(p.vg, cx, cy, r, a0, a1, NVG_CW);
  ResetBounds(p.c);
  // The full circle is tracked whatever the angles, so a partial arc gets bounds that are too
  // large rather than too small and is never dropped by mistake.
  const float ar = std::fabs(r);
  Track(p.c, cx - ar, cy - ar);
  Track(p.c, cx + ar, cy + ar);
  return 0;
}

duk_ret_t Fill(duk_context* ctx) {
  if (const Painting p = Current(ctx)) FillOrStroke(p.c, p.vg, true);
  return 0;
}

duk_ret_t Stroke(duk_context* ctx) {
  if (const Painting p = Current(ctx)) FillOrStroke(p.c, p.vg, false);
  return 0;
}

duk_ret_t SelectFontFace(duk_context* ctx) {
  JsuiControl* c = Caller(ctx);
  const std::string name = duk_to_string(ctx, 0);
  if (c) {
    c->mFontName = name;
    ApplyFont(c);
  }
  return 0;
}

duk_ret_t SetFontSize(duk_context* ctx) {
  JsuiControl* c = Caller(ctx);
  const float size = Arg(ctx, 0);
  if (c) {
    c->mFontSize = size;
    ApplyFont(c);
  }
  return 0;
}

duk_ret_t TextMeasure(duk_context* ctx) {
  JsuiControl* c = Caller(ctx);
  const std::string text = duk_to_string(ctx, 0);
  double width = 0.0;
  // Measuring needs NanoVG's font state, so outside a paint the width is 0 while the height is
  // still returned.
  if (c && c->mVG) width = nvgTextBounds(c->mVG, 0.f, 0.f, text.c_str(), nullptr, nullptr);
  duk_push_array(ctx);
  duk_push_number(ctx, width);
  duk_put_prop_index(ctx, -2, 0);
  // The height comes from the font size alone, not from the text: size 10 gives 7.2.
  duk_push_number(ctx, c ? static_cast<double>(c->mFontSize) * 0.72 : 0.0);
  duk_put_prop_index(ctx, -2, 1);
  return 1;
}

duk_ret_t ShowText(duk_context* ctx) {
  const Painting p = Current(ctx);
  if (!p) return 0;
  const std::string text = duk_to_string(ctx, 0);
  JsuiControl* c = p.c;
  // Set before measuring, since the box from nvgTextBounds depends on the alignment as much as the
  // drawing does.
  nvgTextAlign(p.vg, NVG_ALIGN_LEFT | NVG_ALIGN_BASELINE);
  if (!c->mSkipRects.empty()) {
    float b[4];
    nvgTextBounds(p.vg, c->mCurX, c->mCurY, text.c_str(), nullptr, b);
    ResetBounds(c);
    Track(c, b[0], b[1]);
    Track(c, b[2], b[3]);
    const bool hidden = c->mPathHasPoints && InsideSkipRect(c);
    // The path bounds served only as scratch space for the text box; left set, they could make the
    // next fill or stroke be judged by this text.
    c->mPathHasPoints = false;
    if (hidden) return 0;
  }
  nvgText(p.vg, c->mCurX, c->mCurY, text.c_str(), nullptr);
  return 0;
}

duk_ret_t Save(duk_context* ctx) {
  const Painting p = Current(ctx);
  if (!p) return 0;
  if (p.c->mScriptSaves < kMaxScriptSaves) {
    nvgSave(p.vg);
    ++p.c->mScriptSaves;
  } else {
    // Saves past the limit are counted instead of made, so that their restores can be matched.
    // After 26 saves, 24 are real and 2 are ignored; the first two restores only count down and
    // the third one restores.
    ++p.c->mIgnoredSaves;
  }
  return 0;
}

duk_ret_t Restore(duk_context* ctx) {
  const Painting p = Current(ctx);
  if (!p) return 0;
  // A restore without its save must not undo the paint's own frame.
  if (p.c->mIgnoredSaves > 0) {
    --p.c->mIgnoredSaves;
  } else if (p.c->mScriptSaves > 0) {
    nvgRestore(p.vg);
    --p.c->mScriptSaves;
  }
  return 0;
}

duk_ret_t Translate(duk_context* ctx) {
  if (const Painting p = Current(ctx)) nvgTranslate(p.vg, Arg(ctx, 0), Arg(ctx, 1));
  return 0;
}

duk_ret_t Rotate(duk_context* ctx) {
  if (const Painting p = Current(ctx)) nvgRotate(p.vg, Arg(ctx, 0));
  return 0;
}

duk_ret_t Scale(duk_context* ctx) {
  if (const Painting p = Current(ctx)) nvgScale(p.vg, Arg(ctx, 0), Arg(ctx, 1));
  return 0;
}

duk_ret_t CurveTo(duk_context* ctx) {
  const Painting p = Current(ctx);
  if (!p) return 0;
  const float x1 = Arg(ctx, 0), y1 = Arg(ctx, 1), x2 = Arg(ctx, 2), y2 = Arg(ctx, 3), x3 = Arg(ctx, 4), y3 = Arg(ctx, 5);
  nvgBezierTo(p.vg, x1, y1, x2, y2, x3, y3);
  // A Bezier curve stays within the hull of its end and control points, so tracking the points
  // covers the curve without computing its extremes.
  Track(p.c, x1, y1);
  Track(p.c, x2, y2);
  Track(p.c, x3, y3);
  return 0;
}

float NumberAt(duk_context* ctx, duk_idx_t obj, duk_uarridx_t i) {
  duk_get_prop_index(ctx, obj, i);
  // Anything but a number reads as 0, without conversion.
  const float v = duk_is_number(ctx, -1) ? static_cast<float>(duk_get_number(ctx, -1)) : 0.f;
  duk_pop(ctx);
  return v;
}

duk_ret_t SetSource(duk_context* ctx) {
  // Needs no paint: the pattern is copied into the control, and later changes to the script's
  // object have no effect until set_source is called again.
  JsuiControl* c = Caller(ctx);
  if (!c) return 0;
  JsuiPattern p;
  if (duk_is_object(ctx, 0)) {
    duk_get_prop_string(ctx, 0, "kind");
    p.kind = duk_to_int(ctx, -1);
    duk_pop(ctx);
    duk_get_prop_string(ctx, 0, "c");
    const duk_idx_t cIdx = duk_get_top_index(ctx);
    // A missing "c" reads as six zeros, which makes a linear pattern fall back to its last stop's
    // colour.
    for (duk_uarridx_t i = 0; i < 6; ++i) p.c[i] = duk_is_object(ctx, cIdx) ? NumberAt(ctx, cIdx, i) : 0.f;
    duk_pop(ctx);
    duk_get_prop_string(ctx, 0, "stops");
    const duk_idx_t sIdx = duk_get_top_index(ctx);
    const duk_size_t n = duk_is_object(ctx, sIdx) ? duk_get_length(ctx, sIdx) : 0;
    for (duk_size_t i = 0; i < n; ++i) {
      duk_get_prop_index(ctx, sIdx, static_cast<duk_uarridx_t>(i));
      float v[5];
      for (duk_uarridx_t k = 0; k < 5; ++k) {
        duk_get_prop_index(ctx, -1, k);
        v[k] = static_cast<float>(duk_to_number(ctx, -1));
        duk_pop(ctx);
      }
      duk_pop(ctx);
      p.stops.push_back({v[0], v[1], v[2], v[3], v[4]});
    }
    duk_pop(ctx);
    // The bands need rising offsets. Stability keeps stops at equal offsets in script order, so
    // red then blue at 0.5 gives an edge from red to blue and not the reverse.
    std::stable_sort(p.stops.begin(), p.stops.end(),
                     [](const ColorStop& a, const ColorStop& b) { return a.offset < b.offset; });
    // Without stops the pattern stays inactive and drawing uses NanoVG's current colour.
    p.active = !p.stops.empty();
  }
  c->mSource = std::move(p);
  return 0;
}

// The order of the list is the order of the drawing vocabulary; several names share a native.
const duk_function_list_entry kMgraphicsFunctions[] = {
    {"init", Nothing, DUK_VARARGS},
    {"redraw", Redraw, 0},
    {"set_source_rgba", SetSourceRgba, DUK_VARARGS},
    {"set_line_width", SetLineWidth, 1},
    {"move_to", MoveTo, 2},
    {"line_to", LineTo, 2},
    {"close_path", ClosePath, 0},
    {"rectangle", Rectangle, 4},
    {"rectangle_rounded", RectangleRounded, 6},
    {"ellipse", Ellipse, 4},
    {"arc", Arc, 5},
    {"fill", Fill, 0},
    {"stroke", Stroke, 0},
    {"select_font_face", SelectFontFace, DUK_VARARGS},
    {"set_font_size", SetFontSize, 1},
    {"text_measure", TextMeasure, 1},
    {"show_text", ShowText, 1},
    {"save", Save, 0},
    {"restore", Restore, 0},
    {"translate", Translate, 2},
    {"rotate", Rotate, 1},
    {"scale", Scale, 2},
    {"curve_to", CurveTo, 6},
    {"set_source_rgb", SetSourceRgba, DUK_VARARGS},
    {"set_source", SetSource, 1},
    {"set_line_cap", Nothing, DUK_VARARGS},
    {"set_line_join", Nothing, DUK_VARARGS},
    {"identity_matrix", Nothing, 0},
    {nullptr, nullptr, 0},
};

}  // namespace

// Expects the object that receives the functions on top of the stack and leaves it there.
void RegisterMgraphics(duk_context* ctx) {
  // Each function keeps its name under a hidden key, for the call log: several names share a native.
  for (const duk_function_list_entry* e = kMgraphicsFunctions; e->key; ++e) {
    duk_push_c_function(ctx, e->value, e->nargs);
    duk_push_string(ctx, e->key);
    // The name goes onto the function, still on top; the next put then moves the function into the
    // target object below it.
    duk_put_prop_string(ctx, -2, kNativeNameKey);
    duk_put_prop_string(ctx, -2, e->key);
  }
}

}  // namespace qm
