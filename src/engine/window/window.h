#pragma once

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/base/result.h"
#include "engine/window/platform_event.h"

namespace engine {

struct WindowSettings {
    std::string title = "velloway";
    int width = 540;
    int height = 960;
    // The player cannot drag the window smaller: below this the HUD's buttons and the popups'
    // texts no longer fit. A smaller width or height asked for above is kept.
    int minimumWidth = 320;
    int minimumHeight = 400;
    bool resizable = true;
    bool highDpi = true;
    bool vsync = false;
    // No SDL video at all: no window, no GL context; events come only from Push().
    bool headless = false;
    // A window someone must see: SDL's offscreen or dummy driver, which it falls back to when no
    // display answers, is refused with NO_DISPLAY_MESSAGE. Off when the offscreen surface is what
    // is wanted (screenshots, or a driver the user chose).
    bool requireRealDisplay = false;
    // Shrinks (keeping the asked shape) and places the window inside the display's usable area,
    // title bar included.
    bool fitToDisplay = true;
    // The size was asked for (--window): shrinking it is worth a warning.
    bool explicitSize = false;
};

inline constexpr const char* NO_DISPLAY_MESSAGE =
    "no display: run with --headless, or set SDL_VIDEODRIVER=offscreen for screenshots";

// A window's size and place on the desktop, in screen points.
struct WindowPlacement {
    glm::ivec2 position{0};
    glm::ivec2 size{0};
    // The asked size did not fit and was shrunk.
    bool shrunk = false;
};

// Window-manager decorations around the client area, in screen points.
struct WindowBorders {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
};

// Places a window of `wanted` size centred in `usable` (a display's area without panels and docks)
// with its `borders` inside it too; one that does not fit is scaled down keeping its shape.
WindowPlacement FitWindow(glm::ivec2 wanted, glm::ivec4 usable, const WindowBorders& borders);

// The app's window with its OpenGL ES 3.0 context, or a stand-in with no video when headless.
// Turns SDL's events into PlatformEvents the app reads once a frame.
class Window {
public:
    static Result<std::unique_ptr<Window>> Create(const WindowSettings& settings);
    // Starts SDL's video and loads the GL driver on a worker thread, so that loading and
    // initialising the driver (most of the time a window takes to open) overlaps whatever the
    // caller does before Create. Create then waits for the worker, or reports what it failed at.
    // Nothing to do when headless; a second call before Create changes nothing.
    // Fails only when there is no display to show the window on (NO_DISPLAY_MESSAGE); any other
    // failure is left for Create to report.
    static Result<void> StartOpening(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool IsHeadless() const { return headless_; }
    bool HasGlContext() const { return glContext_ != nullptr; }

    // Reads every pending SDL event and appends the translated ones (and pushed ones) to `out`.
    void PumpEvents(std::vector<PlatformEvent>& out);
    // Queues an event as if the platform had sent it (scripted input, tests).
    void Push(const PlatformEvent& event);

    // Window size in screen points and the drawable size in pixels; they differ on high-DPI screens.
    glm::ivec2 Size() const;
    glm::ivec2 DrawableSize() const;
    float PixelScale() const;
    bool IsPaused() const { return focusLost_ || minimised_; }
    // Minimised or hidden: nothing drawn can be seen.
    bool IsMinimised() const { return minimised_; }
    // The picture must be drawn again (exposed, resized, paused or resumed) since the last call.
    bool TakeRedrawRequest() { return std::exchange(redrawRequested_, false); }
    // Blocks until an event is pending or maxSeconds have passed, without taking the event.
    void WaitForEvents(double maxSeconds);

    // Turns the platform's text input on while a text field is edited (a phone shows its keyboard).
    void SetTextInputActive(bool active);
    // The platform brings a keyboard of its own on screen for text input (phones).
    bool ShowsScreenKeyboard() const;

    // Between a window and the whole screen (F11, Alt+Enter); the layout pillarboxes either way.
    void ToggleFullscreen();

    void SetVsync(bool on);
    void SetTitle(const std::string& title);
    void SwapBuffers();

private:
    explicit Window(const WindowSettings& settings);
    // An SDL_Event into the platform's events, by kind.
    void Translate(const void* sdlEvent, std::vector<PlatformEvent>& out);
    void TranslateMouse(const void* sdlEvent, std::vector<PlatformEvent>& out);
    void TranslateFinger(const void* sdlEvent, std::vector<PlatformEvent>& out);
    void TranslateKeyDown(const void* sdlEvent, std::vector<PlatformEvent>& out);
    void TranslateWindowEvent(const void* sdlEvent, std::vector<PlatformEvent>& out);
    PlatformEvent MakePointer(PlatformEventType type, int id, glm::vec2 pixels, bool hover) const;
    int AcquireFingerSlot(long long fingerId);
    int ReleaseFingerSlot(long long fingerId);
    int FindFingerSlot(long long fingerId) const;
    void UpdatePause(bool wasPaused, std::vector<PlatformEvent>& out);
    void FitIntoDisplay();

    bool headless_ = false;
    WindowSettings settings_;
    void* window_ = nullptr;     // SDL_Window
    void* glContext_ = nullptr;  // SDL_GLContext
    bool videoInitialised_ = false;
    bool glLibraryLoaded_ = false;
    bool focusLost_ = false;
    bool minimised_ = false;
    bool mouseDown_ = false;
    bool textInputActive_ = false;
    bool redrawRequested_ = true;
    std::deque<PlatformEvent> pushed_;
    // Slot i holds the SDL finger id that owns pointer id i + 1.
    std::vector<long long> fingerSlots_;
    std::vector<bool> fingerUsed_;
};

}  // namespace engine
