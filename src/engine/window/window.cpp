#include "engine/window/window.h"
#include "engine/window/sdl_surface.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <future>
#include <optional>

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "engine/base/background_work.h"
#include "engine/platform/log.h"
#include "engine/window/app_icon.h"

namespace engine {

namespace {

// An event that carries nothing but its type.
void PushOfType(PlatformEventType type, std::vector<PlatformEvent>& out) {
    PlatformEvent event;
    event.type = type;
    out.push_back(event);
}

SDL_Window* AsSdl(void* window) {
    return static_cast<SDL_Window*>(window);
}

// The window manager's icon (title bar, task switcher): the same picture the desktop file shows.
void SetIcon(SDL_Window* window) {
    constexpr int ICON_SIZE = 64;
    Image icon = DrawAppIcon(ICON_SIZE);
    const Surface surface(SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), icon.width, icon.height, 32,
                                                             icon.width * 4, SDL_PIXELFORMAT_RGBA32));
    if (!surface) return;
    SDL_SetWindowIcon(window, surface.get());
}

// Keeps the GL driver libraries loaded until the process ends. SDL unloads them with the last GL
// window, and a driver unloaded before exit leaves its allocations unattributable, which makes
// leak checks fail on memory that is not ours.
void PinGlDriverLibraries() {
#if defined(__linux__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            if (!name || !*name) return 0;
            for (const char* part : {"EGL", "GLES", "GLX", "libGL", "dri", "gallium", "glapi", "LLVM"}) {
                if (std::strstr(name, part)) {
                    dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                    break;
                }
            }
            return 0;
        },
        nullptr);
#endif
}

// libepoxy asks at every GL entry point's first call whether the current context is GLX's, and
// while no GLX library is loaded that question is a failed search of the library path for it
// (about 300 at start, several milliseconds). With the library loaded the answer is a call that
// finds no GLX context, and epoxy goes on to EGL as before. Without one on the system nothing
// changes.
void LoadGlxLibraryForEpoxy() {
#if defined(__linux__)
    dlopen("libGL.so.1", RTLD_LAZY | RTLD_LOCAL | RTLD_NODELETE);
#endif
}

// The context's attributes, set once video runs and before the GL library is loaded: the profile
// decides which library SDL loads.
void SetContextAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    // A multisampled renderer draws into its own targets and only copies the result here; a
    // single-sampled one draws straight into the window, canvas models and all, and needs depth
    // as precise as its own targets'.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// The drivers that draw into memory only: their "display" is no screen to fit.
bool ShowsNothing(const char* driver) {
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// In a browser page the window is the page's canvas, and the page sizes it (the whole page); fitting
// it to the screen would set its pixels to another shape than the one the page shows them in.
bool SizedByThePage(const char* driver) {
    return driver != nullptr && std::strcmp(driver, "emscripten") == 0;
}

Result<void> StartVideo(const WindowSettings& settings) {
    // Touches must not also arrive as mouse events and the mouse must not fake touches, or every
    // press would reach the pointer stream twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, settings.highDpi ? "0" : "1");
    // SIGTERM and SIGINT are the app's own to report (as what they are), not a closed window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (settings.requireRealDisplay) return Error{NO_DISPLAY_MESSAGE};
        return Error{std::string("window: SDL video failed to start: ") + SDL_GetError()};
    }
    // With no display answering, SDL settles for a driver that shows nothing; a game nobody can
    // see would only burn a core and write saves.
    if (settings.requireRealDisplay && ShowsNothing(SDL_GetCurrentVideoDriver())) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return Error{NO_DISPLAY_MESSAGE};
    }
    SetContextAttributes();
    return {};
}

// The play keys; while text is typed, letters and Space are text, not play.
std::optional<PlayKey> PlayKeyOf(SDL_Keycode key, bool typingText) {
    switch (key) {
        case SDLK_UP:
            return PlayKey::Taller;
        case SDLK_DOWN:
            return PlayKey::Flatter;
        case SDLK_w:
            return typingText ? std::nullopt : std::optional(PlayKey::Taller);
        case SDLK_s:
            return typingText ? std::nullopt : std::optional(PlayKey::Flatter);
        case SDLK_SPACE:
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return typingText ? std::nullopt : std::optional(PlayKey::Confirm);
        default:
            return std::nullopt;
    }
}

PlatformEvent PlayKeyEvent(PlayKey key, bool pressed) {
    PlatformEvent event;
    event.type = PlatformEventType::PlayKey;
    event.playKey = key;
    event.pressed = pressed;
    return event;
}

bool IsNoDisplay(const Result<void>& started) {
    return !started && started.error() == NO_DISPLAY_MESSAGE;
}

// What StartOpening began, until Create takes it. SDL's video is process-wide, and so is this.
struct Opening {
    bool videoStarted = false;
    Result<void> videoError;
    // The GL library's load on the worker: nothing, or SDL's error.
    std::future<std::optional<std::string>> glLibrary;

    ~Opening() {
        // Start-up failed before a window was made: undo what was begun, once the worker is done.
        if (glLibrary.valid() && !glLibrary.get()) SDL_GL_UnloadLibrary();
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

std::optional<Opening>& PendingOpening() {
    static std::optional<Opening> opening;
    return opening;
}

}  // namespace

Window::Window(const WindowSettings& settings) : headless_(settings.headless), settings_(settings) {}

WindowPlacement FitWindow(glm::ivec2 wanted, glm::ivec4 usable, const WindowBorders& borders) {
    const glm::ivec2 room{std::max(1, usable.z - borders.left - borders.right),
                          std::max(1, usable.w - borders.top - borders.bottom)};
    WindowPlacement placement;
    placement.size = wanted;
    if (wanted.x > room.x || wanted.y > room.y) {
        const double scale =
            std::min(static_cast<double>(room.x) / wanted.x, static_cast<double>(room.y) / wanted.y);
        placement.size = {std::max(1, static_cast<int>(std::floor(wanted.x * scale))),
                          std::max(1, static_cast<int>(std::floor(wanted.y * scale)))};
        placement.shrunk = true;
    }
    placement.position = {usable.x + borders.left + (room.x - placement.size.x) / 2,
                          usable.y + borders.top + (room.y - placement.size.y) / 2};
    return placement;
}

Result<void> Window::StartOpening(const WindowSettings& settings) {
    std::optional<Opening>& opening = PendingOpening();
    if (settings.headless || opening) return {};
    opening.emplace();
    opening->videoError = StartVideo(settings);
    if (IsNoDisplay(opening->videoError)) {
        opening.reset();
        return Error{NO_DISPLAY_MESSAGE};
    }
    if (!opening->videoError) return {};
    opening->videoStarted = true;
    // Loading the driver touches only the video back end's own display connection, which
    // nothing else uses until the window is made.
    opening->glLibrary = StartInBackground([]() -> std::optional<std::string> {
        if (SDL_GL_LoadLibrary(nullptr) != 0) return std::string(SDL_GetError());
        LoadGlxLibraryForEpoxy();
        return std::nullopt;
    });
    return {};
}

Result<std::unique_ptr<Window>> Window::Create(const WindowSettings& settings) {
    std::unique_ptr<Window> window(new Window(settings));
    if (settings.headless) return window;

    if (std::optional<Opening>& opening = PendingOpening(); opening) {
        if (!opening->videoError) {
            const std::string error = opening->videoError.error();
            opening.reset();
            return Error{error};
        }
        // A library the worker could not load is left to SDL_CreateWindow, which tries again and
        // reports it as it always has.
        window->glLibraryLoaded_ = !opening->glLibrary.get().has_value();
        window->videoInitialised_ = true;
        opening->videoStarted = false;
        opening.reset();
    } else {
        if (Result<void> started = StartVideo(settings); !started) return Error{started.error()};
        window->videoInitialised_ = true;
        LoadGlxLibraryForEpoxy();
    }

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    // Placed before it is shown, so it never appears with its title bar above the screen; the
    // decorations are known only once the window manager has framed it, and the fit is redone then.
    WindowPlacement placement{{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED},
                              {settings.width, settings.height}};
    SDL_Rect usable;
    const bool fits = settings.fitToDisplay && !ShowsNothing(SDL_GetCurrentVideoDriver()) &&
                      !SizedByThePage(SDL_GetCurrentVideoDriver()) &&
                      SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0;
    if (fits) {
        placement = FitWindow({settings.width, settings.height}, {usable.x, usable.y, usable.w, usable.h},
                              WindowBorders{});
    }
    window->window_ = SDL_CreateWindow(settings.title.c_str(), placement.position.x, placement.position.y,
                                       placement.size.x, placement.size.y, flags);
    if (!window->window_) {
        return Error{std::string("window: cannot create the window: ") + SDL_GetError()};
    }
    if (fits) window->FitIntoDisplay();
    // Dragging cannot shrink the window below the minimum; a smaller size asked for outright
    // (--window, screenshots) is still honoured.
    const glm::ivec2 opened = window->Size();
    SDL_SetWindowMinimumSize(AsSdl(window->window_), std::min(settings.minimumWidth, opened.x),
                             std::min(settings.minimumHeight, opened.y));
    SetIcon(AsSdl(window->window_));
    window->glContext_ = SDL_GL_CreateContext(AsSdl(window->window_));
    if (!window->glContext_) {
        return Error{std::string("window: cannot create an OpenGL ES 3.0 context: ") + SDL_GetError()};
    }
    SDL_GL_MakeCurrent(AsSdl(window->window_), window->glContext_);
    PinGlDriverLibraries();
    window->SetVsync(settings.vsync);
    // Text input (and a phone's keyboard) is on only while a text field is edited.
    SDL_StopTextInput();
    return window;
}

void Window::FitIntoDisplay() {
    SDL_Window* window = AsSdl(window_);
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    // The window manager frames a new window a moment after it is mapped.
    WindowBorders borders;
    for (int attempt = 0; attempt < 10; ++attempt) {
        SDL_PumpEvents();
        if (SDL_GetWindowBordersSize(window, &borders.top, &borders.left, &borders.bottom, &borders.right) ==
                0 &&
            borders.top + borders.left + borders.bottom + borders.right > 0) {
            break;
        }
        borders = {};
        SDL_Delay(10);
    }
    const WindowPlacement placement =
        FitWindow({settings_.width, settings_.height}, {usable.x, usable.y, usable.w, usable.h}, borders);
    if (placement.shrunk) {
        Log::Write(settings_.explicitSize ? LogLevel::Warning : LogLevel::Info, "window",
                   std::to_string(settings_.width) + "x" + std::to_string(settings_.height) +
                       " does not fit the screen's " + std::to_string(usable.w) + "x" +
                       std::to_string(usable.h) + ": opened at " + std::to_string(placement.size.x) + "x" +
                       std::to_string(placement.size.y));
    }
    SDL_SetWindowSize(window, placement.size.x, placement.size.y);
    SDL_SetWindowPosition(window, placement.position.x, placement.position.y);
}

void Window::ToggleFullscreen() {
    if (!window_) return;
    SDL_Window* window = AsSdl(window_);
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

Window::~Window() {
    if (glContext_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(glContext_));
    if (window_) SDL_DestroyWindow(AsSdl(window_));
    if (glLibraryLoaded_) SDL_GL_UnloadLibrary();
    if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 Window::Size() const {
    if (!window_) return {settings_.width, settings_.height};
    glm::ivec2 size;
    SDL_GetWindowSize(AsSdl(window_), &size.x, &size.y);
    return size;
}

glm::ivec2 Window::DrawableSize() const {
    if (!window_) return {settings_.width, settings_.height};
    glm::ivec2 size;
    SDL_GL_GetDrawableSize(AsSdl(window_), &size.x, &size.y);
    return size;
}

float Window::PixelScale() const {
    const glm::ivec2 points = Size();
    return points.x > 0 ? static_cast<float>(DrawableSize().x) / static_cast<float>(points.x) : 1.0f;
}

void Window::SetVsync(bool on) {
    if (!glContext_) return;
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0 && on) {
        std::fprintf(stderr, "window: vsync not available: %s\n", SDL_GetError());
    }
}

void Window::SetTitle(const std::string& title) {
    if (window_) SDL_SetWindowTitle(AsSdl(window_), title.c_str());
}

void Window::SwapBuffers() {
    if (window_ && glContext_) SDL_GL_SwapWindow(AsSdl(window_));
}

void Window::SetTextInputActive(bool active) {
    if (!videoInitialised_ || active == textInputActive_) return;
    textInputActive_ = active;
    if (active) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

bool Window::ShowsScreenKeyboard() const {
    return videoInitialised_ && SDL_HasScreenKeyboardSupport() == SDL_TRUE;
}

void Window::Push(const PlatformEvent& event) {
    pushed_.push_back(event);
}

void Window::PumpEvents(std::vector<PlatformEvent>& out) {
    if (videoInitialised_) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) Translate(&event, out);
    }
    while (!pushed_.empty()) {
        out.push_back(pushed_.front());
        pushed_.pop_front();
    }
}

PlatformEvent Window::MakePointer(PlatformEventType type, int id, glm::vec2 pixels, bool hover) const {
    PlatformEvent event;
    event.type = type;
    event.pointerId = id;
    event.position = pixels;
    event.positionYUp = ToYUp(pixels, DrawableSize().y);
    event.hover = hover;
    return event;
}

int Window::FindFingerSlot(long long fingerId) const {
    for (size_t i = 0; i < fingerSlots_.size(); ++i) {
        if (fingerUsed_[i] && fingerSlots_[i] == fingerId) return static_cast<int>(i) + 1;
    }
    return -1;
}

int Window::AcquireFingerSlot(long long fingerId) {
    const int existing = FindFingerSlot(fingerId);
    if (existing > 0) return existing;
    for (size_t i = 0; i < fingerSlots_.size(); ++i) {
        if (!fingerUsed_[i]) {
            fingerUsed_[i] = true;
            fingerSlots_[i] = fingerId;
            return static_cast<int>(i) + 1;
        }
    }
    fingerSlots_.push_back(fingerId);
    fingerUsed_.push_back(true);
    return static_cast<int>(fingerSlots_.size());
}

int Window::ReleaseFingerSlot(long long fingerId) {
    const int id = FindFingerSlot(fingerId);
    if (id > 0) fingerUsed_[id - 1] = false;
    return id;
}

void Window::WaitForEvents(double maxSeconds) {
    if (headless_ || !pushed_.empty()) return;
    SDL_WaitEventTimeout(nullptr, static_cast<int>(maxSeconds * 1000.0));
}

void Window::UpdatePause(bool wasPaused, std::vector<PlatformEvent>& out) {
    if (wasPaused == IsPaused()) return;
    redrawRequested_ = true;
    PlatformEvent event;
    event.type = IsPaused() ? PlatformEventType::Pause : PlatformEventType::Resume;
    out.push_back(event);
}

void Window::Translate(const void* sdlEvent, std::vector<PlatformEvent>& out) {
    const SDL_Event& event = *static_cast<const SDL_Event*>(sdlEvent);
    const bool wasPaused = IsPaused();
    switch (event.type) {
        case SDL_QUIT:
            PushOfType(PlatformEventType::Quit, out);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            TranslateMouse(sdlEvent, out);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            TranslateFinger(sdlEvent, out);
            break;
        case SDL_KEYUP:
            if (const std::optional<PlayKey> key = PlayKeyOf(event.key.keysym.sym, textInputActive_)) {
                out.push_back(PlayKeyEvent(*key, false));
            }
            break;
        case SDL_KEYDOWN:
            TranslateKeyDown(sdlEvent, out);
            break;
        case SDL_TEXTINPUT: {
            PlatformEvent typed;
            typed.type = PlatformEventType::TextInput;
            typed.text = event.text.text;
            out.push_back(typed);
            break;
        }
        case SDL_APP_WILLENTERBACKGROUND:
            minimised_ = true;
            UpdatePause(wasPaused, out);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            minimised_ = false;
            UpdatePause(wasPaused, out);
            break;
        case SDL_WINDOWEVENT:
            TranslateWindowEvent(sdlEvent, out);
            UpdatePause(wasPaused, out);
            break;
        default:
            break;
    }
}

void Window::TranslateMouse(const void* sdlEvent, std::vector<PlatformEvent>& out) {
    const SDL_Event& event = *static_cast<const SDL_Event*>(sdlEvent);
    const float scale = PixelScale();
    if (event.type == SDL_MOUSEMOTION) {
        if (event.motion.which == SDL_TOUCH_MOUSEID) return;
        const glm::vec2 pixels = glm::vec2(event.motion.x, event.motion.y) * scale;
        out.push_back(MakePointer(PlatformEventType::PointerMove, 0, pixels, !mouseDown_));
        return;
    }
    if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
    const bool down = event.type == SDL_MOUSEBUTTONDOWN;
    // A release without a press (the press went to another window) is not ours to report.
    if (down == mouseDown_) return;
    mouseDown_ = down;
    const glm::vec2 pixels = glm::vec2(event.button.x, event.button.y) * scale;
    out.push_back(
        MakePointer(down ? PlatformEventType::PointerDown : PlatformEventType::PointerUp, 0, pixels, false));
}

void Window::TranslateFinger(const void* sdlEvent, std::vector<PlatformEvent>& out) {
    const SDL_Event& event = *static_cast<const SDL_Event*>(sdlEvent);
    const glm::vec2 pixels = glm::vec2(event.tfinger.x, event.tfinger.y) * glm::vec2(DrawableSize());
    const long long finger = static_cast<long long>(event.tfinger.fingerId);
    const size_t before = out.size();
    if (event.type == SDL_FINGERDOWN) {
        out.push_back(MakePointer(PlatformEventType::PointerDown, AcquireFingerSlot(finger), pixels, false));
    } else if (event.type == SDL_FINGERMOTION) {
        const int id = FindFingerSlot(finger);
        if (id > 0) out.push_back(MakePointer(PlatformEventType::PointerMove, id, pixels, false));
    } else {
        const int id = ReleaseFingerSlot(finger);
        if (id > 0) out.push_back(MakePointer(PlatformEventType::PointerUp, id, pixels, false));
    }
    if (out.size() > before) out.back().touch = true;
}

void Window::TranslateKeyDown(const void* sdlEvent, std::vector<PlatformEvent>& out) {
    const SDL_Event& event = *static_cast<const SDL_Event*>(sdlEvent);
    const SDL_Keycode sym = event.key.keysym.sym;
    const bool enter = sym == SDLK_RETURN || sym == SDLK_KP_ENTER;
    if (!event.key.repeat && (sym == SDLK_F11 || (enter && (event.key.keysym.mod & KMOD_ALT) != 0))) {
        ToggleFullscreen();
    } else if (!event.key.repeat && (sym == SDLK_ESCAPE || sym == SDLK_AC_BACK)) {
        PushOfType(PlatformEventType::Back, out);
    } else if (textInputActive_ && (sym == SDLK_BACKSPACE || enter)) {
        PlatformEvent key;
        key.type = PlatformEventType::TextKey;
        key.textKey = sym == SDLK_BACKSPACE ? TextEditKey::Backspace : TextEditKey::Enter;
        out.push_back(key);
        // Enter also confirms: the field's value is in, and the main button may take it.
        if (key.textKey == TextEditKey::Enter && !event.key.repeat) {
            out.push_back(PlayKeyEvent(PlayKey::Confirm, true));
        }
    } else if (const std::optional<PlayKey> key = PlayKeyOf(sym, textInputActive_);
               key && !event.key.repeat) {
        out.push_back(PlayKeyEvent(*key, true));
    }
}

void Window::TranslateWindowEvent(const void* sdlEvent, std::vector<PlatformEvent>& out) {
    switch (static_cast<const SDL_Event*>(sdlEvent)->window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focusLost_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focusLost_ = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            minimised_ = false;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            redrawRequested_ = true;
            PushOfType(PlatformEventType::Exposed, out);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            redrawRequested_ = true;
            PlatformEvent resized;
            resized.type = PlatformEventType::Resized;
            resized.size = DrawableSize();
            out.push_back(resized);
            break;
        }
        case SDL_WINDOWEVENT_CLOSE:
            PushOfType(PlatformEventType::Quit, out);
            break;
        default:
            break;
    }
}

}  // namespace engine
