/*
 * Pins down when the engine calls a component's lifecycle hooks and in what order. Most tests
 * attach recording components to a small tree, drive the engine with frames or switches of the
 * active state, and compare the log with the expected sequence. Creation and activation run when
 * an object comes alive, the first-active hook waits for a frame, and destruction is held back
 * until a later point. Other tests cover what surrounds the hooks: exceptions, the per-frame
 * lists, lookups through inactive objects, and which callbacks reach a disabled component.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/engine.h"
#include "engine/scene/lifecycle.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/test_hooks.h"

using enginetest::HookLog;
using enginetest::Recorder;

namespace {

// Spawns a child object from its OnFrame once, to see the hooks of objects made mid-frame.
class Spawner : public engine::Component {
public:
    explicit Spawner(HookLog& log) : log_(log) {}
    // The flag is set before the child is made, so later frames return early and the log holds a
    // single spawn. The two entries around the creation bracket it: whatever is logged between
    // them ran inside CreateChild or AddComponent.
    void OnFrame() override {
        if (done_) return;
        done_ = true;
        log_.Add("spawner.frame");
        engine::SceneObject& child = Object().CreateChild("late");
        // The last argument turns on the per-frame entries, which the test needs to see when the
        // child joins the frame lists.
        child.AddComponent<Recorder>(log_, "late", true);
        log_.Add("spawner.after-create");
    }

private:
    HookLog& log_;
    bool done_ = false;
};

// Counts before it throws, so the counter shows how often the hook was entered, not how often it
// finished.
class Thrower : public engine::Component {
public:
    int frames = 0;
    void OnFrame() override {
        ++frames;
        throw std::runtime_error("broken");
    }
};

class Counter : public engine::Component {
public:
    int frames = 0;
    void OnFrame() override { ++frames; }
};

class Plain : public engine::Component {};

}  // namespace

TEST(Lifecycle, SceneLoadRunsEveryCreationHookBeforeAnyFirstActiveHook) {
    // Declared before the engine and therefore destroyed after it, so the recorders' reference to
    // the log stays valid for as long as the engine exists.
    HookLog log;
    engine::Engine engine;
    engine.Scenes().Register("Level", [&](engine::Scene& scene) {
        engine::SceneObject& a = scene.CreateObject("a");
        a.AddComponent<Recorder>(log, "a", true);
        engine::SceneObject& child = a.CreateChild("child");
        child.AddComponent<Recorder>(log, "child");
        engine::SceneObject& hidden = scene.CreateObject("hidden");
        hidden.SetActive(false);
        hidden.AddComponent<Recorder>(log, "hidden");
        scene.CreateObject("b").AddComponent<Recorder>(log, "b");
        log.Add("builder.done");
    });
    engine.Scenes().Load("Level", engine::LoadMode::Immediate);
    engine.Frame();

    EXPECT_EQ(log.IndexOf("builder.done"), 0) << "no hook runs while the builder is still building";
    // The later of the two last positions marks the end of the whole creation pass. Comparing it
    // with the earliest first-active entry covers all the recorders at once, not just one object's
    // own order.
    const int lastActivation = std::max(log.LastEnding(".created"), log.LastEnding(".activated"));
    EXPECT_LT(lastActivation, log.FirstEnding(".first"));
    EXPECT_LT(log.IndexOf("a.first"), log.IndexOf("a.step"));
    EXPECT_LT(log.IndexOf("a.created"), log.IndexOf("child.created")) << "hierarchy order";
    EXPECT_LT(log.IndexOf("child.created"), log.IndexOf("b.created"));
    EXPECT_EQ(log.Count("hidden.created"), 0) << "an inactive object is not created yet";

    // The hidden object is reached by position, because a search by name skips inactive objects.
    // The roots are a, hidden and b, as child is not a root, so index 1 is the hidden one. Its
    // hooks run inside SetActive, with no frame in between.
    engine.Scenes().FindObject("a")->GetScene()->Root(1).SetActive(true);
    EXPECT_EQ(log.Count("hidden.created"), 1);
    EXPECT_EQ(log.Count("hidden.activated"), 1);
}

TEST(Lifecycle, ObjectMadeDuringAFrameIsCreatedAtOnceAndFirstActiveBeforeItsFirstFrame) {
    HookLog log;
    engine::Engine engine;
    engine.CreateObject("spawner").AddComponent<Spawner>(log);
    engine.Frame();
    // The exact distance of one entry shows that nothing else ran between the spawner's entry and
    // the child's creation, and that activation followed directly.
    EXPECT_EQ(log.IndexOf("late.created"), log.IndexOf("spawner.frame") + 1);
    EXPECT_EQ(log.IndexOf("late.activated"), log.IndexOf("late.created") + 1);
    EXPECT_LT(log.IndexOf("late.activated"), log.IndexOf("spawner.after-create"));
    EXPECT_EQ(log.Count("late.frame"), 0) << "joins the frame lists from the next pass on";
    engine.Frame();
    ASSERT_GE(log.IndexOf("late.frame"), 0);
    EXPECT_LT(log.IndexOf("late.first"), log.IndexOf("late.step"));
    EXPECT_LT(log.IndexOf("late.first"), log.IndexOf("late.frame"));
    // IndexOf gives -1 for a missing entry, which would also pass the two comparisons above. The
    // count rules that out, and it rules out a second call as well.
    EXPECT_EQ(log.Count("late.first"), 1);
}

// The parent is switched while the child's own flag stays true, so the child's hooks follow its
// state in the hierarchy. The four switches give deactivated, activated, deactivated, activated,
// with no frame between them. The last frame adds nothing, because the first-active hook has
// already run in the first one.
TEST(Lifecycle, ActivationHooksRunEveryTimeCreationAndFirstActiveOnce) {
    HookLog log;
    engine::Engine engine;
    engine::SceneObject& parent = engine.CreateObject("parent");
    engine::SceneObject& child = parent.CreateChild("child");
    child.AddComponent<Recorder>(log, "c");
    engine.Frame();
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    parent.SetActive(true);
    parent.SetActive(false);
    parent.SetActive(true);
    engine.Frame();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"c.created", "c.activated", "c.first", "c.deactivated",
                                                     "c.activated", "c.deactivated", "c.activated"}));
}

TEST(Lifecycle, DisabledComponentIsCreatedButNotActivated) {
    HookLog log;
    engine::Engine engine;
    engine::SceneObject* object = nullptr;
    {
        // Inside a scope the component can be set up before any of its hooks runs.
        engine::ConstructionScope scope(engine);
        object = &engine.CreateObject("o");
        object->AddComponent<Recorder>(log, "r").SetEnabled(false);
    }
    engine.Frame();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"r.created"}));
    object->GetComponent<Recorder>()->SetEnabled(true);
    engine.Frame();
    // The frame spent disabled did not use up the first-active hook; it comes in the first frame
    // after the component is enabled.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"r.created", "r.activated", "r.first"}));
}

TEST(Lifecycle, DestructionIsDeferredToTheEndOfThePhaseAndHandlesReadMissingAfter) {
    HookLog log;
    engine::Engine engine;
    engine::SceneObject& parent = engine.CreateObject("parent");
    parent.AddComponent<Recorder>(log, "p");
    engine::SceneObject& child = parent.CreateChild("child");
    child.AddComponent<Recorder>(log, "c");
    const engine::Handle<engine::SceneObject> parentHandle = parent.GetHandle();
    const engine::Handle<engine::SceneObject> childHandle = child.GetHandle();
    // A handle to a component goes missing along with its object, so it is checked beside the two
    // object handles.
    const engine::Handle<Recorder> componentHandle(*child.GetComponent<Recorder>());
    engine.Frame();
    log.entries.clear();

    parent.Destroy();
    EXPECT_EQ(parentHandle.Get(), &parent) << "still there until the phase ends";
    EXPECT_TRUE(parent.IsDestroying());
    EXPECT_TRUE(log.entries.empty());
    engine.Frame();
    EXPECT_FALSE(parentHandle.IsAlive());
    EXPECT_FALSE(childHandle.IsAlive());
    EXPECT_FALSE(componentHandle.IsAlive());
    // The whole subtree is deactivated before any of it is destroyed, parent first in both passes.
    // A component can therefore still reach the rest of its tree while it is being deactivated.
    EXPECT_EQ(log.entries,
              (std::vector<std::string>{"p.deactivated", "c.deactivated", "p.destroyed", "c.destroyed"}));

    // A reused slot does not bring an old handle back.
    engine::SceneObject& next = engine.CreateObject("next");
    EXPECT_FALSE(parentHandle.IsAlive());
    EXPECT_EQ(engine::Handle<engine::SceneObject>(next).Get(), &next);
}

TEST(Lifecycle, DestroyingOneComponentKeepsTheObject) {
    HookLog log;
    engine::Engine engine;
    engine::SceneObject& object = engine.CreateObject("o");
    Recorder& recorder = object.AddComponent<Recorder>(log, "r");
    object.AddComponent<Plain>();
    engine.Destroy(recorder);
    engine.Frame();
    EXPECT_EQ(object.ComponentCount(), 1);
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    // There is no r.first, because the component was marked for destruction before the first frame
    // ran. The hooks that undo creation and activation still run in full.
    EXPECT_EQ(log.entries,
              (std::vector<std::string>{"r.created", "r.activated", "r.deactivated", "r.destroyed"}));
}

TEST(Lifecycle, ThrowingHookIsLoggedAndTheFrameGoesOn) {
    engine::Engine engine;
    enginetest::CapturedLog errors;
    errors.Attach(engine);
    Thrower& thrower = engine.CreateObject("bad").AddComponent<Thrower>();
    Counter& counter = engine.CreateObject("good").AddComponent<Counter>();
    engine.RunFrames(3);
    EXPECT_EQ(thrower.frames, 3);
    EXPECT_EQ(counter.frames, 3);
    // One line for each throw: three frames give three lines, so repeated errors are not folded
    // together, and the broken component is still called after its first failure.
    ASSERT_EQ(errors.lines.size(), 3u);
    // The line names the hook and the object, and the text of the exception follows in the same
    // line.
    EXPECT_NE(errors.lines[0].find("OnFrame threw in bad"), std::string::npos) << errors.lines[0];
    EXPECT_NE(errors.lines[0].find("broken"), std::string::npos);
}

TEST(Lifecycle, ComponentsWithoutPerFrameHooksLeaveTheFrameLists) {
    engine::Engine engine;
    for (int i = 0; i < 10; ++i) engine.CreateObject("plain").AddComponent<Plain>();
    Counter& counter = engine.CreateObject("counter").AddComponent<Counter>();
    engine.Frame();
    // Eleven components exist, but just the counter overrides OnFrame, so the list holds one
    // entry. None of them overrides the physics hook, hence the empty list below.
    EXPECT_EQ(engine.GetLifecycle().ListSize(engine::FrameHook::Frame), 1u);
    EXPECT_EQ(engine.GetLifecycle().ListSize(engine::FrameHook::PhysicsStep), 0u);
    // Switching off and on with no frame between must neither lose the entry nor add it twice. A
    // double entry would show as 3 calls after two frames and as a list size of 2.
    counter.Object().SetActive(false);
    counter.Object().SetActive(true);
    engine.Frame();
    EXPECT_EQ(counter.frames, 2);
    EXPECT_EQ(engine.GetLifecycle().ListSize(engine::FrameHook::Frame), 1u);
}

TEST(Lifecycle, FindComponentInChildrenSkipsInactiveUnlessAsked) {
    engine::Engine engine;
    engine::SceneObject& root = engine.CreateObject("root");
    engine::SceneObject& off = root.CreateChild("off");
    // The component's own object stays switched on; it is inactive because the object above it is
    // off. The searches below must therefore judge by the hierarchy, not by the object's own flag.
    Counter& deep = off.CreateChild("deep").AddComponent<Counter>();
    off.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Counter>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Counter>(true), &deep);
    // The search upward starts at the object itself and finds the component although the object is
    // inactive in the hierarchy.
    EXPECT_EQ(deep.Object().GetComponentInParent<Counter>(), &deep);
    EXPECT_EQ(engine.Scenes().FindObjectOfType<Counter>(), nullptr);
    EXPECT_EQ(engine.Scenes().FindObjectOfType<Counter>(true), &deep);
}

namespace {

// Notes each callback with a detail taken from its argument, so the test checks that the right
// partner or pointer arrives as well as the call itself.
class Toucher : public engine::Component {
public:
    std::vector<std::string> seen;
    void OnTriggerEnter(engine::Component& other) override {
        seen.push_back("enter:" + other.Object().Name());
    }
    void OnTriggerExit(engine::Component& other) override { seen.push_back("exit:" + other.Object().Name()); }
    void OnPointerClick(engine::PointerEventData& event) override {
        seen.push_back("click:" + std::to_string(event.pointerId));
    }
};

}  // namespace

TEST(Lifecycle, TriggerCallbacksReachDisabledComponentsPointerCallbacksDoNot) {
    engine::Engine engine;
    engine::SceneObject& volume = engine.CreateObject("volume");
    Toucher& toucher = volume.AddComponent<Toucher>();
    Plain& runner = engine.CreateObject("runner").AddComponent<Plain>();
    engine::PointerEventData click;
    click.pointerId = 3;

    toucher.SetEnabled(false);
    volume.SendTrigger(engine::TriggerHook::Enter, runner);
    volume.SendPointer(engine::PointerHook::Click, click);
    toucher.SetEnabled(true);
    volume.SendPointer(engine::PointerHook::Click, click);
    volume.SetActive(false);
    volume.SendTrigger(engine::TriggerHook::Exit, runner);
    // Of the four sends two arrive. The enter reaches the disabled component, the first click does
    // not, the second click arrives once it is enabled, and the exit is dropped because the whole
    // object is inactive by then.
    EXPECT_EQ(toucher.seen, (std::vector<std::string>{"enter:runner", "click:3"}));
}
