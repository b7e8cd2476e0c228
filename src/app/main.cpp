/*
 * Passes the command line to RunGame and returns its exit code.
 */
#include "app/game_app.h"

int main(int argc, char** argv) {
    return app::RunGame(argc, argv);
}
