// The repair of a half-written app-event file: whatever an earlier run left, opening it keeps only
// whole lines, and the next record starts on a line of its own.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/platform/line_file.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() /
        ("velloway-fuzz-events-" + std::to_string(::getpid()) + ".jsonl");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        engine::LineFile events;
        auto opened = events.Open(file);
        if (!opened) std::abort();
        if (!events.Append(R"({"event":"fuzz"})")) std::abort();
    }
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string_view original = fuzz::Text(data, size);
    const size_t kept = original.rfind('\n') == std::string_view::npos ? 0 : original.rfind('\n') + 1;
    // Every whole line kept as it was, the cut-off rest gone, the new record whole after them.
    if (text != std::string(original.substr(0, kept)) + "{\"event\":\"fuzz\"}\n") std::abort();
    return 0;
}
