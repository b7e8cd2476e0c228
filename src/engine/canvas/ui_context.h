#pragma once

#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/scene/handle.h"

namespace engine {

class Canvas;
class Engine;
class UiInput;
class UiSprites;
class UiTextField;

// The UI binding's state for one engine: the active canvases, the screen they scale to, the
// backdrop-blur requests and the input router. It lives while anything uses it (an active canvas,
// the input router, the drawing stage, a blur request) and is found by engine, so those can come
// and go in any order.
class UiContext {
public:
    // The context of `engine`, made on first use, with one more user: pair with Release().
    static UiContext& Acquire(Engine& engine);
    static UiContext* Find(const Engine& engine);
    void Release();

    UiContext(const UiContext&) = delete;
    UiContext& operator=(const UiContext&) = delete;
    ~UiContext();

    Engine& GetEngine() const { return engine_; }

    // Pixel size of the screen the canvases scale to (the drawable size of the window).
    glm::vec2 ScreenSize() const { return screenSize_; }
    void SetScreenSize(glm::vec2 pixels);

    // Active canvases, back to front: by sort order, then by the order they became active.
    std::vector<Canvas*> ActiveCanvases() const;
    // The same into `out`, for a caller that keeps its storage from frame to frame.
    void ActiveCanvases(std::vector<Canvas*>& out) const;
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);

    // The popup backdrop blur is drawn while at least one request is open.
    void RequestBackdropBlur() { ++blurRequests_; }
    void ReleaseBackdropBlur();
    bool BackdropBlurRequested() const { return blurRequests_ > 0; }
    int BackdropBlurRequests() const { return blurRequests_; }

    // The input router of this engine, if the app made one.
    UiInput* Input() const { return input_; }
    void SetInput(UiInput* input) { input_ = input; }

    // The text field being edited, which typed text goes to; at most one at a time.
    UiTextField* FocusedTextField() const;
    void SetFocusedTextField(UiTextField* field);
    // The platform shows a keyboard of its own for text input (a phone); otherwise digits-only
    // fields open the canvas's keypad.
    bool PlatformShowsKeyboard() const { return platformShowsKeyboard_; }
    void SetPlatformShowsKeyboard(bool shows) { platformShowsKeyboard_ = shows; }
    // The latest input came from touch (as on a phone, and as scripted input counts): digits-only
    // fields open the keypad only then.
    bool LastInputFromTouch() const { return lastInputFromTouch_; }
    void SetLastInputFromTouch(bool touch) { lastInputFromTouch_ = touch; }

    // The sprites and icons made in code, built on first use.
    const UiSprites& Sprites();

private:
    explicit UiContext(Engine& engine);

    Engine& engine_;
    int users_ = 0;
    glm::vec2 screenSize_{1080.0f, 1920.0f};
    std::vector<Canvas*> canvases_;
    int blurRequests_ = 0;
    UiInput* input_ = nullptr;
    Handle<UiTextField> focusedField_;
    bool platformShowsKeyboard_ = false;
    bool lastInputFromTouch_ = true;
    std::unique_ptr<UiSprites> sprites_;
};

// Keeps the popup backdrop blur on while it lives (a popup holds one while it is open).
class BackdropBlurRequest {
public:
    BackdropBlurRequest() = default;
    explicit BackdropBlurRequest(Engine& engine);
    ~BackdropBlurRequest();
    BackdropBlurRequest(BackdropBlurRequest&& other) noexcept;
    BackdropBlurRequest& operator=(BackdropBlurRequest&& other) noexcept;
    BackdropBlurRequest(const BackdropBlurRequest&) = delete;
    BackdropBlurRequest& operator=(const BackdropBlurRequest&) = delete;

    bool IsHeld() const { return context_ != nullptr; }
    void Reset();

private:
    UiContext* context_ = nullptr;
};

}  // namespace engine
