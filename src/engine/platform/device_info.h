#pragma once

#include <string>

#include "engine/platform/environment.h"
#include "engine/platform/system_language.h"

namespace engine {

// What the game may know about the device it runs on.
class DeviceInfo {
public:
    virtual ~DeviceInfo() = default;

    // Stable across runs, unique per device and app, and never the raw machine id.
    virtual std::string DeviceId() const = 0;
    virtual std::string PlatformName() const = 0;
    virtual SystemLanguage Language() const = 0;
    // A random UUID made once per install; the desktop stand-in for a phone's advertising id.
    virtual std::string AdvertisingId() const = 0;
};

// Device information for headless runs: fixed values, so that two runs with the same seed and input
// write the same trace whatever machine and data folder they use.
class HeadlessDeviceInfo : public DeviceInfo {
public:
    explicit HeadlessDeviceInfo(SystemLanguage language = SystemLanguage::English) : language_(language) {}

    std::string DeviceId() const override;
    std::string PlatformName() const override { return "Headless"; }
    SystemLanguage Language() const override { return language_; }
    std::string AdvertisingId() const override { return "00000000-0000-4000-8000-000000000000"; }

private:
    SystemLanguage language_;
};

// The language the locale variables name (LC_ALL, then LC_MESSAGES, then LANG); English when none is set.
SystemLanguage LanguageFromEnvironment(const Environment& environment);

}  // namespace engine
