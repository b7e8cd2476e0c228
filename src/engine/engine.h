#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/loop/clock.h"

namespace engine {

class Component;
class FrameStage;
class HttpClient;
class Lifecycle;
class ObjectPool;
class NameIndex;
class SceneManager;
class SceneObject;
class SequenceScheduler;
class TemplateRegistry;
class Transform;
class TweenSystem;

struct EngineSettings {
    // Headless: Frame() advances a fixed frame time and nothing waits on the wall clock.
    bool headless = true;
    double headlessFrameTime = 1.0 / 50.0;
    ClockSettings clock;
    // Frames an asynchronous scene load takes; an immediate load completes on the next frame.
    int asyncLoadFrames = 2;
};

// The runtime: owns the scenes, the lifecycle, the clocks, sequences, tweens, templates and the
// pool, and runs one frame at a time in this order:
//   input stages → due scene loads → physics steps (each: OnPhysicsStep, world step stages,
//   trigger stages, sequences waiting for a step) → OnFrame → sequences waiting for a frame,
//   seconds or an end → tweens → OnLateFrame → render stages → after-frame stages.
// While the application is paused a frame is only input stages → render stages → after-frame.
// Queued destruction runs at the end of each of those phases. A throwing hook or stage is logged
// and the frame goes on.
class Engine {
public:
    using LogHandler = std::function<void(std::string_view subsystem, std::string_view message)>;

    explicit Engine(EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that static game code (the managers' singletons) talks to. The newest engine
    // becomes current when constructed; MakeCurrent switches explicitly.
    static Engine& Current();
    static bool HasCurrent();
    void MakeCurrent();

    // One frame of the headless frame time (or of the target frame interval on desktop when the
    // caller has no measurement).
    void Frame();
    // One frame of elapsedSeconds real time, as measured by the window layer.
    void Frame(double elapsedSeconds);
    void RunFrames(int count);
    bool IsHeadless() const { return settings_.headless; }
    double HeadlessFrameTime() const { return settings_.headlessFrameTime; }
    void SetHeadlessFrameTime(double seconds) { settings_.headlessFrameTime = seconds; }
    bool InFrame() const { return inFrame_; }

    void AddStage(FrameStage& stage);
    void RemoveStage(FrameStage& stage);

    Clock& GetClock() { return clock_; }
    const Clock& GetClock() const { return clock_; }
    double Time() const { return clock_.Time(); }
    double UnscaledTime() const { return clock_.UnscaledTime(); }
    double RunningTime() const { return clock_.RunningTime(); }
    float DeltaTime() const { return clock_.DeltaTime(); }
    float UnscaledDeltaTime() const { return clock_.UnscaledDeltaTime(); }
    float FixedDeltaTime() const { return clock_.FixedDeltaTime(); }
    float TimeScale() const { return clock_.TimeScale(); }
    void SetTimeScale(float scale) { clock_.SetTimeScale(scale); }
    int TargetFrameRate() const { return clock_.TargetFrameRate(); }
    void SetTargetFrameRate(int framesPerSecond) { clock_.SetTargetFrameRate(framesPerSecond); }
    uint64_t FrameCount() const { return clock_.FrameCount(); }
    uint64_t PhysicsStepCount() const { return clock_.PhysicsStepCount(); }

    Lifecycle& GetLifecycle() { return *lifecycle_; }
    // Every object of this engine by name.
    NameIndex& Names() { return *names_; }
    const NameIndex& Names() const { return *names_; }
    SequenceScheduler& Sequences() { return *sequences_; }
    TweenSystem& Tweens() { return *tweens_; }
    SceneManager& Scenes() { return *scenes_; }
    TemplateRegistry& Templates() { return *templates_; }
    ObjectPool& Pool() { return *pool_; }

    // A new root object of the active scene.
    SceneObject& CreateObject(std::string name);
    // A new instance of a registered template under parent (or at the root of the active scene).
    // Its hooks run once the factory has built it; nullptr (logged) for an unknown name or a
    // factory that threw.
    SceneObject* Instantiate(std::string_view templateName, Transform* parent = nullptr);
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    void FlushDestroyed();

    // Delivered at once to every active and enabled component. While paused, game time stands
    // still: a frame runs only its input, render and after-frame stages (no scene loads, physics
    // steps, hooks, sequences or tweens), and only the frame count and the running time advance.
    void SetApplicationPaused(bool paused);
    bool IsApplicationPaused() const { return paused_; }
    // Delivers OnApplicationQuit once; the owner then stops calling Frame.
    void NotifyApplicationQuit();
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    // Something the run cannot go on without failed (a level that could not be built, memory
    // that ran out): logged, the run quits through the normal path and its owner exits non-zero.
    // The first failure is kept.
    void FailRun(std::string_view message);
    std::optional<std::string> RunFailure() const {
        return runFailure_    ? runFailure_
               : outOfMemory_ ? std::optional<std::string>("out of memory")
                              : std::nullopt;
    }

    // The HTTP client the platform made, for everyone who sends requests; none when the app has
    // no network (tests, tools). The owner clears it before the client goes.
    void SetHttpClient(HttpClient* client) { http_ = client; }
    HttpClient* Http() const { return http_; }
    // Render stages are skipped while suspended (a minimised or hidden window).
    void SetRenderingSuspended(bool suspended) { renderingSuspended_ = suspended; }
    bool RenderingSuspended() const { return renderingSuspended_; }

    // Where engine errors go (the integrator points this at the game's log); stderr by default.
    void SetLogHandler(LogHandler handler);
    void LogError(std::string_view subsystem, std::string_view message) const;

    // Runs body; an exception is logged against the hook and component (may be null) and
    // swallowed. Returns whether body completed.
    template <class F>
    bool Guard(const char* hook, const Component* component, F&& body) noexcept {
        try {
            body();
            return true;
        } catch (const std::bad_alloc&) {
            ReportOutOfMemory(hook, component);
        } catch (const std::exception& exception) {
            ReportFailure(hook, component, exception.what());
        } catch (...) {
            ReportFailure(hook, component, "unknown exception");
        }
        return false;
    }

private:
    template <class F>
    void RunStages(const char* name, F&& call);
    void FinishFrame();
    void ReportFailure(const char* hook, const Component* component, const char* what) noexcept;
    void ReportOutOfMemory(const char* hook, const Component* component) noexcept;
    template <class F>
    void ForEachActiveComponent(F&& visit);

    EngineSettings settings_;
    Clock clock_;
    // Made first and destroyed last: every object joins it when made and leaves it when destroyed.
    std::unique_ptr<NameIndex> names_;
    std::unique_ptr<Lifecycle> lifecycle_;
    std::unique_ptr<SequenceScheduler> sequences_;
    std::unique_ptr<TweenSystem> tweens_;
    std::unique_ptr<TemplateRegistry> templates_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<ObjectPool> pool_;
    std::vector<FrameStage*> stages_;
    LogHandler logHandler_;
    HttpClient* http_ = nullptr;
    bool inFrame_ = false;
    bool paused_ = false;
    bool renderingSuspended_ = false;
    bool quitNotified_ = false;
    bool quitRequested_ = false;
    std::optional<std::string> runFailure_;
    bool outOfMemory_ = false;  // failed with no memory left even for the message
};

}  // namespace engine
