#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"

namespace {

class Shape : public engine::Component {
public:
    int sides = 0;
};
class Square : public Shape {
public:
    Square() { sides = 4; }
};
class Triangle final : public Shape {
public:
    Triangle() { sides = 3; }
};
class Unrelated : public engine::Component {};

// Component is not the first base here, so a lookup that forgot to adjust the pointer would land
// on the wrong bytes.
struct Tagged {
    virtual ~Tagged() = default;
    int tag = 42;
};
class TaggedShape : public Tagged, public Shape {};

}  // namespace

// Lookups by type learn each concrete type's answer once; the answers must stay those of the
// language's own casts however the questions are interleaved.
TEST(ComponentLookup, FindsComponentsByTheirOwnTypeAndEveryBase) {
    engine::Engine engine;
    engine::SceneObject* object = nullptr;
    engine.Scenes().Register("Level", [&](engine::Scene& scene) { object = &scene.CreateObject("thing"); });
    engine.Scenes().Load("Level", engine::LoadMode::Immediate);
    engine.Frame();
    ASSERT_NE(object, nullptr);

    // Asked before any component of the type exists.
    EXPECT_EQ(object->GetComponent<Shape>(), nullptr);
    auto& unrelated = object->AddComponent<Unrelated>();
    auto& square = object->AddComponent<Square>();
    auto& triangle = object->AddComponent<Triangle>();
    auto& tagged = object->AddComponent<TaggedShape>();

    EXPECT_EQ(object->GetComponent<Shape>(), &square);
    EXPECT_EQ(object->GetComponent<Triangle>(), &triangle);
    EXPECT_EQ(object->GetComponent<TaggedShape>(), &tagged);
    EXPECT_EQ(object->GetComponent<Unrelated>(), &unrelated);
    EXPECT_EQ(object->GetComponent<engine::Component>(), &unrelated);
    EXPECT_EQ(object->GetComponent<TaggedShape>()->sides, 0);
    EXPECT_EQ(object->GetComponent<Tagged>()->tag, 42);

    std::vector<Shape*> shapes;
    object->GetComponents(shapes);
    EXPECT_EQ(shapes, (std::vector<Shape*>{&square, &triangle, &tagged}));

    const engine::Component& asBase = triangle;
    EXPECT_TRUE(asBase.Is<Shape>());
    EXPECT_FALSE(asBase.Is<Square>());
    EXPECT_EQ(asBase.As<Triangle>(), &triangle);
    EXPECT_EQ(static_cast<const engine::Component&>(square).As<Triangle>(), nullptr);

    // A second object of the same types reads the learnt answers.
    engine::SceneObject& other = object->CreateChild("other");
    auto& second = other.AddComponent<TaggedShape>();
    EXPECT_EQ(other.GetComponent<Shape>(), &second);
    EXPECT_EQ(other.GetComponent<Square>(), nullptr);
    EXPECT_EQ(object->GetComponentInChildren<Square>(), &square);
}
