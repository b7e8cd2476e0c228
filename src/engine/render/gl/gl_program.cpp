/*
 * Compiles and links GLSL ES 3.00 programs, either at once or from sources kept until first use.
 * Both routes end in the same build step, whose errors are returned to a direct caller but printed
 * to stderr when the build was deferred. Uniform locations are cached by name after the first
 * lookup.
 */
#include "engine/render/gl/gl_program.h"

#include <cstdio>
#include <vector>

namespace engine::gl {

namespace {

Result<GLuint> Compile(GLenum type, const std::string& source) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed char, so that data() is a valid empty string even when the driver
        // reports a log length of 0.
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        return Error{std::string("render: shader does not compile: ") + log.data()};
    }
    return shader;
}

}  // namespace

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

Result<void> Program::Build(const char* vertex, const char* fragment, std::string_view defines) {
    // GLSL wants the version directive before everything else, so the defines go after it.
    std::string header = "#version 300 es\n";
    header.append(defines);
    auto vs = Compile(GL_VERTEX_SHADER, header + vertex);
    if (!vs) return Error{vs.error()};
    auto fs = Compile(GL_FRAGMENT_SHADER, header + fragment);
    if (!fs) {
        glDeleteShader(*vs);
        return Error{fs.error()};
    }
    id_ = glCreateProgram();
    glAttachShader(id_, *vs);
    glAttachShader(id_, *fs);
    glLinkProgram(id_);
    // Attached shaders are only marked for deletion here; GL frees them once the program no longer
    // holds them.
    glDeleteShader(*vs);
    glDeleteShader(*fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetProgramInfoLog(id_, length, nullptr, log.data());
        return Error{std::string("render: shader does not link: ") + log.data()};
    }
    return {};
}

void Program::BuildAtFirstUse(const char* vertex, const char* fragment, std::string_view defines) {
    // Only the defines are copied; the two source pointers are kept as they are.
    waiting_ = Sources{vertex, fragment, std::string(defines)};
}

bool Program::BuildIfWaiting() {
    if (!waiting_) return false;
    const Sources sources = std::move(*waiting_);
    // Emptied before building, so a failed build is not tried again at every Use().
    waiting_.reset();
    if (auto built = Build(sources.vertex, sources.fragment, sources.defines); !built)
        std::fprintf(stderr, "%s\n", built.error().c_str());
    return true;
}

void Program::Use() {
    BuildIfWaiting();
    glUseProgram(id_);
}

// Call after Use() on a deferred program: before the build id_ is 0, and the failed lookup's -1
// would stay cached.
GLint Program::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    const GLint location = glGetUniformLocation(id_, name);
    uniforms_.emplace(name, location);
    return location;
}

}  // namespace engine::gl
