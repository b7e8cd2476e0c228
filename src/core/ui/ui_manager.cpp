/*
 * Sets up attribution and the advertising id request on creation, then tracks pauses and the modal
 * overlay. The overlay flag changes at the call, not when the fade ends, so it tells what was last
 * asked for.
 */
#include "core/ui/ui_manager.h"

#include "core/config/player_data_manager.h"
#include "core/platform/core_services.h"
#include "core/ui/attribution.h"

namespace core {

namespace {

std::int64_t UtcNow() {
    const auto& now = core::Services().utcNowUnixSeconds;
    return now ? now() : 0;
}

// Made once and handed to every request; the answer outlives any one manager.
const core::AdvertisingIdCallback& AdvertisingIdReceiver() {
    // Captures no manager and writes only the static id, so a late answer does not depend on a
    // living instance.
    static const core::AdvertisingIdCallback receiver = [](std::string id, bool, std::string) {
        UIManager::AdvertisingID = std::move(id);
    };
    return receiver;
}

}  // namespace

void UIManager::OnCreated() {
    MonoSingleton<UIManager>::OnCreated();
    appPauseLastTime = UtcNow();

    core::CoreServices& services = core::Services();
    if (Attribution* attribution = services.attribution.get()) {
        // The key, customer id and app id are handed over before InitSdk, which starts with them.
        attribution->SetAppsFlyerKey(services.appsFlyerDevKey);
        attribution->SetCustomerUserId(PlayerDataManager::GetDeviceID());
        attribution->SetAppId(services.gameSettings.BundleName);
        attribution->InitSdk(services.appsFlyerDevKey);
    }
    if (services.requestAdvertisingId) services.requestAdvertisingId(AdvertisingIdReceiver());
}

void UIManager::OnFirstActive() {
    IsInit = true;
}

void UIManager::OnApplicationPause(bool paused) {
    // Pauses before the first activation are ignored and leave the creation time in place.
    if (!IsInit) return;
    if (paused) {
        appPauseLastTime = UtcNow();
        IsAppPause = true;
    } else {
        IsAppPause = false;
    }
}

void UIManager::ShowLoading() {
    if (IsModalLoading) return;
    IsModalLoading = true;
    // The empty action is allowed: StepFade tests it before calling.
    if (UIModalLoading* overlay = modalLoading.Get()) overlay->FadeIn({});
}

void UIManager::HideLoading() {
    if (!IsModalLoading) return;
    IsModalLoading = false;
    if (UIModalLoading* overlay = modalLoading.Get()) overlay->FadeOut({});
}

}  // namespace core
