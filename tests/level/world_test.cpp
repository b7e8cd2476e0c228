/*
 * Runs the level's world component on a test engine and watches it from three sides: the events it
 * puts on the bus, the colours it writes to two shared materials, and the app events it logs.
 * Tests raise the bus events that gameplay would raise, then read the recorder, the saved progress
 * or the log straight after, which works because handlers run inside the raise. App events are
 * logged only once their layer is initialised, so tests that expect them initialise it first. The
 * last test swaps the recording layer for the local one that writes to disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/game/game_manager.h"
#include "core/progress/ad_watch_log.h"
#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template_registry.h"
#include "level/color_themes.h"
#include "level/progress_ui.h"
#include "level/world.h"
#include "level_fixture.h"
#include "track/level_tables.h"
#include "track/track_events.h"

namespace {

using level::World;
using level_test::BusRecorder;
using level_test::LevelFixture;
using PARAM = services::FBAppEvent::PARAM;
using VT = services::FBAppEvent::ValueType;

// Builds a world that has already been through its scene start, so a test body begins with the
// stage request and the theme colour already in the recorder.
class WorldTest : public LevelFixture {
protected:
    // Order matters here. The recorder has to listen before the frame runs, because that frame
    // raises BUILD_STAGE and SET_BG_COLOR, and the materials have to be assigned before it too, or
    // the chosen theme would not reach them.
    WorldTest() {
        // An empty builder is enough: jewel pickups can create their effect by this name, and no
        // test looks at its contents.
        engine->Templates().Register("MoneyGetEffect", [](engine::SceneObject&) {});
        bus = &Record({core::EVENT_TYPE::BUILD_STAGE, core::EVENT_TYPE::SET_BG_COLOR,
                       core::EVENT_TYPE::UPDATE_MONEY_UI, core::EVENT_TYPE::END_GAME});
        world = &engine->CreateObject("World").AddComponent<World>();
        world->groundMaterial = ground;
        world->obstacleMaterial = obstacle;
        engine->Frame();
    }

    // The names and value types of one logged event's parameters, in order.
    static std::vector<std::pair<std::string, VT>> Shape(const services::AppEventParams& params) {
        // Values are left out on purpose of the comparison: a vector of pairs compares element by
        // element, so a missing key, a changed type or a swapped order each make it unequal.
        std::vector<std::pair<std::string, VT>> shape;
        for (const auto& [key, value] : params) shape.emplace_back(key, value.Type());
        return shape;
    }

    // The test keeps its own pointer to each material it hands to the world, which is how it can
    // read back the colours the world painted.
    std::shared_ptr<engine::Material> ground = std::make_shared<engine::Material>(engine::ShaderKind::Lit);
    std::shared_ptr<engine::Material> obstacle = std::make_shared<engine::Material>(engine::ShaderKind::Lit);
    BusRecorder* bus = nullptr;
    World* world = nullptr;
};

TEST_F(WorldTest, SceneStartRequestsTheSavedLevelsStageThenPaintsOneTheme) {
    // Asserting the exact size first keeps the indexing below in range and also rejects any
    // further watched event during scene start.
    ASSERT_EQ(bus->seen.size(), 2u);
    EXPECT_EQ(bus->seen[0].type, core::EVENT_TYPE::BUILD_STAGE);
    EXPECT_EQ(bus->seen[0].sender, world);
    const track::StageRequest* request = bus->seen[0].payload.Get<track::StageRequest>();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->level, 0);
    EXPECT_EQ(request->stage.level, 0);

    EXPECT_EQ(bus->seen[1].type, core::EVENT_TYPE::SET_BG_COLOR);
    // A payload without an int turns into -1, which the next assertion stops. Both range checks
    // must stay ahead of the colour tables, since the theme is picked at run time and is used as
    // their index.
    const int theme = bus->seen[1].payload.ValueOr(-1);
    ASSERT_GE(theme, 0);
    ASSERT_LT(theme, level::THEME_COUNT);
    EXPECT_EQ(ground->GetColor("_Color"), level::ThemeColor(level::groundColorList[theme]));
    EXPECT_EQ(obstacle->GetColor("_Color"), level::ThemeColor(level::obsColorList[theme]));
}

TEST_F(WorldTest, ThemeRowsPairGroundAndObstacleColours) {
    world->SetGroundColor(0);
    world->SetObstacleColor(0);
    EXPECT_EQ(world->groundColor, engine::Rgba(0x2FA481));
    EXPECT_EQ(world->obsColor, engine::Rgba(0xCF3C5B));
    EXPECT_EQ(ground->GetColor("_Color"), engine::Rgba(0x2FA481));
    // The tiles' sides follow the theme in a deeper shade, so the track keeps an edge on any sky.
    for (int theme = 0; theme < level::THEME_COUNT; ++theme) {
        world->SetGroundColor(theme);
        const glm::vec4 top = ground->GetColor("_Color");
        const glm::vec4 side = ground->GetColor("_SideColor");
        for (int channel = 0; channel < 3; ++channel) EXPECT_LT(side[channel], top[channel]) << theme;
        // An equal green to red ratio shows that the side is the top colour scaled down rather
        // than another hue. The check on each channel above only proves that it is darker.
        EXPECT_NEAR(side.g / side.r, top.g / top.r, 1e-4f) << theme;
    }
    for (int theme = 0; theme < level::THEME_COUNT; ++theme) {
        EXPECT_TRUE(level::ParseHtmlColor("#" + std::string(level::startColorList[theme])));
        EXPECT_TRUE(level::ParseHtmlColor("#" + std::string(level::endColorList[theme])));
    }
    // Seven hex digits are refused instead of being cut to six.
    EXPECT_FALSE(level::ParseHtmlColor("#ec97b93"));
    // An index outside the themes has to throw, not paint some colour.
    EXPECT_THROW(world->SetGroundColor(5), std::out_of_range);
}

TEST_F(WorldTest, JewelsCountUpWithoutTouchingTheSavedBalance) {
    engine::SceneObject& jewel = engine->CreateObject("Money");
    jewel.GetTransform().SetWorldPosition({1.0f, 2.0f, 3.0f});
    // A raise takes a component as its sender, so the jewel object needs one. A recorder with an
    // empty watch list fills that place and records nothing.
    auto& sender = jewel.AddComponent<BusRecorder>(std::vector<core::EVENT_TYPE>{});
    for (int i = 0; i < 3; ++i) core::EventManager::Raise<core::EVENT_TYPE::ON_GET_MONEY>(&sender);
    EXPECT_EQ(world->GetEarned(), 3);
    EXPECT_EQ(bus->Count(core::EVENT_TYPE::UPDATE_MONEY_UI), 3);
    // Collected jewels live in the world's own counter during the level; three pickups leave the
    // saved balance at its starting 0.
    EXPECT_EQ(core::GameManager::Instance()->GetMoney(), 0);
}

TEST_F(WorldTest, GoalRaisesEndGameBeforeTheSavedLevelMovesOn) {
    // Stays -1 if the probe is never called, so the later comparison with 0 also proves that
    // END_GAME was delivered.
    int levelDuringEndGame = -1;
    struct Probe : engine::Component {
        int* seen = nullptr;
        void OnEndGame(core::EVENT_TYPE, engine::Component*, const bool& cleared) {
            EXPECT_TRUE(cleared);
            *seen = core::GameManager::Instance()->GetLevel();
        }
    };
    auto& probe = engine->CreateObject("Probe").AddComponent<Probe>();
    probe.seen = &levelDuringEndGame;
    // The probe reads the saved level from inside the END_GAME dispatch, the one moment at which
    // the order can be seen. Once the raise of ON_ENTER_GOAL returns, the level has already moved
    // on to 1.
    core::EventManager::Subscribe<core::EVENT_TYPE::END_GAME>(probe, &Probe::OnEndGame);

    appEvents->initialized = true;
    core::EventManager::Raise<core::EVENT_TYPE::ON_ENTER_GOAL>();
    EXPECT_EQ(levelDuringEndGame, 0);
    EXPECT_EQ(core::GameManager::Instance()->GetLevel(), 1);
    ASSERT_EQ(appEvents->logged.size(), 1u);
    EXPECT_EQ(appEvents->logged[0].name, "LEVEL_CLEARED");
    // The event names the level that was cleared, 0, although the saved level is 1 by the time the
    // log is read. Building it after the level moved on would give 1.
    EXPECT_EQ(appEvents->logged[0].params.Find("LEVEL_NUMBER")->Get(), services::AppEventValue(0).Get());
}

TEST_F(WorldTest, NothingIsLoggedOrQueuedBeforeTheAppEventLayerIsInitialised) {
    core::EventManager::Raise<core::EVENT_TYPE::START_GAME>();
    core::EventManager::Raise<core::EVENT_TYPE::DEAD>();
    EXPECT_TRUE(appEvents->logged.empty());
    appEvents->Init();
    core::EventManager::Raise<core::EVENT_TYPE::REVIVE>();
    // One entry, not three: START_GAME and DEAD were raised before Init and are dropped, not kept
    // for later.
    ASSERT_EQ(appEvents->logged.size(), 1u);
    EXPECT_EQ(appEvents->logged[0].name, "LEVEL_CONTINUED");
    EXPECT_EQ(appEvents->logged[0].valueToSum, 1.0f);
}

// Each bus event, the app event it becomes and its parameters in order with their types.
using ParamShape = std::pair<std::string, VT>;
// One row of the table below: the event to dispatch with its payload, then the name and parameter
// shape expected in the log. An empty payload stands for events that carry no data.
struct AnalyticsCase {
    core::EVENT_TYPE trigger;
    core::EventPayload payload;
    std::string name;
    std::vector<ParamShape> shape;
};

TEST_F(WorldTest, EachOfTheSevenEventsCarriesItsParametersInOrderAndTyped) {
    // A key has the same type in every event that carries it.
    const ParamShape level{"LEVEL_NUMBER", VT::Integer};
    const ParamShape acquired{"ACQUIRED_JEWEL", VT::Integer};
    const ParamShape reached{"PLAYER_REACHED_LOC", VT::Float};
    const ParamShape before{"PLAYER_JEWEL_AMOUNT_BEFORE", VT::Integer};
    const ParamShape after{"PLAYER_JEWEL_AMOUNT_AFTER", VT::Integer};
    const ParamShape rewardType{"REWARD_TYPE", VT::Text};
    const ParamShape rewardAmount{"REWARD_AMOUNT", VT::Integer};
    const ParamShape adFree{"HAS_AD_FREE", VT::Text};
    const ParamShape watched{"HAD_EVER_WATCHED_REWARD_AD", VT::Text};
    const ParamShape skin{"SKIN_NUMBER", VT::Integer};
    const ParamShape skinCount{"SKIN_COUNT", VT::Integer};
    const ParamShape platform{"PLATFORM", VT::Platform};
    const ParamShape firstWatch{"IS_FIRST_TIME_WATCHED", VT::Bool};
    const ParamShape rewardAt{"REWARD_AD_LOCATION", VT::Text};
    const ParamShape interstitialAt{"INTERSTITIAL_AD_LOCATION", VT::Text};
    const std::vector<AnalyticsCase> cases = {
        {core::EVENT_TYPE::START_GAME,
         {},
         "LEVEL_STARTED",
         {level, before, adFree, watched, skin, skinCount, platform}},
        {core::EVENT_TYPE::DEAD,
         {},
         "LEVEL_FAILED",
         {level, acquired, reached, before, adFree, watched, skin, skinCount, platform}},
        {core::EVENT_TYPE::END_GAME,
         true,
         "LEVEL_CLEARED",
         {level, acquired, rewardType, rewardAmount, before, after, watched, skin, skinCount, adFree,
          platform}},
        {core::EVENT_TYPE::REVIVE,
         {},
         "LEVEL_CONTINUED",
         {level, acquired, adFree, watched, reached, platform}},
        {core::EVENT_TYPE::FB_EVENT_REWARD,
         "Continue",
         "REWARD_AD_WATCHED",
         {level, rewardType, rewardAmount, before, after, skinCount, adFree, watched, platform, firstWatch,
          rewardAt}},
        {core::EVENT_TYPE::FB_EVENT_INTERSTITIAL,
         "ResultToLobby",
         "INTERSTITIAL_AD_WATCHED",
         {level, adFree, platform, interstitialAt}},
        {core::EVENT_TYPE::SKIN_UNLOCK,
         {},
         "SKIN_UNLOCK",
         {level, before, after, skin, skinCount, adFree, watched, platform}},
    };
    appEvents->Init();
    for (const AnalyticsCase& entry : cases) {
        // Cleared for each row so that the size check counts only what this trigger logged.
        appEvents->logged.clear();
        // The event type is a run-time value here, so the row goes through DispatchEvent; Raise
        // takes the type as a template argument.
        core::EventManager::Instance()->DispatchEvent(entry.trigger, nullptr, entry.payload);
        ASSERT_EQ(appEvents->logged.size(), 1u) << entry.name;
        EXPECT_EQ(appEvents->logged[0].name, entry.name);
        EXPECT_EQ(Shape(appEvents->logged[0].params), entry.shape) << entry.name;
    }
}

TEST_F(WorldTest, ValuesComeFromTheSavedProgressTheProgressBarAndTheJewelsOfTheLevel) {
    core::GameManager& game = *core::GameManager::Instance();
    game.AddLevel(4);
    // Two additions, because the BEFORE and AFTER amounts describe the latest one: 30, then 30 +
    // 12 = 42. That is why the failed level reports 30 as BEFORE, and the reward reports an amount
    // of 12.
    game.AddMoney(30);
    game.AddMoney(12);
    // The SKIN_COUNT of 2 expected below is this skin plus one that a fresh save already counts.
    game.AddSkin(5);
    game.SetSelected(5);
    store->SetString(core::AdWatchLog::KEY, core::AdWatchLog::YES);

    auto& bar = engine->CreateObject("Progress").AddComponent<level::ProgressUI>();
    world->progressBar = engine::Handle<level::ProgressUI>(bar);
    // The bar has to exist before these two raises. A start value of 90 and an update of 45 give
    // the PLAYER_REACHED_LOC of 0.5.
    core::EventManager::Raise<core::EVENT_TYPE::START_PROGRESS_UI>(nullptr, 90.0f);
    core::EventManager::Raise<core::EVENT_TYPE::UPDATE_PROGRESS_UI>(nullptr, 45.0f);
    // Calls the handler directly with no sender, twice, which makes ACQUIRED_JEWEL 2. The saved 42
    // is untouched by it.
    world->OnGetMoney(core::EVENT_TYPE::ON_GET_MONEY, nullptr, {});
    world->OnGetMoney(core::EVENT_TYPE::ON_GET_MONEY, nullptr, {});

    appEvents->Init();
    core::EventManager::Raise<core::EVENT_TYPE::DEAD>();
    core::EventManager::Raise<core::EVENT_TYPE::FB_EVENT_REWARD>(nullptr, "Clear Jewel");
    ASSERT_EQ(appEvents->logged.size(), 2u);
    const services::AppEventParams& failed = appEvents->logged[0].params;
    // Comparing the dumped text checks key order and number format along with the values: 4 must
    // not come out as 4.0, nor a flag as a string where a bool is due.
    EXPECT_EQ(
        failed.ToJson().dump(),
        R"({"LEVEL_NUMBER":4,"ACQUIRED_JEWEL":2,"PLAYER_REACHED_LOC":0.5,"PLAYER_JEWEL_AMOUNT_BEFORE":30,)"
        R"("HAS_AD_FREE":"NO","HAD_EVER_WATCHED_REWARD_AD":"YES","SKIN_NUMBER":5,"SKIN_COUNT":2,)"
        R"("PLATFORM":"LinuxPlayer"})");
    const services::AppEventParams& reward = appEvents->logged[1].params;
    EXPECT_EQ(reward.ToJson().dump(),
              R"({"LEVEL_NUMBER":4,"REWARD_TYPE":"JEWEL","REWARD_AMOUNT":12,"PLAYER_JEWEL_AMOUNT_BEFORE":30,)"
              R"("PLAYER_JEWEL_AMOUNT_AFTER":42,"SKIN_COUNT":2,"HAS_AD_FREE":"NO",)"
              R"("HAD_EVER_WATCHED_REWARD_AD":"YES","PLATFORM":"LinuxPlayer","IS_FIRST_TIME_WATCHED":true,)"
              R"("REWARD_AD_LOCATION":"Clear Jewel"})");
}

}  // namespace

namespace {

TEST_F(WorldTest, TheLocalLayerWritesEachEventToTheDataFolderAndTheTraceOnceInitialised) {
    const auto folder = std::filesystem::path(testing::TempDir()) / "level_app_events";
    // A file left by an earlier run could supply the first line, which is the line read below.
    std::filesystem::remove_all(folder);
    std::vector<nlohmann::ordered_json> traced;
    // From here on app events go to the local layer instead of the fixture's recording one.
    // Connecting does not initialise it, so the first START_GAME must leave no trace.
    services::ConnectLocalAppEvents(
        folder, [&traced](const nlohmann::ordered_json& record) { traced.push_back(record); }, "LinuxPlayer");
    core::EventManager::Raise<core::EVENT_TYPE::START_GAME>();
    EXPECT_TRUE(traced.empty());

    core::Services().initAppEvents();
    core::EventManager::Raise<core::EVENT_TYPE::START_GAME>();
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(traced[0]["kind"], "app_event");
    EXPECT_EQ(traced[0]["name"], "LEVEL_STARTED");
    EXPECT_EQ(traced[0]["params"]["PLATFORM"], "LinuxPlayer");
    // The file is read while the layer is still connected, so a record has to be on disk when the
    // raise returns, not only when the layer shuts down.
    std::ifstream file(folder / services::LocalAppEvents::FILE_NAME);
    std::string line;
    ASSERT_TRUE(std::getline(file, line));
    EXPECT_EQ(nlohmann::ordered_json::parse(line), traced[0]);
    // A failed assertion returns before this line; the removal at the top then clears the folder
    // on the next run.
    std::filesystem::remove_all(folder);
}

}  // namespace
