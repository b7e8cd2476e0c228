/*
 * Packs and unpacks gzip data in memory with zlib. Compression makes one pass into a buffer sized
 * up front, while inflation goes chunk by chunk, because the final size is not known and has to
 * stay under the caller's limit.
 */
#include "engine/net/gzip.h"

#include <zlib.h>

#include <array>

namespace engine {
namespace {

// 15 window bits plus 16: write and read the gzip wrapper rather than the zlib one.
constexpr int GZIP_WINDOW_BITS = 15 + 16;

}  // namespace

std::string GzipCompress(std::string_view data) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, GZIP_WINDOW_BITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst-case size for these settings, so a single Z_FINISH call can
    // write the whole stream; the resize below cuts off the unused tail.
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::optional<std::string> GzipInflate(std::string_view data, size_t maxBytes) {
    z_stream stream{};
    if (inflateInit2(&stream, GZIP_WINDOW_BITS) != Z_OK) return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    std::string out;
    std::array<char, 16384> chunk{};
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = static_cast<uInt>(chunk.size());
        result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END) break;
        const size_t produced = chunk.size() - stream.avail_out;
        // Tested before appending, so out never grows past the limit: with maxBytes 20000 a first
        // full chunk of 16384 fits, while a second would make 32768 and the call returns nullopt.
        if (out.size() + produced > maxBytes) {
            result = Z_MEM_ERROR;
            break;
        }
        out.append(chunk.data(), produced);
        // No progress with input left means the stream ended early.
        if (result == Z_OK && produced == 0 && stream.avail_in == 0) {
            result = Z_DATA_ERROR;
        }
    }
    inflateEnd(&stream);
    if (result != Z_STREAM_END) return std::nullopt;
    return out;
}

}  // namespace engine
