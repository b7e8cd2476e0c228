// Input scripts: JSON lines of pointer, tap, key and app events.
#include "engine/input/input_script.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto script = engine::InputScript::Parse(fuzz::Text(data, size), "fuzz.jsonl");
    if (script) {
        engine::InputScriptPlayer player(std::move(*script));
        // Every accepted event has a finite time, so handing them out ends.
        (void)player.Due(1e300);
        if (!player.Finished()) __builtin_trap();
    }
    return 0;
}
