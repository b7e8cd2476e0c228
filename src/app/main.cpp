#include <cstdio>
#include <exception>
#include <new>

#include "app/game_app.h"

int main(int argc, char** argv) {
    // Whatever escapes the run is a failure said in words, never an abort.
    try {
        return app::RunGame(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("velloway: out of memory\n", stderr);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "velloway: %s\n", failure.what());
    }
    return 1;
}
