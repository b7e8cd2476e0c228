/*
 * Exercises the popup manager as a stack: opening, reusing, closing, the blocker behind the
 * popups, the OK and negative actions, and the back key. The fixture builds the overlay objects
 * and the manager by hand and records open and close events as text lines. Tests then compare the
 * returned popup, the size of the open list, the blocker's state and those lines. Closing the top
 * popup hands control back to the one below, so the current popup, its type and the blocker's
 * press setting must change together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/popup/popup_manager.h"
#include "core/popup/popup_templates.h"
#include "core/ui/overlays.h"
#include "core_fixture.h"
#include "engine/canvas/ui_button.h"
#include "engine/scene/lifecycle.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_registry.h"
#include "log_capture.h"

namespace {

using Lines = std::vector<std::string>;

// Searches the object itself and then its children, depth first. A match by name ends the search
// in that branch, even if the object has no button; the caller then goes on with the next sibling.
engine::UiButton* FindButton(engine::SceneObject& object, std::string_view name) {
    if (object.Name() == name) return object.GetComponent<engine::UiButton>();
    for (int i = 0; i < object.ChildCount(); ++i) {
        if (engine::UiButton* found = FindButton(object.Child(i), name)) return found;
    }
    return nullptr;
}

// The popup manager as the first scene sets it up: popup list, popup layer and back blocker.
class Popups : public CoreFixture {
protected:
    Popups() {
        core::RegisterPopupTemplates(engine->Templates());
        engine::Scene& scene = engine->Scenes().KeepAlive();
        // The manager's fields are filled in between BeginConstruction and EndConstruction, so
        // they are set before the first frame runs.
        engine->GetLifecycle().BeginConstruction();
        overlays = core::BuildOverlays(scene);
        auto& manager = scene.CreateObject("PopupManager").AddComponent<core::PopupManager>();
        manager.PrefabPopupList = core::POPUP_LIST_TEMPLATE;
        manager.ParentPopupGroup = overlays.popupGroup;
        manager.ObjBackBlocking = overlays.backBlocker;
        manager.EventTriggerBackBlocking = overlays.backBlockerTrigger;
        engine->GetLifecycle().EndConstruction();
        engine->Frame();
        // Writes lines such as: open PopupCommonInfo "Notice". The quoted part is left out when
        // the popup has no title.
        core::Services().trace.popup = [this](core::PopupTraceAction action, std::string_view type,
                                              std::string_view title) {
            trace.push_back(std::string(action == core::PopupTraceAction::Open ? "open " : "close ") +
                            std::string(type) + (title.empty() ? "" : " \"" + std::string(title) + "\""));
        };
    }
    // The callback captures this fixture, so it is removed before the fixture's members go away.
    ~Popups() override { core::Services().trace.popup = {}; }

    core::PopupManager& Manager() { return *core::PopupManager::Instance(); }
    bool BlockerActive() { return overlays.backBlocker.Get()->ActiveSelf(); }
    bool BlockerPressOn() { return overlays.backBlockerTrigger.Get()->pressEnabled; }
    // Calls the trigger's handler directly and does not look at pressEnabled, so whether a press
    // counts is left to the code under test.
    void PressBlocker() {
        engine::PointerEventData event;
        overlays.backBlockerTrigger.Get()->OnPointerDown(event);
    }
    int OpenCount() { return static_cast<int>(Manager().listOpenedPopupObject.size()); }

    core::OverlayObjects overlays;
    Lines trace;
};

TEST_F(Popups, TheTypeOnTopIsReturnedAgainButATypeBelowStacksASecondOne) {
    EXPECT_FALSE(BlockerActive());
    core::Popup* info = Manager().Open(core::PopupType::PopupCommonInfo, true);
    ASSERT_NE(info, nullptr);
    // The second request gives back the same popup and adds no trace line, which is why four Open
    // calls leave three lines at the end.
    EXPECT_EQ(Manager().Open(core::PopupType::PopupCommonInfo, true), info);
    EXPECT_EQ(OpenCount(), 1);

    core::Popup* alarm = Manager().Open(core::PopupType::PopupCommonAlarm, true);
    // Info is open but no longer on top, so this request makes a new popup instead of raising the
    // old one.
    core::Popup* secondInfo = Manager().Open(core::PopupType::PopupCommonInfo, true);
    ASSERT_NE(secondInfo, nullptr);
    EXPECT_NE(secondInfo, info);
    EXPECT_EQ(OpenCount(), 3);
    EXPECT_EQ(Manager().CurrentPopup.Get(), secondInfo);
    EXPECT_TRUE(Manager().IsOpendPopupObject(core::PopupType::PopupCommonAlarm));
    EXPECT_TRUE(BlockerActive());
    // Newest on top: the last child of the popup layer.
    engine::SceneObject& layer = *overlays.popupGroup.Get();
    EXPECT_EQ(&layer.Child(layer.ChildCount() - 1), &secondInfo->Object());
    EXPECT_EQ(trace, (Lines{"open PopupCommonInfo \"Notice\"", "open PopupCommonAlarm \"Oops!\"",
                            "open PopupCommonInfo \"Notice\""}));
    (void)alarm;
}

TEST_F(Popups, OkAndNegativeCloseFirstUnlessHeld) {
    struct Case {
        bool held;
        bool negative;
        bool staysOpen;
    };
    // The fields are held, negative, staysOpen. In all four cases staysOpen equals held, whichever
    // button is used.
    for (const Case& c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, false},
                          Case{true, true, true}}) {
        SCOPED_TRACE(std::string(c.negative ? "negative" : "OK") + (c.held ? " held" : ""));
        bool openWhenRun = false;
        int runs = 0;
        // Records whether a popup is still open at the moment the action runs, which tells closing
        // before the action from closing after it.
        const core::Popup::Action action = [&] {
            ++runs;
            openWhenRun = Manager().IsOpenPopupNow();
        };
        // The action goes into the OK slot or the negative slot, and the matching hold flag
        // follows it; the other slot stays empty.
        core::Popup* popup = Manager().Open(
            core::PopupType::PopupCommonYesNo, true, {}, c.negative ? core::Popup::Action{} : action,
            c.negative ? action : core::Popup::Action{}, !c.negative && c.held, c.negative && c.held);
        ASSERT_NE(popup, nullptr);
        c.negative ? popup->OnEventNegative() : popup->OnEventOK();
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(openWhenRun, c.staysOpen);
        EXPECT_EQ(Manager().IsOpenPopupNow(), c.staysOpen);
        // Clears away the popup that a held case leaves open, so the next case starts with none.
        Manager().CloseAllPopup(false);
        engine->Frame();
    }
}

TEST_F(Popups, ClosingTheTopBringsBackTheLowerOneWithItsBlockerPressAndTheBlockerStays) {
    core::Popup* lower = Manager().Open(core::PopupType::PopupCommonInfo, true);
    // Opened with false as second argument, so the blocker stays visible but a press on it is
    // switched off.
    Manager().Open(core::PopupType::Rating, false);
    EXPECT_FALSE(BlockerPressOn());

    Manager().Close();
    EXPECT_EQ(Manager().CurrentPopup.Get(), lower);
    EXPECT_EQ(Manager().CurrentPopupType, core::PopupType::PopupCommonInfo);
    EXPECT_TRUE(lower->Object().ActiveSelf());
    // The press setting belongs to the popup on top: the lower one was opened with true, so it
    // comes back on when that popup is current again.
    EXPECT_TRUE(BlockerPressOn());
    EXPECT_TRUE(BlockerActive());

    Manager().Close();
    EXPECT_FALSE(Manager().IsOpenPopupNow());
    EXPECT_FALSE(BlockerActive());
    // Closing the last popup also resets the current type and hides the blocker.
    EXPECT_EQ(Manager().CurrentPopupType, core::PopupType::PopupNone);
    // With nothing open a close only resets.
    Manager().Close();
    EXPECT_FALSE(Manager().IsOpenPopupNow());
}

TEST_F(Popups, BlockerPressClosesOnlyAPopupOpenedWithTheBackCloseAndWillingToClose) {
    int closes = 0;
    // With the back close off, the press must neither close this popup nor run its close action.
    Manager().Open(core::PopupType::PopupCommonInfo, false, [&] { ++closes; });
    PressBlocker();
    EXPECT_EQ(OpenCount(), 1);

    core::Popup* willing = Manager().Open(core::PopupType::PopupCommonAlarm, true, [&] { ++closes; });
    // Opening with the back close is not enough; the popup itself can still refuse, and the press
    // then leaves both popups open.
    willing->UseClosingByBlocker = false;
    PressBlocker();
    EXPECT_EQ(OpenCount(), 2);

    willing->UseClosingByBlocker = true;
    PressBlocker();
    EXPECT_EQ(OpenCount(), 1);
    // Just the upper popup's close action has run, so the count is 1 and not 2.
    EXPECT_EQ(closes, 1);
    // The lower one was opened without the back close: the press is off again.
    PressBlocker();
    EXPECT_EQ(OpenCount(), 1);
}

TEST_F(Popups, CloseAllClosesTopFirstWithoutCloseActions) {
    int closes = 0;
    Manager().Open(core::PopupType::PopupCommonInfo, true, [&] { ++closes; });
    Manager().Open(core::PopupType::Test1, true, [&] { ++closes; });
    // Drops the two open lines, so that the comparison below sees closes alone.
    trace.clear();
    Manager().CloseAllPopup(false);
    EXPECT_EQ(closes, 0);
    // Test1 was opened last and closes first. It has no title, so its line carries no quotes.
    EXPECT_EQ(trace, (Lines{"close Test1", "close PopupCommonInfo \"Notice\""}));
    EXPECT_FALSE(Manager().IsOpenPopupNow());
    EXPECT_FALSE(BlockerActive());
    EXPECT_EQ(Manager().CurrentPopup.Get(), nullptr);
}

TEST_F(Popups, ATypeWithoutTemplateOrWithoutPopupGivesNothing) {
    LogCapture log;
    EXPECT_EQ(Manager().Open(core::PopupType::GameOver, true), nullptr);
    // This template builds an object without a popup component, which is a different failure from
    // having no template at all.
    engine->Templates().Register(core::PopupTemplateName(core::PopupType::Skin), [](engine::SceneObject&) {});
    EXPECT_EQ(Manager().OpenCommonPopup(core::PopupType::Skin, "Skin", "select"), nullptr);
    // Runs a frame before counting children, so the object made from the empty template has time
    // to be removed from the layer.
    engine->Frame();
    EXPECT_FALSE(Manager().IsOpenPopupNow());
    EXPECT_FALSE(BlockerActive());
    EXPECT_EQ(overlays.popupGroup.Get()->ChildCount(), 1);  // only the blocker
    EXPECT_TRUE(trace.empty());
}

TEST_F(Popups, CommonPopupGetsItsTextsAndTheTraceShowsTheTitle) {
    core::PopupCommon* popup =
        Manager().OpenCommonPopup(core::PopupType::PopupCommonYesNo, "LEVEL 3", "No, Thanks");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->TextTitle, "LEVEL 3");
    EXPECT_EQ(popup->TextMessage, "No, Thanks");
    // OpenCommonPopup was given no blocker setting, and the press is on by default.
    EXPECT_TRUE(BlockerPressOn());
    popup->SetText("", "", "ignored");
    EXPECT_EQ(popup->TextTitle, "LEVEL 3");
    EXPECT_EQ(trace, (Lines{"open PopupCommonYesNo \"LEVEL 3\""}));
}

TEST_F(Popups, OverlapPopupHasTheBlockerDirectlyBelowItWhileOpen) {
    Manager().Open(core::PopupType::PopupCommonInfo, true);
    // The ninth argument, true here, asks for the overlap placement that the test is about.
    core::Popup* top =
        Manager().Open(core::PopupType::PopupCommonAlarm, true, {}, {}, {}, false, false, false, true);
    engine::Transform& blocker = overlays.backBlocker.Get()->GetTransform();
    // Siblings are drawn in index order, so the blocker sits right under the top popup and covers
    // the info popup below it.
    EXPECT_EQ(blocker.GetSiblingIndex() + 1, top->GetTransform().GetSiblingIndex());
    Manager().Close();
    // Once the overlapping popup is gone, the blocker returns to index 0, beneath the remaining
    // popup.
    EXPECT_EQ(blocker.GetSiblingIndex(), 0);
}

TEST_F(Popups, RatingOkOpensTheStorePageFromTheSettings) {
    std::vector<std::string> opened;
    // Collects the addresses instead of opening them, so the number and the text of the requests
    // can be checked.
    core::Services().openUrl = [&](std::string_view url) { opened.emplace_back(url); };
    core::Services().gameSettings.BundleName = "com.example.runner";

    // As the result screen asks for it: no back close, OK opens the store.
    core::Popup* rating = Manager().Open(
        core::PopupType::Rating, false, {}, [] { core::RatingPopup::OpenStorePage(); }, {}, false, false,
        false, false, false, true);
    // The cast also fails on null, so this covers both a missing popup and one of the wrong type.
    ASSERT_NE(dynamic_cast<core::RatingPopup*>(rating), nullptr);
    // Bots and scripts tap the pills by these names.
    engine::UiButton* ok = FindButton(rating->Object(), core::RATING_OK_BUTTON);
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(FindButton(rating->Object(), core::RATING_CLOSE_BUTTON), nullptr);
    // Clicking the real button runs the whole path: the popup closes, and its OK action asks for
    // the store page of the bundle name.
    ok->Click();
    EXPECT_EQ(opened, (std::vector<std::string>{"market://details?id=com.example.runner"}));
    EXPECT_FALSE(Manager().IsOpenPopupNow());

    // "Later" declines: the popup goes and no store page opens.
    core::Popup* again = Manager().Open(
        core::PopupType::Rating, false, {}, [] { core::RatingPopup::OpenStorePage(); }, {}, false, false,
        false, false, false, true);
    ASSERT_NE(again, nullptr);
    engine::UiButton* later = FindButton(again->Object(), core::RATING_CLOSE_BUTTON);
    ASSERT_NE(later, nullptr);
    later->Click();
    engine->Frame();
    // The count is still 1 from the first popup, so the later button ran no OK action.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_FALSE(Manager().IsOpenPopupNow());

    // A store page address in the settings replaces the default start of the link, and the bundle
    // name is still added at the end.
    core::Services().gameSettings.storePageUrl = "https://store.example/app?id=";
    EXPECT_EQ(core::RatingPopup::StoreLink(), "https://store.example/app?id=com.example.runner");
}

}  // namespace

TEST_F(Popups, TheBackKeyGoesToAFullScreenAdAndOtherwiseQuitsWithPopupsOpen) {
    bool adShowing = true;
    int adBackKeys = 0;
    // Returning true means the ad has taken the key. The counter goes up just in that case, so the
    // later key press without an ad does not change it.
    core::Services().adNetwork.takeBackKey = [&] {
        adBackKeys += adShowing ? 1 : 0;
        return adShowing;
    };
    Manager().Open(core::PopupType::PopupCommonInfo, true);
    Manager().Open(core::PopupType::PopupCommonAlarm, true, {}, {}, {}, false, false, false, false, true);

    core::ReportBackKey();  // the ad covers both popups
    EXPECT_EQ(adBackKeys, 1);
    EXPECT_EQ(OpenCount(), 2);
    adShowing = false;
    // The key taken by the ad must not also reach the game, so the flag is still unset here.
    EXPECT_FALSE(core::Services().backKeyPressed);
    core::ReportBackKey();  // no ad: the game quits, popups open or not
    EXPECT_EQ(OpenCount(), 2);
    // The popups are left as they were, and the key is passed on through this flag.
    EXPECT_TRUE(core::Services().backKeyPressed);
}
