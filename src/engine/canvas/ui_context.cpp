#include "engine/canvas/ui_context.h"

#include <algorithm>
#include <cassert>

#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_sprites.h"
#include "engine/canvas/ui_text_field.h"

namespace engine {

namespace {

std::vector<std::unique_ptr<UiContext>>& Contexts() {
    static std::vector<std::unique_ptr<UiContext>> contexts;
    return contexts;
}

}  // namespace

UiContext& UiContext::Acquire(Engine& engine) {
    UiContext* context = Find(engine);
    if (context == nullptr) {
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
    std::erase_if(contexts, [this](const auto& context) { return context.get() == this; });
}

UiContext::UiContext(Engine& engine) : engine_(engine) {}

UiContext::~UiContext() = default;

void UiContext::SetScreenSize(glm::vec2 pixels) {
    if (pixels.x > 0.0f && pixels.y > 0.0f) screenSize_ = pixels;
}

std::vector<Canvas*> UiContext::ActiveCanvases() const {
    std::vector<Canvas*> canvases = canvases_;
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->ActivationSerial() < b->ActivationSerial();
    });
    return canvases;
}

void UiContext::AddCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
}

void UiContext::RemoveCanvas(Canvas& canvas) {
    std::erase(canvases_, &canvas);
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

BackdropBlurRequest::BackdropBlurRequest(BackdropBlurRequest&& other) noexcept : context_(other.context_) {
    other.context_ = nullptr;
}

BackdropBlurRequest& BackdropBlurRequest::operator=(BackdropBlurRequest&& other) noexcept {
    if (this != &other) {
        Reset();
        context_ = other.context_;
        other.context_ = nullptr;
    }
    return *this;
}

void BackdropBlurRequest::Reset() {
    if (context_ == nullptr) return;
    context_->ReleaseBackdropBlur();
    context_->Release();
    context_ = nullptr;
}

}  // namespace engine
