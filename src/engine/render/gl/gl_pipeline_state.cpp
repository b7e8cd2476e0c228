/*
 * Packs the GL state of a draw into one 64-bit key, writes that key as hex text, and reads lists
 * of such lines back. Key and FromKey mirror each other field by field, so a change to the order
 * or width of one must be made in the other, and it changes the meaning of text already written.
 * ParsePipelineStates splits a list into lines and hands each either to the texture size parser or
 * to PipelineState::FromText, which accepts only keys that survive a round trip.
 */
#include "engine/render/gl/gl_pipeline_state.h"

#include <array>
#include <charconv>
#include <sstream>

namespace engine::gl {
namespace {

bool PowerOfTwo(int side) {
    // Subtracting 1 flips the lowest set bit and all below it, so only a single-bit number leaves
    // nothing: 8 & 7 is 0, but 6 & 5 is 4. Zero would pass that test, hence the check on the sign.
    return side > 0 && (side & (side - 1)) == 0;
}

// Bit widths of the packed key, in the order packed.
constexpr int FAMILY_BITS = 2, PROGRAM_BITS = 9, TARGET_BITS = 2, FACTOR_BITS = 4, FUNCTION_BITS = 3,
              TEXTURE_BITS = 5;

// The blend factors and depth functions GL has, as small indices.
constexpr std::array<uint16_t, 15> FACTORS = {0,      1,      0x0300, 0x0301, 0x0302, 0x0303, 0x0304, 0x0305,
                                              0x0306, 0x0307, 0x0308, 0x8001, 0x8002, 0x8003, 0x8004};
constexpr uint16_t FIRST_DEPTH_FUNCTION = 0x0200;  // GL_NEVER; GL_ALWAYS is 0x0207

int FactorIndex(uint16_t factor) {
    for (std::size_t i = 0; i < FACTORS.size(); ++i) {
        if (FACTORS[i] == factor) return static_cast<int>(i);
    }
    // A factor not in the table shares index 0 with GL_ZERO, so the key cannot tell the two apart.
    return 0;
}

class Packer {
public:
    void Put(uint64_t value, int bits) {
        // The first field lands in the lowest bits. The mask keeps a value too wide for its field
        // from spilling into the next one, at the price of losing its high bits.
        key_ |= (value & ((uint64_t{1} << bits) - 1)) << used_;
        used_ += bits;
    }
    uint64_t Key() const { return key_; }

private:
    uint64_t key_ = 0;
    int used_ = 0;
};

class Unpacker {
public:
    explicit Unpacker(uint64_t key) : key_(key) {}
    uint64_t Take(int bits) {
        const uint64_t value = key_ & ((uint64_t{1} << bits) - 1);
        key_ >>= bits;
        return value;
    }

private:
    uint64_t key_;
};

}  // namespace

uint8_t TextureTraits(int width, int height, bool nearest, bool mipmaps) {
    uint8_t traits = TEXTURE_BOUND;
    if (nearest) traits |= TEXTURE_NEAREST;
    if (mipmaps) traits |= TEXTURE_MIPMAPS;
    if (PowerOfTwo(width)) traits |= TEXTURE_WIDE_POWER_OF_TWO;
    if (PowerOfTwo(height)) traits |= TEXTURE_TALL_POWER_OF_TWO;
    return traits;
}

// The fields take 51 of the 64 bits: 13 for family, program and target, 17 for blending, 6 for
// depth and culling, and 15 for the three textures. A wider field or another sampled unit has to
// fit in the 13 left.
uint64_t PipelineState::Key() const {
    Packer packer;
    packer.Put(static_cast<uint64_t>(family), FAMILY_BITS);
    packer.Put(program, PROGRAM_BITS);
    packer.Put(static_cast<uint64_t>(target), TARGET_BITS);
    packer.Put(blend ? 1 : 0, 1);
    // Factors count only where blending is on, as for the driver.
    for (uint16_t factor :
         {blendSourceColour, blendDestinationColour, blendSourceAlpha, blendDestinationAlpha})
        packer.Put(blend ? static_cast<uint64_t>(FactorIndex(factor)) : 0, FACTOR_BITS);
    packer.Put(depthTest ? 1 : 0, 1);
    // The function is stored as its distance from GL_NEVER, so GL_LEQUAL (0x0203) packs as 3. With
    // the test off it packs as 0, so states that differ only in an unused function share a key.
    packer.Put(depthTest ? depthFunction - FIRST_DEPTH_FUNCTION : 0, FUNCTION_BITS);
    packer.Put(depthWrite ? 1 : 0, 1);
    packer.Put(cull ? 1 : 0, 1);
    for (uint8_t traits : textures) packer.Put(traits, TEXTURE_BITS);
    return packer.Key();
}

PipelineState PipelineState::FromKey(uint64_t key) {
    Unpacker unpacker(key);
    PipelineState state;
    state.family = static_cast<ProgramFamily>(unpacker.Take(FAMILY_BITS));
    state.program = static_cast<uint16_t>(unpacker.Take(PROGRAM_BITS));
    state.target = static_cast<TargetKind>(unpacker.Take(TARGET_BITS));
    state.blend = unpacker.Take(1) != 0;
    for (uint16_t* factor : {&state.blendSourceColour, &state.blendDestinationColour, &state.blendSourceAlpha,
                             &state.blendDestinationAlpha})
        *factor = FACTORS[unpacker.Take(FACTOR_BITS) % FACTORS.size()];
    state.depthTest = unpacker.Take(1) != 0;
    state.depthFunction = static_cast<uint16_t>(FIRST_DEPTH_FUNCTION + unpacker.Take(FUNCTION_BITS));
    state.depthWrite = unpacker.Take(1) != 0;
    state.cull = unpacker.Take(1) != 0;
    for (uint8_t& traits : state.textures) traits = static_cast<uint8_t>(unpacker.Take(TEXTURE_BITS));
    return state;
}

std::string PipelineState::ToText() const {
    std::ostringstream text;
    text << std::hex << Key();
    return text.str();
}

Result<PipelineState> PipelineState::FromText(std::string_view line) {
    uint64_t key = 0;
    const char* end = line.data() + line.size();
    const auto [stop, error] = std::from_chars(line.data(), end, key, 16);
    // The whole line must be hex digits: from_chars skips no leading spaces and takes no "0x", and
    // stopping early counts as an error.
    if (error != std::errc() || stop != end)
        return Error{"not a pipeline state: \"" + std::string(line) + "\""};
    const PipelineState state = FromKey(key);
    // Packing the decoded state again exposes keys that Key would not produce: bits above the 51
    // used, a factor index of 15 (which comes back as 0), or blend factors set while blending is
    // off.
    if (state.Key() != key || state.family > ProgramFamily::Canvas)
        return Error{"not a pipeline state this build draws with: \"" + std::string(line) + "\""};
    return state;
}

std::string MipmappedLine(glm::ivec2 size) {
    return "mipmaps " + std::to_string(size.x) + "x" + std::to_string(size.y);
}

namespace {

Result<glm::ivec2> ParseMipmapped(std::string_view sides) {
    constexpr int MOST_SIDE = 16384;
    const std::size_t x = sides.find('x');
    int width = 0, height = 0;
    const char* end = sides.data() + sides.size();
    if (x != std::string_view::npos) {
        const auto [wideStop, wideError] = std::from_chars(sides.data(), sides.data() + x, width);
        const auto [tallStop, tallError] = std::from_chars(sides.data() + x + 1, end, height);
        // Both numbers must fill their side of the first 'x', so "256x128x2" fails because the
        // second parse stops early. The lower bound also turns away negative sizes, which
        // from_chars reads without error.
        if (wideError == std::errc() && tallError == std::errc() && wideStop == sides.data() + x &&
            tallStop == end && width >= 1 && height >= 1 && width <= MOST_SIDE && height <= MOST_SIDE)
            return glm::ivec2(width, height);
    }
    return Error{"not a texture size: \"" + std::string(sides) + "\""};
}

}  // namespace

Result<PipelineStateList> ParsePipelineStates(std::string_view text, std::string_view source) {
    PipelineStateList list;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // Without a newline, end is npos and substr takes the rest, so a last line needs no line
        // break.
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the line in the source.
        ++lineNumber;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        const auto where = [&] { return std::string(source) + ":" + std::to_string(lineNumber) + ": "; };
        constexpr std::string_view MIPMAPS = "mipmaps ";
        if (line.starts_with(MIPMAPS)) {
            auto size = ParseMipmapped(line.substr(MIPMAPS.size()));
            if (!size) return Error{where() + size.error()};
            list.mipmapped.push_back(*size);
            continue;
        }
        auto state = PipelineState::FromText(line);
        // The first bad line ends the parse, and the entries read before it are dropped with the
        // list.
        if (!state) return Error{where() + state.error()};
        list.states.push_back(*state);
    }
    return list;
}

}  // namespace engine::gl
