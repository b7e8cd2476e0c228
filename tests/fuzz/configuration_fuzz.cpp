// The configuration file "config.json.android" and the JSON-to-dictionary reader of configuration texts.
#include "core/config/global_setting.h"
#include "core/utils/utils.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    (void)core::ParseConfigJson(text);
    (void)core::ParseAppVersion(text);
    (void)core::Utils::JsonToDict(text);
    return 0;
}
