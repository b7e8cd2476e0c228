/*
 * Runs the engine's frame loop and ties its subsystems together. Frame advances the clock, then
 * takes stages, scene loads, physics steps, hooks, sequences and tweens through a fixed order,
 * with FlushDestroyed between phases so that a later phase does not meet objects an earlier one
 * queued for destruction. Stages are borrowed pointers in stages_, and stage and engine each clear
 * the other's link when they go. Stage calls and application hooks run through Guard, which turns
 * exceptions into log entries or, when memory runs out, into a failed run.
 */
#include "engine/engine.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <string>

#include "engine/anim/tween_system.h"
#include "engine/loop/frame_stage.h"
#include "engine/scene/lifecycle.h"
#include "engine/scene/name_index.h"
#include "engine/scene/object_pool.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template_registry.h"
#include "engine/sequence_scheduler.h"

namespace engine {
namespace {

Engine* current = nullptr;

// Visits an object's own components before its children, so parents hear of an event first. An
// object that is not live ends the walk for its whole subtree. The counts are read again on each
// turn because visit runs component code, which may change them.
void VisitActive(SceneObject& object, const std::function<void(Component&)>& visit) {
    if (!Lifecycle::IsLive(object)) return;
    for (int i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        if (component.IsActiveAndEnabled()) visit(component);
    }
    for (int i = 0; i < object.ChildCount(); ++i) VisitActive(object.Child(i), visit);
}

}  // namespace

// Leaves the engine on destruction so that stages_ never keeps a pointer to a dead stage. engine_
// is null if the stage was never added, was removed, or outlived its engine.
FrameStage::~FrameStage() {
    if (engine_ != nullptr) engine_->RemoveStage(*this);
}

Engine::Engine(EngineSettings settings)
    : settings_(settings),
      clock_(settings.clock),
      names_(std::make_unique<NameIndex>()),
      lifecycle_(std::make_unique<Lifecycle>(*this)),
      sequences_(std::make_unique<SequenceScheduler>(*this)),
      tweens_(std::make_unique<TweenSystem>(*this)),
      templates_(std::make_unique<TemplateRegistry>()),
      scenes_(std::make_unique<SceneManager>(*this, settings.asyncLoadFrames)),
      pool_(std::make_unique<ObjectPool>(*this)) {
    // Set last, so while the subsystems above are being built Current() still gives the previous
    // engine, if there was one.
    current = this;
}

Engine::~Engine() {
    // Sequences and tweens go first so that no coroutine frame outlives the components it uses;
    // then every object is destroyed with its hooks, while the rest of the engine still stands.
    sequences_->StopAll();
    // Also ahead of DestroyAll, since tweens hold setters that write to components.
    tweens_->KillAll();
    scenes_->DestroyAll();
    FlushDestroyed();
    // Destruction hooks have run by now and may have started sequences of their own, so they are
    // stopped a second time.
    sequences_->StopAll();
    // Stages are not owned and may outlive the engine; with engine_ cleared, their destructors do
    // not call back into it.
    for (FrameStage* stage : stages_) {
        if (stage != nullptr) stage->engine_ = nullptr;
    }
    // A newer engine, or one chosen with MakeCurrent, may have taken over; it must stay current.
    if (current == this) current = nullptr;
}

Engine& Engine::Current() {
    assert(current != nullptr && "no engine is running");
    return *current;
}

bool Engine::HasCurrent() {
    return current != nullptr;
}

void Engine::MakeCurrent() {
    current = this;
}

// The engine keeps only the address, so the stage must stay where it is until it is removed or
// destroyed. A stage added by another stage's callback joins the phase under way, as RunStages
// reads the size on every turn.
void Engine::AddStage(FrameStage& stage) {
    assert(stage.engine_ == nullptr && "a frame stage belongs to one engine at a time");
    stage.engine_ = this;
    stages_.push_back(&stage);
}

void Engine::RemoveStage(FrameStage& stage) {
    auto found = std::find(stages_.begin(), stages_.end(), &stage);
    if (found == stages_.end()) return;
    stage.engine_ = nullptr;
    // Erasing during a frame would shift later stages down under the index in RunStages, and one
    // would be skipped. With A, B, C and B removing itself at index 1, C would move to 1 while the
    // loop goes on to 2. The slot is emptied instead, and FinishFrame drops it.
    if (inFrame_) {
        *found = nullptr;
    } else {
        stages_.erase(found);
    }
}

template <class F>
void Engine::RunStages(const char* name, F&& call) {
    for (size_t i = 0; i < stages_.size(); ++i) {
        FrameStage* stage = stages_[i];
        if (stage != nullptr) Guard(name, nullptr, [&] { call(*stage); });
    }
}

void Engine::Frame() {
    // With the default settings this is 1/50, so 0.02 seconds a frame. The fixed time also stands
    // in on desktop when no target frame interval is set.
    Frame(settings_.headless || clock_.TargetFrameInterval() <= 0.0 ? settings_.headlessFrameTime
                                                                    : clock_.TargetFrameInterval());
}

void Engine::Frame(double elapsedSeconds) {
    assert(!inFrame_ && "Frame called from inside a frame");
    inFrame_ = true;
    clock_.BeginFrame(elapsedSeconds);

    RunStages("input stage", [&](FrameStage& stage) { stage.OnInput(*this); });
    FlushDestroyed();
    if (paused_) {
        // Paused by this frame's input or before it: the game does not move on. A frame paused
        // by its own input keeps the physics steps it owes for after the resume.
        FinishFrame();
        return;
    }
    scenes_->CompleteDueLoads();
    FlushDestroyed();

    // Taken once per frame and possibly zero, in which case the whole loop is skipped and the
    // frame goes straight to its hooks.
    const int steps = clock_.TakePhysicsSteps();
    for (int step = 0; step < steps; ++step) {
        clock_.BeginPhysicsStep();
        lifecycle_->RunPass(FrameHook::PhysicsStep);
        FlushDestroyed();
        const float fixedDeltaTime = clock_.FixedDeltaTime();
        RunStages("physics stage",
                  [&](FrameStage& stage) { stage.OnPhysicsWorldStep(*this, fixedDeltaTime); });
        RunStages("trigger stage", [&](FrameStage& stage) { stage.OnTriggerDispatch(*this); });
        FlushDestroyed();
        sequences_->ResumePhysicsWaiters();
        FlushDestroyed();
        clock_.EndPhysicsStep();
    }

    lifecycle_->RunPass(FrameHook::Frame);
    FlushDestroyed();
    sequences_->ResumeFrameWaiters();
    FlushDestroyed();
    // Runs between the two hook passes, so OnLateFrame sees the values tweens wrote this frame.
    // Both deltas are passed because a tween can be set to ignore the time scale.
    tweens_->Update(clock_.DeltaTime(), clock_.UnscaledDeltaTime());
    FlushDestroyed();
    lifecycle_->RunPass(FrameHook::LateFrame);
    FlushDestroyed();
    FinishFrame();
}

// Shared end of normal and paused frames. It must run on every path out of Frame: until inFrame_
// is false again, the next Frame trips its assert.
void Engine::FinishFrame() {
    if (!renderingSuspended_) {
        RunStages("render stage", [&](FrameStage& stage) { stage.OnRender(*this); });
        FlushDestroyed();
    }
    RunStages("after-frame stage", [&](FrameStage& stage) { stage.OnAfterFrame(*this); });
    FlushDestroyed();

    stages_.erase(std::remove(stages_.begin(), stages_.end(), nullptr), stages_.end());
    inFrame_ = false;
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

SceneObject& Engine::CreateObject(std::string name) {
    return scenes_->ActiveScene().CreateObject(std::move(name));
}

SceneObject* Engine::Instantiate(std::string_view templateName, Transform* parent) {
    const TemplateFactory* factory = templates_->Find(templateName);
    if (factory == nullptr) {
        LogError("templates", "unknown template \"" + std::string(templateName) + "\"");
        return nullptr;
    }
    bool built = true;
    SceneObject* root = nullptr;
    {
        // The scope covers both the factory and the clean-up of a failed build, so the instance is
        // already inactive and queued for destruction when the scope closes.
        ConstructionScope scope(*this);
        root = parent != nullptr ? &parent->Object().CreateChild(std::string(templateName))
                                 : &scenes_->ActiveScene().CreateObject(std::string(templateName));
        try {
            (*factory)(*root);
        } catch (const std::exception& exception) {
            LogError("templates",
                     "template \"" + std::string(templateName) + "\" failed: " + exception.what());
            built = false;
        }
        // A half-built instance must not wake up: inactive, it runs no hooks before it goes.
        if (!built) {
            root->SetActive(false);
            root->Destroy();
        }
    }
    return built ? root : nullptr;
}

void Engine::Destroy(SceneObject& object) {
    lifecycle_->RequestDestroy(object);
}

void Engine::Destroy(Component& component) {
    lifecycle_->RequestDestroy(component);
}

// Repeats for as long as FinishUnloads returns true, so destruction queued by then is handled in
// this call and not left for the next phase.
void Engine::FlushDestroyed() {
    // Asked after every frame phase; most find nothing to destroy.
    do {
        if (lifecycle_->HasPendingDestroy()) lifecycle_->FlushDestroyed();
    } while (scenes_->FinishUnloads());
}

template <class F>
void Engine::ForEachActiveComponent(F&& visit) {
    // Wrapped once here so that VisitActive can recurse as a plain function, not a template.
    const std::function<void(Component&)> callback = visit;
    for (int i = 0; i < scenes_->SceneCount(); ++i) {
        Scene& scene = scenes_->SceneAt(i);
        for (int r = 0; r < scene.RootCount(); ++r) VisitActive(scene.Root(r), callback);
    }
}

void Engine::SetApplicationPaused(bool paused) {
    // Setting the same state twice delivers no second OnApplicationPause. The flag and the clock
    // change before the hooks run, so a hook that asks already sees the new state.
    if (paused_ == paused) return;
    paused_ = paused;
    clock_.SetPaused(paused);
    ForEachActiveComponent([&](Component& component) {
        Guard("OnApplicationPause", &component, [&] { component.OnApplicationPause(paused); });
    });
}

void Engine::NotifyApplicationQuit() {
    if (quitNotified_) return;
    // Set before the hooks run, so a hook that calls this again returns at once.
    quitNotified_ = true;
    quitRequested_ = true;
    ForEachActiveComponent([&](Component& component) {
        Guard("OnApplicationQuit", &component, [&] { component.OnApplicationQuit(); });
    });
}

void Engine::SetLogHandler(LogHandler handler) {
    logHandler_ = std::move(handler);
}

// A handler replaces stderr and does not add to it; setting an empty one brings stderr back. The
// views need not end in a null byte, hence the explicit lengths.
void Engine::LogError(std::string_view subsystem, std::string_view message) const {
    if (logHandler_) {
        logHandler_(subsystem, message);
        return;
    }
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(subsystem.size()), subsystem.data(),
                 static_cast<int>(message.size()), message.data());
}

void Engine::FailRun(std::string_view message) {
    LogError("engine", message);
    if (!runFailure_) runFailure_ = std::string(message);
    quitRequested_ = true;
}

// Called from Guard, which is noexcept, so an exception leaving here would end the process. Unlike
// other exceptions, running out of memory fails the run.
void Engine::ReportOutOfMemory(const char* hook, const Component* component) noexcept {
    try {
        std::string message = std::string(hook) + " ran out of memory";
        if (component != nullptr) message += " in " + component->Describe();
        FailRun(message);
    } catch (...) {
        // Even the message found no memory: the run still ends as failed.
        quitRequested_ = true;
        // RunFailure falls back to a fixed text on this flag when no message could be stored.
        outOfMemory_ = true;
    }
}

void Engine::ReportFailure(const char* hook, const Component* component, const char* what) noexcept {
    try {
        std::string message = std::string(hook) + " threw";
        if (component != nullptr) message += " in " + component->Describe();
        message += ": ";
        message += what;
        LogError("engine", message);
    } catch (...) {
        // Logging itself failed (out of memory); nothing sensible is left to do.
    }
}

}  // namespace engine
