/*
 * Keeps a shared, counted UI state for an engine in a process-wide list. Acquire finds or creates
 * the entry and counts a user, Release counts it down and destroys the entry at zero, and Find
 * looks without counting, so its pointer is good only while some user holds on. Canvases register
 * here and are handed out sorted back to front. BackdropBlurRequest ties one user and one blur
 * count to the lifetime of an object.
 */
#include "engine/canvas/ui_context.h"

#include <algorithm>
#include <cassert>

#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_sprites.h"
#include "engine/canvas/ui_text_field.h"
#include "engine/scene/scene_object.h"

namespace engine {

namespace {

// Holding the contexts by unique_ptr keeps their addresses fixed when the vector grows, which the
// references handed out by Acquire depend on.
std::vector<std::unique_ptr<UiContext>>& Contexts() {
    static std::vector<std::unique_ptr<UiContext>> contexts;
    return contexts;
}

}  // namespace

UiContext& UiContext::Acquire(Engine& engine) {
    UiContext* context = Find(engine);
    if (context == nullptr) {
        // The constructor is private, so std::make_unique could not call it.
        Contexts().push_back(std::unique_ptr<UiContext>(new UiContext(engine)));
        context = Contexts().back().get();
    }
    ++context->users_;
    return *context;
}

UiContext* UiContext::Find(const Engine& engine) {
    for (const auto& context : Contexts()) {
        if (&context->engine_ == &engine) return context.get();
    }
    return nullptr;
}

void UiContext::Release() {
    assert(users_ > 0 && "UiContext::Release without a matching Acquire");
    if (--users_ > 0) return;
    auto& contexts = Contexts();
    // This destroys the object the call runs on, so no member may be touched after it.
    std::erase_if(contexts, [this](const auto& context) { return context.get() == this; });
}

UiContext::UiContext(Engine& engine) : engine_(engine) {}

// Defined here because deleting through the unique_ptr needs the full UiSprites type, which the
// header only forward-declares.
UiContext::~UiContext() = default;

void UiContext::SetScreenSize(glm::vec2 pixels) {
    // A size with a zero or negative side is dropped and the last good one stays, so the scaling
    // gets no empty screen.
    if (pixels.x > 0.0f && pixels.y > 0.0f) screenSize_ = pixels;
}

std::vector<Canvas*> UiContext::ActiveCanvases() const {
    std::vector<Canvas*> canvases;
    ActiveCanvases(canvases);
    return canvases;
}

void UiContext::ActiveCanvases(std::vector<Canvas*>& out) const {
    const auto before = [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->ActivationSerial() < b->ActivationSerial();
    };
    // A handful of canvases: an insertion sort keeps equal ones in order, as a stable sort would,
    // without the buffer std::stable_sort asks the heap for on every layout.
    out.assign(canvases_.begin(), canvases_.end());
    // Sort orders {2, 0, 2} become {0, 2, 2}; between the two equal ones the activation serial
    // decides.
    for (std::size_t i = 1; i < out.size(); ++i) {
        for (std::size_t j = i; j > 0 && before(out[j], out[j - 1]); --j) std::swap(out[j], out[j - 1]);
    }
}

void UiContext::AddCanvas(Canvas& canvas) {
    // Adding a canvas twice changes nothing and reports no layout change.
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) {
        canvases_.push_back(&canvas);
        SceneObject::NoteLayoutChange();
    }
}

void UiContext::RemoveCanvas(Canvas& canvas) {
    if (std::erase(canvases_, &canvas) > 0) SceneObject::NoteLayoutChange();
}

void UiContext::ReleaseBackdropBlur() {
    assert(blurRequests_ > 0 && "more backdrop blur releases than requests");
    if (blurRequests_ > 0) --blurRequests_;
}

UiTextField* UiContext::FocusedTextField() const {
    return focusedField_.Get();
}

void UiContext::SetFocusedTextField(UiTextField* field) {
    focusedField_ = field ? Handle<UiTextField>(*field) : Handle<UiTextField>();
}

const UiSprites& UiContext::Sprites() {
    if (!sprites_) sprites_ = UiSprites::Take();
    return *sprites_;
}

BackdropBlurRequest::BackdropBlurRequest(Engine& engine) : context_(&UiContext::Acquire(engine)) {
    context_->RequestBackdropBlur();
}

BackdropBlurRequest::~BackdropBlurRequest() {
    Reset();
}

// The user and the blur count pass over with the pointer; clearing the source keeps its destructor
// from giving them up a second time.
BackdropBlurRequest::BackdropBlurRequest(BackdropBlurRequest&& other) noexcept : context_(other.context_) {
    other.context_ = nullptr;
}

BackdropBlurRequest& BackdropBlurRequest::operator=(BackdropBlurRequest&& other) noexcept {
    // Without this test a self-move would reset the request and lose it.
    if (this != &other) {
        Reset();
        context_ = other.context_;
        other.context_ = nullptr;
    }
    return *this;
}

void BackdropBlurRequest::Reset() {
    if (context_ == nullptr) return;
    // The blur count goes down first, since Release may destroy the context.
    context_->ReleaseBackdropBlur();
    context_->Release();
    context_ = nullptr;
}

}  // namespace engine
