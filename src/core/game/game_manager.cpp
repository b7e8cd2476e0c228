/*
 * Loads the saved progress and the tuning table once, from the creation hook or from the first
 * getter that needs them, whichever comes first. The getters and setters then forward to the
 * progress object, whose change callback writes the record back to the preference store. Pausing
 * and quitting save through the same path. The engine hooks also turn a reported back key into a
 * quit request, and a due interstitial into an ad call and an event.
 */
#include "core/game/game_manager.h"

#include "engine/platform/log.h"

#include <nlohmann/json.hpp>

#include "core/events/event_manager.h"
#include "core/log.h"
#include "core/platform/core_services.h"
#include "core/progress/ad_watch_log.h"

namespace core {

namespace {

constexpr std::string_view TAG = "game";

// Service hooks may be unset, and calling an empty std::function throws, so optional ones go
// through here.
void CallIfSet(const std::function<void()>& call) {
    if (call) call();
}

// The cipher key the app gave, or else the one in the shipped settings file, so that a tool or test
// that connected nothing still reads and writes the saves a real run would.
std::string ResolveCipherKey() {
    core::CoreServices& services = core::Services();
    if (!services.crk.empty()) return services.crk;
    if (services.loadTextAsset) {
        if (const auto text = services.loadTextAsset("settings.json")) {
            // The last argument turns parse exceptions off: malformed text gives a discarded
            // value, which is not an object, so it ends at the warning below like a missing entry.
            const auto settings = nlohmann::json::parse(*text, nullptr, false);
            if (settings.is_object() && settings.contains("crk") && settings["crk"].is_string()) {
                return settings["crk"].get<std::string>();
            }
        }
    }
    core::Log(core::LogLevel::Warning, TAG,
              "no cipher key (setting \"crk\") is set; progress uses an empty key");
    return {};
}

}  // namespace

// The callback captures this without a handle, which holds because the counters are a member and
// go away with the manager.
GameManager::GameManager() : counters_([this](std::string_view trigger) { OnInterstitialDue(trigger); }) {}

void GameManager::OnCreated() {
    // Shader warm-up comes before the base hook and the loading, and app events start only once
    // progress and the table have been handled.
    CallIfSet(core::Services().warmUpShaders);
    MonoSingleton<GameManager>::OnCreated();
    PrepareNow();
    CallIfSet(core::Services().initAppEvents);
}

void GameManager::Prepare() const {
    // Every manager object is made non-const by Instance(), so finishing its preparation from a
    // reader is sound.
    if (!prepared_) const_cast<GameManager*>(this)->PrepareNow();
}

void GameManager::PrepareNow() {
    if (prepared_) return;
    // Set before the work so that a nested Prepare returns instead of loading twice. Until
    // progress_ is filled below, nothing called from here may use Progress(), which would
    // dereference an empty optional.
    prepared_ = true;
    // The key has to be resolved before the load below, and later saves reuse this same copy.
    crk_ = ResolveCipherKey();
    core::PreferenceStore* store = core::Services().preferences.get();
    // Stands in when no preference store is connected, so loading takes the same path with nothing
    // stored.
    core::MemoryPreferenceStore none;
    engine::Handle<GameManager> self(*this);
    progress_.emplace(core::LoadPlayerData(store != nullptr ? *store : none, crk_),
                      [self](const PlayerData& changed) {
                          // The handle is weak, so a change reported after the manager is gone
                          // saves nothing.
                          if (GameManager* manager = self.Get()) manager->SavePlayerData(&changed);
                      });

    const auto& loadData = core::Services().loadDataAsset;
    // A missing loader becomes an error result, so it ends in the same failure branch as an
    // unreadable or unparsable table.
    engine::Result<std::string> text = loadData
                                           ? loadData(COMMON_VALUE_ASSET)
                                           : engine::Result<std::string>(engine::Error{"no asset loader"});
    engine::Result<CommonValue> table =
        text ? CommonValue::Parse(*text, std::string(COMMON_VALUE_ASSET) + ".json")
             : engine::Error{text.error()};
    if (table) {
        commonValue_ = std::move(*table);
    } else {
        // Preparation carries on after this: commonValue_ keeps its default state and the
        // first-watch flag is still read.
        startupError_ = "the tuning table could not be loaded: " + table.error();
        core::Log(core::LogLevel::Error, TAG, *startupError_);
        if (engine::Engine::HasCurrent()) engine::Engine::Current().RequestQuit();
    }

    isFirstWatch_ =
        AdWatchLog::IsFirstWatch(store != nullptr ? store->GetString(AdWatchLog::KEY) : std::nullopt);
}

PlayerData GameManager::LoadPlayerData() {
    Prepare();
    core::PreferenceStore* store = core::Services().preferences.get();
    if (store == nullptr) return PlayerData{};
    // Reads the store afresh and returns a separate record; progress_ is not replaced, so editing
    // the result changes nothing the manager keeps.
    return core::LoadPlayerData(*store, crk_).data;
}

void GameManager::SavePlayerData(const PlayerData* data) {
    core::PreferenceStore* store = core::Services().preferences.get();
    if (data == nullptr || store == nullptr) return;
    // Failures are logged by the codec; the record stays in memory for the next attempt.
    (void)core::SavePlayerData(*store, crk_, data);
}

void GameManager::SaveNow() {
    // Before preparation there is no record, so an early pause or quit writes nothing and does not
    // trigger a load.
    if (progress_) SavePlayerData(&progress_->Data());
}

void GameManager::OnFirstActive() {
    CallIfSet(core::Services().adNetwork.AdNetworkInit);
}

void GameManager::OnPhysicsStep() {
    core::CoreServices& services = core::Services();
    if (!services.backKeyPressed) return;
    // Cleared before the request so that one press counts once; left set, it would log and ask to
    // quit again on every physics step.
    services.backKeyPressed = false;
    // Below the trace's level: scripted back keys keep their traces.
    engine::Log::Debug(TAG, "quitting: the back key (Escape) was pressed");
    GetEngine().RequestQuit();
}

void GameManager::OnApplicationPause(bool) {
    SaveNow();
}

void GameManager::OnApplicationQuit() {
    SaveNow();
}

void GameManager::OnInterstitialDue(std::string_view trigger) {
    CallIfSet(core::Services().adNetwork.ShowInterstitalAd);
    // Raised whether or not an ad hook is set. The trigger is copied because the event's declared
    // payload is std::string, not a view.
    EventManager::Raise<EVENT_TYPE::FB_EVENT_INTERSTITIAL>(this, std::string(trigger));
}

PlayerProgress& GameManager::Progress() {
    Prepare();
    // Preparation runs at most once, so the record is not emplaced again and references to it last
    // as long as the manager.
    return *progress_;
}

const PlayerProgress& GameManager::Progress() const {
    Prepare();
    return *progress_;
}

float GameManager::GetCommonValue(std::string_view key) const {
    Prepare();
    return commonValue_.GetCommonValue(key);
}

int GameManager::GetLevel() const {
    return Progress().GetLevel();
}
void GameManager::AddLevel(int amount) {
    Progress().AddLevel(amount);
}
int GameManager::GetMoney() const {
    return Progress().GetMoney();
}
void GameManager::AddMoney(int amount) {
    Progress().AddMoney(amount);
}
int GameManager::GetLastMoney() const {
    return Progress().GetLastMoney();
}
int GameManager::GetSkinCount() const {
    return Progress().GetSkinCount();
}
void GameManager::AddSkin(int index) {
    Progress().AddSkin(index);
}
bool GameManager::CheckSkinOwn(int index) const {
    return Progress().CheckSkinOwn(index);
}
int GameManager::GetSelected() const {
    return Progress().GetSelected();
}
void GameManager::SetSelected(int index) {
    Progress().SetSelected(index);
}
const PlayerData& GameManager::playerData() const {
    return Progress().Data();
}

const CommonValue& GameManager::commonValue() const {
    Prepare();
    return commonValue_;
}

}  // namespace core
