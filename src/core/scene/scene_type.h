#pragma once

#include <string_view>

namespace core {

// The scenes the scene loader knows; the names in the comments are the engine scenes loaded for them.
enum class SceneType : int {
    None = -1,
    FirstLoadTemplate = 0,  // "FirstLoadTemplate", the app's first scene; never loaded by the loader
    FirstLoad = 1,          // "FirstLoad"
    Title = 2,              // "Title"
    Lobby = 3,              // "Lobby"
    Game = 4,               // "Game"
};

// How a scene change looks; the value also indexes the loading screen's panels.
enum class SceneChangeEffect : int {
    None = -1,  // no fade
    Color = 0,  // fade through a plain colour panel
};

// The engine scene of a type; empty for None.
std::string_view SceneNameOf(SceneType type);

}  // namespace core
