#pragma once

#include <memory>

#include <glm/vec4.hpp>

#include "core/events/event_manager.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "level/level_analytics.h"

namespace level {

class ProgressUI;

// The per-level director of the game scene: asks for the level's track, picks its colour theme,
// counts the jewels collected, spawns the track-side effects and turns the goal into END_GAME and
// the next saved level. It also reports the level's app events.
class World : public engine::Component {
public:
    // Shared by every tile and block, so recolouring them recolours the whole track at once.
    std::shared_ptr<engine::Material> groundMaterial;
    std::shared_ptr<engine::Material> obstacleMaterial;
    glm::vec4 groundColor{1.0f};
    glm::vec4 obsColor{1.0f};
    engine::Handle<ProgressUI> progressBar;

    void SetGroundColor(int index);
    void SetObstacleColor(int index);
    int GetEarned() const { return currentGetMoney; }
    // The theme drawn at scene start; -1 before.
    int ThemeIndex() const { return themeIndex_; }

    void OnLevelStart(core::EVENT_TYPE eventType, engine::Component* sender, const core::NoPayload& param);
    void OnLevelCleared(core::EVENT_TYPE eventType, engine::Component* sender, const bool& param);
    void OnLevelFailed(core::EVENT_TYPE eventType, engine::Component* sender, const core::NoPayload& param);
    void OnLevelContinued(core::EVENT_TYPE eventType, engine::Component* sender,
                          const core::NoPayload& param);
    void OnWatchRewardedAd(core::EVENT_TYPE eventType, engine::Component* sender, const std::string& param);
    void OnWatchInterstitialAd(core::EVENT_TYPE eventType, engine::Component* sender,
                               const std::string& param);
    void OnUnlockSkin(core::EVENT_TYPE eventType, engine::Component* sender, const core::NoPayload& param);
    void OnGetMoney(core::EVENT_TYPE eventType, engine::Component* sender, const core::NoPayload& param);
    void OnCreateEffectPositive(core::EVENT_TYPE eventType, engine::Component* sender,
                                const glm::vec3& param);
    void OnCreateEffectExplosion(core::EVENT_TYPE eventType, engine::Component* sender,
                                 const glm::vec3& param);
    void OnFinish(core::EVENT_TYPE eventType, engine::Component* sender, const core::NoPayload& param);

    // The values the app events report, as they stand now.
    LevelAnalyticsState AnalyticsState() const;

protected:
    void OnCreated() override;
    void OnFirstActive() override;
    void OnDestroyed() override;

private:
    void Subscriptions(bool subscribe);
    void RequestStage();

    int currentGetMoney = 0;
    int themeIndex_ = -1;
};

}  // namespace level
