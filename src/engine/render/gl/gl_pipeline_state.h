#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/base/result.h"

namespace engine::gl {

// Which of the renderer's programs a draw used: a fixed one, or a lighter mesh or canvas variant
// with its feature bits.
enum class ProgramFamily : uint8_t { Fixed = 0, Mesh = 1, Canvas = 2 };
enum class FixedProgram : uint8_t { Particle = 1, Gradient, FarGradient, Copy, RadialBlur, Blur };

// What a drawn-into target is made of: the window's own framebuffer, or one of ours (eight bits
// a channel) with or without a depth buffer.
enum class TargetKind : uint8_t { Window = 0, ColourAndDepth = 1, ColourOnly = 2 };

// What a texture a draw samples is to the driver: a software rasteriser builds its code for the
// filter, the mip levels and whether each side is a power of two.
inline constexpr uint8_t TEXTURE_BOUND = 1u << 0;
inline constexpr uint8_t TEXTURE_NEAREST = 1u << 1;
inline constexpr uint8_t TEXTURE_MIPMAPS = 1u << 2;
inline constexpr uint8_t TEXTURE_WIDE_POWER_OF_TWO = 1u << 3;
inline constexpr uint8_t TEXTURE_TALL_POWER_OF_TWO = 1u << 4;
uint8_t TextureTraits(int width, int height, bool nearest, bool mipmaps);

inline constexpr int SAMPLED_UNITS = 3;

// Everything of a draw's GL state that a driver may build machine code for: the program, the
// target's formats, blending, the depth test, culling and the sampled textures. Two draws with
// equal states reuse what the first built; a state first drawn mid-game builds then (several
// milliseconds each on llvmpipe), so the renderer can draw each state it is told of ahead of time.
struct PipelineState {
    ProgramFamily family = ProgramFamily::Fixed;
    uint16_t program = 0;  // the FixedProgram, or the variant's feature bits
    TargetKind target = TargetKind::Window;
    bool blend = false;
    uint16_t blendSourceColour = 0, blendDestinationColour = 0, blendSourceAlpha = 0,
             blendDestinationAlpha = 0;  // GL enums
    bool depthTest = false;
    uint16_t depthFunction = 0;  // GL enum
    bool depthWrite = false;
    bool cull = false;
    uint8_t textures[SAMPLED_UNITS] = {};  // TextureTraits, 0 where nothing is sampled

    uint64_t Key() const;
    static PipelineState FromKey(uint64_t key);
    // One line of text, the same on every run: the list the game ships is made of them.
    std::string ToText() const;
    static Result<PipelineState> FromText(std::string_view line);
};

// What to draw ahead: the states, and the sizes of the textures whose smaller levels are drawn
// (each level's draw samples the one above alone, a state of its own for every shape of level).
struct PipelineStateList {
    std::vector<PipelineState> states;
    std::vector<glm::ivec2> mipmapped;
};

// "mipmaps WIDTHxHEIGHT": a line of the list for a texture with drawn mip levels.
std::string MipmappedLine(glm::ivec2 size);

// A list of states and mipmapped sizes, one a line; blank lines and lines starting with '#' say
// nothing. A line that does not read is an error naming `source` and its line.
Result<PipelineStateList> ParsePipelineStates(std::string_view text, std::string_view source);

}  // namespace engine::gl
