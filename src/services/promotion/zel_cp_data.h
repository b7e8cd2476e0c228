#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace services {

// The placements of the promotion's pictures.
enum class ZelXPMSource : std::int32_t {
    Icon = 0,
    Banner = 1,
    Popup = 2,
    Message = 3,
};

// The tag a tap on the placement adds to the store link ("icon", "banner", "front_popup",
// "message"); an argument-out-of-range error naming `argumentName` for a value outside the set.
std::string_view ZelXPMSourceLinkTag(ZelXPMSource source, const char* argumentName = "source");
// The member's name ("Icon", "Banner", ...), which names its current-file preference.
std::string_view ZelXPMSourceName(ZelXPMSource source);
bool IsZelXPMSource(ZelXPMSource source);

struct ZelCPData_DataVersion {
    int table_version = 0;
};

struct ZelCPData_ImageInfo {
    int app_id = 0;   // the promoted app; not used by the client
    std::string url;  // base address of the pictures; a file name is appended
    std::string icon_name;
    std::string front_popup_name;
    std::string banner_name;
};

// The promotion service's answer.
struct ZelCPData {
    int show_on = 0;  // 1 turns the campaign on
    ZelCPData_DataVersion data_version;
    std::string xpm_url;  // the promoted app's store link, already with a query string
    ZelCPData_ImageInfo xpm_image_info;

    // The answer as a record; nothing for text that is not a JSON object. Missing fields and fields
    // of another type keep their defaults.
    static std::optional<ZelCPData> Parse(std::string_view json);
};

}  // namespace services
