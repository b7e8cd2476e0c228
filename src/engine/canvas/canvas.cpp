#include "engine/canvas/canvas.h"

#include "engine/canvas/ui_context.h"

namespace engine {

namespace {

uint64_t NextActivationSerial() {
    static uint64_t serial = 0;
    return ++serial;
}

}  // namespace

CanvasScaling Canvas::Scaling() const {
    const UiContext* context = UiContext::Find(GetEngine());
    return scaler.Compute(context ? context->ScreenSize() : scaler.referenceResolution);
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
    if (context_ == nullptr) return;
    context_->RemoveCanvas(*this);
    context_->Release();
    context_ = nullptr;
}

}  // namespace engine
