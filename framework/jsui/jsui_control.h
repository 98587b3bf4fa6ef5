#pragma once
// A scripted panel control: one small JavaScript program in a heap of its own that draws
// through `mgraphics` from its `paint`, answers `onclick`, `ondblclick` and `ondrag`, receives
// the patch's messages as calls of its global functions and sends values back with `outlet`.
// Its drawing is cached in a layer and repainted only when it asks (redraw), when its strip
// step runs, or when the layer went stale.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/script/script_heap.h"
#include "platform/graphics/control.h"
#include "platform/graphics/layer.h"

struct NVGcontext;

namespace qm {

struct ColorStop {
  float offset, r, g, b, a;
};

// A gradient source set by mgraphics.set_source: linear (kind 0: x0, y0, x1, y1) or radial
// (kind 1: x0, y0, r0, x1, y1, r1).
struct JsuiPattern {
  bool active = false;
  int kind = 0;
  float c[6] = {0, 0, 0, 0, 0, 0};
  std::vector<ColorStop> stops;
};

class JsuiControl : public IControl {
 public:
  JsuiControl(const IRECT& bounds, const char* script, const char* argumentList);
  ~JsuiControl() override;

  // Calls the script's global function `name` with the elements of a JSON array text, then runs
  // the strip step. A missing function, a throw or a bad argument text is swallowed.
  void CallFunction(const char* name, const char* argsJson);
  // Replays a history text of [function name, argument array] pairs, then the strip step.
  void ReplayHistory(const std::string& historyJson);
  // Runs the prelude's task tick.
  void Tick();
  void SetStrip(int strip, const char* snippet);
  void RunStripScript();

  void SetOutletFunc(std::function<void(const char*)> f) { mOutletFunc = std::move(f); }
  void SetMouseDownFunc(std::function<void()> f) { mMouseDownFunc = std::move(f); }
  void SetMouseUpFunc(std::function<void()> f) { mMouseUpFunc = std::move(f); }
  // While set, every `mgraphics` native appends one line to `log`: its name and the arguments it
  // received, numbers at full precision, before it does its work. Tests hold a paint's calls
  // against a plain transcription of what it must draw; null stops the logging.
  void SetCallLog(std::vector<std::string>* log) { mCallLog = log; }
  std::vector<std::string>* CallLog() const { return mCallLog; }

  // The drawn and clickable part: the overlap of the full bounds with `r` (panel coordinates).
  void SetVisibleRect(const IRECT& r);
  // An area, in panel coordinates, inside which this control leaves whole paths out.
  void AddSkipRect(const IRECT& r);
  void SetDisabled(bool disabled) override;

  void Draw(IGraphics& g) override;
  void PrepareLayers(IGraphics& g) override;
  // Paints the script into a fresh layer over the draw rectangle and keeps it.
  void RefreshLayer(IGraphics& g);
  // Runs the script's paint inside the control's fixed frame.
  void Paint(NVGcontext* vg);

  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseDblClick(float x, float y, const IMouseMod& mod) override;
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod) override;
  void OnMouseUp(float x, float y, const IMouseMod& mod) override;
  void DispatchMouse(const char* name, float x, float y, int button, const IMouseMod& mod);

  ScriptHeap& Heap() { return *mHeap; }
  const std::string& LastError() const { return mLastError; }
  const IRECT& FullRect() const { return mFullRect; }
  bool Clickable() const { return mClickable; }

  // Members that the plug-in's pre-render and the layouts read and set.
  JsuiPattern mSource;
  std::unique_ptr<ScriptHeap> mHeap;
  NVGcontext* mVG = nullptr;
  ILayerPtr mLayer;
  bool mDirty = true;
  bool mClickable = false;
  float mCurX = 0.f, mCurY = 0.f;
  std::string mFontName = "Arial";
  float mFontSize = 10.f;
  std::string mLastError;
  std::string mPendingScript;
  IRECT mFullRect;
  bool mDrawDirect = false;
  bool mKeepSmallFills = true;
  std::vector<IRECT> mSkipRects;
  float mBaseXform[6] = {1, 0, 0, 1, 0, 0};
  float mBaseXformInv[6] = {1, 0, 0, 1, 0, 0};
  float mPathBounds[4] = {0, 0, 0, 0};
  bool mPathHasPoints = false;
  std::function<void(const char*)> mOutletFunc;
  std::function<void()> mMouseUpFunc;
  std::function<void()> mMouseDownFunc;
  std::vector<std::string>* mCallLog = nullptr;

  // Drawing-state saves made by the script during the current paint, undone after it whether
  // or not the script restored them.
  int mScriptSaves = 0;
  int mIgnoredSaves = 0;

 private:
  void MarkRepaint();
  void KeepErrorOf(const ScriptHeap& heap);
};

// The drawing natives' list, registered on every control's `mgraphics` object.
void RegisterMgraphics(duk_context* ctx);
// The control whose heap this is.
JsuiControl* ControlOf(duk_context* ctx);

}  // namespace qm
