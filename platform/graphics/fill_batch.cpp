#include "platform/graphics/fill_batch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <utility>

#include "platform/graphics/gl_api.h"

namespace qm {
namespace {

// The back end's position transform, and its fill shading for a solid colour with edge
// anti-aliasing: the box-gradient blend of two equal colours, the fringe's pyramid and the clip,
// in the same order of operations. The colour comes from the vertex instead of a uniform.
constexpr char kVertexShader[] = R"(
uniform vec2 viewSize;
attribute vec2 vertex;
attribute vec2 tcoord;
attribute vec4 color;
varying vec2 ftcoord;
varying vec2 fpos;
varying vec4 fcolor;
void main(void) {
  ftcoord = tcoord;
  fpos = vertex;
  fcolor = color;
  gl_Position = vec4(2.0*vertex.x/viewSize.x - 1.0, 1.0 - 2.0*vertex.y/viewSize.y, 0, 1);
}
)";

constexpr char kFragmentShader[] = R"(
uniform vec4 clip[5];
varying vec2 ftcoord;
varying vec2 fpos;
varying vec4 fcolor;
float sdroundrect(vec2 pt, vec2 ext, float rad) {
  vec2 ext2 = ext - vec2(rad,rad);
  vec2 d = abs(pt) - ext2;
  return min(max(d.x,d.y),0.0) + length(max(d,0.0)) - rad;
}
float scissorMask(vec2 p) {
  vec2 sc = (abs((mat3(clip[0].xyz, clip[1].xyz, clip[2].xyz) * vec3(p,1.0)).xy) - clip[3].xy);
  sc = vec2(0.5,0.5) - sc * clip[3].zw;
  return clamp(sc.x,0.0,1.0) * clamp(sc.y,0.0,1.0);
}
float strokeMask() {
  return min(1.0, (1.0-abs(ftcoord.x*2.0-1.0))*clip[4].x) * min(1.0, ftcoord.y);
}
void main(void) {
  float scissor = scissorMask(fpos);
  float strokeAlpha = strokeMask();
  float d = clamp((sdroundrect(fpos, vec2(0.0, 0.0), 0.0) + 0.5) / 1.0, 0.0, 1.0);
  vec4 color = mix(fcolor,fcolor,d);
  color *= strokeAlpha * scissor;
  gl_FragColor = color;
}
)";

enum Attribute : GLuint { kPosition = 0, kTexCoord = 1, kColor = 2 };

std::mutex gRegistryMutex;
// Never destroyed: editors still open when the process ends are closed from the window layer's
// own teardown at exit, which may come after this list's.
std::vector<FillBatch*>& Registry() {
  static auto* batches = new std::vector<FillBatch*>;
  return *batches;
}

GLuint CompileShader(GLenum type, const char* source) {
  const GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// The clip as the back end's shader takes it: the inverse of the scissor's transform as three
// columns, the half extent, and the scale of one fringe; no scissor clips nothing. Then the
// fringe's pyramid slope of a fill.
void ClipUniforms(const NVGscissor& scissor, float fringe, float out[20]) {
  std::memset(out, 0, 20 * sizeof(float));
  if (scissor.extent[0] < -0.5f || scissor.extent[1] < -0.5f) {
    out[12] = out[13] = out[14] = out[15] = 1.f;
  } else {
    float inv[6];
    nvgTransformInverse(inv, scissor.xform);
    const float columns[12] = {inv[0], inv[1], 0.f, 0.f, inv[2], inv[3], 0.f, 0.f, inv[4], inv[5], 1.f, 0.f};
    std::memcpy(out, columns, sizeof columns);
    out[12] = scissor.extent[0];
    out[13] = scissor.extent[1];
    out[14] = std::sqrt(scissor.xform[0] * scissor.xform[0] + scissor.xform[2] * scissor.xform[2]) / fringe;
    out[15] = std::sqrt(scissor.xform[1] * scissor.xform[1] + scissor.xform[3] * scissor.xform[3]) / fringe;
  }
  out[16] = (fringe * 0.5f + fringe * 0.5f) / fringe;
}

}  // namespace

FillBatch::FillBatch(NVGcontext* vg) : mVG(vg), mBackEnd(*nvgInternalParams(vg)) {}

std::unique_ptr<FillBatch> FillBatch::Install(NVGcontext* vg) {
  if (!vg) return nullptr;
  std::unique_ptr<FillBatch> batch(new FillBatch(vg));
  if (!batch->Build()) return nullptr;
  NVGparams* params = nvgInternalParams(vg);
  params->renderViewport = OnViewport;
  params->renderCancel = OnCancel;
  params->renderFlush = OnFlush;
  params->renderFill = OnFill;
  params->renderStroke = OnStroke;
  params->renderTriangles = OnTriangles;
  std::lock_guard<std::mutex> lock(gRegistryMutex);
  Registry().push_back(batch.get());
  return batch;
}

FillBatch::~FillBatch() {
  {
    std::lock_guard<std::mutex> lock(gRegistryMutex);
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
  }
  NVGparams* params = nvgInternalParams(mVG);
  if (params->renderFill == OnFill) {
    params->renderViewport = mBackEnd.renderViewport;
    params->renderCancel = mBackEnd.renderCancel;
    params->renderFlush = mBackEnd.renderFlush;
    params->renderFill = mBackEnd.renderFill;
    params->renderStroke = mBackEnd.renderStroke;
    params->renderTriangles = mBackEnd.renderTriangles;
  }
  if (mProgram) glDeleteProgram(mProgram);
}

bool FillBatch::Build() {
  const GLuint vertex = CompileShader(GL_VERTEX_SHADER, kVertexShader);
  const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, kFragmentShader);
  if (vertex && fragment) {
    mProgram = glCreateProgram();
    glAttachShader(mProgram, vertex);
    glAttachShader(mProgram, fragment);
    glBindAttribLocation(mProgram, kPosition, "vertex");
    glBindAttribLocation(mProgram, kTexCoord, "tcoord");
    glBindAttribLocation(mProgram, kColor, "color");
    glLinkProgram(mProgram);
    GLint ok = 0;
    glGetProgramiv(mProgram, GL_LINK_STATUS, &ok);
    if (!ok) {
      glDeleteProgram(mProgram);
      mProgram = 0;
    }
  }
  if (vertex) glDeleteShader(vertex);
  if (fragment) glDeleteShader(fragment);
  if (!mProgram) return false;
  mViewLocation = glGetUniformLocation(mProgram, "viewSize");
  mClipLocation = glGetUniformLocation(mProgram, "clip");
  return true;
}

FillBatch* FillBatch::Of(void* backEnd) {
  std::lock_guard<std::mutex> lock(gRegistryMutex);
  for (FillBatch* b : Registry())
    if (b->mBackEnd.userPtr == backEnd) return b;
  return nullptr;
}

bool FillBatch::Takes(const NVGpaint* paint, NVGcompositeOperationState op, const NVGpath* paths, int npaths) {
  // A plain colour as NanoVG makes it: no image, no gradient, no transform of its own.
  static constexpr float kIdentity[6] = {1.f, 0.f, 0.f, 1.f, 0.f, 0.f};
  const bool plainColor = paint->image == 0 &&
                          std::memcmp(&paint->innerColor, &paint->outerColor, sizeof(NVGcolor)) == 0 &&
                          std::memcmp(paint->xform, kIdentity, sizeof kIdentity) == 0 && paint->extent[0] == 0.f &&
                          paint->extent[1] == 0.f && paint->radius == 0.f && paint->feather == 1.f;
  const bool sourceOver = op.srcRGB == NVG_ONE && op.srcAlpha == NVG_ONE && op.dstRGB == NVG_ONE_MINUS_SRC_ALPHA &&
                          op.dstAlpha == NVG_ONE_MINUS_SRC_ALPHA;
  return plainColor && sourceOver && npaths == 1 && paths[0].convex && paths[0].nfill >= 3;
}

bool FillBatch::SameClip(const NVGscissor* scissor, float fringe) const {
  const Fill& first = mFills.front();
  return first.fringe == fringe && std::memcmp(&first.scissor, scissor, sizeof(NVGscissor)) == 0;
}

bool FillBatch::Unseen(const NVGscissor& scissor, float fringe, const float* bounds) const {
  // Outside the box the GL draws in (the frame buffer, or the region a pass redraws), or wholly
  // where the clip's mask is zero: a fill that leaves every pixel as it was. The path's bounds
  // grow by the most its anti-aliased fringe reaches out (half a fringe along a mitred corner's
  // diagonal, at most the miter limit of fills, 2.4, long), the clip's edge by its half-pixel
  // ramp and a little more.
  const float grow = 3.f * fringe;
  const float l = bounds[0] - grow, t = bounds[1] - grow, r = bounds[2] + grow, b = bounds[3] + grow;
  if (r < mVisible[0] || b < mVisible[1] || l > mVisible[2] || t > mVisible[3]) return true;
  if (scissor.extent[0] < -0.5f || scissor.extent[1] < -0.5f) return false;
  float inv[6];
  nvgTransformInverse(inv, scissor.xform);
  float lo[2] = {INFINITY, INFINITY}, hi[2] = {-INFINITY, -INFINITY};
  for (const auto& [x, y] : {std::pair{l, t}, std::pair{r, t}, std::pair{l, b}, std::pair{r, b}}) {
    float local[2];
    nvgTransformPoint(&local[0], &local[1], inv, x, y);
    for (int k = 0; k < 2; ++k) lo[k] = std::min(lo[k], local[k]), hi[k] = std::max(hi[k], local[k]);
  }
  for (int k = 0; k < 2; ++k) {
    const float scale = std::sqrt(scissor.xform[k] * scissor.xform[k] + scissor.xform[k + 2] * scissor.xform[k + 2]);
    const float reach = scissor.extent[k] + (0.5f * fringe + 0.01f) / std::max(scale, 1e-6f);
    if (lo[k] >= reach || hi[k] <= -reach) return true;
  }
  return false;
}

void FillBatch::Keep(const NVGpaint* paint, const NVGscissor* scissor, float fringe, const float* bounds,
                     const NVGpath& path) {
  if (Unseen(*scissor, fringe, bounds)) return;
  mFills.push_back({*paint, *scissor, fringe, {bounds[0], bounds[1], bounds[2], bounds[3]}, path, mVertices.size()});
  // Premultiplied, as the back end's shader takes its colours.
  NVGcolor c = paint->innerColor;
  c.r *= c.a;
  c.g *= c.a;
  c.b *= c.a;
  const auto add = [&](const NVGvertex* v, int n) {
    for (int i = 0; i < n; ++i) mVertices.push_back({v[i].x, v[i].y, v[i].u, v[i].v, c.r, c.g, c.b, c.a});
  };
  add(path.fill, path.nfill);
  add(path.stroke, path.nstroke);
}

void FillBatch::Release() {
  if (mFills.empty()) return;
  if (mFills.size() >= kMinRun) {
    // What the back end holds came first.
    if (mBackEndPending) mBackEnd.renderFlush(mBackEnd.userPtr);
    mBackEndPending = false;
    DrawRun();
  } else {
    std::vector<NVGvertex> own;
    for (Fill& f : mFills) {
      const auto count = static_cast<size_t>(f.path.nfill + std::max(0, f.path.nstroke));
      own.clear();
      for (size_t i = 0; i < count; ++i) {
        const Vertex& v = mVertices[f.firstVertex + i];
        own.push_back({v.x, v.y, v.u, v.v});
      }
      NVGpath path = f.path;
      path.fill = own.data();
      path.stroke = path.nstroke > 0 ? own.data() + path.nfill : nullptr;
      NVGcompositeOperationState op{NVG_ONE, NVG_ONE_MINUS_SRC_ALPHA, NVG_ONE, NVG_ONE_MINUS_SRC_ALPHA};
      mBackEnd.renderFill(mBackEnd.userPtr, &f.paint, op, &f.scissor, f.fringe, f.bounds, &path, 1);
    }
    mBackEndPending = true;
  }
  mFills.clear();
  mVertices.clear();
}

void FillBatch::DrawRun() {
  // The back end draws a path's fill as a fan and its fringe as a strip; the same triangles,
  // with the same winding, go into one list.
  mIndices.clear();
  mIndices.reserve(3 * mVertices.size());
  for (const Fill& f : mFills) {
    const auto base = static_cast<unsigned>(f.firstVertex);
    // A triangle with two corners in one place covers no pixel; the fringes of small fills
    // have many.
    const auto triangle = [&](unsigned a, unsigned b, unsigned c) {
      const auto same = [&](unsigned i, unsigned j) {
        return mVertices[i].x == mVertices[j].x && mVertices[i].y == mVertices[j].y;
      };
      if (!same(a, b) && !same(b, c) && !same(a, c)) mIndices.insert(mIndices.end(), {a, b, c});
    };
    for (unsigned i = 1; i + 1 < static_cast<unsigned>(f.path.nfill); ++i) triangle(base, base + i, base + i + 1);
    const unsigned strip = base + static_cast<unsigned>(f.path.nfill);
    for (unsigned i = 0; i + 2 < static_cast<unsigned>(std::max(0, f.path.nstroke)); ++i) {
      if (i % 2 == 0) triangle(strip + i, strip + i + 1, strip + i + 2);
      else triangle(strip + i + 1, strip + i, strip + i + 2);
    }
  }
  float clip[20];
  ClipUniforms(mFills.front().scissor, mFills.front().fringe, clip);

  glUseProgram(mProgram);
  glUniform2fv(mViewLocation, 1, mView);
  glUniform4fv(mClipLocation, 5, clip);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  // The scissor test stays as the graphics set it: on, to a region pass's box.
  glDisable(GL_STENCIL_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Arrays in our memory, read during the call: a buffer object would be one more copy of what
  // can be megabytes of vertices.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glEnableVertexAttribArray(kPosition);
  glEnableVertexAttribArray(kTexCoord);
  glEnableVertexAttribArray(kColor);
  glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), &mVertices[0].x);
  glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), &mVertices[0].u);
  glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), &mVertices[0].r);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mIndices.size()), GL_UNSIGNED_INT, mIndices.data());
  glDisableVertexAttribArray(kPosition);
  glDisableVertexAttribArray(kTexCoord);
  glDisableVertexAttribArray(kColor);
  glDisable(GL_CULL_FACE);
  glUseProgram(0);
  ++mRunsDrawn;
  mFillsInRuns += mFills.size();
}

void FillBatch::OnViewport(void* uptr, float width, float height, float ratio) {
  FillBatch* b = Of(uptr);
  b->mView[0] = width;
  b->mView[1] = height;
  b->SetVisibleBox(0.f, 0.f, width, height);
  b->mBackEnd.renderViewport(uptr, width, height, ratio);
}

void FillBatch::OnCancel(void* uptr) {
  FillBatch* b = Of(uptr);
  b->Discard();
  b->mFills.clear();
  b->mVertices.clear();
  b->mBackEndPending = false;
  b->mBackEnd.renderCancel(uptr);
}

void FillBatch::OnFlush(void* uptr) {
  FillBatch* b = Of(uptr);
  if (b->mHolding) b->Replay();
  b->Release();
  b->mBackEndPending = false;
  b->mBackEnd.renderFlush(uptr);
}

void FillBatch::TakeFill(NVGpaint* paint, NVGcompositeOperationState op, NVGscissor* scissor, float fringe,
                     const float* bounds, const NVGpath* paths, int npaths) {
  if (Takes(paint, op, paths, npaths)) {
    if (!mFills.empty() && !SameClip(scissor, fringe)) Release();
    Keep(paint, scissor, fringe, bounds, paths[0]);
    return;
  }
  Release();
  mBackEnd.renderFill(mBackEnd.userPtr, paint, op, scissor, fringe, bounds, paths, npaths);
  mBackEndPending = true;
}

void FillBatch::TakeStroke(NVGpaint* paint, NVGcompositeOperationState op, NVGscissor* scissor, float fringe,
                       float strokeWidth, const NVGpath* paths, int npaths) {
  Release();
  mBackEnd.renderStroke(mBackEnd.userPtr, paint, op, scissor, fringe, strokeWidth, paths, npaths);
  mBackEndPending = true;
}

void FillBatch::TakeTriangles(NVGpaint* paint, NVGcompositeOperationState op, NVGscissor* scissor, const NVGvertex* verts,
                          int nverts, float fringe) {
  Release();
  mBackEnd.renderTriangles(mBackEnd.userPtr, paint, op, scissor, verts, nverts, fringe);
  mBackEndPending = true;
}

// ---- Holding

void FillBatch::Hold() {
  Discard();
  mHolding = true;
}

void FillBatch::Discard() {
  mHolding = false;
  mHeldCount = 0;
  mHeldCalls.clear();
}

FillBatch::HeldCall& FillBatch::NextHeld(HeldCall::Kind kind, const NVGpaint* paint, NVGcompositeOperationState op,
                                         const NVGscissor* scissor, float fringe) {
  if (mHeldCount == mHeld.size()) mHeld.emplace_back();
  HeldCall& call = mHeld[mHeldCount++];
  call.kind = kind;
  call.paint = *paint;
  call.op = op;
  call.scissor = *scissor;
  call.fringe = fringe;
  call.strokeWidth = 0.f;
  call.bounds[0] = call.bounds[1] = INFINITY;
  call.bounds[2] = call.bounds[3] = -INFINITY;
  call.paths.clear();
  call.vertices.clear();
  call.fillAt.clear();
  call.strokeAt.clear();
  return call;
}

namespace {

// FNV-1a over the bytes of values that decide a call's pixels.
struct Fingerprint {
  uint64_t value = 1469598103934665603ull;
  void Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
  }
  template <typename T>
  void Add(const T& v) {
    Add(&v, sizeof v);
  }
};

}  // namespace

void FillBatch::CopyPaths(const NVGpath* paths, int npaths, HeldCall& call) {
  // The paths point into the vertices once the call is replayed.
  for (int i = 0; i < npaths; ++i) {
    const NVGpath& p = paths[i];
    call.fillAt.push_back(call.vertices.size());
    if (p.fill) call.vertices.insert(call.vertices.end(), p.fill, p.fill + std::max(0, p.nfill));
    call.strokeAt.push_back(call.vertices.size());
    if (p.stroke) call.vertices.insert(call.vertices.end(), p.stroke, p.stroke + std::max(0, p.nstroke));
    call.paths.push_back(p);
  }
}

void FillBatch::PointPaths(HeldCall& call) {
  for (size_t i = 0; i < call.paths.size(); ++i) {
    NVGpath& p = call.paths[i];
    if (p.fill) p.fill = call.vertices.data() + call.fillAt[i];
    if (p.stroke) p.stroke = call.vertices.data() + call.strokeAt[i];
  }
}

void FillBatch::NoteHeld(const HeldCall& call) {
  // Everything the back end reads for the call's pixels: its kind, paint, blend, clip, fringe,
  // stroke width, the paths' shapes and every vertex.
  Fingerprint f;
  f.Add(call.kind);
  f.Add(call.paint);
  f.Add(call.op);
  f.Add(call.scissor);
  f.Add(call.fringe);
  f.Add(call.strokeWidth);
  f.Add(call.bounds);
  for (const NVGpath& p : call.paths) {
    f.Add(p.nfill);
    f.Add(p.nstroke);
    f.Add(p.closed);
    f.Add(p.convex);
    f.Add(p.winding);
    f.Add(p.stroke != nullptr);
  }
  if (!call.vertices.empty()) f.Add(call.vertices.data(), call.vertices.size() * sizeof(NVGvertex));
  DrawnCall drawn{f.value, call.bounds[0], call.bounds[1], call.bounds[2], call.bounds[3]};
  for (const NVGvertex& v : call.vertices) {
    drawn.l = std::min(drawn.l, v.x), drawn.t = std::min(drawn.t, v.y);
    drawn.r = std::max(drawn.r, v.x), drawn.b = std::max(drawn.b, v.y);
  }
  mHeldCalls.push_back(drawn);
}

void FillBatch::Replay() {
  mHolding = false;
  for (size_t i = 0; i < mHeldCount; ++i) {
    HeldCall& c = mHeld[i];
    PointPaths(c);
    const int npaths = static_cast<int>(c.paths.size());
    switch (c.kind) {
      case HeldCall::kFill:
        TakeFill(&c.paint, c.op, &c.scissor, c.fringe, c.bounds, c.paths.data(), npaths);
        break;
      case HeldCall::kStroke:
        TakeStroke(&c.paint, c.op, &c.scissor, c.fringe, c.strokeWidth, c.paths.data(), npaths);
        break;
      case HeldCall::kTriangles:
        TakeTriangles(&c.paint, c.op, &c.scissor, c.vertices.data(), static_cast<int>(c.vertices.size()), c.fringe);
        break;
    }
  }
  // The kept fills hold their own copies of the vertices; the held calls may be reused.
  Release();
  mHeldCount = 0;
  mHeldCalls.clear();
}

void FillBatch::OnFill(void* uptr, NVGpaint* paint, NVGcompositeOperationState op, NVGscissor* scissor, float fringe,
                       const float* bounds, const NVGpath* paths, int npaths) {
  FillBatch* b = Of(uptr);
  if (!b->mHolding) return b->TakeFill(paint, op, scissor, fringe, bounds, paths, npaths);
  HeldCall& call = b->NextHeld(HeldCall::kFill, paint, op, scissor, fringe);
  std::copy(bounds, bounds + 4, call.bounds);
  b->CopyPaths(paths, npaths, call);
  b->NoteHeld(call);
}

void FillBatch::OnStroke(void* uptr, NVGpaint* paint, NVGcompositeOperationState op, NVGscissor* scissor, float fringe,
                         float strokeWidth, const NVGpath* paths, int npaths) {
  FillBatch* b = Of(uptr);
  if (!b->mHolding) return b->TakeStroke(paint, op, scissor, fringe, strokeWidth, paths, npaths);
  HeldCall& call = b->NextHeld(HeldCall::kStroke, paint, op, scissor, fringe);
  call.strokeWidth = strokeWidth;
  b->CopyPaths(paths, npaths, call);
  b->NoteHeld(call);
}

void FillBatch::OnTriangles(void* uptr, NVGpaint* paint, NVGcompositeOperationState op, NVGscissor* scissor,
                            const NVGvertex* verts, int nverts, float fringe) {
  FillBatch* b = Of(uptr);
  if (!b->mHolding) return b->TakeTriangles(paint, op, scissor, verts, nverts, fringe);
  HeldCall& call = b->NextHeld(HeldCall::kTriangles, paint, op, scissor, fringe);
  call.vertices.assign(verts, verts + std::max(0, nverts));
  b->NoteHeld(call);
}

}  // namespace qm
