#include "platform/graphics/graphics.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/call_splitter.h"
#include "platform/graphics/corner_resizer.h"
#include "platform/graphics/fill_batch.h"
#include "platform/graphics/gl_api.h"
#include "platform/graphics/image_cache.h"
// clang-format off
#include "nanovg.h"
#include "nanovg_gl.h"
#include "nanovg_gl_utils.h"
// clang-format on

namespace qm {
namespace {

constexpr size_t kMaxRegions = 12;
constexpr size_t kMaxChanges = 16;

// Grows a rectangle to whole device pixels at the given scale.
IRECT SnapOut(const IRECT& r, float scale) {
  return {std::floor(r.L * scale) / scale, std::floor(r.T * scale) / scale, std::ceil(r.R * scale) / scale,
          std::ceil(r.B * scale) / scale};
}

void MergeInto(std::vector<IRECT>& regions, IRECT r) {
  // Absorb every region that overlaps the new one, repeatedly, so the list stays disjoint.
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t i = 0; i < regions.size(); ++i) {
      if (regions[i].Intersects(r)) {
        r = r.Union(regions[i]);
        regions.erase(regions.begin() + static_cast<long>(i));
        merged = true;
        break;
      }
    }
  }
  regions.push_back(r);
  if (regions.size() > kMaxRegions) {
    IRECT all;
    for (const IRECT& each : regions) all = all.Union(each);
    regions.assign(1, all);
  }
}

// The device pixels a layer over r takes at the given scale: out to whole pixels, at least one.
struct DeviceBox {
  int l, t, w, h;
};
DeviceBox LayerPixels(const IRECT& r, float scale) {
  const int l = static_cast<int>(std::floor(r.L * scale)), t = static_cast<int>(std::floor(r.T * scale));
  return {l, t, std::max(1, static_cast<int>(std::ceil(r.R * scale)) - l),
          std::max(1, static_cast<int>(std::ceil(r.B * scale)) - t)};
}

// How many calls, from the first, two drawings have in common.
size_t CommonCalls(const std::vector<DrawnCall>& a, const std::vector<DrawnCall>& b) {
  const size_t n = std::min(a.size(), b.size());
  size_t i = 0;
  while (i < n && a[i].fingerprint == b[i].fingerprint) ++i;
  return i;
}

// A layer's pixels made transparent, ready for its calls; within the scissor box where it is on.
void ClearLayerPixels() {
  glClearColor(0.f, 0.f, 0.f, 0.f);
  glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

}  // namespace

ILayer::~ILayer() {
  for (NVGLUframebuffer* fb : {mFramebuffer, mPrefixFramebuffer}) {
    if (!fb) continue;
    if (mOwner && mOwner->HasContext() && mOwner->ContextEpoch() == mEpoch) {
      mOwner->RecycleFramebuffer(fb, mDevW, mDevH);
    } else {
      // The GL objects went with their context; only the record is ours to free.
      std::free(fb);
    }
  }
}

IGraphics::IGraphics(int width, int height, int fps, float drawScale)
    : mWidth(width), mHeight(height), mFPS(fps), mDrawScale(drawScale) {}

IGraphics::~IGraphics() {
  // Controls go before the context so that their layers can still release their buffers.
  RemoveAllControls();
  mCornerResizer.reset();
  ReleaseContext();
}

int IGraphics::DeviceWidth() const { return static_cast<int>(std::lround(mWidth * GetTotalScale())); }
int IGraphics::DeviceHeight() const { return static_cast<int>(std::lround(mHeight * GetTotalScale())); }

bool IGraphics::InitContext() {
  if (mVG) return true;
  if (!LoadGlFunctions()) return false;
  mVG = nvgCreateGL2(NVG_ANTIALIAS | NVG_STENCIL_STROKES);
  if (!mVG) return false;
  // Without it every fill is drawn on its own, as NanoVG does.
  mFillBatch = FillBatch::Install(mVG);
  // Only layers drawn through the batch's hold are redrawn from a split.
  if (mFillBatch) mSplitter = CallSplitter::Install(mVG);
  image_cache::Open(mVG);
  GLint windowFramebuffer = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &windowFramebuffer);
  mWindowFramebuffer = windowFramebuffer;
  ++mEpoch;
  EnsureFrameBuffer();
  if (!mFrame) {
    mSplitter.reset();
    mFillBatch.reset();
    image_cache::Close(mVG);
    nvgDeleteGL2(mVG);
    mVG = nullptr;
    return false;
  }
  for (Font& f : mFonts) f.registered = false;
  RegisterPendingFonts();
  InvalidateAll();
  return true;
}

void IGraphics::RecycleFramebuffer(NVGLUframebuffer* fb, int width, int height) {
  // A repainted control usually asks for a buffer of the size it just gave back.
  if (mSpareFramebuffers.size() >= kSpareFramebuffers) {
    nvgluDeleteFramebuffer(mSpareFramebuffers.front().fb);
    mSpareFramebuffers.erase(mSpareFramebuffers.begin());
  }
  mSpareFramebuffers.push_back({fb, width, height});
}

NVGLUframebuffer* IGraphics::TakeFramebuffer(int width, int height) {
  for (auto it = mSpareFramebuffers.begin(); it != mSpareFramebuffers.end(); ++it) {
    if (it->width == width && it->height == height) {
      NVGLUframebuffer* fb = it->fb;
      mSpareFramebuffers.erase(it);
      return fb;
    }
  }
  return nvgluCreateFramebuffer(mVG, width, height, 0);
}

void IGraphics::ReleaseContext() {
  if (!mVG) return;
  // Controls and their layers live in this context.
  RemoveAllControls();
  for (const SpareFramebuffer& spare : mSpareFramebuffers) nvgluDeleteFramebuffer(spare.fb);
  mSpareFramebuffers.clear();
  if (mFrame) nvgluDeleteFramebuffer(mFrame);
  mFrame = nullptr;
  mFrameW = mFrameH = 0;
  mChanges.clear();
  mSplitter.reset();
  mFillBatch.reset();
  image_cache::Close(mVG);
  nvgDeleteGL2(mVG);
  mVG = nullptr;
  ++mEpoch;
}

void IGraphics::Resize(int width, int height, float drawScale, bool resizePlatformWindow) {
  mWidth = width;
  mHeight = height;
  mDrawScale = drawScale;
  if (mCornerResizer) mCornerResizer->Place(*this);
  InvalidateAll();
  if (resizePlatformWindow && onPlatformResize) onPlatformResize(DeviceWidth(), DeviceHeight());
}

void IGraphics::SetScreenScale(float scale) {
  if (!(scale > 0.f) || scale == mScreenScale) return;
  mScreenScale = scale;
  InvalidateAll();
  if (onPlatformResize) onPlatformResize(DeviceWidth(), DeviceHeight());
}

IControl* IGraphics::AttachControl(IControl* control) {
  control->SetUI(this);
  mControls.emplace_back(control);
  InvalidateRect(control->GetRECT());
  return control;
}

void IGraphics::RemoveAllControls() {
  mCapture = mMouseOver = mLastDownControl = nullptr;
  mTooltipText.clear();
  mControls.clear();
  InvalidateAll();
}

void IGraphics::AttachCornerResizer(float minScale, float maxScale) {
  mCornerResizer = std::make_unique<ICornerResizer>(minScale, maxScale);
  mCornerResizer->SetUI(this);
  mCornerResizer->Place(*this);
}

void IGraphics::ForgetControlState(IControl* control) {
  // A hidden control keeps a capture it already has, so that its gesture still ends.
  if (mMouseOver == control) {
    mMouseOver = nullptr;
    control->OnMouseOut();
  }
  if (mLastDownControl == control) mLastDownControl = nullptr;
}

void IGraphics::InvalidateRect(const IRECT& r) {
  const IRECT clipped = r.Intersect(IRECT(0.f, 0.f, float(mWidth), float(mHeight)));
  if (clipped.Empty()) return;
  MergeInto(mInvalid, clipped);
  if (onRedrawRequest) onRedrawRequest();
}

void IGraphics::InvalidateAll() {
  mInvalid.assign(1, IRECT(0.f, 0.f, float(mWidth), float(mHeight)));
  mAnyDirty = true;
  if (onRedrawRequest) onRedrawRequest();
}

bool IGraphics::NeedsRedraw() const {
  if (!mInvalid.empty()) return true;
  if (!mAnyDirty) return false;
  for (const auto& c : mControls)
    if (c->IsDirty() && !c->IsHidden() && !c->GetRECT().Empty()) return true;
  return mCornerResizer && mCornerResizer->IsDirty();
}

void IGraphics::LoadFont(const std::string& name, const unsigned char* data, size_t size) {
  for (Font& f : mFonts)
    if (f.name == name) return;
  mFonts.push_back({name, data, size, false});
  RegisterPendingFonts();
}

void IGraphics::RegisterPendingFonts() {
  if (!mVG) return;
  for (Font& f : mFonts) {
    if (f.registered) continue;
    // NanoVG only reads the data; it stays owned by the module.
    nvgCreateFontMem(mVG, f.name.c_str(), const_cast<unsigned char*>(f.data), static_cast<int>(f.size), 0);
    f.registered = true;
  }
}

void IGraphics::EnsureFrameBuffer() {
  const int w = std::max(1, DeviceWidth()), h = std::max(1, DeviceHeight());
  if (mFrame && w == mFrameW && h == mFrameH) return;
  if (mFrame) nvgluDeleteFramebuffer(mFrame);
  mFrame = nvgluCreateFramebuffer(mVG, w, h, 0);
  mFrameW = mFrame ? w : 0;
  mFrameH = mFrame ? h : 0;
  mChanges.clear();
  mInvalid.assign(1, IRECT(0.f, 0.f, float(mWidth), float(mHeight)));
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(mWindowFramebuffer));
}

FrameRect IGraphics::RegionPixels() const {
  const float s = GetTotalScale();
  const auto device = [s](float v, int limit) { return std::clamp(static_cast<int>(std::lround(v * s)), 0, limit); };
  const int l = device(mCurrentRegion.L, mFrameW), r = device(mCurrentRegion.R, mFrameW);
  const int t = device(mCurrentRegion.T, mFrameH), b = device(mCurrentRegion.B, mFrameH);
  return {l, mFrameH - b, r - l, b - t};
}

void IGraphics::BeginFramePass() {
  glBindFramebuffer(GL_FRAMEBUFFER, mFrame->fbo);
  glViewport(0, 0, mFrameW, mFrameH);
  nvgBeginFrame(mVG, float(mFrameW), float(mFrameH), 1.f);
  ApplyFrameBase();
  // The back end's clip only masks what it shades, so a large shape (a panel's plate) crossing a
  // small region would be shaded over all its area; outside the scissor box the GL makes no pixels
  // at all. The box is the region's own device pixels, so the picture does not change.
  const FrameRect box = RegionPixels();
  glEnable(GL_SCISSOR_TEST);
  glScissor(box.x, box.y, box.w, box.h);
  if (mFillBatch)
    mFillBatch->SetVisibleBox(float(box.x), float(mFrameH - box.y - box.h), float(box.x + box.w), float(mFrameH - box.y));
}

void IGraphics::AddChange(const FrameRect& change) {
  // Overlapping changes are joined, so that no pixel is copied to the window twice.
  const auto overlap = [](const FrameRect& a, const FrameRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  };
  const auto join = [](const FrameRect& a, const FrameRect& b) {
    const int l = std::min(a.x, b.x), bottom = std::min(a.y, b.y);
    return FrameRect{l, bottom, std::max(a.x + a.w, b.x + b.w) - l, std::max(a.y + a.h, b.y + b.h) - bottom};
  };
  FrameRect r = change;
  for (size_t i = 0; i < mChanges.size();) {
    if (overlap(mChanges[i], r)) {
      r = join(r, mChanges[i]);
      mChanges.erase(mChanges.begin() + static_cast<long>(i));
      i = 0;
    } else {
      ++i;
    }
  }
  mChanges.push_back(r);
  if (mChanges.size() > kMaxChanges) {
    for (size_t i = 1; i < mChanges.size(); ++i) mChanges[0] = join(mChanges[0], mChanges[i]);
    mChanges.resize(1);
  }
}

void IGraphics::ApplyFrameBase() {
  const float s = GetTotalScale();
  nvgResetTransform(mVG);
  nvgScale(mVG, s, s);
  // The clip of every pass is the whole frame's, so that a control clipped to its own rectangle
  // is shaded alike in a region and in a full redraw; the GL's scissor box keeps the pass to its
  // region, on whole pixels, where the back end's clip would ramp over half a pixel.
  const IRECT frame = FrameBounds();
  nvgScissor(mVG, frame.L, frame.T, frame.W(), frame.H());
}

IRECT IGraphics::FrameBounds() const {
  const float s = GetTotalScale();
  return SnapOut(IRECT(0.f, 0.f, float(mWidth), float(mHeight)), s)
      .Intersect(IRECT(0.f, 0.f, float(mFrameW) / s, float(mFrameH) / s));
}

void IGraphics::DrawRegion(const IRECT& region) {
  // Out to whole device pixels, but not past the frame buffer's last one: at a fractional scale
  // a folded strip's edge would otherwise bring the hidden strip's controls into the region.
  const float s = GetTotalScale();
  mCurrentRegion = SnapOut(region, s).Intersect(FrameBounds());
  if (mCurrentRegion.Empty()) return;
  const FrameRect pixels = RegionPixels();
  if (pixels.w <= 0 || pixels.h <= 0) return;
  for (const auto& c : mControls)
    if (!c->IsHidden() && c->GetRECT().Intersects(mCurrentRegion)) c->PrepareLayers(*this);
  BeginFramePass();
  mInFrame = true;
  // Black under everything, within the scissor box: before any of the pass's own draws, which
  // the back end holds until the frame ends.
  glClearColor(0.f, 0.f, 0.f, 1.f);
  glClear(GL_COLOR_BUFFER_BIT);
  for (const auto& c : mControls) {
    if (c->IsHidden() || !c->GetRECT().Intersects(mCurrentRegion)) continue;
    nvgSave(mVG);
    c->Draw(*this);
    nvgRestore(mVG);
    c->ClearDirty();
    ++mControlDraws;
  }
  if (mCornerResizer && mCornerResizer->GetRECT().Intersects(mCurrentRegion)) {
    nvgSave(mVG);
    mCornerResizer->Draw(*this);
    nvgRestore(mVG);
    mCornerResizer->ClearDirty();
  }
  if (!mTooltipText.empty() && TooltipRect().Intersects(mCurrentRegion)) DrawTooltip();
  nvgEndFrame(mVG);
  glDisable(GL_SCISSOR_TEST);
  mInFrame = false;
  AddChange(pixels);
}

void IGraphics::UpdateFrame() {
  if (!mVG) return;
  EnsureFrameBuffer();
  if (!mFrame) return;
  std::vector<IRECT> regions;
  regions.swap(mInvalid);
  if (mAnyDirty) {
    // Dirty controls bring their layers up to date first: a layer drawn anew into its previous
    // pixels tells where it changed, and only there does the frame need redrawing.
    mLayerChanges.clear();
    mNotingLayerChanges = true;
    const IRECT panel(0.f, 0.f, float(mWidth), float(mHeight));
    for (const auto& c : mControls)
      if (c->IsDirty() && !c->IsHidden() && c->GetRECT().Intersects(panel)) c->PrepareLayers(*this);
    mNotingLayerChanges = false;
    for (const auto& c : mControls) {
      if (!c->IsDirty()) continue;
      if (c->IsHidden() || c->GetRECT().Empty()) {
        c->ClearDirty();
        continue;
      }
      IRECT r = c->GetRECT();
      if (ChangedArea(*c, r) && r.Empty()) {
        c->ClearDirty();
        continue;
      }
      r = r.Intersect(IRECT(0.f, 0.f, float(mWidth), float(mHeight)));
      if (!r.Empty()) MergeInto(regions, r);
    }
    if (mCornerResizer && mCornerResizer->IsDirty()) MergeInto(regions, mCornerResizer->GetRECT());
    mAnyDirty = false;
  }
  for (const IRECT& r : regions) DrawRegion(r);
  if (!regions.empty()) ++mFramesDrawn;
}

void IGraphics::CopyToWindow(const FrameRect& r) {
  // A copy of whole pixels at the same place: no shading, and exactly the frame's values.
  glBlitFramebuffer(r.x, r.y, r.x + r.w, r.y + r.h, r.x, r.y, r.x + r.w, r.y + r.h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void IGraphics::PresentFrame() {
  mChanges.clear();
  if (!mVG || !mFrame) return;
  // A window larger than the frame (for a moment, while a resize goes round) is black outside it.
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(mWindowFramebuffer));
  glClearColor(0.f, 0.f, 0.f, 1.f);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, mFrame->fbo);
  CopyToWindow({0, 0, mFrameW, mFrameH});
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(mWindowFramebuffer));
}

std::vector<FrameRect> IGraphics::PresentChanges() {
  std::vector<FrameRect> shown;
  shown.swap(mChanges);
  if (!mVG || !mFrame || shown.empty()) return shown;
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(mWindowFramebuffer));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, mFrame->fbo);
  for (const FrameRect& r : shown) CopyToWindow(r);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(mWindowFramebuffer));
  return shown;
}

bool IGraphics::ChangesCoverFrame() const {
  for (const FrameRect& r : mChanges)
    if (r.x <= 0 && r.y <= 0 && r.x + r.w >= mFrameW && r.y + r.h >= mFrameH) return true;
  return false;
}

void IGraphics::StartLayer(IControl* control, const IRECT& r, bool /*cacheable*/) {
  if (!mVG) return;
  BeginLayer(control, r, new ILayer(), false);
}

void IGraphics::StartLayer(IControl* control, const IRECT& r, ILayerPtr previous) {
  if (!mVG) return;
  const DeviceBox box = LayerPixels(r, GetTotalScale());
  // Only the outermost layer is drawn where it differs, and only with its calls noted.
  const bool same = CheckLayer(previous) && previous->mDevL == box.l && previous->mDevT == box.t &&
                    previous->mDevW == box.w && previous->mDevH == box.h && !previous->mCalls.empty() &&
                    mLayerStack.empty() && mFillBatch;
  if (!same) {
    previous.reset();
    BeginLayer(control, r, new ILayer(), false);
    return;
  }
  BeginLayer(control, r, previous.release(), true);
}

void IGraphics::BeginLayer(IControl* control, const IRECT& r, ILayer* layer, bool redraw) {
  if (mInFrame && mLayerStack.empty()) {
    nvgEndFrame(mVG);
    glDisable(GL_SCISSOR_TEST);  // back on when the frame pass resumes
  } else if (!mLayerStack.empty()) {
    // A layer inside a layer: the outer one's calls go to the GL as they are.
    LayerDraw& outer = mLayerStack.back();
    if (mSplitter) mSplitter->Disarm();
    if (mFillBatch && mFillBatch->Holding()) {
      if (outer.split) {
        RestorePrefix(*outer.layer, 0, 0, outer.layer->mDevW, outer.layer->mDevH);
      } else if (outer.redraw) {
        ClearLayerPixels();
      }
      mFillBatch->Replay();
      outer.layer->mCalls.clear();
      outer.redraw = outer.split = false;
    }
    nvgEndFrame(mVG);
  }
  const float s = GetTotalScale();
  if (!redraw) {
    layer->mOwner = this;
    layer->mBounds = r;
    layer->mScale = s;
    layer->mEpoch = mEpoch;
    const DeviceBox box = LayerPixels(r, s);
    layer->mDevL = box.l, layer->mDevT = box.t, layer->mDevW = box.w, layer->mDevH = box.h;
    layer->mFramebuffer = TakeFramebuffer(layer->mDevW, layer->mDevH);
    layer->mCompositedWeight = -1.f;
  }
  const bool outermost = mLayerStack.empty();
  mLayerStack.push_back({control, layer, mCurrentRegion, redraw, false, {}});
  if (layer->mFramebuffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, layer->mFramebuffer->fbo);
    glViewport(0, 0, layer->mDevW, layer->mDevH);
    if (!redraw) ClearLayerPixels();
  }
  nvgBeginFrame(mVG, float(layer->mDevW), float(layer->mDevH), 1.f);
  nvgTranslate(mVG, float(-layer->mDevL), float(-layer->mDevT));
  nvgScale(mVG, s, s);
  // The calls are held until the layer ends, when it is known where they differ from the last.
  if (outermost && mFillBatch) mFillBatch->Hold();
  if (outermost && redraw && mSplitter && layer->mSplitAt > 0 && layer->mSplitAt != ILayer::kSplitUnknown)
    mSplitter->Arm(layer->mSplitAt, [this] { SplitLayer(); });
}

void IGraphics::SplitLayer() {
  LayerDraw& top = mLayerStack.back();
  ILayer& layer = *top.layer;
  std::vector<DrawnCall> prefix = mFillBatch->HeldCalls();
  const bool kept = prefix.size() == layer.mPrefixCalls.size() && CommonCalls(prefix, layer.mPrefixCalls) == prefix.size();
  if (!layer.mPrefixFramebuffer || !kept) {
    if (!layer.mPrefixFramebuffer) layer.mPrefixFramebuffer = TakeFramebuffer(layer.mDevW, layer.mDevH);
    // Without a buffer the layer is drawn as a whole.
    if (!layer.mPrefixFramebuffer) return;
    // The calls so far, drawn whole into a cleared buffer of their own as into the layer's.
    glBindFramebuffer(GL_FRAMEBUFFER, layer.mPrefixFramebuffer->fbo);
    glDisable(GL_SCISSOR_TEST);
    ClearLayerPixels();
    mFillBatch->Replay();
    NVGparams* params = nvgInternalParams(mVG);
    params->renderFlush(params->userPtr);
    glBindFramebuffer(GL_FRAMEBUFFER, layer.mFramebuffer->fbo);
    layer.mPrefixCalls = prefix;
  }
  // The rest is held apart; the layer's redraw starts from the prefix's pixels.
  mFillBatch->Hold();
  top.prefix.swap(prefix);
  top.split = true;
}

void IGraphics::RestorePrefix(ILayer& layer, int x, int top, int w, int h) {
  // A copy of the prefix's pixels in the box, and the stencil clear as the prefix leaves it.
  const int y = layer.mDevH - top - h;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, layer.mPrefixFramebuffer->fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, layer.mFramebuffer->fbo);
  glBlitFramebuffer(x, y, x + w, y + h, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, layer.mFramebuffer->fbo);
  glClear(GL_STENCIL_BUFFER_BIT);
}

namespace {

struct PixelBox {
  int x, y, w, h;  // from the top left
};

// The pixels, within a w by h viewport, that the calls differing between two drawings can reach,
// or all of them when the drawings do not match call for call.
PixelBox DifferingPixels(const std::vector<DrawnCall>& before, const std::vector<DrawnCall>& now, int w, int h) {
  if (before.size() != now.size()) return {0, 0, w, h};
  float l = INFINITY, t = INFINITY, r = -INFINITY, b = -INFINITY;
  for (size_t i = 0; i < now.size(); ++i) {
    if (before[i].fingerprint == now[i].fingerprint) continue;
    for (const DrawnCall* c : {&before[i], &now[i]}) {
      l = std::min(l, c->l), t = std::min(t, c->t);
      r = std::max(r, c->r), b = std::max(b, c->b);
    }
  }
  if (!(r >= l && b >= t)) return {};
  // Out to whole pixels, and one more, for the rasteriser's edge rules; clamped before the
  // conversion, since a call's box may reach far outside the viewport.
  const auto edge = [](float v, int hi) { return static_cast<int>(std::clamp(v, 0.f, static_cast<float>(hi))); };
  const int x0 = edge(std::floor(l) - 1.f, w);
  const int y0 = edge(std::floor(t) - 1.f, h);
  const int x1 = edge(std::ceil(r) + 1.f, w);
  const int y1 = edge(std::ceil(b) + 1.f, h);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

ILayerPtr IGraphics::EndLayer() {
  if (!mVG || mLayerStack.empty()) return nullptr;
  if (mSplitter) mSplitter->Disarm();
  LayerDraw& top = mLayerStack.back();
  ILayer* drawn = top.layer;
  if (mFillBatch && mFillBatch->Holding()) {
    std::vector<DrawnCall> calls = mFillBatch->HeldCalls();
    if (top.split) calls.insert(calls.begin(), top.prefix.begin(), top.prefix.end());
    PixelBox box{0, 0, drawn->mDevW, drawn->mDevH};
    if (top.redraw) box = DifferingPixels(drawn->mCalls, calls, drawn->mDevW, drawn->mDevH);
    const bool whole = box.w == drawn->mDevW && box.h == drawn->mDevH;
    if (box.w <= 0 || box.h <= 0) {
      mFillBatch->Discard();
    } else if (!top.redraw || whole) {
      if (top.split) {
        RestorePrefix(*drawn, box.x, box.y, box.w, box.h);
      } else if (top.redraw) {
        ClearLayerPixels();
      }
      mFillBatch->Replay();
    } else {
      // Only the box is drawn again: everything else is made by the same calls as before.
      glEnable(GL_SCISSOR_TEST);
      glScissor(box.x, drawn->mDevH - box.y - box.h, box.w, box.h);
      if (top.split) {
        RestorePrefix(*drawn, box.x, box.y, box.w, box.h);
      } else {
        ClearLayerPixels();
      }
      mFillBatch->SetVisibleBox(float(box.x), float(box.y), float(box.x + box.w), float(box.y + box.h));
      mFillBatch->Replay();
    }
    nvgEndFrame(mVG);
    if (top.redraw && !whole) glDisable(GL_SCISSOR_TEST);
    if (top.redraw && box.w > 0 && box.h > 0) {
      // Where the drawing began to change this time; a split from there on leaves the calls
      // before it to their buffer. It only moves earlier, so that the buffer is seldom redrawn.
      drawn->mSplitAt = std::min(drawn->mSplitAt, CommonCalls(calls, drawn->mCalls));
    }
    drawn->mCalls.swap(calls);
    if (mNotingLayerChanges && top.redraw) {
      const float s = drawn->mScale;
      IRECT area;
      if (box.w > 0 && box.h > 0)
        area = {(drawn->mDevL + box.x) / s, (drawn->mDevT + box.y) / s, (drawn->mDevL + box.x + box.w) / s,
                (drawn->mDevT + box.y + box.h) / s};
      mLayerChanges.push_back({top.control, drawn, area});
    }
  } else {
    nvgEndFrame(mVG);
  }
  LayerDraw done = mLayerStack.back();
  mLayerStack.pop_back();
  if (!mLayerStack.empty()) {
    // A layer inside a layer: go on drawing into the outer one.
    ILayer* outer = mLayerStack.back().layer;
    if (outer->mFramebuffer) glBindFramebuffer(GL_FRAMEBUFFER, outer->mFramebuffer->fbo);
    glViewport(0, 0, outer->mDevW, outer->mDevH);
    nvgBeginFrame(mVG, float(outer->mDevW), float(outer->mDevH), 1.f);
    nvgTranslate(mVG, float(-outer->mDevL), float(-outer->mDevT));
    nvgScale(mVG, outer->mScale, outer->mScale);
  } else if (mInFrame) {
    mCurrentRegion = done.savedRegion;
    BeginFramePass();
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(mWindowFramebuffer));
  }
  ILayerPtr layer(done.layer);
  if (!layer->mFramebuffer) return nullptr;
  return layer;
}

bool IGraphics::CheckLayer(const ILayerPtr& layer) const {
  return layer && layer->mFramebuffer && layer->mOwner == this && layer->mEpoch == mEpoch &&
         layer->mScale == GetTotalScale();
}

void IGraphics::DrawLayer(const ILayerPtr& layer, const IBlend* blend) {
  if (!mVG || !layer || !layer->mFramebuffer) return;
  const float s = layer->mScale;
  const float x = layer->mDevL / s, y = layer->mDevT / s, w = layer->mDevW / s, h = layer->mDevH / s;
  layer->mCompositedWeight = blend ? blend->weight : 1.f;
  const NVGpaint paint = nvgImagePattern(mVG, x, y, w, h, 0.f, layer->mFramebuffer->image, blend ? blend->weight : 1.f);
  nvgBeginPath(mVG);
  nvgRect(mVG, x, y, w, h);
  nvgFillPaint(mVG, paint);
  nvgFill(mVG);
}

bool IGraphics::ChangedArea(const IControl& control, IRECT& area) const {
  // A layer drawn twice in one pass counts whole; so does one about to be composited otherwise.
  const LayerChange* found = nullptr;
  for (const LayerChange& change : mLayerChanges) {
    if (change.control != &control) continue;
    if (found) return false;
    found = &change;
  }
  if (!found || found->layer->mCompositedWeight != control.GetBlend().weight) return false;
  area = found->area;
  return true;
}

IControl* IGraphics::HitTest(float x, float y) const {
  if (mCornerResizer && mCornerResizer->GetTargetRECT().Contains(x, y)) return mCornerResizer.get();
  for (auto it = mControls.rbegin(); it != mControls.rend(); ++it) {
    IControl* c = it->get();
    if (c->IsHidden() || c->IsDisabled() || c->GetIgnoreMouse()) continue;
    if (c->GetTargetRECT().Contains(x, y)) return c;
  }
  return nullptr;
}

void IGraphics::ReleaseCapture(float x, float y, const IMouseMod& mod) {
  IControl* c = mCapture;
  mCapture = nullptr;
  if (c) c->OnMouseUp(x, y, mod);
}

void IGraphics::OnMouseDown(float x, float y, const IMouseMod& mod, double timeSeconds) {
  // A press while a gesture is open (its release was lost) ends that gesture first.
  if (mCapture) ReleaseCapture(mLastMoveX, mLastMoveY, IMouseMod{});
  if (!mTooltipText.empty()) {
    InvalidateRect(TooltipRect());
    mTooltipText.clear();
  }
  mLastMoveX = x;
  mLastMoveY = y;
  IControl* c = HitTest(x, y);
  if (!c) {
    mLastDownControl = nullptr;
    return;
  }
  const bool dbl = c == mLastDownControl && timeSeconds - mLastDownTime <= kDoubleClickSeconds &&
                   std::fabs(x - mLastDownX) <= kDoubleClickDistance && std::fabs(y - mLastDownY) <= kDoubleClickDistance;
  mCapture = c;
  if (dbl) {
    mLastDownControl = nullptr;
    c->OnMouseDblClick(x, y, mod);
  } else {
    mLastDownControl = c;
    mLastDownTime = timeSeconds;
    mLastDownX = x;
    mLastDownY = y;
    c->OnMouseDown(x, y, mod);
  }
}

void IGraphics::OnMouseUp(float x, float y, const IMouseMod& mod) {
  mLastMoveX = x;
  mLastMoveY = y;
  ReleaseCapture(x, y, mod);
}

void IGraphics::OnMouseMove(float x, float y, const IMouseMod& mod, double timeSeconds) {
  const float dX = x - mLastMoveX, dY = y - mLastMoveY;
  mLastMoveX = x;
  mLastMoveY = y;
  if (mCapture) {
    mCapture->OnMouseDrag(x, y, dX, dY, mod);
    return;
  }
  IControl* c = HitTest(x, y);
  if (c != mMouseOver) {
    if (mMouseOver) mMouseOver->OnMouseOut();
    mMouseOver = c;
    mHoverSince = timeSeconds;
    if (!mTooltipText.empty()) {
      InvalidateRect(TooltipRect());
      mTooltipText.clear();
    }
  }
  if (c) c->OnMouseOver(x, y, mod);
}

void IGraphics::OnMouseLeave() {
  if (mMouseOver) mMouseOver->OnMouseOut();
  mMouseOver = nullptr;
  if (!mTooltipText.empty()) {
    InvalidateRect(TooltipRect());
    mTooltipText.clear();
  }
}

void IGraphics::OnTimer(double timeSeconds) {
  if (mCapture || !mMouseOver || !mTooltipText.empty()) return;
  const std::string& tip = mMouseOver->GetTooltip();
  if (tip.empty() || timeSeconds - mHoverSince < kTooltipDelaySeconds) return;
  mTooltipText = tip;
  mTooltipX = mLastMoveX;
  mTooltipY = mLastMoveY;
  InvalidateRect(TooltipRect());
}

IRECT IGraphics::TooltipRect() const {
  // Estimated from the text length; the drawn box fits inside it.
  const float w = 12.f + 6.2f * static_cast<float>(mTooltipText.size());
  const float h = 20.f;
  float l = mTooltipX + 10.f, t = mTooltipY + 18.f;
  if (l + w > mWidth) l = std::max(0.f, float(mWidth) - w);
  if (t + h > mHeight) t = std::max(0.f, mTooltipY - h - 4.f);
  return {l, t, l + w, t + h};
}

void IGraphics::DrawTooltip() {
  const IRECT r = TooltipRect();
  nvgSave(mVG);
  nvgBeginPath(mVG);
  nvgRoundedRect(mVG, r.L + 0.5f, r.T + 0.5f, r.W() - 1.f, r.H() - 1.f, 2.f);
  nvgFillColor(mVG, nvgRGBAf(0.98f, 0.97f, 0.90f, 1.f));
  nvgFill(mVG);
  nvgStrokeColor(mVG, nvgRGBAf(0.2f, 0.2f, 0.2f, 1.f));
  nvgStrokeWidth(mVG, 1.f);
  nvgStroke(mVG);
  nvgFontFace(mVG, "Arial");
  nvgFontSize(mVG, 11.f);
  nvgTextAlign(mVG, NVG_ALIGN_LEFT | NVG_ALIGN_MIDDLE);
  nvgFillColor(mVG, nvgRGBAf(0.05f, 0.05f, 0.05f, 1.f));
  nvgText(mVG, r.L + 6.f, r.MH(), mTooltipText.c_str(), nullptr);
  nvgRestore(mVG);
}

size_t IGraphics::FillsDrawnInRuns() const { return mFillBatch ? mFillBatch->FillsInRuns() : 0; }

std::vector<uint8_t> IGraphics::ReadFrame(int& width, int& height) {
  width = mFrameW;
  height = mFrameH;
  std::vector<uint8_t> pixels;
  if (!mVG || !mFrame) return pixels;
  pixels.resize(static_cast<size_t>(width) * height * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, mFrame->fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(mWindowFramebuffer));
  // GL rows run from the bottom.
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(pixels.begin() + static_cast<long>(y * row), pixels.begin() + static_cast<long>((y + 1) * row),
                     pixels.begin() + static_cast<long>((height - 1 - y) * row));
  return pixels;
}

}  // namespace qm
