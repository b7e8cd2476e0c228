/*
 * Connects the game's events to what a level needs around them. On first activation it loads the
 * stage table, sends out the stage for the saved level and applies one theme to background, ground
 * and obstacles. After that it only reacts: the subscription table routes events to handlers that
 * log app events, spawn pooled effects, count jewels or finish the level. The logging handlers
 * share AnalyticsState, which gathers its values afresh for each report.
 */
#include "level/world.h"

#include <stdexcept>
#include <string>

#include "core/game/game_manager.h"
#include "core/platform/core_services.h"
#include "core/progress/ad_watch_log.h"
#include "core/sound/game_sound.h"
#include "engine/base/random.h"
#include "engine/engine.h"
#include "engine/scene/object_pool.h"
#include "engine/scene/scene_object.h"
#include "level/color_themes.h"
#include "level/positive_effect.h"
#include "level/progress_ui.h"
#include "services/analytics/app_events_connection.h"
#include "track/table_loader.h"
#include "track/track_events.h"

namespace level {
namespace {

// Subscribing and unsubscribing both walk this one table, so a handler added here is also removed
// on destruction. Each handler's payload type has to fit its event.
constexpr core::EventSubscription<World> SUBSCRIPTIONS[] = {
    core::Listen<core::EVENT_TYPE::START_GAME, &World::OnLevelStart>(),
    core::Listen<core::EVENT_TYPE::END_GAME, &World::OnLevelCleared>(),
    core::Listen<core::EVENT_TYPE::DEAD, &World::OnLevelFailed>(),
    core::Listen<core::EVENT_TYPE::REVIVE, &World::OnLevelContinued>(),
    core::Listen<core::EVENT_TYPE::FB_EVENT_REWARD, &World::OnWatchRewardedAd>(),
    core::Listen<core::EVENT_TYPE::FB_EVENT_INTERSTITIAL, &World::OnWatchInterstitialAd>(),
    core::Listen<core::EVENT_TYPE::SKIN_UNLOCK, &World::OnUnlockSkin>(),
    core::Listen<core::EVENT_TYPE::ON_GET_MONEY, &World::OnGetMoney>(),
    core::Listen<core::EVENT_TYPE::CREATE_EFFECT_POSITIVE, &World::OnCreateEffectPositive>(),
    core::Listen<core::EVENT_TYPE::CREATE_EFFECT_EXPLOSION, &World::OnCreateEffectExplosion>(),
    core::Listen<core::EVENT_TYPE::ON_ENTER_GOAL, &World::OnFinish>(),
};

// A missing or broken table stops the scene start with the loader's message (file, row, field).
track::StageSheet LoadStageTable() {
    // Three things can stop the load, each with its own exception: no loader installed, the asset
    // not read, the text not parsed. Nothing is caught here, so the caller never sees a partly
    // filled sheet.
    const auto& load = core::Services().loadDataAsset;
    if (!load) throw std::runtime_error("no data asset loader for \"StageDB\"");
    engine::Result<std::string> text = load(track::STAGE_DB);
    if (!text) throw std::runtime_error(text.error());
    engine::Result<track::StageSheet> sheet = track::ParseStageSheet(*text);
    if (!sheet) throw std::runtime_error(sheet.error());
    return std::move(*sheet);
}

// The tiles' sides in a deeper shade of their top: the track keeps a clear edge even where its
// colour is close to the sky behind it.
glm::vec4 TileSideColor(glm::vec4 top) {
    // Only the colour channels are scaled: a top of (1.0, 0.5, 0.25) gives sides of (0.68, 0.34,
    // 0.17). Alpha is set to 1 whatever the top's alpha is.
    constexpr float SHADE = 0.68f;
    return {top.r * SHADE, top.g * SHADE, top.b * SHADE, 1.0f};
}

}  // namespace

// Called with true on creation and false on destruction; without the second call the event manager
// would keep an entry for a component that no longer exists.
void World::Subscriptions(bool subscribe) {
    if (subscribe) {
        core::EventManager::SubscribeAll(*this, SUBSCRIPTIONS);
    } else {
        core::EventManager::UnsubscribeAll(*this, SUBSCRIPTIONS);
    }
}

void World::OnCreated() {
    Subscriptions(true);
}

void World::OnDestroyed() {
    Subscriptions(false);
}

// The stage is requested first, so a table error leaves here before a theme is drawn and
// ThemeIndex() stays at -1. The index is drawn once and passed to all three users, because
// separate draws could mix the colours of different themes.
void World::OnFirstActive() {
    RequestStage();
    themeIndex_ = engine::Random::Range(0, THEME_COUNT);
    core::EventManager::Raise<core::EVENT_TYPE::SET_BG_COLOR>(this, themeIndex_);
    SetGroundColor(themeIndex_);
    SetObstacleColor(themeIndex_);
}

// The table is read and parsed anew on each call. The level number travels with the stage, so the
// receiver needs no second lookup.
void World::RequestStage() {
    const int32_t level = core::GameManager::Instance()->GetLevel();
    const track::Stage stage = track::StageForLevel(LoadStageTable(), level);
    core::EventManager::Raise<core::EVENT_TYPE::BUILD_STAGE>(this, track::StageRequest{level, stage});
}

// The colour is stored even when no material is set, so groundColor can be read either way. Top
// and sides are written together; setting only one would leave tile edges in the old theme's
// shade.
void World::SetGroundColor(int index) {
    groundColor = ThemeColor(groundColorList[static_cast<size_t>(CheckedThemeIndex(index))]);
    if (groundMaterial) {
        groundMaterial->SetColor("_Color", groundColor);
        groundMaterial->SetColor("_SideColor", TileSideColor(groundColor));
    }
}

void World::SetObstacleColor(int index) {
    obsColor = ThemeColor(obsColorList[static_cast<size_t>(CheckedThemeIndex(index))]);
    if (obstacleMaterial) obstacleMaterial->SetColor("_Color", obsColor);
}

// Needs a live GameManager, but does without a preference store or a progress bar: a missing store
// is passed on as an absent value, and a missing bar reports 0 percent. The jewel count comes from
// this component, while money and lastMoney come from the game manager.
LevelAnalyticsState World::AnalyticsState() const {
    core::GameManager& game = *core::GameManager::Instance();
    LevelAnalyticsState state;
    state.level = game.GetLevel();
    state.money = game.GetMoney();
    state.lastMoney = game.GetLastMoney();
    state.skin = game.GetSelected();
    state.skinCount = game.GetSkinCount();
    const core::PreferenceStore* store = core::Services().preferences.get();
    state.watchedFlag =
        core::AdWatchLog::Text(store != nullptr ? store->GetString(core::AdWatchLog::KEY) : std::nullopt);
    state.platform = services::AppEventsConnection::Platform();
    const ProgressUI* progress = progressBar.Get();
    state.percent = progress != nullptr ? progress->GetPercent() : 0.0f;
    state.acquiredJewel = currentGetMoney;
    state.isFirstWatch = game.isFirstWatch();
    return state;
}

void World::OnLevelStart(core::EVENT_TYPE, engine::Component*, const core::NoPayload&) {
    services::LogFBAppEvent(services::FBAppEvent::Name::LEVEL_STARTED, LevelStartedParams(AnalyticsState()));
}

void World::OnLevelFailed(core::EVENT_TYPE, engine::Component*, const core::NoPayload&) {
    services::LogFBAppEvent(services::FBAppEvent::Name::LEVEL_FAILED, LevelFailedParams(AnalyticsState()));
}

// The payload is not read: END_GAME is logged as a clear whatever its value. OnFinish raises it
// with true.
void World::OnLevelCleared(core::EVENT_TYPE, engine::Component*, const bool&) {
    services::LogFBAppEvent(services::FBAppEvent::Name::LEVEL_CLEARED, LevelClearedParams(AnalyticsState()));
}

void World::OnLevelContinued(core::EVENT_TYPE, engine::Component*, const core::NoPayload&) {
    services::LogFBAppEvent(services::FBAppEvent::Name::LEVEL_CONTINUED,
                            LevelContinuedParams(AnalyticsState()));
}

void World::OnWatchRewardedAd(core::EVENT_TYPE, engine::Component*, const std::string& param) {
    services::LogFBAppEvent(services::FBAppEvent::Name::REWARD_AD_WATCHED,
                            RewardAdWatchedParams(AnalyticsState(), param));
}

void World::OnWatchInterstitialAd(core::EVENT_TYPE, engine::Component*, const std::string& param) {
    services::LogFBAppEvent(services::FBAppEvent::Name::INTERSTITIAL_AD_WATCHED,
                            InterstitialAdWatchedParams(AnalyticsState(), param));
}

void World::OnUnlockSkin(core::EVENT_TYPE, engine::Component*, const core::NoPayload&) {
    services::LogFBAppEvent(services::FBAppEvent::Name::SKIN_UNLOCK, SkinUnlockParams(AnalyticsState()));
}

// A null sender still counts the jewel, plays the sound and refreshes the money display; only the
// effect is skipped, as there is no place to put it. This handler changes the level's own count,
// the one GetEarned returns, and leaves the game manager's money alone.
void World::OnGetMoney(core::EVENT_TYPE, engine::Component* sender, const core::NoPayload&) {
    core::GameSound::Play(core::SOUND_TYPE::GET_JEWEL);
    currentGetMoney += 1;
    if (sender != nullptr) {
        if (engine::SceneObject* effect = GetEngine().Pool().Spawn("MoneyGetEffect")) {
            effect->GetTransform().SetWorldPosition(sender->GetTransform().WorldPosition());
            // Pooled objects are reused, so the scale is written at each spawn instead of relying
            // on what the last use left.
            effect->GetTransform().SetLocalScale(glm::vec3(1.0f));
        }
    }
    core::EventManager::Raise<core::EVENT_TYPE::UPDATE_MONEY_UI>(this);
}

// The payload is the effect's local scale. Position and rotation come from the sender's parent if
// it has one, otherwise from the sender itself, so reparenting a sender moves its effect.
void World::OnCreateEffectPositive(core::EVENT_TYPE, engine::Component* sender, const glm::vec3& param) {
    if (sender == nullptr) return;
    engine::Transform* parent = sender->GetTransform().Parent();
    engine::Transform& anchor = parent != nullptr ? *parent : sender->GetTransform();
    engine::SceneObject* effect = GetEngine().Pool().Spawn("PositiveEffect");
    if (effect == nullptr) return;
    effect->GetTransform().SetWorldPosition(anchor.WorldPosition());
    effect->GetTransform().SetWorldRotation(anchor.WorldRotation());
    effect->GetTransform().SetLocalScale(param);
    // Init comes last, once position, rotation and scale are in place.
    if (auto* positive = effect->GetComponent<PositiveEffect>()) positive->Init();
}

// Unlike the positive effect, this one sits on the sender itself, not its parent, and ignores the
// payload, so the spawned object's scale is not touched here.
void World::OnCreateEffectExplosion(core::EVENT_TYPE, engine::Component* sender, const glm::vec3&) {
    if (sender == nullptr) return;
    engine::SceneObject* effect = GetEngine().Pool().Spawn("Explosion");
    if (effect == nullptr) return;
    effect->GetTransform().SetWorldPosition(sender->GetTransform().WorldPosition());
    effect->GetTransform().SetWorldRotation(sender->GetTransform().WorldRotation());
}

void World::OnFinish(core::EVENT_TYPE, engine::Component*, const core::NoPayload&) {
    // The level is advanced only after END_GAME is raised, so a listener that runs during the
    // raise still reads the level just finished: on level 7 the report says 7, and then the saved
    // level becomes 8. Swapping the two lines would shift it by one.
    core::EventManager::Raise<core::EVENT_TYPE::END_GAME>(this, true);
    core::GameManager::Instance()->AddLevel(1);
}

}  // namespace level
