# The browser build (the wasm preset): the same game and engine sources as the desktop's, with the
# desktop's platform pieces swapped for engine/platform/web and the libc++ gaps filled from
# src/compat/web. Two programs come out of one set of libraries: the page (build/web/index.html and
# velloway.js/.wasm/.data) and velloway-node.js, the same game under node for the bot and the tests.
set(SRC ${PROJECT_SOURCE_DIR}/src)

# Sources that only the desktop has besides its platform folder (engine/platform/desktop: dlopen,
# xdg-open, its answers to the frame loop and the saves): libcurl and fontconfig. The local service
# host, on cpp-httplib and OpenSSL, is left out with its folder below.
set(DESKTOP_ONLY_SOURCES
  engine/net/curl_library.cpp engine/net/curl_http_transport.cpp engine/window/font_finder.cpp)

function(velloway_web_sources out)
  set(sources)
  foreach(folder ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${SRC}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  list(FILTER sources EXCLUDE REGEX "/tools/service_host/|/engine/platform/desktop/")
  foreach(file ${DESKTOP_ONLY_SOURCES})
    list(REMOVE_ITEM sources ${SRC}/${file})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# Every object: wasm's own exceptions (the JavaScript ones are slower and larger), small code.
add_compile_options(-fwasm-exceptions -Os)
# The coroutines of src/compat/web are the experimental ones under their standard names.
add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-deprecated-experimental-coroutine>)
add_link_options(-fwasm-exceptions)

velloway_web_sources(ENGINE_SOURCES engine)
add_library(velloway_engine STATIC ${ENGINE_SOURCES} ${SRC}/compat/web/charconv.cpp)
target_include_directories(velloway_engine BEFORE PUBLIC ${SRC}/compat/web)
target_include_directories(velloway_engine PUBLIC ${SRC})
file(WRITE ${CMAKE_BINARY_DIR}/generated/build_paths.h.in
  "#pragma once\n#define VELLOWAY_SOURCE_ASSETS \"/assets\"\n")
configure_file(${CMAKE_BINARY_DIR}/generated/build_paths.h.in ${CMAKE_BINARY_DIR}/generated/build_paths.h COPYONLY)
target_include_directories(velloway_engine PUBLIC ${CMAKE_BINARY_DIR}/generated)
target_compile_definitions(velloway_engine PUBLIC
  VELLOWAY_VERSION="${PROJECT_VERSION}" GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL)
target_link_libraries(velloway_engine PUBLIC
  web_sdl2_extra web_sdl2 web_bullet web_sqlite web_zlib web_nettle web_headers)

velloway_web_sources(GAME_SOURCES core track level runner services tools)
add_library(velloway_game STATIC ${GAME_SOURCES})
target_link_libraries(velloway_game PUBLIC velloway_engine)

velloway_web_sources(APP_SOURCES app)
list(REMOVE_ITEM APP_SOURCES ${SRC}/app/main.cpp)
add_library(velloway_app STATIC ${APP_SOURCES})
target_link_libraries(velloway_app PUBLIC velloway_game)

# Extra link options, say "--profiling-funcs;-sASSERTIONS=1" for readable stacks while debugging.
set(VELLOWAY_WEB_LINK_EXTRA "" CACHE STRING "Extra emscripten link options of the browser build")
set(WEB_LINK_OPTIONS ${VELLOWAY_WEB_LINK_EXTRA}
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sMAX_WEBGL_VERSION=2
  -sMIN_WEBGL_VERSION=2 -sFORCE_FILESYSTEM=1 -sEXPORTED_RUNTIME_METHODS=[callMain,FS]
  "SHELL:--js-library ${SRC}/engine/platform/web/web_platform.js"
  "SHELL:--js-library ${SRC}/engine/net/web/fetch_transport.js")

# The fonts of the page: the Latin faces and the CJK face cut to the game's own characters.
file(GLOB_RECURSE GAME_TEXTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/* ${SRC}/services/agegate/*.cpp)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/fonts/NotoSansCJK-Bold-Subset.otf
  COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/scripts/web-fonts ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/fonts
  DEPENDS ${PROJECT_SOURCE_DIR}/scripts/web-fonts ${GAME_TEXTS}
  COMMENT "Cutting the CJK face to the game's characters")
add_custom_target(velloway_web_fonts DEPENDS ${CMAKE_BINARY_DIR}/fonts/NotoSansCJK-Bold-Subset.otf)
# The page: its data (the game's tables and texts, and the fonts) preloaded into /assets and /fonts.
add_executable(velloway ${SRC}/app/main.cpp)
target_link_libraries(velloway PRIVATE velloway_app)
target_link_options(velloway PRIVATE ${WEB_LINK_OPTIONS} -sENVIRONMENT=web -lidbfs.js -sEXIT_RUNTIME=0
  -sINVOKE_RUN=0 "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/fonts@/fonts")
set_target_properties(velloway PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_dependencies(velloway velloway_web_fonts)
set_property(TARGET velloway APPEND PROPERTY LINK_DEPENDS ${CMAKE_BINARY_DIR}/fonts/NotoSansCJK-Bold-Subset.otf
  ${SRC}/engine/platform/web/web_platform.js ${SRC}/engine/net/web/fetch_transport.js)

# The same game under node, on the real file system: `node velloway-node.js --headless ...`.
add_executable(velloway-node ${SRC}/app/main.cpp)
target_link_libraries(velloway-node PRIVATE velloway_app)
target_link_options(velloway-node PRIVATE ${WEB_LINK_OPTIONS} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
set_property(TARGET velloway-node APPEND PROPERTY LINK_DEPENDS ${SRC}/engine/platform/web/web_platform.js
  ${SRC}/engine/net/web/fetch_transport.js)
set_target_properties(velloway-node PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# The game's icon for the page and the home screen, drawn by the game's own code under node.
add_executable(velloway-icon ${PROJECT_SOURCE_DIR}/packaging/write_app_icon.cpp)
target_link_libraries(velloway-icon PRIVATE velloway_engine)
target_link_options(velloway-icon PRIVATE -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
  "SHELL:--js-library ${SRC}/engine/platform/web/web_platform.js")
set_target_properties(velloway-icon PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/icon-192.png ${CMAKE_BINARY_DIR}/icon-512.png
  COMMAND node --no-experimental-fetch ${CMAKE_BINARY_DIR}/tools/velloway-icon.js
    192 ${CMAKE_BINARY_DIR}/icon-192.png 512 ${CMAKE_BINARY_DIR}/icon-512.png
  DEPENDS velloway-icon COMMENT "Drawing the game's icon")

# The page itself, its manifest and its offline cache, beside what emscripten wrote.
set(VELLOWAY_VERSION ${PROJECT_VERSION})
configure_file(${PROJECT_SOURCE_DIR}/packaging/web/index.html ${CMAKE_BINARY_DIR}/index.html COPYONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/web/manifest.webmanifest ${CMAKE_BINARY_DIR}/manifest.webmanifest COPYONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/web/service-worker.js ${CMAKE_BINARY_DIR}/service-worker.js @ONLY)
add_custom_target(velloway_page ALL DEPENDS ${CMAKE_BINARY_DIR}/icon-192.png velloway velloway-node)

# The unit suites that make sense under node (no GL, no desktop libraries, no service host), on
# the browser build's own libraries: `node build/web/tests/velloway-unit-tests.js`.
set(WEB_TEST_FOLDERS engine/base engine/math engine/anim engine/trace track)
set(WEB_TEST_SOURCES)
foreach(folder ${WEB_TEST_FOLDERS})
  file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp)
  list(APPEND WEB_TEST_SOURCES ${found})
endforeach()
# These drive the desktop binary or draw with GL.
list(FILTER WEB_TEST_SOURCES EXCLUDE REGEX "/tests/track/(level_check|track_render)_test\\.cpp$")
# The ciphers' published answers; the rest of that folder wants the desktop's files or OpenSSL.
list(APPEND WEB_TEST_SOURCES ${PROJECT_SOURCE_DIR}/tests/engine/platform/crypto_known_answers_test.cpp)
add_executable(velloway-unit-tests ${WEB_TEST_SOURCES})
# The tests read the checkout's own tables, where the page reads its preloaded copy.
file(WRITE ${CMAKE_BINARY_DIR}/generated-tests/build_paths.h
  "#pragma once\n#define VELLOWAY_SOURCE_ASSETS \"${PROJECT_SOURCE_DIR}/assets\"\n")
target_include_directories(velloway-unit-tests BEFORE PRIVATE ${CMAKE_BINARY_DIR}/generated-tests)
target_include_directories(velloway-unit-tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(velloway-unit-tests PRIVATE velloway_app
  ${VELLOWAY_WEB_PREFIX}/lib/libgmock.a ${VELLOWAY_WEB_PREFIX}/lib/libgtest.a ${VELLOWAY_WEB_PREFIX}/lib/libgtest_main.a)
target_link_options(velloway-unit-tests PRIVATE ${WEB_LINK_OPTIONS} -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)
set_property(TARGET velloway-unit-tests APPEND PROPERTY LINK_DEPENDS ${SRC}/engine/platform/web/web_platform.js
  ${SRC}/engine/net/web/fetch_transport.js)
set_target_properties(velloway-unit-tests PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)

# The HTTP client alone in a page, for the browser test of its fetch transport
# (tests/web/http/http_test.mjs): build/web/tests/http-probe.html.
add_executable(http-probe ${PROJECT_SOURCE_DIR}/tests/web/http/http_probe.cpp)
target_link_libraries(http-probe PRIVATE velloway_engine)
target_link_options(http-probe PRIVATE -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=[ccall,cwrap] "SHELL:--js-library ${SRC}/engine/net/web/fetch_transport.js")
set_property(TARGET http-probe APPEND PROPERTY LINK_DEPENDS ${SRC}/engine/net/web/fetch_transport.js)
set_target_properties(http-probe PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
configure_file(${PROJECT_SOURCE_DIR}/tests/web/http/http_probe.html ${CMAKE_BINARY_DIR}/tests/http-probe.html COPYONLY)
add_custom_target(velloway_http_probe ALL DEPENDS http-probe)
