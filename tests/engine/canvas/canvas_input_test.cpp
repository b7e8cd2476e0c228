#include <string>
#include <vector>

#include "canvas_fixture.h"
#include "engine/canvas/ui_context.h"
#include "engine/canvas/ui_rect_mask.h"
#include "engine/ui/ui_element.h"
#include "engine/window/platform_event.h"

using namespace engine;
using canvas_test::CanvasFixture;

namespace {

using CanvasInput = CanvasFixture;

// Writes every pointer hook it gets into a shared log as "name:hook".
class HookLog : public Component {
public:
    HookLog(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }

private:
    void Note(const char* hook) { log_.push_back(name_ + ":" + hook); }
    std::vector<std::string>& log_;
    std::string name_;
};

// A page strip: takes drags only, like the skin shop's scrolling pages.
class DragLog : public Component {
public:
    explicit DragLog(std::vector<std::string>& log) : log_(log) {}
    void OnBeginDrag(PointerEventData&) override { log_.push_back("strip:begin"); }
    void OnDrag(PointerEventData& event) override { lastPosition = event.position; }
    void OnEndDrag(PointerEventData&) override { log_.push_back("strip:end"); }
    glm::vec2 lastPosition{0.0f};

private:
    std::vector<std::string>& log_;
};

// On a press, moves its object away and feeds a press of another finger from inside the handler.
class PressRelay : public Component {
public:
    PressRelay(std::vector<std::string>& log, UiInput& input, glm::vec2 windowPixels)
        : log_(log), input_(input), windowPixels_(windowPixels) {}
    void OnPointerDown(PointerEventData&) override {
        log_.push_back("relay:down");
        RectOf(Object()).layout.anchoredPosition += glm::vec2{0.0f, 600.0f};
        input_.PointerDown(1, windowPixels_);
        input_.PointerUp(1, windowPixels_);
    }

private:
    std::vector<std::string>& log_;
    UiInput& input_;
    glm::vec2 windowPixels_;
};

}  // namespace

TEST_F(CanvasInput, AComponentsHookMaskIsTheHooksItsTypeOverrides) {
    std::vector<std::string> log;
    SceneObject& object = CreateUiObject(Root(), "Probe");
    const PointerHookMask hooks = object.AddComponent<HookLog>(log, "probe").PointerHooks();
    EXPECT_EQ(hooks, PointerHookBit(PointerHook::Down) | PointerHookBit(PointerHook::Up) |
                         PointerHookBit(PointerHook::Click) | PointerHookBit(PointerHook::Exit));
    EXPECT_EQ(object.AddComponent<UiImage>().PointerHooks(), 0);
    EXPECT_EQ(object.AddComponent<DragLog>(log).PointerHooks(), PointerHookBit(PointerHook::BeginDrag) |
                                                                    PointerHookBit(PointerHook::Drag) |
                                                                    PointerHookBit(PointerHook::EndDrag));
}

TEST_F(CanvasInput, TouchesGoToTheFrontmostTargetBySiblingSortOrderAndLayer) {
    std::vector<std::string> log;
    SceneObject& back = Panel(Root(), "Back", {300, 300}, {200, 200});
    back.AddComponent<HookLog>(log, "back");
    SceneObject& front = Panel(Root(), "Front", {300, 300}, {200, 200});
    front.AddComponent<HookLog>(log, "front");

    Tap({300, 300});
    EXPECT_EQ(log, (std::vector<std::string>{"front:down", "front:up", "front:click", "front:exit"}));

    // Sibling order decides: moving the back panel last puts it in front.
    log.clear();
    back.GetTransform().SetAsLastSibling();
    Tap({300, 300});
    EXPECT_EQ(log.front(), "back:down");

    // A canvas of a higher sort order (the popups) takes the touch before the game's canvas...
    Canvas& popups = CreateCanvas(engine, "Popups", 10);
    SceneObject& dialog = Panel(popups.Object(), "Dialog", {300, 300}, {100, 100});
    dialog.AddComponent<HookLog>(log, "dialog");
    log.clear();
    Tap({300, 300});
    EXPECT_EQ(log.front(), "dialog:down");

    // ...and layer 20 goes above the popup backdrop, whatever its canvas.
    SceneObject& tutorialHand = Panel(Root(), "Hand", {300, 300}, {50, 50});
    tutorialHand.SetLayer(ABOVE_POPUP_BACKDROP_LAYER);
    tutorialHand.AddComponent<HookLog>(log, "hand");
    log.clear();
    Tap({300, 300});
    EXPECT_EQ(log.front(), "hand:down");
}

TEST_F(CanvasInput, AGroupThatDoesNotBlockRaycastsLetsTouchesThroughItsWholeSubtree) {
    std::vector<std::string> log;
    Panel(Root(), "Game", {540, 960}, {1080, 1920}).AddComponent<HookLog>(log, "game");
    SceneObject& fading = CreateStretchedUiObject(Root(), "FadingPopup");
    CanvasGroup& group = fading.AddComponent<CanvasGroup>();
    Panel(fading, "Button", {540, 960}, {300, 120}).AddComponent<HookLog>(log, "button");

    Tap({540, 960});
    EXPECT_EQ(log.front(), "button:down");

    group.blocksRaycasts = false;
    log.clear();
    Tap({540, 960});
    EXPECT_EQ(log.front(), "game:down");

    // A label does not catch touches unless asked, so text over the game never swallows them.
    group.blocksRaycasts = true;
    fading.SetActive(false);
    CreateUiObject(Root(), "Caption", {0, 0}, {540, 960}, {600, 100}).AddComponent<UiLabel>().text = "Tap";
    log.clear();
    Tap({540, 960});
    EXPECT_EQ(log.front(), "game:down");
}

TEST_F(CanvasInput, AClickNeedsTheReleaseWithinTheDragThresholdOtherwiseTheStripBehindDrags) {
    std::vector<std::string> log;
    SceneObject& strip = Panel(Root(), "Strip", {540, 960}, {1080, 600});
    DragLog& drags = strip.AddComponent<DragLog>(log);
    SceneObject& cell = Panel(strip, "Cell", {540, 300}, {300, 300});
    UiButton& button = cell.AddComponent<UiButton>();
    int clicks = 0;
    button.AddOnClick(cell, [&clicks] { ++clicks; });

    // 10 reference pixels are 5 window pixels on this half-size window.
    EXPECT_FLOAT_EQ(input.DragThreshold(), 5.0f);
    input.PointerDown(0, Window({540, 960}));
    input.PointerMove(0, Window({540, 960}) + glm::vec2(4.0f, 0.0f));
    input.PointerUp(0, Window({540, 960}) + glm::vec2(4.0f, 0.0f));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log.empty());

    input.PointerDown(0, Window({540, 960}));
    EXPECT_EQ(button.State(), ButtonState::Pressed);
    input.PointerMove(0, Window({540, 960}) + glm::vec2(30.0f, 0.0f));
    // The strip took the drag: the cell's press ends at once.
    EXPECT_NE(button.State(), ButtonState::Pressed);
    input.PointerUp(0, Window({540, 960}) + glm::vec2(30.0f, 0.0f));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"strip:begin", "strip:end"}));
    // Positions reach the hooks in screen pixels with y up.
    EXPECT_EQ(drags.lastPosition, glm::vec2(300.0f, 480.0f));
}

TEST_F(CanvasInput, AButtonsListenersDieWithTheirOwnersAndOnlyAnInteractableButtonClicks) {
    SceneObject& object = Panel(Root(), "Play", {540, 960}, {300, 120});
    UiButton& button = object.AddComponent<UiButton>();
    SceneObject& popup = CreateUiObject(Root(), "Popup");
    std::vector<std::string> heard;
    button.AddOnClick(popup, [&heard] { heard.push_back("popup"); });
    button.AddOnClick(object, [&heard] { heard.push_back("button"); });

    Tap({540, 960});
    EXPECT_EQ(heard, (std::vector<std::string>{"popup", "button"}));

    popup.Destroy();
    heard.clear();
    Tap({540, 960});  // the popup is gone at the end of this phase; already deaf now
    engine.Frame();
    Tap({540, 960});
    EXPECT_EQ(heard, (std::vector<std::string>{"button", "button"}));
    EXPECT_EQ(button.OnClickCount(), 1u);

    button.SetInteractable(false);
    heard.clear();
    Tap({540, 960});
    EXPECT_TRUE(heard.empty());

    // A group above that is not interactable disables the button too.
    button.SetInteractable(true);
    CanvasGroup& group = Root().AddComponent<CanvasGroup>();
    group.interactable = false;
    Tap({540, 960});
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(button.State(), ButtonState::Disabled);
}

TEST_F(CanvasInput, APressedButtonSquashesAndSpringsBack) {
    SceneObject& object = Panel(Root(), "Play", {540, 960}, {300, 120});
    object.AddComponent<UiButton>();
    input.PointerDown(0, Window({540, 960}));
    engine.RunFrames(10);
    EXPECT_NEAR(object.GetTransform().LocalScale().x, 0.92f, 1e-3f);
    input.PointerUp(0, Window({540, 960}));
    engine.RunFrames(20);
    EXPECT_NEAR(object.GetTransform().LocalScale().x, 1.0f, 1e-3f);
}

TEST_F(CanvasInput, SwitchedOffTheInputDropsTouchesAndLetsGoOfAHeldButtonWithoutAClick) {
    std::vector<std::string> log;
    Panel(Root(), "Button", {540, 960}, {300, 120}).AddComponent<HookLog>(log, "button");
    input.PointerDown(0, Window({540, 960}));
    UiInput::Find(engine)->SetEnabled(false);
    input.PointerUp(0, Window({540, 960}));
    Tap({540, 960});
    EXPECT_EQ(log, (std::vector<std::string>{"button:down", "button:up", "button:exit"}));

    input.SetEnabled(true);
    log.clear();
    Tap({540, 960});
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(CanvasInput, EverySampleMeetsTheUiAsItIsThenEvenOneFedFromAHandler) {
    // Samples are routed against a layout kept between them: whatever moved in between, and a
    // sample fed while another is being routed, must still find the UI as it is.
    std::vector<std::string> log;
    SceneObject& panel = Panel(Root(), "Panel", {300, 300}, {200, 200});
    panel.AddComponent<HookLog>(log, "panel");
    Tap({300, 300});
    EXPECT_EQ(log.front(), "panel:down");

    // Moved through its layout, then through its transform, between two samples.
    RectOf(panel).layout.anchoredPosition = {700, 700};
    log.clear();
    Tap({300, 300});
    EXPECT_TRUE(log.empty());
    Tap({700, 700});
    EXPECT_EQ(log.front(), "panel:down");
    panel.GetTransform().SetLocalPosition(panel.GetTransform().LocalPosition() +
                                          glm::vec3{0.0f, -400.0f, 0.0f});
    log.clear();
    Tap({700, 300});
    EXPECT_EQ(log.front(), "panel:down");

    // A press whose handler moves the pressed panel away and presses another finger where it was:
    // the inner press already finds the panel gone and reaches what lies below.
    panel.SetActive(false);
    Panel(Root(), "Below", {540, 960}, {300, 300}).AddComponent<HookLog>(log, "below");
    SceneObject& relay = Panel(Root(), "Relay", {540, 960}, {300, 300});
    relay.AddComponent<PressRelay>(log, input, Window({540, 960}));
    log.clear();
    Tap({540, 960});
    EXPECT_EQ(
        log, (std::vector<std::string>{"relay:down", "below:down", "below:up", "below:click", "below:exit"}));
    log.clear();
    Tap({540, 1560});
    EXPECT_EQ(log.front(), "relay:down");
}

TEST_F(CanvasInput, AHandlerThatDestroysItsPopupMidTapIsSafe) {
    SceneObject& popup = CreateStretchedUiObject(Root(), "Popup");
    SceneObject& close = Panel(popup, "Close", {540, 960}, {100, 100});
    UiButton& button = close.AddComponent<UiButton>();
    button.AddOnClick(popup, [&popup] { popup.Destroy(); });
    Tap({540, 960});
    engine.Frame();
    EXPECT_EQ(Root().ChildCount(), 0);
    Tap({540, 960});
    EXPECT_EQ(input.HitTest({270, 480}), nullptr);
}

TEST_F(CanvasInput, ARectMaskHidesTheTouchablePartsOfItsChildrenOutsideIt) {
    std::vector<std::string> log;
    SceneObject& viewport = Panel(Root(), "Viewport", {540, 960}, {400, 400});
    viewport.GetComponent<UiImage>()->raycastTarget = false;
    viewport.AddComponent<UiRectMask>();
    // A cell scrolled half out of the viewport's right edge.
    Panel(viewport, "Cell", {400, 200}, {200, 200}).AddComponent<HookLog>(log, "cell");

    Tap({720, 960});  // inside the viewport and the cell
    Tap({780, 960});  // on the cell, outside the viewport
    EXPECT_EQ(log, (std::vector<std::string>{"cell:down", "cell:up", "cell:click", "cell:exit"}));
}

TEST_F(CanvasInput, WindowEventsArePointerSamplesInDrawablePixelsWithYDown) {
    std::vector<std::string> log;
    Panel(Root(), "Corner", {100, 100}, {200, 200}).AddComponent<HookLog>(log, "corner");
    PlatformEvent down{PlatformEventType::PointerDown, 1, {50.0f, 910.0f}};
    EXPECT_TRUE(input.Handle(down));
    EXPECT_EQ(log, (std::vector<std::string>{"corner:down"}));
    EXPECT_TRUE(input.Handle({PlatformEventType::PointerUp, 1, {50.0f, 910.0f}}));
    EXPECT_EQ(log.size(), 4u);

    PlatformEvent resized{PlatformEventType::Resized};
    resized.size = {1080, 1920};
    EXPECT_FALSE(input.Handle(resized));
    EXPECT_FLOAT_EQ(input.DragThreshold(), 10.0f);
}
