#pragma once

namespace engine {

class Engine;

// A stage the presentation layer plugs into the frame: input, the physics world, trigger
// dispatch, rendering and after-frame work (trace flushing, quit checks). Override what you need;
// stages run in the order they were added. A stage removes itself when destroyed.
class FrameStage {
public:
    FrameStage() = default;
    virtual ~FrameStage();
    FrameStage(const FrameStage&) = delete;
    FrameStage& operator=(const FrameStage&) = delete;

    // First thing in a frame: pump events, replay scripted input, deliver pointer callbacks.
    virtual void OnInput(Engine& /*engine*/) {}
    // Inside each physics step, after every component's OnPhysicsStep.
    virtual void OnPhysicsWorldStep(Engine& /*engine*/, float /*fixedDeltaTime*/) {}
    // Right after the world step: enter / stay / exit callbacks (SceneObject::SendTrigger).
    virtual void OnTriggerDispatch(Engine& /*engine*/) {}
    // After OnLateFrame.
    virtual void OnRender(Engine& /*engine*/) {}
    // After the end-of-frame destruction.
    virtual void OnAfterFrame(Engine& /*engine*/) {}

private:
    friend class Engine;
    Engine* engine_ = nullptr;
};

}  // namespace engine
