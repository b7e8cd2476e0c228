#pragma once

#include "engine/scene/component.h"

namespace engine {
class Engine;
}

namespace app {

// Over everything while the app is paused (the window lost focus): the frozen frame dimmed and a
// "PAUSED" caption, so a player who comes back knows why nothing moves. Windowed runs only.
class PausedSign : public engine::Component {
public:
    static constexpr int SORT_ORDER = 30000;

    void OnApplicationPause(bool paused) override;

    engine::Handle<engine::SceneObject> sign;
};

PausedSign& CreatePausedSign(engine::Engine& engine);

}  // namespace app
