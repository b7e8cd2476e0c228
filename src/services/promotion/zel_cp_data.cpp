#include "services/promotion/zel_cp_data.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/base/json_text.h"
#include "services/answer_fields.h"

namespace services {

namespace {

using Json = nlohmann::json;

using services::IntField;
using services::TextField;

const Json& RecordField(const Json& record, const char* name) {
    // Static because a reference to it is returned. In the other case the reference points into
    // `record`, which must outlive its use.
    static const Json empty = Json::object();
    const auto found = record.find(name);
    return found != record.end() && found->is_object() ? *found : empty;
}

}  // namespace

bool IsZelXPMSource(ZelXPMSource source) {
    const auto value = static_cast<std::int32_t>(source);
    // The bounds repeat the first and last enumerators, so a new placement has to widen them too.
    return value >= 0 && value <= 3;
}

std::string_view ZelXPMSourceLinkTag(ZelXPMSource source, const char* argumentName) {
    switch (source) {
        case ZelXPMSource::Icon:
            return "icon";
        case ZelXPMSource::Banner:
            return "banner";
        case ZelXPMSource::Popup:
            return "front_popup";
        case ZelXPMSource::Message:
            return "message";
    }
    // Reached only by a value cast from outside the set, such as 4. The switch has no default, so
    // compilers can warn about an enumerator left out.
    throw std::out_of_range(argumentName);
}

std::string_view ZelXPMSourceName(ZelXPMSource source) {
    switch (source) {
        case ZelXPMSource::Icon:
            return "Icon";
        case ZelXPMSource::Banner:
            return "Banner";
        case ZelXPMSource::Popup:
            return "Popup";
        case ZelXPMSource::Message:
            return "Message";
    }
    throw std::out_of_range("source");
}

std::optional<ZelCPData> ZelCPData::Parse(std::string_view json) {
    const auto parsed = engine::ParseJsonAnswer<Json>(json, "promotion answer");
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const Json& record = *parsed;
    ZelCPData data;
    data.show_on = IntField(record, "show_on");
    data.data_version.table_version = IntField(RecordField(record, "data_version"), "table_version");
    data.xpm_url = TextField(record, "xpm_url");
    const Json& images = RecordField(record, "xpm_image_info");
    data.xpm_image_info.app_id = IntField(images, "app_id");
    data.xpm_image_info.url = TextField(images, "url");
    data.xpm_image_info.icon_name = TextField(images, "icon_name");
    data.xpm_image_info.front_popup_name = TextField(images, "front_popup_name");
    data.xpm_image_info.banner_name = TextField(images, "banner_name");
    return data;
}

}  // namespace services
