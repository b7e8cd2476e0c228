/*
 * Builds the shop popup's object tree in code and wires it to SkinUI, which runs it. BuildSkinShop
 * lays out the panel from the top down: title, close button, page strip with its cells, dots and
 * the two bottom buttons. Vertical positions below the strip derive from its height, so a change
 * of CELL or GAP moves them along. Objects are handed to the components as handles, and SkinUI
 * later gathers the slots and fills them with characters.
 */
#include "runner/shop/shop_layout.h"

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_building.h"
#include "engine/canvas/ui_button.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_label.h"
#include "engine/canvas/ui_object.h"
#include "engine/render/material.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/template_registry.h"
#include "runner/character_skins.h"
#include "runner/shop/pagination_ui.h"
#include "runner/shop/shop_rules.h"
#include "runner/shop/skin_slot.h"
#include "runner/shop/skin_ui.h"
#include "runner/ui_tweens/rotator.h"
#include "runner/ui_tweens/ui_show.h"

namespace runner::shop {

namespace {

constexpr float PAGE_WIDTH = 1080.0f;
constexpr float CELL = 272.0f;
constexpr float GAP = 22.0f;
constexpr float STRIP_TOP = -170.0f;
// Three rows and the two gaps between them: 3 * 272 + 2 * 22 = 860.
constexpr float STRIP_HEIGHT = 3.0f * CELL + 2.0f * GAP;

// Unpacks 0xRRGGBB into channels from 0 to 1: 0xFFB830 gives 255, 184 and 48, so about (1.0, 0.72,
// 0.19). Alpha is passed apart and is not read from the number.
glm::vec4 Hex(uint32_t rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

// The two looks of the display copies: soft, evenly lit toys that ignore the level's fog. A gives
// the bolder rim to the characters with dark bodies, B a glossier finish to the light ones.
const std::shared_ptr<engine::Material>& ShopLook(bool typeA) {
    // Both looks are built once and shared by all cells. ShopMaterialFor keys its cache on the
    // look's id, so a fresh material per cell would give that cache new entries for each one.
    static const std::shared_ptr<engine::Material> a = [] {
        auto material = std::make_shared<engine::Material>(engine::ShaderKind::Lit, "ShopUnlitA");
        material->SetFloat("_Fog", 0.0f);
        material->SetFloat("_Wrap", 0.9f);
        material->SetFloat("_Rim", 0.55f);
        return material;
    }();
    static const std::shared_ptr<engine::Material> b = [] {
        auto material = std::make_shared<engine::Material>(engine::ShaderKind::Lit, "ShopUnlitB");
        material->SetFloat("_Fog", 0.0f);
        material->SetFloat("_Wrap", 0.85f);
        material->SetFloat("_Rim", 0.35f);
        material->SetFloat("_Gloss", 0.35f);
        return material;
    }();
    return typeA ? a : b;
}

// A pill button with an icon on the left and a bold label beside it; returns the label's object.
engine::SceneObject& BuildPillButton(engine::SceneObject& button, const char* icon, glm::vec4 iconColor) {
    // The face starts white and is recoloured from outside: the buy button by SkinUI::OnSetPage,
    // the video button in BuildSkinShop.
    auto& image = engine::AddImage(button, {.color = glm::vec4(1.0f), .cornerRadius = 65.0f});
    image.shadow.enabled = true;
    image.shadow.offset = {0.0f, -8.0f};
    image.shadow.color = {0.1f, 0.05f, 0.2f, 0.25f};
    button.AddComponent<engine::UiButton>();
    engine::SceneObject& iconObject =
        engine::CreateUiObject(button, "Icon", {0.0f, 0.5f}, {95.0f, 0.0f}, {84.0f, 84.0f});
    auto& iconImage =
        engine::AddImage(iconObject, {.color = iconColor, .cornerRadius = 0.0f, .sprite = icon});
    iconImage.preserveAspect = true;
    // The icon must not take the pointer, so that a press on it reaches the button underneath.
    iconImage.raycastTarget = false;
    iconImage.iconOutline = 3.0f;
    iconImage.iconOutlineColor = {0.0f, 0.0f, 0.0f, 0.18f};
    engine::SceneObject& text =
        engine::CreateUiObject(button, "Text", {0.5f, 0.5f}, {40.0f, 0.0f}, {240.0f, 110.0f});
    // The text is left empty here; SkinUI writes the price or the reward into the returned object.
    auto& label = engine::AddLabel(
        text, "", {.fontSize = 64.0f, .color = glm::vec4(1.0f), .bold = true, .shrinkToFit = false});
    // White alone reads at about 2:1 on the bright faces; a dark rim carries it.
    label.outline = 4.0f;
    label.outlineColor = {0.1f, 0.05f, 0.2f, 0.7f};
    return text;
}

// Places a cell by its number across all pages. Index 14 is number 5 on its page, so row 1, column
// 2: x = (2 - 1) * 294 = 294 and y = -294 - 136 = -430, measured from the page's top centre to the
// cell's centre. Column 1 lies on the centre line.
void BuildSlot(engine::SceneObject& page, int index, SkinUI& /*shop*/) {
    const int inPage = index % SLOTS_PER_PAGE;
    const int row = inPage / 3;
    const int column = inPage % 3;
    const glm::vec2 at{static_cast<float>(column - 1) * (CELL + GAP),
                       -static_cast<float>(row) * (CELL + GAP) - CELL / 2.0f};
    engine::SceneObject& cell =
        engine::CreateUiObject(page, "SkinSlot" + std::to_string(index), {0.5f, 1.0f}, at, {CELL, CELL});
    auto& background = engine::AddImage(cell, {.color = glm::vec4(1.0f), .cornerRadius = 44.0f});
    background.border = 6.0f;
    background.borderColor = {1.0f, 1.0f, 1.0f, 0.55f};
    background.shadow.enabled = true;
    background.shadow.offset = {0.0f, -7.0f};
    background.shadow.softness = 18.0f;
    background.shadow.color = {0.2f, 0.1f, 0.35f, 0.22f};

    engine::SceneObject& rays =
        engine::CreateUiObject(cell, "Rays", {0.5f, 0.5f}, {0.0f, 0.0f}, {CELL - 8.0f, CELL - 8.0f});
    auto& raysImage =
        engine::AddImage(rays, {.color = Hex(0xFFB830, 0.75f), .cornerRadius = 0.0f, .sprite = "rays"});
    raysImage.raycastTarget = false;
    auto& wheel = rays.AddComponent<ui::WheelController>();
    wheel.rotateDirection = {0.0f, 0.0f, 1.0f};
    wheel.rotateSpeed = 45.0f;
    // Hidden until the roulette stops on this cell, when SkinSlot::Pop switches the rays on.
    rays.SetActive(false);

    // Has no image of its own: it is the parent under which SkinSlot::Init puts the character
    // copy.
    engine::SceneObject& mask =
        engine::CreateUiObject(cell, "Mask", {0.5f, 0.5f}, {0.0f, 0.0f}, {CELL, CELL});
    engine::SceneObject& question =
        engine::CreateUiObject(cell, "Question", {0.5f, 0.5f}, {0.0f, 6.0f}, {130.0f, 130.0f});
    auto& questionImage = engine::AddImage(
        question, {.color = Hex(0xFFFFFF, 0.95f), .cornerRadius = 0.0f, .sprite = "question"});
    questionImage.preserveAspect = true;
    questionImage.raycastTarget = false;
    questionImage.iconOutline = 4.0f;
    questionImage.iconOutlineColor = Hex(0x5B4E8C, 0.35f);

    auto& slot = cell.AddComponent<SkinSlot>();
    // Each slot receives the full list of template names and picks its own in Init, by the skin
    // number it is given there.
    for (int skin = 0; skin < CHARACTER_COUNT; ++skin)
        slot.characterList.push_back(CharacterTemplateName(skin));
    slot.mask = mask.GetHandle();
    // The slot's image is the cell itself, so the tints set below colour the cell's background.
    slot.slotImage = cell.GetHandle();
    slot.iconQuestion = question.GetHandle();
    slot.rays = rays.GetHandle();
    slot.unlitMaterialA = ShopLook(true);
    slot.unlitMaterialB = ShopLook(false);
    slot.selectedOutlineColor = Hex(0xFFD45C);
    // Not pure white: the white characters (the rabbit, the snowman) would melt into it.
    slot.activedImageColor = Hex(0xDDEBFF);
    slot.deactivedImageColor = Hex(0xB7B3D6);
    slot.circuitImageColor = Hex(0xFF9A3D);
}

}  // namespace

void BuildSkinShop(engine::SceneObject& root) {
    // A root that already has a RectTransform keeps it; adding a second one would leave two
    // layouts on the same object.
    auto& rect = root.GetComponent<engine::RectTransform>() != nullptr
                     ? *root.GetComponent<engine::RectTransform>()
                     : root.AddComponent<engine::RectTransform>();
    // Anchored to the full width of the bottom edge with the pivot at the panel's foot, so a width
    // delta of 0 means as wide as the parent and the y position is the height of the foot above
    // that edge.
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    rect.SetPivot({0.5f, 0.0f});
    rect.SetSizeDelta({0.0f, 1300.0f});
    // Starts 1000 units below its resting place of 0. SkinUI::OnFirstActive sets the same position
    // again, adds the banner's height to the 1300, and slides the panel up.
    rect.SetAnchoredPosition({0.0f, -1000.0f});
    auto& panel = engine::AddImage(root, {.color = Hex(0xF4EFFF), .cornerRadius = 70.0f});
    panel.shadow.enabled = true;
    panel.shadow.offset = {0.0f, 0.0f};
    panel.shadow.softness = 40.0f;
    panel.shadow.color = {0.1f, 0.0f, 0.25f, 0.35f};

    // Added before the parts exist; its handles are filled in as they are built. The skinSlots
    // list is not filled here, since SkinUI::OnCreated collects the slots itself when it is empty.
    auto& shop = root.AddComponent<SkinUI>();

    engine::SceneObject& header =
        engine::CreateUiObject(root, "Header", {0.5f, 1.0f}, {0.0f, -88.0f}, {600.0f, 110.0f});
    auto& title = engine::AddLabel(
        header, "SKINS", {.fontSize = 84.0f, .color = Hex(0x5B3FC4), .bold = true, .shrinkToFit = false});
    title.shadowOffset = {0.0f, -5.0f};
    title.shadowColor = Hex(0x2A1A6B, 0.25f);
    shop.labelTitle = engine::Handle<engine::UiLabel>(title);

    engine::SceneObject& close =
        engine::CreateUiObject(root, "ShopCloseButton", {1.0f, 1.0f}, {-90.0f, -88.0f}, {110.0f, 110.0f});
    auto& closeImage = engine::AddImage(close, {.color = Hex(0xFF6B6B), .cornerRadius = 55.0f});
    closeImage.shadow.enabled = true;
    closeImage.shadow.color = {0.3f, 0.0f, 0.0f, 0.25f};
    auto& closeButton = close.AddComponent<engine::UiButton>();
    engine::SceneObject& cross =
        engine::CreateUiObject(close, "Cross", {0.5f, 0.5f}, {0.0f, 0.0f}, {56.0f, 56.0f});
    // As with the button icons, the cross lets the press through to the round button behind it.
    engine::AddImage(cross, {.color = glm::vec4(1.0f), .cornerRadius = 0.0f, .sprite = "close"})
        .raycastTarget = false;

    engine::SceneObject& strip = engine::CreateUiObject(root, "PageStrip", {0.5f, 1.0f}, {0.0f, STRIP_TOP},
                                                        {PAGE_WIDTH, STRIP_HEIGHT}, {0.5f, 1.0f});
    // Catches drags that start between the cells.
    engine::AddImage(strip, {.color = glm::vec4(0.0f), .cornerRadius = 0.0f});
    auto& pagination = strip.AddComponent<PaginationUI>();
    // Has to equal the spacing of the pages below: page 1 is built at x = 1080, and the strip
    // resting at -1080 brings it to the middle.
    pagination.width = PAGE_WIDTH;
    for (int page = 0; page <= PaginationUI::maxPage; ++page) {
        engine::SceneObject& pageObject = engine::CreateUiObject(
            strip, "Page" + std::to_string(page), {0.5f, 1.0f}, {static_cast<float>(page) * PAGE_WIDTH, 0.0f},
            {PAGE_WIDTH, STRIP_HEIGHT}, {0.5f, 1.0f});
        // Numbers run on across the pages: page 0 holds cells 0 to 8, page 1 holds 9 to 17. SkinUI
        // finds a slot's page by dividing its number by SLOTS_PER_PAGE, so this grouping must stay
        // the same.
        for (int i = 0; i < SLOTS_PER_PAGE; ++i) BuildSlot(pageObject, page * SLOTS_PER_PAGE + i, shop);
    }

    // The strip's pivot is its top edge, so its foot lies at -170 - 860 = -1030 and the dots'
    // centres at -1068 from the panel's top.
    const float dotsY = STRIP_TOP - STRIP_HEIGHT - 38.0f;
    for (int page = 0; page <= PaginationUI::maxPage; ++page) {
        // Subtracting 0.5 centres exactly two dots, at x = -28 and x = 28; another number of pages
        // needs another offset.
        engine::SceneObject& dot =
            engine::CreateUiObject(root, "PageDot" + std::to_string(page), {0.5f, 1.0f},
                                   {(static_cast<float>(page) - 0.5f) * 56.0f, dotsY}, {30.0f, 30.0f});
        engine::AddImage(dot, {.color = glm::vec4(1.0f), .cornerRadius = 15.0f}).raycastTarget = false;
        // A dot's place in this list is its page number: PaginationUI::SetPage compares the two to
        // choose the lit one.
        pagination.icons.push_back(dot.GetHandle());
    }
    pagination.iconActivedColor = Hex(0x7B5CF0);
    pagination.iconDeactivedColor = Hex(0xC9C2EA);

    // Works out at -1180, which leaves 120 units of the panel's base height of 1300 beneath this
    // line.
    const float buttonsY = dotsY - 112.0f;
    // The pair sits at x = -235 and x = 235. SkinUI::OnCreated moves this button to x = 0 when no
    // video is ready and the other one is hidden.
    engine::SceneObject& buy =
        engine::CreateUiObject(root, "BuyButton", {0.5f, 1.0f}, {-235.0f, buttonsY}, {420.0f, 130.0f});
    engine::SceneObject& buyText = BuildPillButton(buy, "jewel", Hex(0x4FE3FF));
    auto& buyShow = buy.AddComponent<ui::UIShow>();
    buyShow.delay = 0.25f;
    buyShow.duration = 0.45f;
    engine::SceneObject& reward =
        engine::CreateUiObject(root, "WatchAdButton", {0.5f, 1.0f}, {235.0f, buttonsY}, {420.0f, 130.0f});
    engine::SceneObject& rewardText = BuildPillButton(reward, "video", glm::vec4(1.0f));
    // Replaces the white face that BuildPillButton gave it. The buy button needs no colour here,
    // as its tint follows the player's jewels.
    reward.GetComponent<engine::UiImage>()->color = Hex(0x3CC46B);
    auto& rewardShow = reward.AddComponent<ui::UIShow>();
    rewardShow.delay = 0.35f;
    rewardShow.duration = 0.45f;

    shop.pagination = engine::Handle<PaginationUI>(pagination);
    shop.buyButton = buy.GetHandle();
    shop.buyButtonText = buyText.GetHandle();
    shop.rewardButton = reward.GetHandle();
    shop.rewardButtonText = rewardText.GetHandle();

    // The click handlers hold a handle instead of a reference, so a click that arrives after the
    // shop is destroyed finds nothing and does nothing.
    const engine::Handle<SkinUI> handle(shop);
    buy.GetComponent<engine::UiButton>()->AddOnClick(shop, [handle] {
        if (SkinUI* alive = handle.Get()) alive->OnEventBuySkin();
    });
    reward.GetComponent<engine::UiButton>()->AddOnClick(shop, [handle] {
        if (SkinUI* alive = handle.Get()) alive->OnEventWatchAd();
    });
    closeButton.AddOnClick(shop, [handle] {
        if (SkinUI* alive = handle.Get()) alive->OnEventClose();
    });
}

void RegisterSkinShopTemplate(engine::TemplateRegistry& templates) {
    templates.Register(SKIN_POPUP_TEMPLATE, [](engine::SceneObject& root) { BuildSkinShop(root); });
}

}  // namespace runner::shop
