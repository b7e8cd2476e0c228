/*
 * Checks the arithmetic and the tree operations of transforms on one parent and one child. Values
 * are set on one side, local or world, and read back on the other, with numbers small enough to
 * work out by hand. The remaining tests move the child between parents, reorder siblings, and see
 * how the active state follows the parent.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/math/rotation.h"
#include "engine/scene/scene_object.h"

namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The members are initialised from top to bottom, each from the ones above it, so their order must
// be kept.
struct TransformFixture : ::testing::Test {
    engine::Engine engine;
    engine::SceneObject& parent = engine.CreateObject("parent");
    engine::SceneObject& child = parent.CreateChild("child");
    engine::Transform& p = parent.GetTransform();
    engine::Transform& c = child.GetTransform();
};

}  // namespace

TEST_F(TransformFixture, WorldValuesComposeThroughTheParent) {
    p.SetLocalPosition({10, 0, 0});
    p.SetLocalEulerAngles({0, 90, 0});
    p.SetLocalScale({2, 2, 2});
    c.SetLocalPosition({0, 0, 1});
    // The parent's scale turns (0, 0, 1) into (0, 0, 2), the 90 degrees about y turn that into (2,
    // 0, 0), and its position adds 10.
    ExpectNear(c.WorldPosition(), {12, 0, 0});
    ExpectNear(c.Forward(), engine::RIGHT);
    ExpectNear(c.WorldScale(), {2, 2, 2});
    // The point lies one unit ahead in the child's space, which is 2 in the world: 12 + 2 = 14. A
    // direction, as below, takes the rotation but neither scale nor position.
    ExpectNear(c.TransformPoint({0, 0, 1}), {14, 0, 0});
    ExpectNear(c.TransformDirection(engine::FORWARD), engine::RIGHT);
    ExpectNear(c.InverseTransformPoint({14, 0, 0}), {0, 0, 1});

    c.SetWorldPosition({10, 5, 0});
    // The world offset from the parent is (0, 5, 0), and the parent's scale of 2 halves it.
    ExpectNear(c.LocalPosition(), {0, 2.5f, 0});
    c.SetWorldRotation(glm::quat(1, 0, 0, 0));
    ExpectNear(c.EulerAngles(), {0, 0, 0}, 1e-3f);
    // To cancel the parent's 90 degrees the child needs -90, which reads back as 270.
    ExpectNear(c.LocalEulerAngles(), {0, 270, 0}, 1e-3f);
    c.SetWorldScale({1, 1, 1});
    ExpectNear(c.LocalScale(), {0.5f, 0.5f, 0.5f});

    p.SetLocalPosition({0, 0, 0});
    ExpectNear(c.WorldPosition(), {0, 5, 0});
    EXPECT_TRUE(c.HasChanged());
}

TEST_F(TransformFixture, ReparentingKeepsWorldPlaceUnlessAskedNotTo) {
    engine::SceneObject& other = engine.CreateObject("other");
    other.GetTransform().SetLocalPosition({0, 3, 0});
    p.SetLocalPosition({5, 0, 0});
    c.SetParent(&other.GetTransform());
    ExpectNear(c.WorldPosition(), {5, 0, 0});
    // The world place stays at (5, 0, 0), so the new parent's height of 3 is taken off.
    ExpectNear(c.LocalPosition(), {5, -3, 0});
    c.SetParent(&p, false);
    ExpectNear(c.LocalPosition(), {5, -3, 0});
    // With false the local values are kept and the world place moves instead: 5 + 5 = 10 in x.
    ExpectNear(c.WorldPosition(), {10, -3, 0});
    c.SetParent(nullptr);
    EXPECT_EQ(child.Parent(), nullptr);
    EXPECT_EQ(child.GetScene(), parent.GetScene());
    ExpectNear(c.WorldPosition(), {10, -3, 0});
}

TEST_F(TransformFixture, SiblingOrderCanBeRearranged) {
    parent.CreateChild("b");
    parent.CreateChild("c");
    const auto names = [&] {
        std::string out;
        for (int i = 0; i < p.ChildCount(); ++i) out += p.GetChild(i).Object().Name() + " ";
        return out;
    };
    EXPECT_EQ(names(), "child b c ");
    p.GetChild(2).SetAsFirstSibling();
    EXPECT_EQ(names(), "c child b ");
    p.GetChild(0).SetSiblingIndex(1);
    EXPECT_EQ(names(), "child c b ");
    p.GetChild(0).SetAsLastSibling();
    EXPECT_EQ(names(), "c b child ");
    // Here c is the transform of the object named "child", now last in the list, and not that of
    // the sibling named "c".
    EXPECT_EQ(c.GetSiblingIndex(), 2);
    parent.GetTransform().GetChild(0).Object().CreateChild("deep");
    EXPECT_EQ(p.Find("c/deep")->Object().Name(), "deep");
    EXPECT_EQ(p.Find("missing"), nullptr);
}

TEST_F(TransformFixture, ActiveInHierarchyFollowsTheParent) {
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    child.GetTransform().SetParent(nullptr);
    // The child's own flag was not touched by the parent's switch, so leaving the inactive parent
    // makes it active again.
    EXPECT_TRUE(child.ActiveInHierarchy());
}
