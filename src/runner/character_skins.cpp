/*
 * Builds the eighteen playable characters out of simple coloured shapes and registers each one as
 * a scene template. A table pairs a nickname with a design function, and the row index is the skin
 * number used in the template name. When a template is instantiated, its callback adds the
 * Character component to the root, creates the body node, and hands both to the design function
 * through a LookBuilder. Designs put fixed parts straight under the body and group parts that must
 * hide while running under an Accessory pivot. Each design also sets the colour that the player
 * later uses for its projection beam.
 */
#include "runner/character_skins.h"

#include <array>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/render/color.h"
#include "engine/scene/scene_object.h"
#include "runner/character.h"
#include "runner/character_features.h"
#include "runner/character_kit.h"

namespace runner {
namespace {

using glm::vec3;
using namespace features;

using Design = void (*)(LookBuilder&, Character&);

// Parts under the sprout are placed relative to its pivot at height 0.98, so the whole plant moves
// and hides as one. The stem's offset of 0.08 is half its height of 0.16, which stands it on the
// pivot; changing the height means changing the offset too.
void Mochi(LookBuilder& look, Character& c) {
    Body(look, 0xFFD9A0);
    Eyes(look);
    Cheeks(look);
    Smile(look);
    engine::SceneObject& sprout = look.Accessory("sprout", {0.0f, 0.98f, 0.0f});
    CharacterKit& kit = look.Kit();
    look.Part(kit.cylinder, 0x6CC46A, {0.0f, 0.08f, 0.0f}, {0.05f, 0.16f, 0.05f}, {}, &sprout);
    look.Part(kit.sphere, 0x8EE07A, {-0.09f, 0.18f, 0.0f}, {0.2f, 0.07f, 0.12f}, {0.0f, 0.0f, 25.0f},
              &sprout);
    look.Part(kit.sphere, 0x8EE07A, {0.09f, 0.2f, 0.0f}, {0.2f, 0.07f, 0.12f}, {0.0f, 0.0f, -25.0f}, &sprout);
    c.projectionColor = engine::Rgba(0xFFD34D);
    c.isTypeA = true;
}

// Fixed face parts use FACE plus or minus a small depth, so they follow the front of the body if
// that constant moves. The ears and tail come from the shared feature helpers, with colours
// matched by hand to the body.
void Kitty(LookBuilder& look, Character& c) {
    CharacterKit& kit = look.Kit();
    Body(look, 0xFFB36B);
    look.Part(kit.sphere, 0xFFF1E2, {0.0f, 0.4f, FACE - 0.06f}, {0.36f, 0.24f, 0.14f});
    Eyes(look, {.iris = 0x3C7A3A});
    Cheeks(look);
    look.Part(kit.sphere, 0xFF7F9B, {0.0f, 0.47f, FACE + 0.01f}, {0.07f, 0.05f, 0.04f});
    Smile(look, 0.42f, 0.05f);
    // The cylinders stand upright by default, so a roll of 90 degrees lays them flat as whiskers.
    // The extra roll fans them out: on the +x side the three sit at heights 0.415, 0.45 and 0.485
    // with rolls of 80, 90 and 100 degrees. Multiplying by side mirrors the fan on the other
    // cheek.
    for (float side : {-1.0f, 1.0f}) {
        for (int i = -1; i <= 1; ++i)
            look.Part(kit.cylinder, 0x6B4A3A,
                      {side * 0.36f, 0.45f + 0.035f * static_cast<float>(i), FACE + 0.01f},
                      {0.012f, 0.16f, 0.012f}, {0.0f, 0.0f, 90.0f + side * 10.0f * static_cast<float>(i)});
    }
    Ears(look, 0xFFB36B, 0xFFC9D2, true);
    Tail(look, 0xF0913F, {0.1f, 0.25f, 0.1f}, -50.0f);
    c.projectionColor = engine::Rgba(0xFF9A3D);
}

// Designated initialisers must follow the declaration order of the eye options, and options left
// out keep their defaults. The same holds for the other designs that pass them.
void Bunny(LookBuilder& look, Character& c) {
    CharacterKit& kit = look.Kit();
    Body(look, 0xF7F3FA);
    Eyes(look, {.height = 0.62f, .iris = 0x5A3B5C});
    Cheeks(look, 0xFFA3BE);
    look.Part(kit.sphere, 0xFF8FB1, {0.0f, 0.48f, FACE + 0.015f}, {0.08f, 0.06f, 0.04f});
    look.Part(kit.roundedBox, WHITE, {0.0f, 0.38f, FACE + 0.005f}, {0.09f, 0.08f, 0.03f});
    for (float side : {-1.0f, 1.0f}) {
        // Rolling the pivot by -side * 10 tips each ear outwards. A capsule is 2 tall, so a y
        // scale of 0.2 makes an ear 0.4 long. The pink inner ear is thinner but shifted 0.04
        // forward: its front reaches 0.04 + 0.03 = 0.07 against 0.06 for the outer ear, so just
        // 0.01 of it shows.
        engine::SceneObject& ear =
            look.Accessory("ear", {side * 0.2f, 0.95f, 0.0f}, {0.0f, 0.0f, -side * 10.0f});
        look.Part(kit.capsule, 0xF7F3FA, {0.0f, 0.32f, 0.0f}, {0.2f, 0.2f, 0.12f}, {}, &ear);
        look.Part(kit.capsule, 0xFFBFD4, {0.0f, 0.32f, 0.04f}, {0.1f, 0.15f, 0.06f}, {}, &ear);
    }
    engine::SceneObject& tail = look.Accessory("tail", {0.0f, 0.3f, -0.5f});
    look.Part(kit.sphere, WHITE, vec3(0.0f), vec3(0.24f), {}, &tail);
    c.projectionColor = engine::Rgba(0xFFB3D1);
    c.isTypeA = true;
}

// The eyes are built by hand because they sit on top of the head rather than on the face. They are
// fixed parts, so they stay visible while running, whereas the lily pad is an accessory and hides.
void Froggy(LookBuilder& look, Character& c) {
    CharacterKit& kit = look.Kit();
    Body(look, 0x8EE07A);
    look.Part(kit.sphere, 0xD8F7C4, {0.0f, 0.25f, FACE - 0.08f}, {0.8f, 0.4f, 0.2f});
    for (float side : {-1.0f, 1.0f}) {
        // Each eye is a stack of spheres whose fronts must keep increasing in z or a layer
        // vanishes into the one behind. Centre plus half depth gives 0.37 for the lid, 0.40 for
        // the white, 0.42 for the pupil and 0.43 for the glint.
        look.Part(kit.sphere, 0x8EE07A, {side * 0.24f, 0.96f, 0.22f}, {0.34f, 0.3f, 0.3f});
        look.Part(kit.sphere, WHITE, {side * 0.24f, 0.98f, 0.35f}, {0.24f, 0.24f, 0.1f}, {}, nullptr, 0.5f);
        look.Part(kit.sphere, INK, {side * 0.24f, 0.97f, 0.395f}, {0.13f, 0.15f, 0.05f}, {}, nullptr, 0.6f);
        // The 0.03 shift is not multiplied by side, so both glints sit on the same side of their
        // pupils, as if lit from one direction.
        look.Part(kit.sphere, WHITE, {side * 0.24f + 0.03f, 1.0f, 0.42f}, {0.045f, 0.045f, 0.02f}, {},
                  nullptr, 0.8f);
    }
    Cheeks(look, 0xFF9DB0, 0.58f);
    Smile(look, 0.58f, 0.16f);
    engine::SceneObject& pad = look.Accessory("lily pad", {0.0f, 1.05f, -0.12f}, {-8.0f, 0.0f, 0.0f});
    look.Part(kit.cylinder, 0x4FB35A, {0.0f, 0.0f, 0.0f}, {0.5f, 0.04f, 0.5f}, {}, &pad);
    look.Part(kit.sphere, 0xFF9ECF, {0.08f, 0.06f, -0.05f}, {0.16f, 0.12f, 0.16f}, {}, &pad);
    c.projectionColor = engine::Rgba(0x7EE06A);
}

// The dark eye patches reach only FACE - 0.03 + 0.04 = FACE + 0.01, which keeps them nearly flush
// with the face. Their roll of side * 25 leans the tops together and spreads the lower ends,
// giving the drooping look.
void Panda(LookBuilder& look, Character& c) {
    CharacterKit& kit = look.Kit();
    Body(look, 0xFAFAFA);
    for (float side : {-1.0f, 1.0f})
        look.Part(kit.sphere, 0x3A3440, {side * 0.2f, 0.58f, FACE - 0.03f}, {0.27f, 0.32f, 0.08f},
                  {0.0f, 0.0f, side * 25.0f});
    Eyes(look, {.size = 0.8f});
    look.Part(kit.sphere, 0x3A3440, {0.0f, 0.45f, FACE + 0.01f}, {0.09f, 0.06f, 0.04f});
    Smile(look, 0.39f, 0.05f);
    Cheeks(look, 0xFFB3C1, 0.4f);
    Ears(look, 0x3A3440, 0x5C5366, false, 0.33f);
    for (float side : {-1.0f, 1.0f})
        look.Part(kit.sphere, 0x3A3440, {side * 0.28f, 0.06f, 0.22f}, {0.3f, 0.14f, 0.3f});
    c.projectionColor = engine::Rgba(0x8FE3C8);
    c.isTypeA = true;
}

void Piggy(LookBuilder& look, Character& c) {
    CharacterKit& kit = look.Kit();
    Body(look, 0xFFB8C8);
    Eyes(look, {.spacing = 0.22f, .height = 0.65f, .size = 0.85f});
    look.Part(kit.cylinder, 0xFF93AC, {0.0f, 0.45f, FACE + 0.02f}, {0.26f, 0.08f, 0.19f},
              {90.0f, 0.0f, 0.0f});
    for (float side : {-1.0f, 1.0f})
        look.Part(kit.sphere, 0xC9566F, {side * 0.05f, 0.45f, FACE + 0.06f}, {0.04f, 0.06f, 0.02f});
    Cheeks(look, 0xFF8FA8, 0.42f);
    Smile(look, 0.31f, 0.05f);
    for (float side : {-1.0f, 1.0f}) {
        engine::SceneObject& ear =
            look.Accessory("ear", {side * 0.3f, 0.95f, 0.05f}, {35.0f, 0.0f, -side * 20.0f});
        look.Part(kit.pyramid, 0xFF9FB5, {0.0f, 0.1f, 0.0f}, {0.26f, 0.22f, 0.14f}, {0.0f, 45.0f, 0.0f},
                  &ear);
    }
    engine::SceneObject& tail = look.Accessory("tail", {0.0f, 0.4f, -0.52f});
    look.Part(kit.torus, 0xFF93AC, {0.0f, 0.0f, -0.06f}, {0.22f, 0.6f, 0.22f}, {90.0f, 0.0f, 0.0f}, &tail);
    c.projectionColor = engine::Rgba(0xFF8FB1);
}

// A beak takes the place of a Smile call: the pyramid is pitched by 90 degrees so that its point
// faces forward.
void Chick(LookBuilder& look, Character& c) {
    CharacterKit& kit = look.Kit();
    Body(look, 0xFFE34D);
    Eyes(look, {.spacing = 0.2f, .height = 0.63f, .whites = false});
    look.Part(kit.pyramid, 0xFF9A2E, {0.0f, 0.5f, FACE + 0.06f}, {0.17f, 0.14f, 0.1f}, {90.0f, 45.0f, 0.0f});
    Cheeks(look, 0xFFA07A);
    engine::SceneObject& tuft = look.Accessory("tuft", {0.0f, 0.97f, 0.05f});
    // The roll has the opposite sign to the x offset, which spreads the feathers: the one at -0.05
    // rolls +25 degrees and leans towards -x, and the one at 0.05 mirrors it.
    for (int i = -1; i <= 1; ++i)
        look.Part(kit.capsule, 0xFFD21F, {0.05f * static_cast<float>(i), 0.1f, 0.0f}, {0.06f, 0.08f, 0.06f},
                  {0.0f, 0.0f, -25.0f * static_cast<float>(i)}, &tuft);
    for (float side : {-1.0f, 1.0f}) {
        engine::SceneObject& wing =
            look.Accessory("wing", {side * 0.5f, 0.45f, 0.0f}, {0.0f, 0.0f, side * 20.0f});
        look.Part(kit.sphere, 0xFFD21F, {side * 0.03f, 0.0f, 0.0f}, {0.1f, 0.3f, 0.32f}, {}, &wing);
    }
    for (float side : {-1.0f, 1.0f})
        look.Part(kit.sphere, 0xFF9A2E, {side * 0.2f, 0.02f, 0.3f}, {0.18f, 0.06f, 0.24f});
    c.projectionColor = engine::Rgba(0xFFC21F);
    c.isTypeA = true;
}

// The fangs are pyramids pitched by 180 degrees, so their points hang down.
void Imp(LookBuilder& look, Character& c) {
    CharacterKit& kit = look.Kit();
    Body(look, 0xB78CFF);
    Eyes(look, {.iris = 0xC2185B});
    Cheeks(look, 0xFF8FD0);
    Smile(look, 0.42f, 0.08f);
    for (float side : {-1.0f, 1.0f})
        look.Part(kit.pyramid, WHITE, {side * 0.045f, 0.36f, FACE + 0.01f}, {0.04f, 0.06f, 0.03f},
                  {180.0f, 45.0f, 0.0f});
    for (float side : {-1.0f, 1.0f}) {
        engine::SceneObject& horn =
            look.Accessory("horn", {side * 0.27f, 0.95f, 0.05f}, {0.0f, 0.0f, -side * 22.0f});
        look.Part(kit.cone, 0x5E3A9E, {0.0f, 0.14f, 0.0f}, {0.16f, 0.3f, 0.16f}, {}, &horn);
        // The tip cone starts inside the lower one, at 0.33 - 0.07 = 0.26 against a lower top of
        // 0.29, so no gap shows at the bend. Its roll of side * 25 nearly cancels the pivot's
        // -side * 22, which leaves the tip almost upright.
        look.Part(kit.cone, 0x5E3A9E, {side * -0.03f, 0.33f, 0.0f}, {0.08f, 0.14f, 0.08f},
                  {0.0f, 0.0f, side * 25.0f}, &horn);
    }
    engine::SceneObject& tail = look.Accessory("tail", {0.0f, 0.25f, -0.5f}, {-30.0f, 0.0f, 0.0f});
    look.Part(kit.capsule, 0x7E57C2, {0.0f, 0.0f, -0.22f}, {0.06f, 0.15f, 0.06f}, {90.0f, 0.0f, 0.0f}, &tail);
    look.Part(kit.pyramid, 0xE0457B, {0.0f, 0.0f, -0.42f}, {0.16f, 0.16f, 0.05f}, {-90.0f, 0.0f, 0.0f},
              &tail);
    c.projectionColor = engine::Rgba(0xA56BFF);
}

// The two rings shrink from 0.2 to 0.14 across as they go up, following the taper of the horn.
// They share its pivot, so its forward tilt of 15 degrees applies to all three.
void Unicorn(LookBuilder& look, Character& c) {
    CharacterKit& kit = look.Kit();
    Body(look, 0xFFF5FB);
    Eyes(look, {.iris = 0x7B4BB5});
    Cheeks(look, 0xFF9FD8);
    Smile(look);
    engine::SceneObject& horn = look.Accessory("horn", {0.0f, 0.96f, 0.22f}, {15.0f, 0.0f, 0.0f});
    look.Part(kit.cone, 0xFFD166, {0.0f, 0.2f, 0.0f}, {0.16f, 0.42f, 0.16f}, {}, &horn, 0.6f);
    look.Part(kit.torus, 0xFFE9A8, {0.0f, 0.07f, 0.0f}, {0.2f, 0.4f, 0.2f}, {}, &horn, 0.6f);
    look.Part(kit.torus, 0xFFE9A8, {0.0f, 0.19f, 0.0f}, {0.14f, 0.4f, 0.14f}, {}, &horn, 0.6f);
    // The first loop uses all five colours, so its bound must match this array. It runs down the
    // back of the head, from size 0.24 at z -0.1 to size 0.16 at z -0.46. The second loop makes a
    // fringe from the first three colours, with the middle tuft 0.05 further forward than its
    // neighbours.
    const uint32_t mane[] = {0xFF8FC7, 0xFFD36E, 0x8EE5B5, 0x8EC5FF, 0xC39BFF};
    engine::SceneObject& hair = look.Accessory("mane", {0.0f, 0.95f, -0.05f});
    for (int i = 0; i < 5; ++i)
        look.Part(kit.sphere, mane[i],
                  {0.0f, 0.04f - 0.09f * static_cast<float>(i), -0.1f - 0.09f * static_cast<float>(i)},
                  vec3(0.24f - 0.02f * static_cast<float>(i)), {}, &hair);
    for (int i = 0; i < 3; ++i)
        look.Part(kit.sphere, mane[i],
                  {0.2f * static_cast<float>(i - 1), 0.03f, 0.33f - 0.05f * std::abs(i - 1)},
                  {0.2f, 0.15f, 0.18f}, {}, &hair);
    Ears(look, 0xFFF5FB, 0xFFC4E4, true, 0.32f);
    c.projectionColor = engine::Rgba(0xFF9FE5);
    c.isTypeA = true;
}

// The screen's front lies at FACE - 0.03 + 0.05 = FACE + 0.02. The eyes and mouth are centred at
// FACE + 0.03 so that they sit on that surface; moving the screen forward would swallow them.
void Robot(LookBuilder& look, Character& c) {
    CharacterKit& kit = look.Kit();
    Body(look, 0xA9C4D9, 0.7f);
    look.Part(kit.roundedBox, 0x24324A, {0.0f, 0.55f, FACE - 0.03f}, {0.74f, 0.5f, 0.1f}, {}, nullptr, 0.8f);
    for (float side : {-1.0f, 1.0f})
        look.Part(kit.roundedBox, 0x5CF2FF, {side * 0.17f, 0.6f, FACE + 0.03f}, {0.13f, 0.16f, 0.03f}, {},
                  nullptr, 0.9f);
    // Five blocks form the mouth. The two outer ones are raised by 0.03, which turns the row into
    // a smile, and a spacing of 0.045 for blocks 0.035 wide leaves a gap of 0.01 between them.
    for (int i = -2; i <= 2; ++i)
        look.Part(kit.roundedBox, 0x5CF2FF,
                  {0.045f * static_cast<float>(i), 0.42f + (i == -2 || i == 2 ? 0.03f : 0.0f), FACE + 0.03f},
                  {0.035f, 0.03f, 0.02f});
    for (float side : {-1.0f, 1.0f}) {
        look.Part(kit.cylinder, 0x7F97AD, {side * 0.5f, 0.5f, 0.0f}, {0.18f, 0.06f, 0.18f},
                  {0.0f, 0.0f, 90.0f}, nullptr, 0.7f);
    }
    engine::SceneObject& antenna = look.Accessory("antenna", {0.0f, 1.0f, 0.0f});
    look.Part(kit.cylinder, 0x7F97AD, {0.0f, 0.1f, 0.0f}, {0.04f, 0.2f, 0.04f}, {}, &antenna, 0.7f);
    look.Part(kit.sphere, 0xFF5A6E, {0.0f, 0.24f, 0.0f}, vec3(0.12f), {}, &antenna, 0.8f);
    Band(look, 0x8DA8BF, 0.12f, 0.08f);
    c.projectionColor = engine::Rgba(0x5CE1FF);
}

// The feet are fixed to the body while the flippers and beanie are accessories. Each flipper is
// centred 0.12 below its pivot, so turning the pivot swings it from the shoulder.
void Penguin(LookBuilder& look, Character& c) {
    CharacterKit& kit = look.Kit();
    Body(look, 0x36456B);
    look.Part(kit.sphere, 0xFDFBF5, {0.0f, 0.42f, FACE - 0.1f}, {0.78f, 0.8f, 0.25f});
    Eyes(look, {.spacing = 0.17f, .height = 0.62f, .size = 0.85f});
    look.Part(kit.pyramid, 0xFFA53D, {0.0f, 0.5f, FACE + 0.06f}, {0.13f, 0.12f, 0.09f}, {90.0f, 45.0f, 0.0f});
    Cheeks(look, 0xFFA9B8, 0.47f);
    for (float side : {-1.0f, 1.0f}) {
        look.Part(kit.sphere, 0xFFA53D, {side * 0.2f, 0.02f, 0.32f}, {0.2f, 0.06f, 0.26f});
        engine::SceneObject& flipper =
            look.Accessory("flipper", {side * 0.5f, 0.5f, 0.0f}, {0.0f, 0.0f, side * 25.0f});
        look.Part(kit.sphere, 0x2C3857, {side * 0.03f, -0.12f, 0.0f}, {0.1f, 0.36f, 0.22f}, {}, &flipper);
    }
    engine::SceneObject& beanie = look.Accessory("beanie", {0.0f, 0.96f, 0.0f});
    look.Part(kit.sphere, 0xFF6B81, {0.0f, 0.02f, 0.0f}, {0.7f, 0.28f, 0.7f}, {}, &beanie);
    look.Part(kit.sphere, WHITE, {0.0f, 0.18f, 0.0f}, vec3(0.16f), {}, &beanie);
    c.projectionColor = engine::Rgba(0x9EE7FF);
}

// The nose is centred at FACE + 0.05 because the muzzle already reaches FACE + 0.04. The pale tail
// is a plain body part, so unlike the accessory tails of other designs it does not hide while
// running.
void Bear(LookBuilder& look, Character& c) {
    CharacterKit& kit = look.Kit();
    Body(look, 0xB07A52);
    look.Part(kit.sphere, 0xE8C39E, {0.0f, 0.42f, FACE - 0.02f}, {0.36f, 0.26f, 0.12f});
    Eyes(look, {.spacing = 0.2f, .height = 0.64f, .size = 0.8f, .whites = false});
    look.Part(kit.sphere, 0x4A2E20, {0.0f, 0.47f, FACE + 0.05f}, {0.11f, 0.08f, 0.05f}, {}, nullptr, 0.7f);
    Smile(look, 0.4f, 0.05f, 0x4A2E20);
    Cheeks(look, 0xF79B8E, 0.5f);
    Ears(look, 0xB07A52, 0xE8C39E, false, 0.32f);
    look.Part(kit.sphere, 0xE8C39E, {0.0f, 0.3f, -0.52f}, {0.34f, 0.34f, 0.08f});
    c.projectionColor = engine::Rgba(0xFFB347);
}

// The hat parts share a pivot rolled by 8 degrees, so they tilt together. At the height of the
// gold band the cone is about 0.62 across, so the band's 0.64 leaves a thin visible rim; a wider
// cone needs a wider band.
void Wizard(LookBuilder& look, Character& c) {
    CharacterKit& kit = look.Kit();
    Body(look, 0x7B9BFF);
    Eyes(look, {.height = 0.66f, .size = 0.85f});
    Cheeks(look, 0xFF9FBF, 0.53f);
    look.Part(kit.sphere, 0xF5F5FF, {0.0f, 0.32f, FACE - 0.04f}, {0.5f, 0.42f, 0.14f});
    look.Part(kit.sphere, 0xF5F5FF, {0.0f, 0.15f, FACE - 0.06f}, {0.26f, 0.26f, 0.1f});
    look.Part(kit.sphere, INK, {0.0f, 0.47f, FACE + 0.02f}, {0.09f, 0.05f, 0.03f});
    engine::SceneObject& hat = look.Accessory("hat", {0.0f, 0.95f, 0.0f}, {0.0f, 0.0f, 8.0f});
    look.Part(kit.cylinder, 0x5B3FA8, {0.0f, 0.02f, 0.0f}, {1.15f, 0.05f, 1.15f}, {}, &hat);
    look.Part(kit.cone, 0x5B3FA8, {0.0f, 0.32f, 0.0f}, {0.72f, 0.62f, 0.72f}, {}, &hat);
    look.Part(kit.cylinder, 0xFFD166, {0.0f, 0.1f, 0.0f}, {0.64f, 0.08f, 0.64f}, {}, &hat, 0.6f);
    look.Part(kit.gem, 0xFFE36E, {0.05f, 0.34f, 0.23f}, vec3(0.12f), {90.0f, 0.0f, 0.0f}, &hat, 0.8f);
    c.projectionColor = engine::Rgba(0x8F7BFF);
    c.isTypeA = true;
}

// The spikes on the head belong to an accessory and shrink from 0.26 to 0.17 towards the back. The
// three down the back are fixed parts pitched by -90 degrees so that they point backwards, and
// they remain when the head row hides.
void Dino(LookBuilder& look, Character& c) {
    CharacterKit& kit = look.Kit();
    Body(look, 0x6ED3A6);
    look.Part(kit.sphere, 0xC9F2DC, {0.0f, 0.3f, FACE - 0.08f}, {0.6f, 0.5f, 0.2f});
    Eyes(look, {.iris = 0x2E6B4F});
    Cheeks(look, 0xFF9FA8);
    OpenMouth(look, 0.41f);
    for (float side : {-1.0f, 1.0f})
        look.Part(kit.pyramid, WHITE, {side * 0.05f, 0.44f, FACE + 0.025f}, {0.035f, 0.05f, 0.02f},
                  {180.0f, 45.0f, 0.0f});
    engine::SceneObject& spikes = look.Accessory("spikes", {0.0f, 0.97f, 0.0f});
    for (int i = 0; i < 4; ++i)
        look.Part(kit.pyramid, 0xFF9F5A,
                  {0.0f, 0.06f - 0.02f * static_cast<float>(i), 0.25f - 0.22f * static_cast<float>(i)},
                  {0.17f, 0.26f - 0.03f * static_cast<float>(i), 0.17f}, {}, &spikes);
    for (int i = 0; i < 3; ++i)
        look.Part(kit.pyramid, 0xFF9F5A, {0.0f, 0.75f - 0.2f * static_cast<float>(i), -0.56f},
                  {0.14f, 0.16f, 0.14f}, {-90.0f, 0.0f, 0.0f});
    Tail(look, 0x6ED3A6, {0.16f, 0.22f, 0.16f}, 20.0f, 0.2f);
    c.projectionColor = engine::Rgba(0x5EE0A0);
}

void Fox(LookBuilder& look, Character& c) {
    CharacterKit& kit = look.Kit();
    Body(look, 0xFF8A3D);
    look.Part(kit.sphere, 0xFFF4E6, {0.0f, 0.3f, FACE - 0.08f}, {0.78f, 0.48f, 0.2f});
    Eyes(look, {.iris = 0x5B3A1E});
    look.Part(kit.sphere, INK, {0.0f, 0.47f, FACE + 0.04f}, {0.08f, 0.06f, 0.04f}, {}, nullptr, 0.7f);
    Smile(look, 0.41f, 0.05f);
    Cheeks(look, 0xFF9F9F, 0.43f);
    Ears(look, 0xFF8A3D, 0x4A3028, true, 0.3f);
    engine::SceneObject& tail = look.Accessory("tail", {0.0f, 0.3f, -0.5f}, {-35.0f, 0.0f, 0.0f});
    look.Part(kit.capsule, 0xFF8A3D, {0.0f, 0.0f, -0.26f}, {0.26f, 0.22f, 0.26f}, {90.0f, 0.0f, 0.0f}, &tail);
    look.Part(kit.sphere, 0xFFF4E6, {0.0f, 0.0f, -0.5f}, vec3(0.24f), {}, &tail);
    c.projectionColor = engine::Rgba(0xFF7A3D);
}

// The carrot is a cone pitched forward; it runs from FACE - 0.02 to FACE + 0.22, so its base is
// sunk into the face.
void Snowy(LookBuilder& look, Character& c) {
    CharacterKit& kit = look.Kit();
    Body(look, 0xF4FAFF, 0.4f);
    Eyes(look, {.height = 0.64f, .size = 0.75f, .whites = false});
    look.Part(kit.cone, 0xFF8C2E, {0.0f, 0.52f, FACE + 0.1f}, {0.09f, 0.24f, 0.09f}, {90.0f, 0.0f, 0.0f});
    // Five dots follow the lower part of an ellipse, from 205 to 335 degrees in steps of 32.5. The
    // ends land at about x = -0.09 and 0.09 with y = 0.416, and the middle dot at 270 degrees
    // drops to y = 0.37, so the row curves like a smile.
    for (int i = 0; i <= 4; ++i) {
        const float angle = glm::radians(205.0f + 32.5f * static_cast<float>(i));
        look.Part(kit.sphere, INK, {0.1f * std::cos(angle), 0.45f + 0.08f * std::sin(angle), FACE + 0.01f},
                  vec3(0.04f));
    }
    Cheeks(look, 0xFFB3C6, 0.45f);
    Band(look, 0xE84A5F, 0.24f, 0.12f);
    look.Part(kit.roundedBox, 0xE84A5F, {0.22f, 0.1f, FACE + 0.02f}, {0.14f, 0.26f, 0.05f},
              {0.0f, 0.0f, 8.0f});
    engine::SceneObject& hat = look.Accessory("top hat", {0.0f, 0.96f, 0.0f}, {0.0f, 0.0f, -6.0f});
    look.Part(kit.cylinder, 0x2B2B38, {0.0f, 0.02f, 0.0f}, {0.85f, 0.05f, 0.85f}, {}, &hat, 0.5f);
    look.Part(kit.cylinder, 0x2B2B38, {0.0f, 0.22f, 0.0f}, {0.55f, 0.4f, 0.55f}, {}, &hat, 0.5f);
    look.Part(kit.cylinder, 0xE84A5F, {0.0f, 0.09f, 0.0f}, {0.57f, 0.08f, 0.57f}, {}, &hat);
    c.projectionColor = engine::Rgba(0xA8E4FF);
    c.isTypeA = true;
}

// The wings pass a ready-made Glass material, which selects the Part overload without a gloss
// argument. The stinger is fixed to the body, while the feelers and wings are accessories.
void Bee(LookBuilder& look, Character& c) {
    CharacterKit& kit = look.Kit();
    Body(look, 0xFFD23F);
    Band(look, 0x3A3138, 0.3f, 0.12f);
    Band(look, 0x3A3138, 0.86f, 0.1f);
    Eyes(look, {.height = 0.6f});
    Cheeks(look, 0xFF9A8A, 0.5f);
    Smile(look, 0.46f, 0.06f);
    for (float side : {-1.0f, 1.0f}) {
        engine::SceneObject& feeler =
            look.Accessory("antenna", {side * 0.15f, 0.98f, 0.1f}, {0.0f, 0.0f, -side * 20.0f});
        look.Part(kit.cylinder, 0x3A3138, {0.0f, 0.12f, 0.0f}, {0.03f, 0.24f, 0.03f}, {}, &feeler);
        look.Part(kit.sphere, 0x3A3138, {0.0f, 0.26f, 0.0f}, vec3(0.1f), {}, &feeler, 0.6f);
        engine::SceneObject& wing =
            look.Accessory("wing", {side * 0.3f, 0.95f, -0.25f}, {-20.0f, 0.0f, -side * 35.0f});
        look.Part(kit.sphere, kit.Glass(0xE8F6FF, 0.7f), {0.0f, 0.2f, 0.0f}, {0.22f, 0.42f, 0.05f}, {},
                  &wing);
    }
    look.Part(kit.cone, 0x3A3138, {0.0f, 0.45f, -0.56f}, {0.12f, 0.16f, 0.12f}, {-90.0f, 0.0f, 0.0f});
    c.projectionColor = engine::Rgba(0xFFC800);
}

// The moustache halves roll by 75 and 105 degrees, so their outer ends hang slightly lower.
void King(LookBuilder& look, Character& c) {
    CharacterKit& kit = look.Kit();
    Body(look, 0xFF7A8A);
    Eyes(look, {.height = 0.64f});
    Cheeks(look, 0xFF5C7A, 0.5f);
    for (float side : {-1.0f, 1.0f})
        look.Part(kit.capsule, 0x5A3A2E, {side * 0.08f, 0.45f, FACE + 0.02f}, {0.06f, 0.05f, 0.04f},
                  {0.0f, 0.0f, 90.0f - side * 15.0f});
    Smile(look, 0.38f, 0.05f);
    engine::SceneObject& crown = look.Accessory("crown", {0.0f, 0.97f, 0.0f});
    look.Part(kit.cylinder, 0xFFC93C, {0.0f, 0.06f, 0.0f}, {0.66f, 0.12f, 0.66f}, {}, &crown, 0.8f);
    // Six points stand 60 degrees apart on a circle of radius 0.3, inside the band's radius of
    // 0.33. Using sine for x and cosine for z puts the first point at the front. Each cone tops
    // out at 0.3, and its bead is centred just above at 0.31.
    for (int i = 0; i < 6; ++i) {
        const float angle = glm::radians(60.0f * static_cast<float>(i));
        look.Part(kit.cone, 0xFFC93C, {0.3f * std::sin(angle), 0.2f, 0.3f * std::cos(angle)},
                  {0.12f, 0.2f, 0.12f}, {}, &crown, 0.8f);
        look.Part(kit.sphere, 0xFFE9A8, {0.3f * std::sin(angle), 0.31f, 0.3f * std::cos(angle)}, vec3(0.06f),
                  {}, &crown, 0.8f);
    }
    look.Part(kit.gem, 0x3DB8FF, {0.0f, 0.07f, 0.34f}, vec3(0.1f), {90.0f, 0.0f, 0.0f}, &crown, 0.9f);
    look.Part(kit.gem, 0xFF3D6E, {0.0f, 0.07f, -0.34f}, vec3(0.1f), {-90.0f, 0.0f, 0.0f}, &crown, 0.9f);
    // The pivot is at the cape's top edge: the panel is 0.86 tall and centred 0.42 below, so it
    // hangs from there. The pitch of 8 degrees swings the lower edge away from the back.
    engine::SceneObject& cape = look.Accessory("cape", {0.0f, 0.9f, -0.52f}, {8.0f, 0.0f, 0.0f});
    look.Part(kit.roundedBox, 0xB0243E, {0.0f, -0.42f, 0.0f}, {0.96f, 0.86f, 0.04f}, {}, &cape);
    c.projectionColor = engine::Rgba(0xFFD54F);
}

struct Skin {
    const char* nickname;
    Design design;
};

// The order is part of the contract, since moving a row changes which character a skin number and
// template name produce. The array size is fixed by CHARACTER_COUNT: an extra row fails to
// compile, but a short one compiles and leaves null pointers at the end, so change both together.
constexpr std::array<Skin, CHARACTER_COUNT> SKINS = {{
    {"Mochi", Mochi},
    {"Kitty", Kitty},
    {"Bunny", Bunny},
    {"Froggy", Froggy},
    {"Panda", Panda},
    {"Piggy", Piggy},
    {"Chick", Chick},
    {"Imp", Imp},
    {"Unicorn", Unicorn},
    {"Robot", Robot},
    {"Penguin", Penguin},
    {"Bear", Bear},
    {"Wizard", Wizard},
    {"Dino", Dino},
    {"Fox", Fox},
    {"Snowy", Snowy},
    {"Bee", Bee},
    {"King", King},
}};

}  // namespace

std::string CharacterTemplateName(int skin) {
    return "Character" + std::to_string(skin);
}

// Any number outside 0 to CHARACTER_COUNT - 1 gives "?" instead of reading past the table. The
// returned text is a string literal, so the caller must not free it.
const char* CharacterNickname(int skin) {
    return skin >= 0 && skin < CHARACTER_COUNT ? SKINS[static_cast<size_t>(skin)].nickname : "?";
}

void RegisterCharacterTemplates(engine::TemplateRegistry& registry) {
    auto kit = std::make_shared<CharacterKit>();
    for (int skin = 0; skin < CHARACTER_COUNT; ++skin) {
        // The callback outlives this function, so it captures the kit as a shared pointer and the
        // skin number by value. The kit then lives as long as some callback still holds it. The
        // builder exists only while one character is being assembled.
        registry.Register(CharacterTemplateName(skin), [kit, skin](engine::SceneObject& root) {
            auto& character = root.AddComponent<Character>();
            engine::SceneObject& body = root.CreateChild("body");
            character.body = body.GetHandle();
            LookBuilder look(*kit, character, body);
            SKINS[static_cast<size_t>(skin)].design(look, character);
        });
    }
}

}  // namespace runner
