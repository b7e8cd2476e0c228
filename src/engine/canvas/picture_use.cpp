#include "engine/canvas/picture_use.h"

#include <atomic>

namespace engine {
namespace {

// Read on the worker that draws the icons as well as on the main thread.
std::atomic<PictureUse> pictureUse{PictureUse::Shown};

}  // namespace

PictureUse CurrentPictureUse() {
    return pictureUse.load(std::memory_order_relaxed);
}

void SetPictureUse(PictureUse use) {
    pictureUse.store(use, std::memory_order_relaxed);
}

}  // namespace engine
