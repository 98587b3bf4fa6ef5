#pragma once
// Images that a panel makes from the same encoded data share one texture in each context: a
// picture that many controls show parts of is decoded and uploaded once. NanoVG's own
// nvgCreateImageMem and nvgDeleteImage are compiled under other names; the graphics layer's
// versions of the two keep the shared textures, with a count of their users, for the contexts
// the graphics layer opened. Elsewhere they do what NanoVG's do.

struct NVGcontext;

namespace qm::image_cache {

// Starts sharing in a context just made, and ends it before the context is deleted.
void Open(NVGcontext* vg);
void Close(NVGcontext* vg);

}  // namespace qm::image_cache
