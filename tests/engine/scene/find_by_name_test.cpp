/*
 * Checks the engine's search by name against a plain reference search written here as recursive
 * walks. The test builds a random forest over three scenes, then changes it step by step and after
 * each change asks both searches for the same names. Results must agree in the object found and,
 * for the search that returns all matches, in the order too. The walks use nothing but the public
 * tree calls, so they stay a fair yardstick for whatever the engine does inside.
 */
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace {

// The plain search: every scene in search order, depth first through active objects.
engine::SceneObject* Walk(engine::SceneObject& object, std::string_view name) {
    // An inactive object ends the walk for its whole subtree, so an active child below it is not
    // found either.
    if (!object.ActiveInHierarchy()) return nullptr;
    if (object.Name() == name) return &object;
    for (int i = 0; i < object.ChildCount(); ++i) {
        if (engine::SceneObject* found = Walk(object.Child(i), name)) return found;
    }
    return nullptr;
}

engine::SceneObject* WalkScenes(const engine::SceneManager& scenes, std::string_view name) {
    const int count = scenes.SceneCount();
    // Counting from 1 and taking the remainder puts scene 0 last: with three scenes the order is
    // 1, 2, 0. With no scenes the loop body does not run, so there is no remainder by zero.
    for (int i = 1; i <= count; ++i) {
        const engine::Scene& scene = scenes.SceneAt(i % count);
        if (scene.IsUnloading()) continue;
        for (int r = 0; r < scene.RootCount(); ++r) {
            if (engine::SceneObject* found = Walk(scene.Root(r), name)) return found;
        }
    }
    return nullptr;
}

// Unlike Walk, a match does not stop the descent, so a "Panel" inside a "Panel" gives two entries,
// the outer one first.
void WalkAll(engine::SceneObject& object, std::string_view name, std::vector<engine::SceneObject*>& out) {
    if (!object.ActiveInHierarchy()) return;
    if (object.Name() == name) out.push_back(&object);
    for (int i = 0; i < object.ChildCount(); ++i) WalkAll(object.Child(i), name, out);
}

std::vector<engine::SceneObject*> WalkScenesAll(const engine::SceneManager& scenes, std::string_view name) {
    std::vector<engine::SceneObject*> out;
    const int count = scenes.SceneCount();
    for (int i = 1; i <= count; ++i) {
        const engine::Scene& scene = scenes.SceneAt(i % count);
        if (scene.IsUnloading()) continue;
        for (int r = 0; r < scene.RootCount(); ++r) WalkAll(scene.Root(r), name, out);
    }
    return out;
}

const char* const kNames[] = {"Button", "Panel", "CloseButton", "Icon"};

}  // namespace

TEST(FindByName, FindsWhatAWalkOfEveryScenesObjectsWouldFindAndInItsOrder) {
    // Random trees of few names over two loaded scenes and the keep-alive one; then objects
    // switched off, renamed, moved, reordered and destroyed, with the search asked after each.
    engine::Engine engine;
    engine.Scenes().Register("A", [](engine::Scene&) {});
    engine.Scenes().Register("B", [](engine::Scene&) {});
    engine.Scenes().Load("A", engine::LoadMode::Immediate);
    engine.Scenes().Load("B", engine::LoadMode::Immediate);
    engine.Frame();
    // The pick(3) that chooses a scene for new roots counts on exactly three scenes.
    ASSERT_EQ(engine.Scenes().SceneCount(), 3);

    // The fixed seed makes a failing step come back at the same step number when the test is run
    // again.
    std::mt19937 random(11);
    const auto pick = [&random](int below) {
        return std::uniform_int_distribution<int>(0, below - 1)(random);
    };
    // Handles rather than pointers, since steps below destroy objects, and their descendants with
    // them; a handle to a destroyed object reads as null.
    std::vector<engine::Handle<engine::SceneObject>> objects;
    for (int i = 0; i < 200; ++i) {
        std::string name = kNames[pick(4)];
        // About one object in five becomes a root; the others hang below an object made earlier,
        // which gives trees of uneven depth.
        engine::SceneObject* parent =
            objects.empty() || pick(5) == 0 ? nullptr : objects[pick(static_cast<int>(objects.size()))].Get();
        engine::SceneObject& made = parent != nullptr
                                        ? parent->CreateChild(std::move(name))
                                        : engine.Scenes().SceneAt(pick(3)).CreateObject(std::move(name));
        objects.push_back(made.GetHandle());
    }

    // Starts with a stale entry, so a FindObjects that appended to the vector instead of replacing
    // its contents would fail at the first name.
    std::vector<engine::SceneObject*> found{nullptr};
    const auto expectSame = [&](int step) {
        for (const char* name : kNames) {
            EXPECT_EQ(engine.Scenes().FindObject(name), WalkScenes(engine.Scenes(), name))
                << name << ", step " << step;
            // All of them, in the walk's order.
            engine.Scenes().FindObjects(name, found);
            EXPECT_EQ(found, WalkScenesAll(engine.Scenes(), name)) << name << ", step " << step;
        }
        EXPECT_EQ(engine.Scenes().FindObject("Nothing"), nullptr);
        engine.Scenes().FindObjects("Nothing", found);
        EXPECT_TRUE(found.empty());
    };
    expectSame(0);
    for (int step = 1; step <= 300; ++step) {
        engine::SceneObject* object = objects[pick(static_cast<int>(objects.size()))].Get();
        if (object == nullptr) continue;
        switch (pick(5)) {
            case 0:
                object->SetActive(!object->ActiveSelf());
                break;
            case 1:
                object->SetName(kNames[pick(4)]);
                break;
            case 2:
                object->GetTransform().SetSiblingIndex(pick(3));
                break;
            case 3:
                // The IsChildOf test keeps the tree free of cycles: an object is not moved below
                // one of its own descendants.
                if (engine::SceneObject* other = objects[pick(static_cast<int>(objects.size()))].Get();
                    other != nullptr && other != object &&
                    !other->GetTransform().IsChildOf(object->GetTransform())) {
                    object->GetTransform().SetParent(&other->GetTransform());
                }
                break;
            case 4:
                if (pick(4) == 0) {
                    // Flushed at once, so that the comparison after this step sees the tree
                    // without the object.
                    object->Destroy();
                    engine.FlushDestroyed();
                }
                break;
        }
        expectSame(step);
    }
    // An unloading scene is searched no more, whatever of it is still there.
    engine.Scenes().Unload("A");
    expectSame(301);
    engine.Frame();
    expectSame(302);
}
