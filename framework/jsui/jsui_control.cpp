/*
 * Runs one script per control in a heap of its own. The constructor sets up the drawing object,
 * the arguments, the box, the natives and the prelude before it evaluates the script, which may
 * use them at top level. Later messages and mouse events call the script's global functions and
 * then run the strip step, while Draw and PrepareLayers call its `paint` when the cached layer is
 * stale or marked dirty. Natives get back to their control through the pointer in the heap's
 * stash.
 */
#include "framework/jsui/jsui_control.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "embedded/jsui.h"
#include "nanovg.h"
#include "platform/graphics/graphics.h"

namespace qm {
namespace {

constexpr char kControlKey[] = "ctl";
constexpr float kDisabledWeight = 0.35f;

// Without a newline, find returns npos and substr keeps the whole text.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

duk_ret_t NativeOutlet(duk_context* ctx) {
  JsuiControl* c = ControlOf(ctx);
  const duk_idx_t n = duk_get_top(ctx);
  duk_push_array(ctx);
  // Argument 0 is left out and the rest move down by one: outlet(0, 5, 7) sends [5,7].
  for (duk_idx_t i = 1; i < n; ++i) {
    duk_dup(ctx, i);
    duk_put_prop_index(ctx, -2, static_cast<duk_uarridx_t>(i - 1));
  }
  const char* json = duk_json_encode(ctx, -1);
  // Copied before the call: the patch may re-enter this heap and move the value stack.
  const std::string text = json ? json : "[]";
  if (c && c->mOutletFunc) c->mOutletFunc(text.c_str());
  return 0;
}

// Does nothing, but has to be bound so that a script calling post does not throw.
duk_ret_t NativePost(duk_context*) { return 0; }

duk_ret_t NativeNow(duk_context* ctx) {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count();
  duk_push_number(ctx, static_cast<double>(ns / 1000000));
  return 1;
}

}  // namespace

JsuiControl* ControlOf(duk_context* ctx) {
  // The same hidden key that ScriptHeap::SetStashPointer writes, read without building it anew:
  // drawing natives run thousands of times per paint.
  static constexpr char kHidden[] = "\xFF" "ctl";
  duk_push_global_stash(ctx);
  // sizeof counts the terminating zero, so the key length is 5 - 1 = 4 bytes. The literal is
  // written in two parts because "c" is a hex digit and would otherwise be read as part of the
  // \xFF escape.
  duk_get_prop_lstring(ctx, -1, kHidden, sizeof kHidden - 1);
  void* pointer = duk_get_pointer(ctx, -1);
  duk_pop_2(ctx);
  return static_cast<JsuiControl*>(pointer);
}

JsuiControl::JsuiControl(const IRECT& bounds, const char* script, const char* argumentList)
    : IControl(bounds, -1), mHeap(std::make_unique<ScriptHeap>("jsui")), mFullRect(bounds) {
  ScriptHeap& heap = *mHeap;
  if (!heap.Valid()) return;
  duk_context* ctx = heap.Context();
  heap.SetStashPointer(kControlKey, this);

  duk_push_global_object(ctx);
  duk_push_object(ctx);
  RegisterMgraphics(ctx);
  duk_put_prop_string(ctx, -2, "mgraphics");
  duk_pop(ctx);

  const std::string args = argumentList && *argumentList ? argumentList : "[]";
  // The argument text is pasted in as script source, so it must be a valid array expression. [1,2]
  // gives ['jsui', 1, 2]: the control's own arguments start at index 1.
  heap.Eval("var jsarguments = ['jsui'].concat(" + args + ");");
  char box[160];
  std::snprintf(box, sizeof box, "var box = { rect: [0, 0, %g, %g] };", double(bounds.R - bounds.L),
                double(bounds.B - bounds.T));
  heap.Eval(box);
  heap.BindNative("outlet", NativeOutlet, DUK_VARARGS);
  heap.BindNative("post", NativePost, DUK_VARARGS);
  heap.BindNative("__now", NativeNow, 0);
  heap.EvalShared(embedded::jsui::prelude_js, "prelude.js");

  if (!heap.EvalShared(script ? script : "", "jsui")) KeepErrorOf(heap);
  // Can only be asked once the script has been evaluated. A script that defines ondrag alone does
  // not count as clickable and gets no mouse events.
  mClickable = heap.HasFunction("onclick") || heap.HasFunction("ondblclick");
  SetIgnoreMouse(!mClickable);
}

JsuiControl::~JsuiControl() {
  // The heap goes first, so that no native can run against a half-destroyed control.
  mHeap.reset();
}

void JsuiControl::KeepErrorOf(const ScriptHeap& heap) { mLastError = FirstLine(heap.LastError()); }

void JsuiControl::MarkRepaint() {
  mDirty = true;
  SetDirty(false);
}

void JsuiControl::RunStripScript() {
  // Without a snippet this returns before MarkRepaint, so a message or mouse event alone does not
  // make the layer dirty.
  if (mPendingScript.empty()) return;
  mHeap->EvalKept(mPendingScript, "strip");
  MarkRepaint();
}

void JsuiControl::CallFunction(const char* name, const char* argsJson) {
  mHeap->ApplyGlobal(name, argsJson ? argsJson : "[]");
  RunStripScript();
}

void JsuiControl::ReplayHistory(const std::string& historyJson) {
  // Inside the plain function call `this` is the global object, so a history of [["set",[3]]]
  // looks up the global `set` and calls set(3). Missing functions are skipped, but a throw ends
  // the rest of the replay.
  const std::string text = "(function(){ var h = " + historyJson +
                           "; for (var i = 0; i < h.length; i++) { var f = this[h[i][0]]; if (typeof f === 'function') "
                           "f.apply(this, h[i][1]); } })()";
  mHeap->Eval(text, "history");
  RunStripScript();
}

void JsuiControl::Tick() {
  // Most panels schedule nothing: a look at the prelude's task list costs far less than the call,
  // and an idle editor makes one for every control on every idle pass.
  duk_context* ctx = mHeap->Context();
  if (!ctx) return;
  duk_get_global_string(ctx, "__tasks");
  // Only an empty array skips the call; if __tasks is anything other than an array, __tick still
  // runs.
  const bool scheduled = !duk_is_array(ctx, -1) || duk_get_length(ctx, -1) > 0;
  duk_pop(ctx);
  if (scheduled) mHeap->Call("__tick");
}

// Defines __STRIP before the snippet runs for the first time. The snippet is kept and runs again
// after each later message, replay or mouse event.
void JsuiControl::SetStrip(int strip, const char* snippet) {
  char text[48];
  std::snprintf(text, sizeof text, "var __STRIP = %d;", strip);
  mHeap->Eval(text, "strip");
  mPendingScript = snippet ? snippet : "";
  RunStripScript();
}

void JsuiControl::SetVisibleRect(const IRECT& r) { SetTargetAndDrawRECTs(mFullRect.Intersect(r)); }

void JsuiControl::AddSkipRect(const IRECT& r) {
  // Stored relative to the control's full bounds: with its left edge at 100, a panel x of 120
  // becomes 20.
  mSkipRects.push_back({r.L - mFullRect.L, r.T - mFullRect.T, r.R - mFullRect.L, r.B - mFullRect.T});
}

void JsuiControl::SetDisabled(bool disabled) {
  IControl::SetDisabled(disabled);
  // The weight is applied when the finished layer is drawn, so dimming needs no new paint. The
  // direct path in Draw does not use it.
  mBlend.weight = disabled ? kDisabledWeight : 1.f;
}

void JsuiControl::Draw(IGraphics& g) {
  if (mDrawDirect) {
    Paint(g.GetNVG());
    mDirty = false;
    return;
  }
  if (!g.CheckLayer(mLayer) || mDirty) RefreshLayer(g);
  g.DrawLayer(mLayer, &mBlend);
}

void JsuiControl::PrepareLayers(IGraphics& g) {
  if (!mDrawDirect && (!g.CheckLayer(mLayer) || mDirty)) RefreshLayer(g);
}

void JsuiControl::RefreshLayer(IGraphics& g) {
  // Into the previous layer where it still fits: only what the new paint changes is drawn again.
  g.StartLayer(this, mRECT, std::move(mLayer));
  Paint(g.GetNVG());
  mLayer = g.EndLayer();
  mDirty = false;
}

void JsuiControl::Paint(NVGcontext* vg) {
  if (!vg) return;
  mVG = vg;
  nvgSave(vg);
  nvgTranslate(vg, mFullRect.L, mFullRect.T);
  const float w = mFullRect.W(), h = mFullRect.H();
  if (mRECT == mFullRect) {
    nvgIntersectScissor(vg, 0.f, 0.f, w, h);
  } else {
    // A partly visible control clips on whole device pixels, so that two controls sharing an
    // edge neither overlap nor leave a seam.
    float xf[6];
    nvgCurrentTransform(vg, xf);
    // Rounds the edge in device space and maps it back. With scale 2 and offset 0.5, the edge 10.3
    // lands on 21.1, rounds to 21 and returns as 10.25. A scale of zero or less leaves the edge
    // alone, which also avoids the division by zero.
    const auto snap = [](float e, float scale, float offset) {
      return scale > 0.f ? (std::round(scale * e + offset) - offset) / scale : e;
    };
    const float l = snap(mRECT.L - mFullRect.L, xf[0], xf[4]), r = snap(mRECT.R - mFullRect.L, xf[0], xf[4]);
    const float t = snap(mRECT.T - mFullRect.T, xf[3], xf[5]), b = snap(mRECT.B - mFullRect.T, xf[3], xf[5]);
    nvgIntersectScissor(vg, l, t, r - l, b - t);
  }
  // Captured after the translation, so the base transform includes the control's origin. If it
  // cannot be inverted, the identity stands in for the inverse.
  nvgCurrentTransform(vg, mBaseXform);
  if (!nvgTransformInverse(mBaseXformInv, mBaseXform)) nvgTransformIdentity(mBaseXformInv);
  mPathHasPoints = false;

  const NVGcolor black = nvgRGBA(0, 0, 0, 255);
  // Colour, line, font and source are reset for every paint, so nothing a script set last time
  // carries over.
  nvgFillColor(vg, black);
  nvgStrokeColor(vg, black);
  nvgStrokeWidth(vg, 1.f);
  nvgLineJoin(vg, NVG_MITER);
  nvgLineCap(vg, NVG_BUTT);
  mFontName = "Arial";
  mFontSize = 10.f;
  mSource = JsuiPattern{};
  nvgFontFace(vg, "Arial");
  nvgFontSize(vg, mFontSize);
  nvgBeginPath(vg);

  mScriptSaves = 0;
  mIgnoredSaves = 0;
  // A script without `paint` is not an error; only a failed call replaces the kept error text.
  if (mHeap->HasFunction("paint") && !mHeap->Call("paint")) KeepErrorOf(*mHeap);
  // Saves the script left open (it threw, or forgot a restore) must not carry its transform or
  // clip into the controls drawn after it.
  for (; mScriptSaves > 0; --mScriptSaves) nvgRestore(vg);
  mIgnoredSaves = 0;
  nvgRestore(vg);
  mVG = nullptr;
}

void JsuiControl::DispatchMouse(const char* name, float x, float y, int button, const IMouseMod& mod) {
  if (!mHeap->HasFunction(name)) return;
  // The script receives ctrl twice, as the fourth and the last argument. Positions are relative to
  // the full bounds, even when only part of the control is visible.
  const int ctrl = mod.C ? 1 : 0;
  mHeap->Call(name, double(x - mFullRect.L), double(y - mFullRect.T), button, ctrl, mod.S ? 1 : 0, 0, mod.A ? 1 : 0,
              ctrl);
  RunStripScript();
}

void JsuiControl::OnMouseDown(float x, float y, const IMouseMod& mod) {
  // Runs ahead of the script, so values the click sends through `outlet` arrive after the
  // mouse-down callback.
  if (mMouseDownFunc) mMouseDownFunc();
  DispatchMouse("onclick", x, y, 1, mod);
}

void JsuiControl::OnMouseDblClick(float x, float y, const IMouseMod& mod) {
  if (mMouseDownFunc) mMouseDownFunc();
  // A script with only onclick still gets the second press of a double click, as another onclick.
  DispatchMouse(mHeap->HasFunction("ondblclick") ? "ondblclick" : "onclick", x, y, 1, mod);
}

void JsuiControl::OnMouseDrag(float x, float y, float, float, const IMouseMod& mod) {
  DispatchMouse("ondrag", x, y, 1, mod);
}

void JsuiControl::OnMouseUp(float x, float y, const IMouseMod& mod) {
  // The release reaches the script as a last ondrag with button 0. The mouse-up callback comes
  // after it, so values sent from that drag still precede the end of the gesture.
  DispatchMouse("ondrag", x, y, 0, mod);
  if (mMouseUpFunc) mMouseUpFunc();
}

}  // namespace qm
