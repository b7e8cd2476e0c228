// The browser's GL is WebGL2 through emscripten's OpenGL ES 3.0 headers: nothing to load, and
// always an ES 3.0 context.
#pragma once

#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() {
    return false;
}
inline int epoxy_gl_version() {
    return 30;
}
