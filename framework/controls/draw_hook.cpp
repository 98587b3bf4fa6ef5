/*
 * Sets up a control that ignores the mouse and stores its drawing callback.
 */
#include "framework/controls/draw_hook.h"

namespace qm {

DrawHook::DrawHook(const IRECT& bounds, std::function<void(IGraphics&)> drawFunc)
    : IControl(bounds), mDrawFunc(std::move(drawFunc)) {
  SetIgnoreMouse(true);
  SetTag(-1);
}

}  // namespace qm
