#pragma once

#include <epoxy/gl.h>

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/base/result.h"
#include "engine/render/gl/gl_pipeline_state.h"

namespace engine::gl {

// A linked shader program with its uniform locations looked up once.
class Program {
public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // `defines` are lines inserted after the version line ("#define LIT\n").
    Result<void> Build(const char* vertex, const char* fragment, std::string_view defines = {});
    // Keeps the sources (which must outlive the program) and builds at the first Use(), so that
    // start-up builds only what the first frame draws. A build that fails there is logged once and
    // the program stays empty: its draws show nothing.
    void BuildAtFirstUse(const char* vertex, const char* fragment, std::string_view defines = {});
    void Use();
    // Whether a draw has been made with the program (the renderer notes each): a software
    // renderer builds a shader's machine code at its first draw.
    bool HasDrawn() const { return drawn_; }
    void NoteDrawn() { drawn_ = true; }
    // Whether it has drawn ahead of the game (see GlRenderer::WarmPipelineStates): built, but not
    // drawn by any frame, so a frame's choices of shaders stay those of a run without warming.
    bool HasBeenWarmed() const { return warmed_; }
    void NoteWarmed() { warmed_ = true; }
    // Builds now what BuildAtFirstUse keeps waiting; true if there was something to build.
    bool BuildIfWaiting();
    GLint Uniform(const char* name);
    // Which of the renderer's programs this is, for the pipeline states it draws with; a program
    // never named (the stand-in for one that failed) has none.
    void Name(ProgramFamily family, uint16_t program) {
        family_ = family;
        program_ = program;
    }
    ProgramFamily Family() const { return family_; }
    uint16_t Named() const { return program_; }
    GLuint Id() const { return id_; }

private:
    struct Sources {
        const char* vertex;
        const char* fragment;
        std::string defines;
    };
    std::optional<Sources> waiting_;
    GLuint id_ = 0;
    bool drawn_ = false;
    bool warmed_ = false;
    ProgramFamily family_ = ProgramFamily::Fixed;
    uint16_t program_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace engine::gl
