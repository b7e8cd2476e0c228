// Gzip inflation of compressed server answers: bounded by its cap, and the inverse of compression.
#include "engine/net/gzip.h"
#include "fuzz_input.h"

namespace {

constexpr size_t CAP = 1u << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes = fuzz::Text(data, size);
    if (const auto inflated = engine::GzipInflate(bytes, CAP); inflated && inflated->size() > CAP)
        __builtin_trap();
    const auto roundTrip = engine::GzipInflate(engine::GzipCompress(bytes), size + 1);
    if (!roundTrip || *roundTrip != bytes) __builtin_trap();
    return 0;
}
