# Every outside library comes from Debian packages (scripts/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(SDL2 REQUIRED)
pkg_check_modules(SDL2_EXTRA REQUIRED IMPORTED_TARGET SDL2_ttf)
# The mixer and the image codecs are loaded when first used (engine/platform/desktop/shared_library):
# only their headers are needed to build.
pkg_check_modules(SDL2_ON_DEMAND REQUIRED SDL2_mixer SDL2_image)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
# Every cipher and digest of the game, on both builds (no global start-up, ~300 KB).
pkg_check_modules(NETTLE REQUIRED IMPORTED_TARGET nettle)
find_package(glm REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(CURL REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
