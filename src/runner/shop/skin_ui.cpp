/*
 * Runs the shop popup: the opening slide, prices, buying by roulette, rewarded videos and closing.
 * The buy button is refreshed through an event: PaginationUI::SetPage raises SET_PAGE and
 * OnSetPage then updates price, tint and visibility, so purchases and rewards call SetPage with
 * the unchanged page. Buying charges the player and starts Circulate, a coroutine that grants the
 * skin before it plays the lights; paging, buying and closing are blocked while it runs.
 * Coroutines and callbacks reach other objects through handles, because those may be destroyed
 * during a wait.
 */
#include "runner/shop/skin_ui.h"

#include <algorithm>
#include <cctype>

#include "core/events/event_manager.h"
#include "core/game/game_manager.h"
#include "core/platform/core_services.h"
#include "core/progress/ad_watch_log.h"
#include "core/sound/game_sound.h"
#include "engine/base/random.h"
#include "engine/canvas/ui_label.h"
#include "engine/engine.h"
#include "engine/scene/object_pool.h"
#include "engine/scene/scene_object.h"
#include "level/jewel_icon.h"
#include "level/money_ui.h"
#include "runner/shop/pagination_ui.h"
#include "runner/shop/roulette_schedule.h"
#include "runner/shop/shop_rules.h"
#include "runner/shop/shop_services.h"
#include "runner/shop/skin_slot.h"
#include "runner/ui_tweens/ui_graphics.h"

namespace runner::shop {

namespace {

constexpr int EFFECT_LAYER = 20;
// Upper limit for one shower of jewels, however large the amount passed to StartEffect.
constexpr int MAX_FLYING_JEWELS = 20;

void SetLayerRecursively(engine::SceneObject& object, int layer) {
    object.SetLayer(layer);
    for (int i = 0; i < object.ChildCount(); ++i) SetLayerRecursively(object.Child(i), layer);
}

}  // namespace

// Completes whatever was not wired beforehand, then reads prices, gives the slots their skins and
// arranges the buttons. A slot's place in skinSlots becomes its skin number, so the order of that
// list matters.
void SkinUI::OnCreated() {
    if (!pagination) {
        if (auto* strip = Object().GetComponentInChildren<PaginationUI>(true))
            pagination = engine::Handle<PaginationUI>(*strip);
    }
    if (skinSlots.empty()) {
        std::vector<SkinSlot*> slots;
        Object().GetComponentsInChildren<SkinSlot>(slots, true);
        for (SkinSlot* slot : slots) skinSlots.emplace_back(*slot);
    }
    core::GameManager* game = core::GameManager::Instance();
    // One price per page, in page order, as CurrentPrice indexes this with the page.
    skinPrice = {game->GetCommonValue("skinPrice1"), game->GetCommonValue("skinPrice2")};
    if (engine::SceneObject* label = rewardButtonText.Get()) {
        ui::SetLabelText(*label, "+" + PlainNumber(game->GetCommonValue("adRewardAmount")));
    }
    for (size_t i = 0; i < skinSlots.size(); ++i) {
        SkinSlot* slot = skinSlots[i].Get();
        if (slot == nullptr) continue;
        slot->Init(static_cast<int>(i));
        engine::Transform& transform = slot->GetTransform();
        const float depth = SlotDepthOffset(static_cast<int>(i));
        // Multiplying by the local rotation turns the offset into the cell's own forward
        // direction; the push is added to the position the layout code gave the cell. Neighbours
        // in a row or column thus end up at different depths.
        transform.SetLocalPosition(transform.LocalPosition() +
                                   transform.LocalRotation() * glm::vec3(0.0f, 0.0f, depth));
    }
    // Asked once, at creation: a video that becomes ready later does not bring the button back in
    // this shop.
    const bool videoReady = IsRewardAvailable();
    if (engine::SceneObject* button = rewardButton.Get()) button->SetActive(videoReady);
    // Alone, the buy button takes the middle of the row.
    engine::SceneObject* buy = buyButton.Get();
    if (!videoReady && buy != nullptr) ui::SetAnchoredPosition(*buy, {0.0f, ui::GetAnchoredPosition(*buy).y});
}

void SkinUI::OnFirstActive() {
    // The ad SDK measures the banner in screen pixels; the panel is sized in canvas units.
    const float banner = BannerHeightPixels() * ui::CanvasUnitsPerPixel(Object());
    // The panel grows by the banner's height on top of its base of 1300: a banner of 150 pixels at
    // 0.8 units per pixel adds 120 and gives 1420. Its content hangs from the top edge, so the
    // extra height opens up at the foot.
    ui::SetSizeDelta(Object(), {ui::GetSizeDelta(Object()).x, banner + 1300.0f});
    ui::SetAnchoredPosition(Object(), {0.0f, -1000.0f});
    StartSequence(OpenElastic());
    core::EventManager::Raise<core::EVENT_TYPE::OPEN_SKIN_UI>(this);
    // The counter has moved itself onto the shop in answer.
    for (int i = 0; i < Object().ChildCount() && !moneyUI; ++i) {
        // The loop stops at the first counter found. If there is none, moneyUI stays empty and a
        // reward is paid without flying jewels.
        if (auto* counter = Object().Child(i).GetComponent<level::MoneyUI>()) Bind(*counter);
    }
}

// Covers a shop destroyed without passing through OnEventClose. The flag keeps the page event from
// being unsubscribed twice.
void SkinUI::OnDestroyed() {
    if (subscribedToPages_)
        core::EventManager::Unsubscribe<core::EVENT_TYPE::SET_PAGE>(*this, &SkinUI::OnSetPage);
    subscribedToPages_ = false;
}

// Slides the panel up past its place to 50, back to -10 and then to 0, in 0.35 s altogether. Each
// wait equals the duration of the tween before it, so two tweens do not move the same axis at
// once; change them together.
engine::Sequence SkinUI::OpenElastic() {
    ui::TweenAnchoredAxis(Object(), 1, 50.0f, 0.2f, engine::Ease::OutQuad);
    co_await engine::Seconds(0.2f);
    ui::TweenAnchoredAxis(Object(), 1, -10.0f, 0.1f, engine::Ease::InQuad);
    co_await engine::Seconds(0.1f);
    ui::TweenAnchoredAxis(Object(), 1, 0.0f, 0.05f, engine::Ease::OutQuad);
}

void SkinUI::Open(core::PopupType popupType, Action actionEvent, Action actionNegativeEvent,
                  Action actionCloseEvent, bool holdOK, bool holdNegative) {
    core::Popup::Open(popupType, std::move(actionEvent), std::move(actionNegativeEvent),
                      std::move(actionCloseEvent), holdOK, holdNegative);
    core::GameSound::Play(core::SOUND_TYPE::POPUP_OPEN);
    // Subscribing has to precede the SetPage call below, whose event fills in the price and tint
    // for the first time. The flag prevents a second subscription if Open is called again.
    if (!subscribedToPages_) {
        core::EventManager::Subscribe<core::EVENT_TYPE::SET_PAGE>(*this, &SkinUI::OnSetPage);
        subscribedToPages_ = true;
    }
    SetInteractable(true);
    if (PaginationUI* strip = pagination.Get()) strip->SetPage(0);
}

void SkinUI::OnTextsChanged() {
    // The base class goes first, so that the capitals are made from the text it leaves in the
    // label.
    core::PopupCommon::OnTextsChanged();
    // The shop's header is set in capitals.
    engine::UiLabel* label = labelTitle.Get();
    if (label == nullptr) return;
    std::string shown = label->Text();
    // Works byte by byte. The cast to unsigned char is required because std::toupper has undefined
    // behaviour for negative values other than EOF, which a plain char may hold.
    for (char& c : shown) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    label->SetText(std::move(shown));
}

// Remembers the counter in two ways: its anchored position, put back on closing, and its world
// position, which OnLateFrame holds it to.
void SkinUI::Bind(level::MoneyUI& counter) {
    moneyUI = engine::Handle<level::MoneyUI>(counter);
    counterHome_ = ui::GetAnchoredPosition(counter.Object());
    const glm::vec3 at = counter.GetTransform().WorldPosition();
    mup = {at.x, at.y};
}

void SkinUI::OnLateFrame() {
    level::MoneyUI* counter = moneyUI.Get();
    if (counter == nullptr) return;
    // The counter is a child of the sliding panel, so it would travel with it; writing the world
    // position again each late frame keeps it in place on screen.
    counter->GetTransform().SetWorldPosition({mup.x, mup.y, 0.0f});
}

int SkinUI::CurrentPage() const {
    const PaginationUI* strip = pagination.Get();
    return strip != nullptr ? strip->page() : 0;
}

float SkinUI::CurrentPrice() const {
    // The clamp keeps the index inside skinPrice whatever the page, and gives the last price to a
    // page beyond the list.
    return skinPrice[static_cast<size_t>(
        std::clamp(CurrentPage(), 0, static_cast<int>(skinPrice.size()) - 1))];
}

// Collects the skin numbers on the current page that are not owned, by integer division: slot 13
// belongs to page 13 / 9 = 1. Returns nullopt rather than an empty list, so callers can take
// has_value as the answer and draw from the list without checking its size.
std::optional<std::vector<int>> SkinUI::isBuyable() const {
    const core::GameManager* game = core::GameManager::Instance();
    std::vector<int> unowned;
    const int page = CurrentPage();
    for (const auto& handle : skinSlots) {
        const SkinSlot* slot = handle.Get();
        if (slot == nullptr || slot->GetIndex() / SLOTS_PER_PAGE != page) continue;
        if (!game->CheckSkinOwn(slot->GetIndex())) unowned.push_back(slot->GetIndex());
    }
    if (unowned.empty()) return std::nullopt;
    return unowned;
}

void SkinUI::OnSetPage(core::EVENT_TYPE /*eventType*/, engine::Component* /*sender*/, const int& /*param*/) {
    const float price = CurrentPrice();
    if (engine::SceneObject* label = buyButtonText.Get()) ui::SetLabelText(*label, PlainNumber(price));
    engine::SceneObject* button = buyButton.Get();
    if (button == nullptr) return;
    // With the whole page owned the button disappears; with too few jewels it stays and only its
    // tint changes, and OnEventBuySkin turns the click down.
    button->SetActive(isBuyable().has_value());
    ui::SetImageColor(*button, BuyButtonTint(price, core::GameManager::Instance()->GetMoney()));
}

// Kept in two places on purpose: the shop's flag guards buying and closing, the strip's copy
// guards dragging.
void SkinUI::SetInteractable(bool value) {
    interactable = value;
    if (PaginationUI* strip = pagination.Get()) strip->interactable = value;
}

// Leaves without charging when the page is fully owned, input is blocked or the jewels fall short.
// The skin is drawn here and handed to Circulate, so the lights merely lead to a result already
// fixed.
void SkinUI::OnEventBuySkin() {
    core::GameSound::Play(core::SOUND_TYPE::BUTTON_TOUCH);
    const auto unowned = isBuyable();
    if (!unowned || !interactable) return;
    const float price = CurrentPrice();
    core::GameManager* game = core::GameManager::Instance();
    if (!CanAfford(price, game->GetMoney())) return;
    // The list's size is passed as the upper bound, which must be exclusive for the index to stay
    // inside it: three unowned skins need 0, 1 or 2.
    const int target =
        (*unowned)[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(unowned->size())))];
    StartSequence(Circulate(target));
    game->AddMoney(-static_cast<int>(price));
    core::EventManager::Raise<core::EVENT_TYPE::UPDATE_MONEY_UI>(this);
    // The page stays the same; the event this raises recolours the buy button for the reduced
    // money.
    if (PaginationUI* strip = pagination.Get()) strip->SetPage(strip->page());
}

engine::Sequence SkinUI::Circulate(int targetIndex) {
    SetInteractable(false);
    rouletteRunning_ = true;
    const int page = CurrentPage();
    core::GameManager* game = core::GameManager::Instance();
    std::vector<engine::Handle<SkinSlot>> list;
    // A position in the list of unowned cells, not a skin number: with 2, 5 and 7 unowned and 5
    // drawn, it is 1. The schedule counts in these positions.
    int targetPosition = -1;
    for (const auto& handle : skinSlots) {
        const SkinSlot* slot = handle.Get();
        if (slot == nullptr || slot->GetIndex() / SLOTS_PER_PAGE != page ||
            game->CheckSkinOwn(slot->GetIndex()))
            continue;
        if (slot->GetIndex() == targetIndex) targetPosition = static_cast<int>(list.size());
        list.push_back(handle);
    }
    // Must come after the list is built, since an owned skin is left out of it and the target
    // would be missing. Granting before the lights also means that a spin cut short does not cost
    // the player the skin.
    game->AddSkin(targetIndex);
    lastWonSkin_ = targetIndex;
    core::EventManager::Raise<core::EVENT_TYPE::SKIN_UNLOCK>(this);

    SkinSlot* previous = nullptr;
    // The schedule is empty if the target was not in the list; the loop is then skipped and input
    // is released again below.
    for (const RouletteStep& step : RouletteSchedule(static_cast<int>(list.size()), targetPosition)) {
        SkinSlot* current = list[static_cast<size_t>(step.listPosition)].Get();
        // A cell that went away mid-spin (the shop is closing) ends the roulette.
        if (current == nullptr) break;
        // The cell left behind goes grey before the new one lights up. With a single cell there is
        // no previous one, and the first step is also the last.
        if (previous != nullptr) previous->OnCirculate(false);
        current->OnCirculate(true);
        if (step.isLast) {
            core::GameSound::Play(core::SOUND_TYPE::UI_SKIN_GET);
            core::GameSound::Play(core::SOUND_TYPE::UI_SKIN_GET2);
            current->Pop();
            break;
        }
        core::GameSound::Play(core::SOUND_TYPE::UI_SKIN_CIRCULATE);
        previous = current;
        co_await engine::Seconds(step.waitAfter);
        // Resumed on a later frame: the previous cell must still exist to be switched off.
        if (!list[static_cast<size_t>(step.listPosition)].IsAlive()) previous = nullptr;
    }
    // Reached after the winner's pop and after an early break alike, so the shop does not stay
    // locked.
    rouletteRunning_ = false;
    SetInteractable(true);
}

void SkinUI::OnEventWatchAd() {
    core::GameSound::Play(core::SOUND_TYPE::BUTTON_TOUCH);
    const engine::Handle<SkinUI> self(*this);
    // Captures the handle, not this, because the handler may run after the shop is destroyed; the
    // shop pointer must be tested before use below.
    ShowRewardAVIAd([self](bool rewarded) {
        if (!rewarded) return;
        // A video watched to the end is paid even if the shop went away meanwhile; only the
        // flying jewels and the burst need the shop.
        SkinUI* shop = self.Get();
        if (core::PreferenceStore* store = core::Services().preferences.get()) {
            store->SetString(core::AdWatchLog::KEY, core::AdWatchLog::YES);
            // A device-wide note, not progress: written at once like the result screen does.
            (void)store->Save();
        }
        if (shop != nullptr) {
            // The 20 is a number of jewels to show, independent of the amount paid out further
            // down.
            if (level::MoneyUI* counter = shop->moneyUI.Get()) shop->StartEffect(counter->Object(), 20);
            shop->CreateEffectExplosion();
        }
        core::GameManager* game = core::GameManager::Instance();
        game->AddMoney(static_cast<int>(game->GetCommonValue("adRewardAmount")));
        // The sender is null when the shop is gone, so listeners to this event and the next cannot
        // rely on it.
        core::EventManager::Raise<core::EVENT_TYPE::FB_EVENT_REWARD>(shop, "Bonus Jewel");
        core::EventManager::Raise<core::EVENT_TYPE::UPDATE_MONEY_UI>(shop);
        if (shop == nullptr) return;
        if (PaginationUI* strip = shop->pagination.Get()) strip->SetPage(strip->page());
    });
}

void SkinUI::CreateEffectExplosion() {
    core::GameSound::Play(core::SOUND_TYPE::UI_SKIN_GET);
    core::GameSound::Play(core::SOUND_TYPE::UI_SKIN_GET2);
    engine::SceneObject* button = rewardButton.Get();
    // Bursts from the video button, or from the shop's own position if there is no button.
    const glm::vec3 at =
        (button != nullptr ? button->GetTransform().WorldPosition() : GetTransform().WorldPosition()) +
        glm::vec3(0.0f, 0.0f, -10.0f);
    for (const char* name : {"PopWaveExplosion", "PopLineExplosion"}) {
        engine::SceneObject* effect = GetEngine().Pool().Spawn(name);
        if (effect == nullptr) continue;
        PlaceUiEffect(*effect, &GetTransform(), at);
        SetLayerRecursively(*effect, EFFECT_LAYER);
    }
}

void SkinUI::StartEffect(engine::SceneObject& counter, int money) {
    // Limits the shower to between 0 and 20: -5 gives none, 8 gives 8 and 50 gives 20. Starts lie
    // 0.02 s apart, so the twentieth jewel sets off after 0.38 s, and that last one alone
    // refreshes the counter.
    const int count = std::min(std::max(money, 0), MAX_FLYING_JEWELS);
    for (int i = 0; i < count; ++i) {
        StartSequence(CreateEffect(static_cast<float>(i) * 0.02f, counter.GetHandle(), i == count - 1));
    }
}

engine::Sequence SkinUI::CreateEffect(float delay, engine::Handle<engine::SceneObject> ui, bool last) {
    co_await engine::Seconds(delay);
    engine::SceneObject* effect = GetEngine().Pool().Spawn("JewelEffect");
    // Looked up after the delay, since the counter may have been destroyed while this coroutine
    // waited.
    engine::SceneObject* counter = ui.Get();
    if (effect == nullptr || counter == nullptr) co_return;
    engine::Transform& transform = effect->GetTransform();
    transform.SetParent(&GetTransform(), false);
    engine::SceneObject* button = rewardButton.Get();
    // The button's local position can be used directly because the jewel has just been placed
    // under the same parent, the shop's root.
    const glm::vec3 from = button != nullptr ? button->GetTransform().LocalPosition() : glm::vec3(0.0f);
    transform.SetLocalPosition(from + glm::vec3(0.0f, 60.0f, 0.0f));
    transform.SetLocalScale(glm::vec3(0.0f));
    SetLayerRecursively(*effect, EFFECT_LAYER);
    GetEngine().Tweens().LocalRotate(transform, engine::Random::InsideUnitSphere() * 360.0f, 0.3f,
                                     engine::RotateMode::Shortest);
    auto* jewel = effect->GetComponent<level::JewelIcon>();
    if (jewel == nullptr) co_return;
    // Returns the flight time, which the last jewel waits out so that the counter is refreshed as
    // it arrives.
    const float flight = jewel->OnCreated(*counter);
    if (!last) co_return;
    co_await engine::Seconds(flight);
    core::EventManager::Raise<core::EVENT_TYPE::UPDATE_MONEY_UI>(this);
}

void SkinUI::OnEventClose() {
    // A close during the roulette is ignored, so the spin is not cut off by the player's own
    // click.
    if (rouletteRunning_ || !interactable) return;
    core::EventManager::Raise<core::EVENT_TYPE::ON_CLOSE_SKIN_UI>(this);
    if (level::MoneyUI* counter = moneyUI.Get()) {
        counter->Init();
        ui::SetAnchoredPosition(counter->Object(), counterHome_);
    }
    // Dropping the handle stops OnLateFrame from overwriting the position just restored.
    moneyUI.Reset();
    // Closing destroys the shop at the end of the phase, so this object is still whole below.
    core::Popup::OnEventClose();
    core::GameSound::Play(core::SOUND_TYPE::POPUP_CLOSE);
    // Stops page events at once instead of waiting for destruction; clearing the flag tells
    // OnDestroyed that nothing is left to undo.
    if (subscribedToPages_)
        core::EventManager::Unsubscribe<core::EVENT_TYPE::SET_PAGE>(*this, &SkinUI::OnSetPage);
    subscribedToPages_ = false;
}

}  // namespace runner::shop
