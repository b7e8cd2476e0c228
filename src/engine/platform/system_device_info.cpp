/*
 * The constructor settles the device id, advertising id and language once, so the getters only
 * hand back fields. The device id comes from the first file holding a well-formed machine id. If
 * none qualifies it goes through StoredValue, as the advertising id does in every case: read the
 * file, check it, and otherwise make and write a new value.
 */
#include "engine/platform/system_device_info.h"

#include <fstream>
#include <sstream>

#include "engine/platform/crypto.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/kept_file.h"
#include "engine/platform/log.h"

namespace engine {
namespace {

constexpr const char* TAG = "device";
constexpr const char* DEVICE_ID_PURPOSE = "velloway device id";
constexpr size_t DEVICE_ID_HEX = 32;

// A file that cannot be opened gives the same empty string as a blank one, so callers need only
// their validity check. Leading blanks are kept.
std::string ReadTrimmed(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return {};
    }
    std::ostringstream content;
    content << in.rdbuf();
    std::string text = content.str();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

// Reads a value kept in the data folder, or makes one, keeps it and returns it. A value that cannot
// be kept is still used for this run, and the next run will make another.
std::string StoredValue(const std::filesystem::path& file, bool (*valid)(std::string_view),
                        std::string (*make)(), const char* what) {
    MoveSymlinkAside(file);
    std::string value = ReadTrimmed(file);
    // The empty text of a missing device_id file fails IsDeviceIdText on its length, so a first
    // run goes on to make().
    if (valid(value)) {
        return value;
    }
    if (!value.empty()) {
        Log::Warning(TAG, std::string("the stored ") + what + " is malformed and is made anew");
    }
    value = make();
    if (auto written = WriteFileAtomically(file, value + "\n"); !written) {
        Log::Error(
            TAG, std::string("the ") + what + " cannot be kept and will change next run: " + written.error());
    }
    return value;
}

bool IsDeviceIdText(std::string_view text) {
    return text.size() == DEVICE_ID_HEX && IsLowerHex(text);
}

// A byte is two hex digits, so 16 random bytes give the 32 digits IsDeviceIdText asks for on the
// next run.
std::string MakeRandomDeviceId() {
    return SecureRandomHex(DEVICE_ID_HEX / 2);
}

// An all-zero id is turned down because machines sharing it would end up with the same device id.
bool IsMachineId(std::string_view text) {
    return text.size() == 32 && IsLowerHex(text) && text != std::string(32, '0');
}

}  // namespace

SystemDeviceInfo::SystemDeviceInfo(const std::filesystem::path& dataFolder, const Environment& environment,
                                   const std::vector<std::filesystem::path>& machineIdFiles)
    : language_(LanguageFromEnvironment(environment)) {
    for (const std::filesystem::path& file : machineIdFiles) {
        const std::string machineId = ReadTrimmed(file);
        if (IsMachineId(machineId)) {
            // HMAC-SHA256 gives 64 hex digits, of which the first 32 are kept. Changing
            // DEVICE_ID_PURPOSE would change the id of each device that has a machine id.
            deviceId_ = ToHex(HmacSha256(machineId, DEVICE_ID_PURPOSE)).substr(0, DEVICE_ID_HEX);
            break;
        }
    }
    if (deviceId_.empty()) {
        deviceId_ = StoredValue(dataFolder / "device_id", IsDeviceIdText, MakeRandomDeviceId, "device id");
    }
    advertisingId_ = StoredValue(dataFolder / "advertising_id", IsUuid, NewUuid, "advertising id");
}

std::string SystemDeviceInfo::PlatformName() const {
#if defined(__EMSCRIPTEN__)
    return "Web";
#elif defined(__linux__)
    return "Linux";
#elif defined(__APPLE__)
    return "macOS";
#elif defined(_WIN32)
    return "Windows";
#else
    return "Desktop";
#endif
}

}  // namespace engine
