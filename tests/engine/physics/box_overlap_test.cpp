/*
 * Checks BoxesOverlap against Bullet's own box-box detector, so that a quicker route to the answer
 * cannot change the answer. BulletVerdict supplies the reference result, and Box builds shapes
 * through the engine's ResizeBox. A table of named pairs fixes the expected verdict for chosen
 * layouts and compares both functions on them. A seeded random run then compares the two over many
 * more pairs, with no expected values of its own, and counts how often each verdict came up.
 */
#include <algorithm>
#include <random>

#include <BulletCollision/CollisionDispatch/btBoxBoxDetector.h>
#include <gtest/gtest.h>

#include "engine/physics/bullet_glue.h"

namespace physics_test {
namespace {

using engine::bullet::BoxesOverlap;
using engine::bullet::TOUCH_TOLERANCE;

// Bullet's box-box test on its own: the verdict the trigger pass gave before its shortcuts.
bool BulletVerdict(const btBoxShape& a, const btTransform& ta, const btBoxShape& b, const btTransform& tb) {
    // Collects contact points from the detector and keeps one number, the lowest signed depth.
    // Bullet reports penetration as a negative depth, so the lowest value is the deepest contact.
    struct Deepest : btDiscreteCollisionDetectorInterface::Result {
        // Starts huge so that a pair for which the detector reports no contact at all comes out as
        // apart.
        btScalar deepest = BT_LARGE_FLOAT;
        void setShapeIdentifiersA(int, int) override {}
        void setShapeIdentifiersB(int, int) override {}
        void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
            deepest = std::min(deepest, depth);
        }
    } result;
    btBoxBoxDetector detector(&a, &b);
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = ta;
    input.m_transformB = tb;
    detector.getClosestPoints(input, result, nullptr);
    // The comparison is strict: boxes that sink into each other by exactly the tolerance, or by
    // less, still count as apart.
    return result.deepest < -TOUCH_TOLERANCE;
}

// Takes half extents, not full sizes. The unit box is only a starting shape; the size under test
// is set by ResizeBox, so these tests exercise that function too.
btBoxShape Box(btVector3 half) {
    btBoxShape box(btVector3(1, 1, 1));
    engine::bullet::ResizeBox(box, half);
    return box;
}

struct OverlapCase {
    // Becomes the test's name suffix, so it must be unique in the table and hold only letters,
    // digits and underscores, as GoogleTest requires.
    const char* name;
    btVector3 halfA;
    btVector3 halfB;
    btQuaternion turnA;
    btQuaternion turnB;
    btVector3 offset;  // of b's centre from a's, in the world
    btVector3 origin;  // where a stands on the track
    bool overlapping;
};

class BoxOverlapCase : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(BoxOverlapCase, AgreesWithBulletsTestAndTheExpectedVerdict) {
    const OverlapCase& c = GetParam();
    const btBoxShape a = Box(c.halfA);
    const btBoxShape b = Box(c.halfB);
    const btTransform ta(c.turnA, c.origin);
    // The offset is added without rotation, so it runs along world axes even when a is turned.
    const btTransform tb(c.turnB, c.origin + c.offset);
    EXPECT_EQ(BoxesOverlap(a, ta, b, tb), c.overlapping);
    EXPECT_EQ(BoxesOverlap(a, ta, b, tb), BulletVerdict(a, ta, b, tb));
    // The pair is also asked in swapped order, because either box may be passed first.
    EXPECT_EQ(BoxesOverlap(b, tb, a, ta), BulletVerdict(b, tb, a, ta));
}

const btQuaternion STRAIGHT = btQuaternion::getIdentity();
// A quarter turn about y swings a box's local x axis onto world z. In TurnedAlikeInside the long
// half extent 2 then lies along z, giving a reach of 2 + 0.5 = 2.5 against an offset of 1.5;
// unturned, the reach would be only 1 and the boxes would be apart.
const btQuaternion QUARTER(btVector3(0, 1, 0), SIMD_HALF_PI);
const btQuaternion TILTED(btVector3(0.3f, 1.0f, 0.2f).normalized(), 0.7f);
const btVector3 START(0, 0, 0);
// Around z = 900 single-precision floats lie about 0.00006 apart, so adding an offset to this
// origin rounds b's centre. The cases here show whether the verdict survives that.
const btVector3 FAR_DOWN_THE_TRACK(3.0f, 0.5f, 900.0f);

// The straight unit cubes bracket the threshold. Their half extents sum to 1, so an offset of 1
// only touches, 1 minus half the tolerance sinks in too little to count, and 0.99 is 0.01 deep and
// counts.
INSTANTIATE_TEST_SUITE_P(
    Pairs, BoxOverlapCase,
    ::testing::Values(
        OverlapCase{
            "StraightInside", {1, 1, 1}, {0.2f, 0.2f, 0.2f}, STRAIGHT, STRAIGHT, {0.3f, 0, 0}, START, true},
        OverlapCase{"StraightEdgeToEdge",
                    {0.5f, 0.5f, 0.5f},
                    {0.5f, 0.5f, 0.5f},
                    STRAIGHT,
                    STRAIGHT,
                    {1, 0, 0},
                    START,
                    false},
        OverlapCase{"StraightWithinTolerance",
                    {0.5f, 0.5f, 0.5f},
                    {0.5f, 0.5f, 0.5f},
                    STRAIGHT,
                    STRAIGHT,
                    {1.0f - 0.5f * TOUCH_TOLERANCE, 0, 0},
                    START,
                    false},
        OverlapCase{"StraightACentimetreIn",
                    {0.5f, 0.5f, 0.5f},
                    {0.5f, 0.5f, 0.5f},
                    STRAIGHT,
                    STRAIGHT,
                    {0.99f, 0.3f, 0},
                    START,
                    true},
        OverlapCase{"StraightApart",
                    {0.5f, 0.5f, 0.5f},
                    {0.5f, 0.5f, 0.5f},
                    STRAIGHT,
                    STRAIGHT,
                    {0, 1.2f, 0},
                    START,
                    false},
        OverlapCase{"StraightFarDownTheTrack",
                    {0.5f, 1, 0.25f},
                    {0.4f, 0.4f, 0.4f},
                    STRAIGHT,
                    STRAIGHT,
                    {0, 0, 0.6f},
                    FAR_DOWN_THE_TRACK,
                    true},
        OverlapCase{"StraightCornerToCorner",
                    {0.5f, 0.5f, 0.5f},
                    {0.5f, 0.5f, 0.5f},
                    STRAIGHT,
                    STRAIGHT,
                    {1, 1, 1},
                    START,
                    false},
        OverlapCase{"TurnedAlikeInside",
                    {2, 0.5f, 0.5f},
                    {0.5f, 0.5f, 0.5f},
                    QUARTER,
                    QUARTER,
                    {0, 0, 1.5f},
                    START,
                    true},
        OverlapCase{"TurnedAlikeEdgeToEdge",
                    {0.5f, 0.5f, 0.5f},
                    {0.5f, 0.5f, 0.5f},
                    QUARTER,
                    QUARTER,
                    {0, 0, 1},
                    START,
                    false},
        OverlapCase{"TiltedCornerDipsIn",
                    {0.5f, 0.5f, 0.5f},
                    {0.5f, 0.5f, 0.5f},
                    STRAIGHT,
                    TILTED,
                    {0, 1.05f, 0},
                    START,
                    true},
        OverlapCase{"TiltedApart",
                    {0.5f, 0.5f, 0.5f},
                    {0.5f, 0.5f, 0.5f},
                    STRAIGHT,
                    TILTED,
                    {0, 1.6f, 0.2f},
                    START,
                    false},
        OverlapCase{"TiltedApartAlongAnEdgeAxis",
                    {0.5f, 0.05f, 0.5f},
                    {0.5f, 0.05f, 0.5f},
                    TILTED,
                    btQuaternion(btVector3(1, 0, 0), 1.2f),
                    {0.75f, 0.75f, 0},
                    START,
                    false}),
    [](const ::testing::TestParamInfo<OverlapCase>& info) { return std::string(info.param.name); });

// Boxes thrown at random around one another, turned alike and apart, small and large, near the
// start of the track and far along it: the shortcuts give Bullet's verdict every time.
TEST(BoxOverlap, RandomPairsGetBulletsVerdict) {
    // The fixed seed repeats the same pairs on each run with a given standard library, so a
    // reported pair number can be found again. Adding or reordering draws changes the pairs that
    // follow.
    std::mt19937 random(15);
    std::uniform_real_distribution<float> half(0.05f, 1.5f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> angle(0.0f, SIMD_2_PI);
    // These tally Bullet's verdicts, which shows whether the random ranges still produce a useful
    // mix.
    int overlapping = 0;
    int apart = 0;
    for (int i = 0; i < 20000; ++i) {
        const btBoxShape a = Box({half(random), half(random), half(random)});
        const btBoxShape b = Box({half(random), half(random), half(random)});
        const btQuaternion turnA =
            i % 3 == 0 ? STRAIGHT
                       : btQuaternion(btVector3(unit(random), unit(random), unit(random)).normalized(),
                                      angle(random));
        // Even pairs copy a's turn exactly, which the equality check below relies on to pick pairs
        // for face-to-face placement.
        const btQuaternion turnB =
            i % 2 == 0 ? turnA
                       : btQuaternion(btVector3(unit(random), unit(random), unit(random)).normalized(),
                                      angle(random));
        const btVector3 origin = i % 4 == 0 ? FAR_DOWN_THE_TRACK : START;
        btVector3 offset(unit(random), unit(random), unit(random));
        // Each offset component reaches 2.5 either way while two half extents sum to between 0.1
        // and 3, so both overlapping and separate pairs turn up.
        offset *= 2.5f;
        // Some pairs laid exactly face to face, as tiles and wall blocks are.
        if (i % 5 == 0 && turnA == turnB) {
            const btVector3 sum = a.getHalfExtentsWithMargin() + b.getHalfExtentsWithMargin();
            // Half extents of 0.5 and 0.3 put b's centre 0.8 along a's own x axis, so the faces
            // meet with no depth beyond rounding. The sideways shift shrinks to at most 0.5.
            // Rotating the vector carries this layout into the world for turned pairs.
            offset = btTransform(turnA) * btVector3(sum.x(), offset.y() * 0.2f, offset.z() * 0.2f);
        }
        const btTransform ta(turnA, origin);
        const btTransform tb(turnB, origin + offset);
        const bool expected = BulletVerdict(a, ta, b, tb);
        // An assertion rather than an expectation: the first disagreement ends the run instead of
        // printing thousands of failures.
        ASSERT_EQ(BoxesOverlap(a, ta, b, tb), expected) << "pair " << i;
        (expected ? overlapping : apart) += 1;
    }
    // Both verdicts are well represented, so neither side of the shortcuts went untested.
    EXPECT_GT(overlapping, 2000);
    EXPECT_GT(apart, 2000);
}

}  // namespace
}  // namespace physics_test
