/*
 * Drives a button model with pointer events, switches and elapsed time, then checks the state,
 * clicks and tint that result. Hover, press and the interactable switches are separate inputs from
 * which one visible state is derived, and listeners hear about each change. The last test covers
 * the callback list itself, whose listeners may edit it during a call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/button_model.h"

namespace engine {
namespace {

using S = ButtonState;

TEST(ButtonModel, StatesFollowPointerAndInteractableSwitches) {
    ButtonModel button;
    std::vector<std::pair<S, S>> changes;
    (void)button.onStateChanged.Add([&](S from, S to, bool) { changes.emplace_back(from, to); });

    button.PointerEnter();
    EXPECT_EQ(button.State(), S::Highlighted);
    button.PointerDown();
    EXPECT_EQ(button.State(), S::Pressed);
    // Leaving does not end the press: it only hides it, so coming back without a new down shows
    // Pressed again.
    button.PointerExit();  // slid off while down
    EXPECT_EQ(button.State(), S::Normal);
    button.PointerEnter();
    EXPECT_EQ(button.State(), S::Pressed);
    button.PointerUp();
    EXPECT_EQ(button.State(), S::Highlighted);
    button.SetInteractable(false);
    EXPECT_EQ(button.State(), S::Disabled);
    // Hover outlives being disabled, so this returns to Highlighted. Only the recorded list of
    // changes below proves it.
    button.SetInteractable(true);
    button.SetGroupsAllowInteraction(false);  // a group above switched off
    EXPECT_EQ(button.State(), S::Disabled);
    // Interactable() reports the button's own switch, while IsInteractable() also takes the groups
    // above into account.
    EXPECT_TRUE(button.Interactable());
    EXPECT_FALSE(button.IsInteractable());

    const std::vector<std::pair<S, S>> expected{{S::Normal, S::Highlighted},   {S::Highlighted, S::Pressed},
                                                {S::Pressed, S::Normal},       {S::Normal, S::Pressed},
                                                {S::Pressed, S::Highlighted},  {S::Highlighted, S::Disabled},
                                                {S::Disabled, S::Highlighted}, {S::Highlighted, S::Disabled}};
    EXPECT_EQ(changes, expected);
}

TEST(ButtonModel, TouchPressWithoutHoverAndDeactivationMidPress) {
    ButtonModel button;
    bool instant = false;
    (void)button.onStateChanged.Add([&](S, S, bool i) { instant = i; });
    button.PointerDown();  // a touch sends no enter before its down
    EXPECT_EQ(button.State(), S::Pressed);
    button.ClearPointerState();
    EXPECT_EQ(button.State(), S::Normal);
    EXPECT_TRUE(instant);
    // No time has been advanced, so the tint must have jumped to normal instead of fading.
    EXPECT_EQ(button.Tint(), button.colors.normal);
}

TEST(ButtonModel, ClicksOnlyWhileInteractable) {
    ButtonModel button;
    int clicks = 0;
    (void)button.onClick.Add([&] { ++clicks; });
    button.Click();
    button.SetInteractable(false);
    button.Click();
    // Switched back on so that the third click is stopped by the group alone.
    button.SetInteractable(true);
    button.SetGroupsAllowInteraction(false);
    button.Click();
    EXPECT_EQ(clicks, 1);
}

TEST(ButtonModel, TintFadesOverTheFadeDuration) {
    ButtonModel button;
    button.colors.fadeDuration = 0.1f;
    button.PointerDown();
    EXPECT_EQ(button.Tint(), glm::vec4(1.0f));
    button.Advance(0.05f);
    EXPECT_NEAR(button.Tint().r, (1.0f + button.colors.pressed.r) * 0.5f, 1e-5f);
    // The total is now 0.11 s against a fade of 0.1 s, so the blend must stop at the pressed
    // colour and not run past it.
    button.Advance(0.06f);
    EXPECT_EQ(button.Tint(), button.colors.pressed);

    button.transition = ButtonTransition::None;  // a button that swaps objects instead
    EXPECT_EQ(button.Tint(), glm::vec4(1.0f));
}

TEST(CallbackList, ListenersMayRemoveThemselvesAndOthersWhileInvoked) {
    CallbackList<> list;
    std::string log;
    // Captured by reference because an id is known only after Add returns.
    CallbackList<>::Id self = 0, later = 0;
    // The self-removing listener keeps using its captured state after removal; it must stay alive.
    auto tag = std::make_shared<std::string>("a");
    self = list.Add([&, tag] {
        list.Remove(self);
        log += *tag;
    });
    (void)list.Add([&] {
        log += "b";
        // Runs again in the second round, when that id is already gone, so removing an unknown id
        // must do no harm.
        list.Remove(later);
    });
    later = list.Add([&] { log += "c"; });
    (void)list.Add([&] {
        log += "d";
        (void)list.Add([&] { log += "e"; });
    });
    // Leaves the listener's own copy as the last owner of the string, so destroying the listener
    // inside Remove would break its next line.
    tag.reset();

    list.Invoke();
    EXPECT_EQ(log, "abd");
    log.clear();
    list.Invoke();
    EXPECT_EQ(log, "bde");  // the listener added during the first round runs now
    // What remains is "b", "d" and two copies of "e", one added in each round.
    EXPECT_EQ(list.Size(), 4u);
}

}  // namespace
}  // namespace engine
