#pragma once

#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

// The scene the start-up chain begins with; its controller leads on to "FirstLoad" and "Game".
inline constexpr const char* FIRST_SCENE = "FirstLoadTemplate";
// The capability showcase reachable with --scene demo.
inline constexpr const char* DEMO_SCENE = "demo";

// Registers every template and scene of the game with the engine and hands the "Game" scene the
// subsystems' objects. Subsystems not built yet are simply absent: the app then starts with what
// exists.
void RegisterGameContent(engine::Engine& engine);

// The scene to load first: `requested` (--scene) when given, else the start-up chain, else the demo.
std::string FirstSceneToLoad(engine::Engine& engine, const std::string& requested);

}  // namespace app
