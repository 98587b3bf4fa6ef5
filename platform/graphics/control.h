#pragma once
// The base of every panel control: its rectangles, visibility, enablement, blend, mouse flags and
// tooltip. The graphics owns its controls and draws those whose area needs redrawing.

#include <string>

#include "platform/graphics/geometry.h"

namespace qm {

class IGraphics;

class IControl {
 public:
  explicit IControl(const IRECT& bounds, int paramIdx = -1);
  virtual ~IControl() = default;
  IControl(const IControl&) = delete;
  IControl& operator=(const IControl&) = delete;

  virtual void Draw(IGraphics& g) = 0;
  // Brings the control's cached layers up to date, before the pass that composes the frame from
  // them: with every layer painted first, the renderer finishes them together rather than one at
  // a time between the frame's draws.
  virtual void PrepareLayers(IGraphics&) {}

  virtual void OnMouseDown(float x, float y, const IMouseMod& mod);
  virtual void OnMouseUp(float x, float y, const IMouseMod& mod);
  virtual void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod);
  virtual void OnMouseDblClick(float x, float y, const IMouseMod& mod);
  virtual void OnMouseOver(float x, float y, const IMouseMod& mod);
  virtual void OnMouseOut();
  // Called after the draw or hit rectangle changed.
  virtual void OnResize() {}

  virtual void SetDisabled(bool disabled);
  bool IsDisabled() const { return mDisabled; }
  void Hide(bool hide);
  bool IsHidden() const { return mHide; }
  void SetIgnoreMouse(bool ignore) { mIgnoreMouse = ignore; }
  bool GetIgnoreMouse() const { return mIgnoreMouse; }
  bool GetMouseIsOver() const { return mMouseIsOver; }

  // Asks the graphics to redraw this control. The action flag is kept for the framework's
  // signature; no control here has a parameter action.
  void SetDirty(bool triggerAction = false, int valIdx = -1);
  bool IsDirty() const { return mDirtyFlag; }
  void ClearDirty() { mDirtyFlag = false; }

  const IRECT& GetRECT() const { return mRECT; }
  const IRECT& GetTargetRECT() const { return mTargetRECT; }
  // Sets both the draw and the hit rectangle, clears the mouse-over flag and lets the control react.
  void SetTargetAndDrawRECTs(const IRECT& r);

  IBlend& GetBlend() { return mBlend; }
  const IBlend& GetBlend() const { return mBlend; }
  void SetTooltip(const char* text) { mTooltip = text ? text : ""; }
  const std::string& GetTooltip() const { return mTooltip; }
  int GetParamIdx() const { return mParamIdx; }
  int GetTag() const { return mTag; }
  void SetTag(int tag) { mTag = tag; }

  IGraphics* GetUI() const { return mGraphics; }
  void SetUI(IGraphics* g) { mGraphics = g; }

 protected:
  IRECT mRECT;
  IRECT mTargetRECT;
  IBlend mBlend;
  bool mDisabled = false;
  bool mHide = false;
  bool mIgnoreMouse = false;
  bool mMouseIsOver = false;

 private:
  IGraphics* mGraphics = nullptr;
  std::string mTooltip;
  int mParamIdx;
  int mTag = -1;
  bool mDirtyFlag = true;
};

}  // namespace qm
