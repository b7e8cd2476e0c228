/*
 * Feeds hand-made SDL events to a window and checks the PlatformEvent list that comes out. The
 * fixture opens the window on SDL's offscreen driver and drains what startup produced; its helpers
 * then put raw events on SDL's global queue, and Pump translates them in one PumpEvents call. Each
 * fixture test queues its whole input before pumping, so results are checked by position. The last
 * test uses a headless window, whose event arrives through Push instead.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <vector>

#include "engine/window/window.h"

using namespace engine;

namespace {

class WindowEvents : public testing::Test {
protected:
    void SetUp() override {
        // The final 0 lets a driver already named in the environment win. SDL reads the variable
        // when video starts, so it is set before the window is created.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        auto created = Window::Create(WindowSettings{});
        // Skipping in SetUp keeps the test body from running, so a null window_ is not
        // dereferenced where no window can be opened.
        if (!created) GTEST_SKIP() << created.error();
        window_ = std::move(*created);
        std::vector<PlatformEvent> startup;
        window_->PumpEvents(startup);
    }

    std::vector<PlatformEvent> Pump() {
        std::vector<PlatformEvent> events;
        window_->PumpEvents(events);
        return events;
    }

    // SDL_Event is a union, so motion and button events must fill different members.
    static void PushMouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_MOUSEMOTION) {
            event.motion.which = which;
            event.motion.x = x;
            event.motion.y = y;
        } else {
            event.button.which = which;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.x = x;
            event.button.y = y;
        }
        SDL_PushEvent(&event);
    }

    // Finger coordinates are fractions of the window from 0 to 1, unlike the pixel coordinates of
    // the mouse.
    static void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        SDL_PushEvent(&event);
    }

    static void PushWindow(Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        SDL_PushEvent(&event);
    }

    std::unique_ptr<Window> window_;
};

}  // namespace

TEST_F(WindowEvents, MouseAndFingersBecomeOnePointerStream) {
    PushMouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    PushMouse(SDL_MOUSEMOTION, 110, 210);
    PushMouse(SDL_MOUSEBUTTONUP, 120, 220);
    PushMouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID);  // a touch echoed as a click: dropped
    PushFinger(SDL_FINGERDOWN, 77, 0.5f, 0.25f);
    PushFinger(SDL_FINGERDOWN, 99, 0.1f, 0.1f);
    PushFinger(SDL_FINGERUP, 77, 0.5f, 0.5f);
    PushFinger(SDL_FINGERDOWN, 55, 0.2f, 0.2f);  // takes the freed id
    const auto events = Pump();
    // Eight events were pushed and the echoed click is dropped, which leaves seven.
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events[0].type, PlatformEventType::PointerDown);
    EXPECT_EQ(events[0].pointerId, 0);
    EXPECT_EQ(events[0].position, glm::vec2(100, 200));
    // The window is 960 high, so y = 200 from the top is 760 from the bottom.
    EXPECT_EQ(events[0].positionYUp, glm::vec2(100, 960 - 200));
    EXPECT_EQ(events[1].type, PlatformEventType::PointerMove);
    // The button is still held between the down and the up, so this move is a drag.
    EXPECT_FALSE(events[1].hover);
    EXPECT_EQ(events[2].type, PlatformEventType::PointerUp);
    EXPECT_EQ(events[3].pointerId, 1);
    // Fractions scaled to the 540 by 960 window: 0.5 * 540 = 270 and 0.25 * 960 = 240.
    EXPECT_EQ(events[3].position, glm::vec2(270, 240));
    EXPECT_EQ(events[4].pointerId, 2);
    EXPECT_EQ(events[5].type, PlatformEventType::PointerUp);
    EXPECT_EQ(events[5].pointerId, 1);
    // Finger 55 gets id 1 because finger 77 has lifted, while finger 99 still holds id 2.
    EXPECT_EQ(events[6].pointerId, 1);
}

TEST_F(WindowEvents, FocusAndMinimiseArePauseOnceAndRestoreResumes) {
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindow(SDL_WINDOWEVENT_MINIMIZED);     // already paused: no second pause
    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);  // still minimised
    PushWindow(SDL_WINDOWEVENT_RESTORED);
    const auto events = Pump();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, PlatformEventType::Pause);
    EXPECT_EQ(events[1].type, PlatformEventType::Resume);
    EXPECT_FALSE(window_->IsPaused());
}

TEST_F(WindowEvents, EscapeIsBackAndClosingIsQuit) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&key);
    key.key.repeat = 1;  // held down: reported once
    SDL_PushEvent(&key);
    PushWindow(SDL_WINDOWEVENT_CLOSE);
    const auto events = Pump();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, PlatformEventType::Back);
    EXPECT_EQ(events[1].type, PlatformEventType::Quit);
}

TEST(HeadlessWindow, StartsNoVideoAndPassesPushedEventsThrough) {
    WindowSettings settings;
    settings.headless = true;
    settings.width = 1080;
    settings.height = 1920;
    auto window = Window::Create(settings);
    ASSERT_TRUE(window.ok());
    EXPECT_TRUE((*window)->IsHeadless());
    EXPECT_FALSE((*window)->HasGlContext());
    // With no real window behind it, the drawable size is exactly the size asked for.
    EXPECT_EQ((*window)->DrawableSize(), glm::ivec2(1080, 1920));
    PlatformEvent tap;
    tap.type = PlatformEventType::PointerDown;
    (*window)->Push(tap);
    std::vector<PlatformEvent> events;
    (*window)->PumpEvents(events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, PlatformEventType::PointerDown);
    (*window)->SwapBuffers();
}
