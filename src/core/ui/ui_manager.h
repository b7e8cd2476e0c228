#pragma once

#include <cstdint>
#include <string>

#include "core/singleton/mono_singleton.h"
#include "core/ui/ui_modal_loading.h"

namespace core {

// Starts the attribution SDK and asks for the advertising id when the app starts, shows the modal
// wait overlay around rewarded-ad fetches, and remembers when the app was last paused.
class UIManager : public MonoSingleton<UIManager> {
public:
    // The overlay, set by the scene that holds the manager; may be absent.
    engine::Handle<UIModalLoading> modalLoading;
    bool IsModalLoading = false;
    bool IsInit = false;
    bool IsAppPause = false;
    // UTC seconds since 1970: the creation time, then the time of the latest pause.
    std::int64_t appPauseLastTime = 0;
    // Empty until the platform answers.
    inline static std::string AdvertisingID;

    // Marks the overlay up and fades it in, unless it is up already.
    void ShowLoading();
    // Marks the overlay down and fades it out, if it is up.
    void HideLoading();
    // The notch-adjusting layouts keep their designed layout.
    bool IsNotchScreen() const { return false; }

protected:
    void OnCreated() override;
    void OnFirstActive() override;
    void OnApplicationPause(bool paused) override;
};

}  // namespace core
