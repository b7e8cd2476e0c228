#pragma once

#include <array>
#include <functional>
#include <string>

#include "core/events/event_manager.h"
#include "engine/loop/sequence.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class UiImage;
}

namespace core {
class PopupCommon;
}  // namespace core

namespace level {

class World;

// The in-game overlay: sound and skin buttons, praise words after each wall, and the result popup
// 1.5 s after a death or 2.5 s after a clear.
class GameUI : public engine::Component {
public:
    static constexpr float FAIL_POPUP_DELAY = 1.5f;
    static constexpr float CLEAR_POPUP_DELAY = 2.5f;

    engine::Handle<World> world;
    // [0] while muted, [1] while the sound plays.
    std::array<std::string, 2> soundToggleSprites{"sound_off", "sound_on"};
    engine::Handle<engine::UiImage> soundToggleImage;
    // The swipe area's touch surface: switched off while the skin shop is open.
    engine::Handle<engine::UiImage> inputArea;

    void OnMuteEvent();
    void OnEventOpenSkinUI();

    void OnGameClear(core::EVENT_TYPE eventType, engine::Component* sender, const bool& param);
    void OnGameOver(core::EVENT_TYPE eventType, engine::Component* sender, const core::NoPayload& param);
    void OnPlayerPass(core::EVENT_TYPE eventType, engine::Component* sender, const core::NoPayload& param);
    void OnCloseSkinUI(core::EVENT_TYPE eventType, engine::Component* sender, const core::NoPayload& param);

    // The result popup's title for a level number counted from 1.
    static std::string LevelTitle(int levelFromOne) { return "LEVEL " + std::to_string(levelFromOne); }

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    engine::Sequence WaitForPopup(float delay, std::function<void()> action);
    void ShowFailure();
    void ShowSuccess();
    void ShowSoundState();
    void SetInputAreaEnabled(bool enabled);
};

}  // namespace level
