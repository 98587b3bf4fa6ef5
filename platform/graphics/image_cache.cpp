#include "platform/graphics/image_cache.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <vector>

#include "nanovg.h"

// NanoVG's own versions, renamed where NanoVG is compiled.
extern "C" int qm_nvgCreateImageMemUnshared(NVGcontext* ctx, int imageFlags, const unsigned char* data, int ndata);
extern "C" void qm_nvgDeleteImageUnshared(NVGcontext* ctx, int image);

namespace qm::image_cache {
namespace {

struct Image {
  const unsigned char* data;
  int size, flags;
  uint64_t digest;
  int image, users;
};

struct Context {
  NVGcontext* vg;
  std::vector<Image> images;
};

std::mutex gMutex;
// Never destroyed: editors still open when the process ends are closed from the window layer's
// own teardown at exit, which may come after this list's.
std::vector<Context>& Contexts() {
  static auto* contexts = new std::vector<Context>;
  return *contexts;
}

Context* Find(NVGcontext* vg) {
  for (Context& c : Contexts())
    if (c.vg == vg) return &c;
  return nullptr;
}

// The data's content as well as its address: a buffer may be reused for another picture.
uint64_t Digest(const unsigned char* data, int size) {
  uint64_t h = 1469598103934665603ull;
  for (int i = 0; i < size; ++i) h = (h ^ data[i]) * 1099511628211ull;
  return h;
}

}  // namespace

void Open(NVGcontext* vg) {
  std::lock_guard<std::mutex> lock(gMutex);
  if (vg && !Find(vg)) Contexts().push_back({vg, {}});
}

void Close(NVGcontext* vg) {
  std::lock_guard<std::mutex> lock(gMutex);
  auto& all = Contexts();
  all.erase(std::remove_if(all.begin(), all.end(), [vg](const Context& c) { return c.vg == vg; }), all.end());
}

}  // namespace qm::image_cache

using qm::image_cache::Image;

int nvgCreateImageMem(NVGcontext* ctx, int imageFlags, const unsigned char* data, int ndata) {
  std::lock_guard<std::mutex> lock(qm::image_cache::gMutex);
  qm::image_cache::Context* c = qm::image_cache::Find(ctx);
  if (!c || !data || ndata <= 0) return qm_nvgCreateImageMemUnshared(ctx, imageFlags, data, ndata);
  const uint64_t digest = qm::image_cache::Digest(data, ndata);
  for (Image& i : c->images) {
    if (i.data == data && i.size == ndata && i.flags == imageFlags && i.digest == digest) {
      ++i.users;
      return i.image;
    }
  }
  const int image = qm_nvgCreateImageMemUnshared(ctx, imageFlags, data, ndata);
  if (image > 0) c->images.push_back({data, ndata, imageFlags, digest, image, 1});
  return image;
}

void nvgDeleteImage(NVGcontext* ctx, int image) {
  {
    std::lock_guard<std::mutex> lock(qm::image_cache::gMutex);
    if (qm::image_cache::Context* c = qm::image_cache::Find(ctx)) {
      auto it = std::find_if(c->images.begin(), c->images.end(), [image](const Image& i) { return i.image == image; });
      if (it != c->images.end()) {
        if (--it->users > 0) return;
        c->images.erase(it);
      }
    }
  }
  qm_nvgDeleteImageUnshared(ctx, image);
}
