#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/device_info.h"
#include "engine/platform/environment.h"

namespace engine {

// Device information from the system the game runs on, for both builds. The device id is an HMAC
// of the machine id keyed for this app (as systemd advises for app-specific ids), so the machine
// id itself cannot be read back from it; without a machine id (always so in a browser) a random id
// is made once and kept in the data folder. The language comes from LC_ALL, LC_MESSAGES or LANG,
// the first one set (a browser page's LANG is the browser's language).
class SystemDeviceInfo : public DeviceInfo {
public:
    SystemDeviceInfo(const std::filesystem::path& dataFolder, const Environment& environment,
                     const std::vector<std::filesystem::path>& machineIdFiles = {"/etc/machine-id",
                                                                                 "/var/lib/dbus/machine-id"});

    std::string DeviceId() const override { return deviceId_; }
    std::string PlatformName() const override;
    SystemLanguage Language() const override { return language_; }
    std::string AdvertisingId() const override { return advertisingId_; }

private:
    std::string deviceId_;
    std::string advertisingId_;
    SystemLanguage language_ = SystemLanguage::English;
};

}  // namespace engine
