/*
 * Maps scene types to the names the loader loads by, which must match those registered in
 * RegisterCoreScenes.
 */
#include "core/scene/scene_type.h"

namespace core {

std::string_view SceneNameOf(SceneType type) {
    switch (type) {
        case SceneType::FirstLoadTemplate:
            return "FirstLoadTemplate";
        case SceneType::FirstLoad:
            return "FirstLoad";
        case SceneType::Title:
            return "Title";
        case SceneType::Lobby:
            return "Lobby";
        case SceneType::Game:
            return "Game";
        case SceneType::None:
            break;
    }
    // Reached by None and by a value outside the enumerators.
    return {};
}

}  // namespace core
