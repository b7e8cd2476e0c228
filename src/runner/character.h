#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "engine/loop/sequence.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace runner {

// The visible model of one skin, animated only by tweens of its root (the runner's shape node) and
// of its `body` node. One state sequence runs at a time; hops, spins and turns run beside it.
class Character : public engine::Component {
public:
    enum class STATE { IDLE = 0, MOVE = 1, DEAD = 2, FINISH = 3, SHOW = 4 };

    // Accessories shown while standing and shrunk away while running.
    std::vector<engine::Handle<engine::SceneObject>> hideOnPlay;
    // Pivot of the visible model, at the root's feet.
    engine::Handle<engine::SceneObject> body;
    // Which of the shop's two flat materials this skin is shown with.
    bool isTypeA = false;
    // Colour of the runner's beam while this skin runs.
    glm::vec4 projectionColor{1.0f};
    // Set by a shop cell on its display copy: it keeps its accessories when it starts moving.
    bool isUI = false;

    void SetState(STATE state);
    STATE GetState() const { return state_; }
    engine::Transform* GetBody() const;
    // Turns the body to face `degree` about the vertical axis; 0 s snaps at the next tween update.
    void Rotate(float degree, float duration);
    // Stands the fallen character upright again.
    void OnRevive();
    // Shrinks the accessories away (not on a shop copy).
    void OnPlay();

    engine::Sequence Idle();
    engine::Sequence Move();
    engine::Sequence Dead(float duration, float amount);
    engine::Sequence TrippleJump();
    engine::Sequence PopScale(float duration);
    engine::Sequence Jump(float duration, float amount, float da, float delay, bool first);
    engine::Sequence TurnBack(float duration);
    // The spin of a skin chosen in the shop, started by that name.
    engine::Sequence Turn();
    // Starts one of the character's one-shot sequences by name ("Turn"); false for an unknown name.
    bool StartSequenceByName(std::string_view name);

    void OnCreated() override;

private:
    void SpawnGoalBurst();

    STATE state_ = STATE::IDLE;
    engine::SequenceHandle stateSequence_;
};

// Tag every track trigger looks for.
inline constexpr const char* PLAYER_TAG = "Player";
// Layer of the runner's character objects.
inline constexpr int CHARACTER_LAYER = 10;

}  // namespace runner
