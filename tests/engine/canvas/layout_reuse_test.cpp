/*
 * Checks that UiTreeBuilder keeps a computed layout from frame to frame and computes a new one
 * only after something it depends on has changed. Both tests set up a small Popup scene, call
 * Build repeatedly with changes in between, and read Layouts(), the count of layouts computed so
 * far. A count cannot show that the result is right, so ExpectSameLayout also compares the kept
 * tree with one that BuildUiTree makes from scratch. The second test follows a button under a
 * canvas group through frames that reuse the layout.
 */
#include <functional>

#include "canvas_fixture.h"
#include "engine/canvas/ui_context.h"
#include "engine/canvas/ui_rect_mask.h"
#include "engine/canvas/ui_tree.h"

using namespace engine;

namespace {

// A layout kept from an earlier frame must be the layout a fresh walk would make now.
void ExpectSameLayout(const UiTree& kept, const UiTree& fresh) {
    const auto& a = kept.snapshot.Nodes();
    const auto& b = fresh.snapshot.Nodes();
    // The loop below indexes both node lists and the objects with the same i, so a mismatch has to
    // end the helper here. ASSERT returns from this function only; the calling test goes on.
    ASSERT_EQ(a.size(), b.size());
    ASSERT_EQ(kept.objects, fresh.objects);
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(kept.objects[i]->Name());
        EXPECT_EQ(a[i].id, b[i].id);
        // Matrices, rects and alphas are compared without a tolerance, so a kept value that is
        // merely close also fails.
        EXPECT_EQ(a[i].world, b[i].world);
        EXPECT_EQ(a[i].rect.min, b[i].rect.min);
        EXPECT_EQ(a[i].rect.max, b[i].rect.max);
        EXPECT_EQ(a[i].alpha, b[i].alpha);
        EXPECT_EQ(a[i].interactable, b[i].interactable);
        EXPECT_EQ(a[i].raycastTarget, b[i].raycastTarget);
        EXPECT_EQ(a[i].localPosition, b[i].localPosition);
        EXPECT_EQ(a[i].clipped, b[i].clipped);
        // The clip rect is compared only where a node is clipped, as it is not expected to mean
        // anything elsewhere.
        if (a[i].clipped) {
            EXPECT_EQ(a[i].clip.min, b[i].clip.min);
            EXPECT_EQ(a[i].clip.max, b[i].clip.max);
        }
        EXPECT_EQ(a[i].layer, b[i].layer);
    }
    // Matching nodes could still be drawn in a different order, for example after a layer change,
    // so the order is checked separately.
    EXPECT_EQ(kept.snapshot.DrawOrder(), fresh.snapshot.DrawOrder());
}

// A popup with a group, a panel, a button on it and a badge beside it, on a canvas of its own
// engine with a 540 x 960 screen.
struct Popup {
    // Must stay the first member: input is constructed from it and has to be destroyed before it.
    Engine engine;
    UiInput input{engine};
    // These point at objects held by the engine. Once a case destroys the button, neither its
    // pointer nor that of the model under it may be used.
    Canvas* canvas = nullptr;
    SceneObject* popup = nullptr;
    SceneObject* panel = nullptr;
    SceneObject* button = nullptr;
    SceneObject* strip = nullptr;
    SceneObject* row = nullptr;
    SceneObject* model = nullptr;

    Popup() {
        input.SetScreenSize({540.0f, 960.0f});
        canvas = &CreateCanvas(engine, "Canvas");
        popup = &CreateUiObject(canvas->Object(), "Popup", {0.5f, 0.5f}, {0, 0}, {600, 800});
        popup->AddComponent<CanvasGroup>();
        panel = &Image(*popup, "Panel", {300, 400}, {400, 200});
        button = &Image(*panel, "Button", {200, 100}, {100, 50});
        button->AddComponent<UiButton>();
        // A clipping strip with a row in it, and a plain object (a model) under the button.
        strip = &Image(*popup, "Strip", {300, 100}, {500, 100});
        strip->AddComponent<UiRectMask>();
        // At 800 units the row is wider than its 500 unit strip, so the mask has something to cut
        // off.
        row = &Image(*strip, "Row", {0, 50}, {800, 80});
        Image(*row, "Cell", {100, 40}, {60, 60});
        model = &button->CreateChild("Model");
        Image(*popup, "Badge", {100, 100}, {50, 50});
    }

    static SceneObject& Image(SceneObject& parent, std::string name, glm::vec2 position, glm::vec2 size) {
        // Anchoring to the parent's lower left corner makes positions plain coordinates inside the
        // parent: {200, 100} is the middle of the 400 x 200 panel.
        SceneObject& object = CreateUiObject(parent, std::move(name), {0.0f, 0.0f}, position, size);
        object.AddComponent<UiImage>();
        return object;
    }

    UiContext& Context() { return *UiContext::Find(engine); }
};

}  // namespace

TEST(LayoutReuse, KeepsTheLayoutUntilSomethingItReadsChanges) {
    // Each entry changes the scene in one way that must lead to a new layout. Some go through
    // setters and others assign fields directly, such as alpha or sortOrder, and the builder has
    // to notice both. A new input to the layout needs an entry here.
    const struct {
        const char* change;
        std::function<void(Popup&)> apply;
    } cases[] = {
        {"a transform moves",
         [](Popup& t) {
             t.panel->GetTransform().SetLocalPosition({10, 20, 0});
         }},
        {"a transform turns",
         [](Popup& t) {
             t.panel->GetTransform().SetLocalEulerAngles({0, 0, 30});
         }},
        {"a transform scales",
         [](Popup& t) {
             t.button->GetTransform().SetLocalScale({2, 2, 1});
         }},
        {"a row slides in its clipping strip",
         [](Popup& t) {
             // This changes what lies inside the clip area, while the next case moves the clip
             // area itself.
             t.row->GetTransform().SetLocalPosition({-200, 10, 0});
         }},
        {"the clipping strip moves",
         [](Popup& t) {
             t.strip->GetTransform().SetLocalPosition({50, 60, 0});
         }},
        {"a parent and its child move together",
         [](Popup& t) {
             t.panel->GetTransform().SetLocalPosition({30, 40, 0});
             // Two transforms change before one Build, and the count must still rise by just one.
             t.button->GetTransform().SetLocalEulerAngles({0, 0, 45});
         }},
        {"a model turns",
         [](Popup& t) {
             // The model is a plain object without an image, yet turning it is still expected to
             // cause a new layout.
             t.model->GetTransform().SetLocalEulerAngles({0, 90, 0});
         }},
        {"a model and then its parent move",
         [](Popup& t) {
             t.model->GetTransform().SetLocalPosition({5, 5, -20});
             t.popup->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
         }},
        {"the canvas object moves",
         [](Popup& t) {
             t.canvas->GetTransform().SetLocalPosition({7, 7, 0});
         }},
        {"a layout field is set", [](Popup& t) { RectOf(*t.panel).layout.sizeDelta.x = 500; }},
        {"an object is switched off", [](Popup& t) { t.panel->SetActive(false); }},
        {"a child is added",
         [](Popup& t) {
             CreateUiObject(*t.panel, "New", {0, 0}, {5, 5}, {10, 10});
         }},
        {"a child is destroyed",
         [](Popup& t) {
             t.button->Destroy();
             // Completes the removal before the next Build without running an engine frame.
             t.engine.FlushDestroyed();
         }},
        {"siblings swap", [](Popup& t) { t.panel->GetTransform().SetAsLastSibling(); }},
        {"a component is switched off",
         [](Popup& t) { t.panel->GetComponent<UiImage>()->SetEnabled(false); }},
        {"a component is added", [](Popup& t) { t.popup->AddComponent<UiRectMask>(); }},
        {"a group fades", [](Popup& t) { t.popup->GetComponent<CanvasGroup>()->alpha = 0.5f; }},
        {"a group stops interaction",
         [](Popup& t) { t.popup->GetComponent<CanvasGroup>()->interactable = false; }},
        {"an image stops catching touches",
         [](Popup& t) { t.button->GetComponent<UiImage>()->raycastTarget = false; }},
        {"the layer changes", [](Popup& t) { t.panel->SetLayer(ABOVE_POPUP_BACKDROP_LAYER); }},
        {"the screen turns",
         [](Popup& t) {
             t.input.SetScreenSize({960.0f, 540.0f});
         }},
        {"the canvas sorts later", [](Popup& t) { t.canvas->sortOrder = 5; }},
        {"the canvas scaler is made for another screen",
         [](Popup& t) {
             t.canvas->scaler.referenceResolution = {720.0f, 1280.0f};
         }},
        {"a second canvas comes", [](Popup& t) { CreateCanvas(t.engine, "Second"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // A new scene and builder for each case keep one change from leaking into the next and
        // start the count at zero.
        Popup t;
        UiTreeBuilder builder;
        (void)builder.Build(t.Context());
        (void)builder.Build(t.Context());
        EXPECT_EQ(builder.Layouts(), 1u) << "nothing changed: the first layout holds";
        c.apply(t);
        // The result may refer to storage inside the builder, so it is compared before Build is
        // called again.
        const UiTree& kept = builder.Build(t.Context());
        // Exactly 2 is required: 1 would mean the change was missed, 3 that it was laid out twice.
        EXPECT_EQ(builder.Layouts(), 2u);
        ExpectSameLayout(kept, BuildUiTree(t.Context()));
        (void)builder.Build(t.Context());
        // Both the builder and the fresh walk have laid out the scene since the change, and
        // neither may look like a new change.
        EXPECT_EQ(builder.Layouts(), 2u) << "the layout's own writes ask for no other";
    }
}

TEST(LayoutReuse, AKeptLayoutKeepsTheButtonsGroupsUntilTheyChange) {
    Popup t;
    UiContext& context = t.Context();
    UiButton& button = *t.button->GetComponent<UiButton>();
    CanvasGroup& group = *t.popup->GetComponent<CanvasGroup>();
    UiTreeBuilder builder;
    (void)builder.Build(context);
    // The button sits two levels below the group, and the Build that follows has to bring the
    // group's state down to it.
    group.interactable = false;
    (void)builder.Build(context);
    EXPECT_FALSE(button.IsInteractable());
    // These frames reuse the second layout, so the count stays at 2. The button must stay blocked
    // although no new layout tells it so again.
    for (int frame = 0; frame < 3; ++frame) (void)builder.Build(context);
    EXPECT_EQ(builder.Layouts(), 2u);
    EXPECT_FALSE(button.IsInteractable());
    // The way back matters too: a kept state must not hold once the group allows interaction
    // again.
    group.interactable = true;
    (void)builder.Build(context);
    EXPECT_TRUE(button.IsInteractable());
}
