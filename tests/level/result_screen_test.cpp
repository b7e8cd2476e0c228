/*
 * Drives the result popup from the events that end a run to the closing of the popup, with a
 * headless engine and a video that ends when the test says so. The fixture loads the level scene
 * and a popup layer outside it; a test raises a death or a goal, runs frames until the popup
 * appears, presses its buttons by name and reads the money, the level, the recorded events and the
 * number of scene loads. Further tests measure text and icon contrast, and the timing of the jewel
 * flight and of the counter's squash. Time advances only through frames, 50 to the second, which
 * is why the time limits leave room for a frame or more.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/game/game_manager.h"
#include "core/popup/popup_manager.h"
#include "core/popup/popup_templates.h"
#include "core/progress/ad_watch_log.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_button.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_label.h"
#include "engine/canvas/ui_object.h"
#include "engine/render/color.h"
#include "engine/scene/object_pool.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template_registry.h"
#include "level/color_themes.h"
#include "level/game_over_ui.h"
#include "level/jewel_icon.h"
#include "level/level_content.h"
#include "level/level_services.h"
#include "level/money_ui.h"
#include "level/timer_ui.h"
#include "level_fixture.h"
#include "support/label_contrast.h"

namespace {

using level::GameOverUI;
using level_test::BusRecorder;
using level_test::LevelFixture;

// The level's objects in a "Game" scene, a popup layer and a rewarded video the test finishes.
class ResultScreenTest : public LevelFixture {
protected:
    ResultScreenTest() {
        level::ResetServices();
        // The video does not end by itself: its handler is kept, and the test calls it with true
        // for watched to the end or false for closed early.
        level::Services().showRewardAVIAd = [this](level::LevelServices::CloseHandler handler) {
            ++videosShown;
            pendingVideo = std::move(handler);
        };
        level::RegisterLevelTemplates(engine->Templates());
        core::RegisterPopupTemplates(engine->Templates());
        engine::Scene& keep = engine->Scenes().KeepAlive();
        engine::SceneObject& layer = engine::CreateStretchedUiObject(
            engine::CreateCanvas(keep, "PopupCanvas", 10).Object(), "PopupLayer");
        engine::SceneObject& holder = keep.CreateObject("PopupManager");
        // Inactive until its fields are set, so the manager is not switched on without its popup
        // list and parent.
        holder.SetActive(false);
        auto& popups = holder.AddComponent<core::PopupManager>();
        popups.PrefabPopupList = core::POPUP_LIST_TEMPLATE;
        popups.ParentPopupGroup = layer.GetHandle();
        holder.SetActive(true);
        engine->Scenes().Register("Game", [this](engine::Scene& scene) {
            // Counts builds of the scene. The load below makes it 1, so a test that expects one
            // reload looks for 2.
            ++gameLoads;
            level::AddLevelObjects(scene);
        });
        engine->Scenes().Load("Game", engine::LoadMode::Immediate);
        engine->RunFrames(2);
        // Added after the load and its first frames, so events raised during them are not in the
        // list.
        bus = &Record({core::EVENT_TYPE::HIDE_CONTINUE, core::EVENT_TYPE::REVIVE,
                       core::EVENT_TYPE::FB_EVENT_REWARD, core::EVENT_TYPE::MONEY_UI_POP,
                       core::EVENT_TYPE::UPDATE_MONEY_UI, core::EVENT_TYPE::OPEN_COMPLETE});
    }
    // Runs before the base fixture's destructor and drops the video function, which holds a
    // pointer to this object.
    ~ResultScreenTest() override { level::ResetServices(); }

    // Null unless the game over popup is open and is also the current one; with another popup on
    // top the cast fails and gives null too. The pointer is good only while the popup lives, so
    // tests fetch it again after closing.
    GameOverUI* Result() const {
        core::PopupManager* popups = core::PopupManager::Existing();
        if (popups == nullptr || !popups->IsOpendPopupObject(core::PopupType::GameOver)) return nullptr;
        return dynamic_cast<GameOverUI*>(popups->CurrentPopup.Get());
    }
    void Seconds(float seconds) { engine->RunFrames(static_cast<int>(seconds * 50.0f + 0.5f)); }
    // Runs frames until the result popup shows; the seconds it took.
    float UntilResult() {
        const double start = engine->Time();
        // Stops after 500 frames, 10 s, without reporting a failure, so the caller has to check
        // the returned time or Result() itself.
        for (int frame = 0; frame < 500 && Result() == nullptr; ++frame) engine->Frame();
        return static_cast<float>(engine->Time() - start);
    }
    static engine::UiButton& Button(GameOverUI& popup, const std::string& name) {
        std::vector<engine::UiButton*> buttons;
        popup.Object().GetComponentsInChildren(buttons, true);
        for (engine::UiButton* button : buttons)
            if (button->Object().Name() == name) return *button;
        // Throwing names the missing button in the test report, where a null reference would just
        // crash.
        throw std::runtime_error("no button " + name);
    }
    static std::string Text(const engine::Handle<engine::UiLabel>& label) { return label.Get()->Text(); }
    // Covers the whole test so far, not just the latest burst, so a second burst shows up as a
    // larger total.
    std::vector<double> PopTimes() const {
        std::vector<double> times;
        for (const auto& seen : bus->seen)
            if (seen.type == core::EVENT_TYPE::MONEY_UI_POP) times.push_back(seen.time);
        return times;
    }

    int gameLoads = 0;
    int videosShown = 0;
    // Filled when a video is asked for, so a test presses the button before calling it. A later
    // request replaces it.
    level::LevelServices::CloseHandler pendingVideo;
    // Owned by the engine.
    BusRecorder* bus = nullptr;
};

TEST_F(ResultScreenTest, FailedResultCountsDownThenOnlyNoThanksRemainsAndReloadsTheLevel) {
    core::EventManager::Raise<core::EVENT_TYPE::DEAD>();
    // The popup is due 1.5 s after the death; 0.03 s allows for one frame of 0.02 s and rounding.
    EXPECT_NEAR(UntilResult(), 1.5f, 0.03f);
    GameOverUI& result = *Result();
    // The title counts from one while GetLevel() counts from zero, so level 0 reads as LEVEL 1.
    EXPECT_EQ(result.TextTitle, "LEVEL 1");
    EXPECT_EQ(Text(result.evalText), "FAILED");
    EXPECT_EQ(result.evalText.Get()->Color(), result.failTextColor);
    EXPECT_TRUE(result.fail.Get()->ActiveSelf());
    EXPECT_FALSE(result.complete.Get()->ActiveSelf());

    auto* timer = result.Object().GetComponentInChildren<level::TimerUI>();
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(Text(timer->timeText), "8");
    EXPECT_EQ(timer->timeText.Get()->Color(), timer->defaultTextColor);
    std::string shown = "8";
    while (shown != "3") {
        engine->Frame();
        // Going frame by frame, the colour is checked once per change of the number: 7 to 4 must
        // keep the default colour, and 3 is the first to be highlighted.
        if (Text(timer->timeText) != shown) {
            shown = Text(timer->timeText);
            EXPECT_EQ(timer->timeText.Get()->Color(),
                      shown == "3" ? timer->hilightedTextColor : timer->defaultTextColor)
                << shown;
        }
    }
    EXPECT_TRUE(result.continueBtn.Get()->ActiveSelf());
    // Three counts are left, so 3.3 s runs the timer out with a little to spare. The event must
    // come once, not on every frame after zero.
    Seconds(3.3f);
    EXPECT_EQ(bus->Count(core::EVENT_TYPE::HIDE_CONTINUE), 1);
    EXPECT_FALSE(result.continueBtn.Get()->ActiveSelf());

    Button(result, "CloseButton").Click();
    engine->RunFrames(5);
    EXPECT_EQ(Result(), nullptr);
    // The first load and the reload after closing. The level stays at 0, since a failed run does
    // not advance it.
    EXPECT_EQ(gameLoads, 2);
    EXPECT_EQ(core::GameManager::Instance()->GetLevel(), 0);
    EXPECT_EQ(videosShown, 0);
}

TEST_F(ResultScreenTest, TheCardsCaptionsReadAtFourAndAHalfToOneOnTheCardAndItsChip) {
    core::EventManager::Raise<core::EVENT_TYPE::DEAD>();
    UntilResult();
    ASSERT_NE(Result(), nullptr);
    std::vector<engine::UiLabel*> labels;
    Result()->Object().GetComponentsInChildren(labels, true);
    const glm::vec4 card(1.0f);
    const glm::vec4 chip = engine::Rgba(0xF1ECFB);
    int checked = 0;
    for (const engine::UiLabel* label : labels) {
        const std::string& name = label->Object().Name();
        if (name != "Title" && name != "Question" && name != "Earned") continue;
        // Without this count the test would pass with nothing checked if the labels were renamed.
        ++checked;
        EXPECT_GE(engine::ContrastRatio(label->color, card), 4.5f) << name;
        // The title is held to the limit on both backgrounds, the white card and the tinted chip.
        if (name == "Title") {
            EXPECT_GE(engine::ContrastRatio(label->color, chip), 4.5f) << name;
        }
    }
    EXPECT_EQ(checked, 3);
}

// Every text of the game screen and the result popup against what is behind it: the opaque
// image it sits on, or, over the 3D world, its own outline.
TEST_F(ResultScreenTest, EveryTextReadsAtFourAndAHalfToOneAgainstWhatIsBehindIt) {
    core::EventManager::Raise<core::EVENT_TYPE::DEAD>();
    UntilResult();
    ASSERT_NE(Result(), nullptr);
    std::vector<engine::UiLabel*> labels;
    for (int i = 0; i < engine->Scenes().SceneCount(); ++i) {
        engine::Scene& scene = engine->Scenes().SceneAt(i);
        for (int r = 0; r < scene.RootCount(); ++r) scene.Root(r).GetComponentsInChildren(labels, true);
    }
    // Keeps the loop below from passing on an empty or nearly empty list.
    ASSERT_GE(labels.size(), 10u);
    for (const engine::UiLabel* label : labels) {
        EXPECT_GE(test_support::ContrastBehind(*label), 4.5f)
            << label->Object().Name() << " \"" << label->Text() << "\"";
    }
}

// The start screen's round buttons: their white icons over a translucent disc, over the sky of
// every colour theme (top and bottom, so wherever the gradient is behind them).
TEST_F(ResultScreenTest, HudIconsReadAtThreeToOneOverEveryThemesSky) {
    int checked = 0;
    for (const char* name : {"SoundButton", "SkinButton"}) {
        engine::SceneObject* button = engine->Scenes().FindObject(name);
        ASSERT_NE(button, nullptr) << name;
        const auto* disc = button->GetComponent<engine::UiImage>();
        std::vector<engine::UiImage*> images;
        button->GetComponentsInChildren(images, true);
        // The search starts at the button itself, so the disc comes first and the icon second;
        // another image in the button would break the indexes.
        ASSERT_EQ(images.size(), 2u) << name << ": the disc and its icon";
        const engine::UiImage* icon = images[1];
        for (int theme = 0; theme < level::THEME_COUNT; ++theme) {
            for (const std::string_view sky : {level::startColorList[theme], level::endColorList[theme]}) {
                const glm::vec4 behind = level::ThemeColor(sky);
                // Blends the disc over the sky by the disc's alpha, as drawing would, and makes
                // the result opaque for the contrast formula. With alpha 0.25, a sky channel of
                // 0.8 under a disc channel of 0 gives 0.6.
                const glm::vec4 backdrop(glm::mix(glm::vec3(behind), glm::vec3(disc->color), disc->color.a),
                                         1.0f);
                EXPECT_GE(engine::ContrastRatio(icon->color, backdrop), 3.0f) << name << " over #" << sky;
                ++checked;
            }
        }
    }
    // Two buttons, five themes and two sky colours each: 2 * 5 * 2. A new theme changes this
    // number.
    EXPECT_EQ(checked, 20);
}

TEST_F(ResultScreenTest, ReviveNeedsAVideoWatchedToTheEnd) {
    core::EventManager::Raise<core::EVENT_TYPE::DEAD>();
    UntilResult();
    Button(*Result(), "ContinueButton").Click();
    ASSERT_EQ(videosShown, 1);
    // Closed early: the popup stays, nothing is revived and no watched video is stored, and the
    // button must still work for a second try.
    pendingVideo(false);
    EXPECT_NE(Result(), nullptr);
    EXPECT_EQ(bus->Count(core::EVENT_TYPE::REVIVE), 0);
    EXPECT_FALSE(store->GetString(core::AdWatchLog::KEY).has_value());

    Button(*Result(), "ContinueButton").Click();
    pendingVideo(true);
    EXPECT_EQ(bus->Count(core::EVENT_TYPE::REVIVE), 1);
    ASSERT_EQ(bus->Count(core::EVENT_TYPE::FB_EVENT_REWARD), 1);
    EXPECT_EQ(store->GetString(core::AdWatchLog::KEY), std::string(core::AdWatchLog::YES));
    // The revive event comes at once, but the popup needs these frames to go away.
    engine->RunFrames(2);
    EXPECT_EQ(Result(), nullptr);
    // Reviving carries on in the same scene, so there is no second load.
    EXPECT_EQ(gameLoads, 1);
}

TEST_F(ResultScreenTest, ClearedResultPaysAtOnceFliesTenJewelsAndPaysTheBonusOnce) {
    for (int i = 0; i < 7; ++i) core::EventManager::Raise<core::EVENT_TYPE::ON_GET_MONEY>();
    core::EventManager::Raise<core::EVENT_TYPE::ON_ENTER_GOAL>();
    EXPECT_NEAR(UntilResult(), 2.5f, 0.03f);
    const double opened = engine->Time();
    GameOverUI& result = *Result();
    EXPECT_EQ(result.TextTitle, "LEVEL 1");
    EXPECT_EQ(Text(result.evalText), "COMPLETED");
    EXPECT_EQ(Text(result.rewardText), "7");
    // The bonus on offer is five times the 7 jewels earned. It is not paid yet, so the money below
    // is still 7.
    EXPECT_EQ(result.rewardAmount, 35);
    // The earned jewels are already in the account when the popup opens, before any flying jewel
    // has landed.
    EXPECT_EQ(core::GameManager::Instance()->GetMoney(), 7);
    EXPECT_EQ(core::GameManager::Instance()->GetGameClearCount(), 1);
    // The counter is borrowed onto the popup, above its blur.
    auto* counter = engine->Scenes().FindObjectOfType<level::MoneyUI>();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->Object().Parent(), &result.Object());
    EXPECT_EQ(counter->Object().Layer(), level::MoneyUI::ABOVE_POPUP_LAYER);

    // Longer than the latest landing allowed below, 1.461 s, so the whole burst is in the list.
    Seconds(1.6f);
    const std::vector<double> pops = PopTimes();
    ASSERT_EQ(pops.size(), 10u);
    for (double at : pops) {
        // A flight takes 1.1 to 1.2 s, so no jewel may land sooner than 1.1 s after opening, less
        // one frame.
        EXPECT_GE(at - opened, 1.1 - 0.021);
        // The ten jewels start 0.02 s apart, so the last leaves at 0.18 s and lands by 1.38 s;
        // 0.081 s more allows for four frames of waiting.
        EXPECT_LE(at - opened, 9 * 0.02 + 1.2 + 0.081);
    }
    // The ten jewels are for show: the counter reads the 7 that were earned, not 10 or 17.
    EXPECT_EQ(Text(counter->moneyText), "7");

    Button(result, "RewardButton").Click();
    pendingVideo(true);
    // 7 + 35, paid as the video ends and not when the jewels land. With the button hidden, the
    // bonus cannot be taken twice.
    EXPECT_EQ(core::GameManager::Instance()->GetMoney(), 42);
    EXPECT_FALSE(result.rewardBtn.Get()->ActiveSelf());
    // Must be read before more frames run, because the landing jewels add their own events to the
    // end of the list.
    EXPECT_EQ(bus->seen.back().type, core::EVENT_TYPE::FB_EVENT_REWARD);
    EXPECT_EQ(bus->seen.back().payload.ValueOr(std::string()), "Clear Jewel");
    Seconds(1.6f);
    // Ten from the opening and twenty from the bonus.
    EXPECT_EQ(PopTimes().size(), 30u);
    EXPECT_EQ(Text(counter->moneyText), "42");

    Button(result, "CloseButton").Click();
    // The counter is handed back in the click itself, before the reload, so no frame runs in
    // between.
    EXPECT_EQ(counter->Object().Layer(), level::MoneyUI::UI_LAYER);
    engine->RunFrames(5);
    EXPECT_EQ(gameLoads, 2);
    // Clearing moves the level from 0 to 1, which is too early to ask for a rating.
    EXPECT_EQ(core::GameManager::Instance()->GetLevel(), 1);
    EXPECT_FALSE(core::PopupManager::Instance()->IsOpendPopupObject(core::PopupType::Rating));
}

TEST_F(ResultScreenTest, NothingEarnedStillFliesTenJewelsAndClosingAtLevelThreeAsksForARating) {
    // From 0 to 2, shown as LEVEL 3. Clearing it brings the count to 3, where closing the popup
    // opens the rating.
    core::GameManager::Instance()->AddLevel(2);
    core::EventManager::Raise<core::EVENT_TYPE::ON_ENTER_GOAL>();
    UntilResult();
    EXPECT_EQ(Result()->rewardAmount, 0);
    EXPECT_EQ(Result()->TextTitle, "LEVEL 3");
    Seconds(1.6f);
    // The size of the burst does not depend on the reward, which is 0 here.
    EXPECT_EQ(PopTimes().size(), 10u);
    Button(*Result(), "CloseButton").Click();
    EXPECT_TRUE(core::PopupManager::Instance()->IsOpendPopupObject(core::PopupType::Rating));
}

TEST_F(ResultScreenTest, AJewelIconArrivesWhenItSaysAndThenSwitchesOff) {
    engine::SceneObject& parent = engine::CreateCanvas(*engine, "Burst").Object();
    engine::SceneObject& target = engine::CreateUiObject(parent, "Counter");
    target.GetTransform().SetLocalPosition({300.0f, 400.0f, 0.0f});
    // Repeated because the promised arrival may differ from icon to icon within its range; each
    // one is held to its own promise.
    for (int i = 0; i < 5; ++i) {
        engine::SceneObject* icon = engine->Pool().Spawn("JewelEffect");
        icon->GetTransform().SetParent(&parent.GetTransform(), false);
        const double start = engine->Time();
        const size_t before = PopTimes().size();
        // Starts the flight and returns the seconds until the icon lands on the target.
        const float arrival = icon->GetComponent<level::JewelIcon>()->OnCreated(target);
        EXPECT_GE(arrival, 1.1f);
        EXPECT_LE(arrival, 1.2f);
        // 1.25 s rounds up to 63 frames, 1.26 s, which is past the longest promised flight.
        Seconds(1.25f);
        ASSERT_EQ(PopTimes().size(), before + 1);
        // Each of the flight's three waits ends on a frame boundary (50 frames a second).
        EXPECT_GE(PopTimes().back() - start, arrival - 1e-3) << i;
        // Three waits may each run over by up to one frame of 0.02 s, which makes 0.06 s and a
        // little for rounding.
        EXPECT_LE(PopTimes().back() - start, arrival + 0.061) << i;
        // After landing the icon stays on briefly before it switches off, so this needs a few more
        // frames.
        Seconds(0.12f);
        EXPECT_FALSE(icon->ActiveSelf());
    }
}

TEST_F(ResultScreenTest, ASecondMoneyPopRestartsTheSquashFromFullSize) {
    auto* counter = engine->Scenes().FindObjectOfType<level::MoneyUI>();
    ASSERT_NE(counter, nullptr);
    engine::Transform& icon = counter->moneyIcon.Get()->GetTransform();
    core::EventManager::Raise<core::EVENT_TYPE::MONEY_UI_POP>();
    // Stops in the middle of the squash, so that the second pop has something to interrupt.
    engine->RunFrames(4);
    EXPECT_NE(icon.LocalScale(), glm::vec3(1.0f));
    core::EventManager::Raise<core::EVENT_TYPE::MONEY_UI_POP>();
    // No frame has run since the event, so the handler itself must put the scale back. A pop that
    // started from the squashed size would build on the distortion, and quick landings would add
    // up.
    EXPECT_EQ(icon.LocalScale(), glm::vec3(1.0f));
    engine->RunFrames(2);
    EXPECT_GT(icon.LocalScale().x, 1.05f);  // squashing wide again: the first step of a fresh pop
    engine->RunFrames(20);
    // Exact on purpose: a finished pop must leave no remainder in the scale.
    EXPECT_EQ(icon.LocalScale(), glm::vec3(1.0f));
}

}  // namespace
