/*
 * Builds the purchase sheet once as a tree of UI objects, then redraws it by polling. Each frame
 * it advances the store by real time and copies the store's current view, if there is one, into
 * the labels and buttons. Taps go the other way, straight to the store's Buy and Cancel, and show
 * up on screen at the next refresh. The purchase state lives in the store alone; the component
 * keeps just the store and handles to the views it must change or hand out.
 */
#include "services/iap/local_store_sheet.h"

#include <utility>

#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_building.h"
#include "engine/canvas/ui_button.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_label.h"
#include "engine/canvas/ui_object.h"
#include "engine/engine.h"
#include "engine/render/color.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/ui_element.h"

namespace services {
namespace {

using engine::SceneObject;
using engine::UiImage;
using engine::UiLabel;

const glm::vec4 kInk = engine::ColorFromHex("#202124");
const glm::vec4 kMuted = engine::ColorFromHex("#5F6368");
const glm::vec4 kAccent = engine::ColorFromHex("#01875F");
const glm::vec4 kLine = engine::ColorFromHex("#E3E5E8");

// Left-aligned unless told otherwise: these screens are lists of captions and values.
UiLabel& Label(SceneObject& object, std::string text, float size, glm::vec4 color, bool bold = false,
               engine::TextAlign alignment = engine::TextAlign::Left) {
    return engine::AddLabel(object, std::move(text), size, color, bold, alignment);
}

// Canvases on the layer above the popup backdrop draw above every other; the sheet joins them.
void PutOnTopLayer(SceneObject& object) {
    // The layer is set object by object, so the whole subtree is walked. An object added after
    // this call is not covered by it.
    object.SetLayer(engine::ABOVE_POPUP_BACKDROP_LAYER);
    for (int i = 0; i < object.ChildCount(); ++i) PutOnTopLayer(object.Child(i));
}

}  // namespace

LocalStoreSheet& CreateLocalStoreSheet(engine::Engine& engine,
                                       std::shared_ptr<purchasing::LocalStore> store) {
    engine::Canvas& canvas = engine::CreateCanvas(
        engine.Scenes().KeepAlive(), std::string(LocalStoreSheet::CANVAS_NAME), LocalStoreSheet::SORT_ORDER);
    LocalStoreSheet& sheet = canvas.Object().AddComponent<LocalStoreSheet>();
    // Attaching before returning hands the caller a sheet whose views exist and already match the
    // store.
    sheet.Attach(std::move(store));
    return sheet;
}

void LocalStoreSheet::Attach(std::shared_ptr<purchasing::LocalStore> store) {
    store_ = std::move(store);
    // A further call swaps the store but keeps the views. The button callbacks read store_ when
    // tapped, so they follow the swap.
    if (!sheet_.IsAlive()) Build();
    // Brings the cover in line with the store at once instead of leaving it as built until the
    // first frame.
    Refresh();
}

void LocalStoreSheet::Build() {
    SceneObject& root = Object();

    // A dim cover that takes every touch, and the sheet rising from the bottom edge.
    SceneObject& cover = engine::CreateStretchedUiObject(root, "StoreSheet");
    engine::AddImage(cover, glm::vec4(0.0f, 0.0f, 0.0f, 0.55f), 0.0f, true);
    sheet_ = cover.GetHandle();

    // Anchored and pivoted at the bottom centre, then lowered by 60: of its 1010 units of height,
    // 950 show. The hidden 60 exceed the corner radius of 56, so the bottom edge looks square.
    SceneObject& card = engine::CreateUiObject(cover, "StoreSheetCard", {0.5f, 0.0f}, {0.0f, -60.0f},
                                               {1080.0f, 1010.0f}, {0.5f, 0.0f});
    UiImage& cardImage = engine::AddImage(card, glm::vec4(1.0f), 56.0f, true);
    cardImage.shadow.enabled = true;
    cardImage.shadow.softness = 50.0f;
    cardImage.shadow.color = {0.0f, 0.0f, 0.0f, 0.35f};

    SceneObject& grip = engine::CreateUiObject(card, "Grip", {0.5f, 1.0f}, {0.0f, -36.0f}, {120.0f, 12.0f});
    engine::AddImage(grip, kLine, 6.0f);

    SceneObject& storeName =
        engine::CreateUiObject(card, "StoreName", {0.5f, 1.0f}, {0.0f, -110.0f}, {940.0f, 60.0f});
    Label(storeName, "Local Store  \xC2\xB7  test purchase", 38.0f, kMuted);

    SceneObject& icon =
        engine::CreateUiObject(card, "StoreProductIcon", {0.0f, 1.0f}, {150.0f, -270.0f}, {180.0f, 180.0f});
    engine::AddImage(icon, engine::ColorFromHex("#7B5CF0"), 40.0f);
    SceneObject& gem = engine::CreateUiObject(icon, "Gem", {0.5f, 0.5f}, {0.0f, 0.0f}, {110.0f, 110.0f});
    UiImage& gemImage = engine::AddImage(gem, glm::vec4(1.0f));
    gemImage.sprite = "star";
    gemImage.preserveAspect = true;

    // Positions are centres: the icon spans 60 to 240 from the card's left edge, and this text 290
    // to 930, which leaves a gap of 50.
    SceneObject& title =
        engine::CreateUiObject(card, "StoreProductTitle", {0.0f, 1.0f}, {610.0f, -225.0f}, {640.0f, 80.0f});
    title_ = engine::Handle(Label(title, "", 58.0f, kInk, true));
    SceneObject& description = engine::CreateUiObject(card, "StoreProductDescription", {0.0f, 1.0f},
                                                      {610.0f, -315.0f}, {640.0f, 90.0f});
    UiLabel& descriptionLabel = Label(description, "", 34.0f, kMuted);
    descriptionLabel.wrap = true;
    description_ = engine::Handle(descriptionLabel);

    SceneObject& rule = engine::CreateUiObject(card, "Rule", {0.5f, 1.0f}, {0.0f, -420.0f}, {940.0f, 4.0f});
    engine::AddImage(rule, kLine);

    SceneObject& priceCaption =
        engine::CreateUiObject(card, "StorePriceCaption", {0.5f, 1.0f}, {0.0f, -500.0f}, {940.0f, 60.0f});
    Label(priceCaption, "Price (one-time purchase)", 38.0f, kMuted);
    // Same rectangle as the caption: one is left-aligned and the other right-aligned, so together
    // they read as a single row.
    SceneObject& price =
        engine::CreateUiObject(card, "StorePrice", {0.5f, 1.0f}, {0.0f, -500.0f}, {940.0f, 60.0f});
    price_ = engine::Handle(Label(price, "", 46.0f, kInk, true, engine::TextAlign::Right));

    SceneObject& buy = engine::CreateUiObject(card, std::string(BUY_BUTTON_NAME), {0.5f, 0.0f},
                                              {0.0f, 330.0f}, {940.0f, 140.0f});
    UiImage& buyImage = engine::AddImage(buy, kAccent, 70.0f, true);
    engine::UiButton& buyButton = buy.AddComponent<engine::UiButton>();
    buyButton.targetGraphic = engine::Handle(buyImage);
    buyButton.AddOnClick(*this, [this] {
        // The returned false can be ignored: it means there is no sheet or a payment is already
        // running, and Refresh shows either state.
        if (store_) store_->Buy();
    });
    SceneObject& buyText = engine::CreateStretchedUiObject(buy, "Text");
    buyLabel_ =
        engine::Handle(Label(buyText, "Buy", 52.0f, glm::vec4(1.0f), true, engine::TextAlign::Center));
    // Two handles for one button: the component, which Refresh enables and disables, and below it
    // the object, which the accessor returns.
    buy_ = engine::Handle(buyButton);
    buyButton_ = buy.GetHandle();

    // Centred 160 above the card's bottom, it spans 90 to 230; "Buy" spans 260 to 400. With 60
    // units of card off screen, 30 stay visible below it.
    SceneObject& cancel = engine::CreateUiObject(card, std::string(CANCEL_BUTTON_NAME), {0.5f, 0.0f},
                                                 {0.0f, 160.0f}, {940.0f, 140.0f});
    UiImage& cancelImage = engine::AddImage(cancel, glm::vec4(1.0f), 70.0f, true);
    cancelImage.border = 4.0f;
    cancelImage.borderColor = kLine;
    engine::UiButton& cancelButton = cancel.AddComponent<engine::UiButton>();
    cancelButton.targetGraphic = engine::Handle(cancelImage);
    cancelButton.AddOnClick(*this, [this] {
        if (store_) store_->Cancel();
    });
    Label(engine::CreateStretchedUiObject(cancel, "Text"), "Cancel", 52.0f, kAccent, true,
          engine::TextAlign::Center);
    cancel_ = engine::Handle(cancelButton);
    cancelButton_ = cancel.GetHandle();

    // Must come last, once every child exists.
    PutOnTopLayer(root);
}

void LocalStoreSheet::OnFrame() {
    // The store runs on real time, as a phone's would while the game is slowed or stopped.
    if (store_) store_->Update(GetEngine().UnscaledDeltaTime());
    // Runs after Update so that a purchase changed by this step is shown in the same frame.
    Refresh();
}

void LocalStoreSheet::Refresh() {
    SceneObject* sheet = sheet_.Get();
    // The handle yields null before Build and once the cover is gone.
    if (!sheet) return;
    const auto view = store_ ? store_->Sheet() : std::nullopt;
    // Hides just the cover. This component sits on the parent object, which is left as it is.
    sheet->SetActive(view.has_value());
    if (!view) return;
    if (UiLabel* title = title_.Get()) title->text = view->title;
    if (UiLabel* description = description_.Get()) description->text = view->description;
    if (UiLabel* price = price_.Get()) price->text = view->price;
    if (UiLabel* label = buyLabel_.Get()) label->text = view->processing ? "Processing\xE2\x80\xA6" : "Buy";
    // Both buttons are locked during payment, matching the store, which then refuses Buy and
    // Cancel alike.
    if (engine::UiButton* buy = buy_.Get()) buy->SetInteractable(!view->processing);
    if (engine::UiButton* cancel = cancel_.Get()) cancel->SetInteractable(!view->processing);
}

}  // namespace services
