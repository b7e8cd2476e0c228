# The browser build's libraries: built from Debian's source packages by scripts/setup-web into
# VELLOWAY_WEB_PREFIX, and linked by path (emscripten would take -lSDL2_mixer for one of its
# downloaded ports).
set(VELLOWAY_WEB_PREFIX "" CACHE PATH "Where scripts/setup-web installed the browser build's libraries")
if(NOT EXISTS "${VELLOWAY_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "no browser libraries in '${VELLOWAY_WEB_PREFIX}': run scripts/setup-web (make web does)")
endif()

function(velloway_web_library target)
  add_library(${target} INTERFACE)
  set(archives)
  foreach(name ${ARGN})
    list(APPEND archives "${VELLOWAY_WEB_PREFIX}/lib/lib${name}.a")
  endforeach()
  target_link_libraries(${target} INTERFACE ${archives})
  target_include_directories(${target} SYSTEM INTERFACE "${VELLOWAY_WEB_PREFIX}/include")
endfunction()

velloway_web_library(web_sdl2 SDL2)
# Before emscripten's own SDL 1 headers, which it puts on every compile line.
target_include_directories(web_sdl2 INTERFACE "${VELLOWAY_WEB_PREFIX}/include/SDL2")
velloway_web_library(web_sdl2_extra SDL2_ttf SDL2_mixer SDL2_image freetype)
target_include_directories(web_sdl2_extra SYSTEM INTERFACE "${VELLOWAY_WEB_PREFIX}/include/freetype2")
velloway_web_library(web_bullet BulletDynamics BulletCollision LinearMath)
target_include_directories(web_bullet SYSTEM INTERFACE "${VELLOWAY_WEB_PREFIX}/include/bullet")
velloway_web_library(web_sqlite sqlite3)
velloway_web_library(web_zlib z)
velloway_web_library(web_nettle nettle)
# Header-only libraries, copied by setup-web.
velloway_web_library(web_headers)
