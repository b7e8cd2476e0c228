/*
 * Registers a canvas with the UI and world contexts while it is active, and caches its scaling.
 * Activation and deactivation mirror each other.
 */
#include "engine/canvas/canvas.h"

#include "engine/canvas/ui_context.h"

namespace engine {

namespace {

// Counting starts at 1, and reactivating a canvas gives it a new, higher serial.
uint64_t NextActivationSerial() {
    static uint64_t serial = 0;
    return ++serial;
}

}  // namespace

CanvasScaling Canvas::Scaling() const {
    const UiContext* context = UiContext::Find(GetEngine());
    // With no UI context the reference resolution stands in for the screen.
    const glm::vec2 screen = context ? context->ScreenSize() : scaler.referenceResolution;
    ScalingMemo& memo = scalingMemo_;
    // The scaler is public and can change without notice, so its fields are compared on each call;
    // one left out here would not refresh the memo.
    const bool same = memo.known && memo.screen == screen &&
                      memo.model.referenceResolution == scaler.referenceResolution &&
                      memo.model.screenMatchMode == scaler.screenMatchMode &&
                      memo.model.matchWidthOrHeight == scaler.matchWidthOrHeight;
    if (!same) {
        memo.scaling = scaler.Compute(screen);
        memo.screen = screen;
        memo.model = scaler;
        memo.known = true;
    }
    return memo.scaling;
}

void Canvas::OnActivated() {
    context_ = &UiContext::Acquire(GetEngine());
    activationSerial_ = NextActivationSerial();
    context_->AddCanvas(*this);
    world_.Join(GetEngine()).AddExcludedRoot(Object());
    excludedFromWorld_ = true;
}

void Canvas::OnDeactivated() {
    if (excludedFromWorld_) {
        if (WorldContext* world = world_.Get()) world->RemoveExcludedRoot(Object());
        excludedFromWorld_ = false;
    }
    // A cleared pointer makes a repeated deactivation harmless, so Acquire and Release stay
    // paired.
    if (context_ == nullptr) return;
    context_->RemoveCanvas(*this);
    context_->Release();
    context_ = nullptr;
}

}  // namespace engine
