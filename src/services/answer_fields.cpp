/*
 * Looks up one member and checks its type before converting it, so an unexpected type gives the
 * default instead of an exception.
 */
#include "services/answer_fields.h"

namespace services {

int IntField(const nlohmann::json& record, const char* name) {
    const auto found = record.find(name);
    if (found == record.end() || !found->is_number()) return 0;
    const double value = found->get<double>();
    // The negated form also refuses NaN. The cast then drops the fraction: 3.9 gives 3, while
    // 2147483648 gives 0.
    if (!(value >= -2147483648.0 && value <= 2147483647.0)) return 0;
    return static_cast<int>(value);
}

std::string TextField(const nlohmann::json& record, const char* name) {
    const auto found = record.find(name);
    return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace services
