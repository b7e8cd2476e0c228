#pragma once

#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/base/result.h"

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
    void Use() const { glUseProgram(id_); }
    GLint Uniform(const char* name);
    GLuint Id() const { return id_; }

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace engine::gl
