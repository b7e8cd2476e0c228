// The tuning table "CommonValueDB".
#include "core/config/common_value.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto table = core::CommonValue::Parse(fuzz::Text(data, size), "CommonValueDB.json");
    // A text that does not parse is a normal outcome; the check and the lookup need a table to
    // work on.
    if (table) {
        (void)table->CheckPlayable("CommonValueDB.json");
        (void)table->GetCommonValue("defaultSpeed");
    }
    return 0;
}
