#include "tools/autoplay/shop_visit.h"

#include <utility>

#include "core/game/game_manager.h"
#include "core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "level/swipe_area.h"
#include "runner/character.h"
#include "runner/player.h"
#include "runner/shop/pagination_ui.h"
#include "runner/shop/shop_rules.h"
#include "runner/shop/skin_ui.h"

namespace tools::autoplay {
namespace {

constexpr const char* TAG = "autoplay";
// Frames the finger takes to drag the strip: slow enough to look like a hand, over in a moment.
constexpr int DRAG_FRAMES = 16;
// The strip springs back in 0.35 s after the finger lifts, and a buy button that comes back on the
// new page pops in again as it does when the shop opens.
constexpr double PAGE_SETTLE = ShopVisit::OPEN_WAIT;
// After the roulette stops, the won cell pops; the bot taps it once it has.
constexpr double WON_POP = 0.4;
// A tap that did not take is tried again after this long.
constexpr double RETAP = 1.0;

// The price of a page as the shop shows it: "skinPrice1" for the first, "skinPrice2" for the second.
float PagePrice(int page) {
    return core::GameManager::Instance()->GetCommonValue("skinPrice" + std::to_string(page + 1));
}

bool PageHasUnownedSkin(int page) {
    const core::GameManager* game = core::GameManager::Instance();
    for (int skin = runner::shop::FirstSlotOfPage(page);
         skin < runner::shop::FirstSlotOfPage(page) + runner::shop::SLOTS_PER_PAGE; ++skin) {
        if (!game->CheckSkinOwn(skin)) return true;
    }
    return false;
}

bool CanBuyOnPage(int page) {
    return PageHasUnownedSkin(page) &&
           runner::shop::CanAfford(PagePrice(page), core::GameManager::Instance()->GetMoney());
}

// The first page, from the one shown on, where the jewels would win a skin; nothing when none.
std::optional<int> AffordablePage(int shownPage) {
    for (int offset = 0; offset <= runner::shop::MAX_PAGE; ++offset) {
        const int page = (shownPage + offset) % (runner::shop::MAX_PAGE + 1);
        if (CanBuyOnPage(page)) return page;
    }
    return std::nullopt;
}

runner::shop::SkinUI* OpenShop(engine::Engine& engine) {
    runner::shop::SkinUI* found = engine.Scenes().FindObjectOfType<runner::shop::SkinUI>();
    return found != nullptr && !found->Object().IsDestroying() ? found : nullptr;
}

int ShownPage(const runner::shop::SkinUI& shop) {
    const runner::shop::PaginationUI* strip = shop.pagination.Get();
    return strip != nullptr ? strip->page() : 0;
}

}  // namespace

ShopVisit::ShopVisit(engine::PointerTarget& pointer, std::function<glm::vec2(glm::vec2)> canvasToScreen)
    : pointer_(pointer), canvasToScreen_(std::move(canvasToScreen)) {}

void ShopVisit::WriteReport(std::ostream& out) const {
    out << "skins bought: " << skinsBought_ << "\n";
    if (wornAfterVisit_) out << "worn after shopping: " << *wornAfterVisit_ << "\n";
}

void ShopVisit::Go(Step step, double now) {
    step_ = step;
    stepStartedAt_ = now;
    retaps_ = 0;
}

bool ShopVisit::TimedOut(double now) const {
    return now - stepStartedAt_ > STEP_TIMEOUT;
}

void ShopVisit::Tap(glm::vec2 at) {
    pointer_.Send({engine::PointerAction::Down, FINGER, at});
    pointer_.Send({engine::PointerAction::Up, FINGER, at});
}

bool ShopVisit::TapObject(const std::string& name) {
    const std::optional<glm::vec2> at = pointer_.CentreOf(name);
    if (at) Tap(*at);
    return at.has_value();
}

void ShopVisit::GiveUp(double now) {
    core::Log(core::LogLevel::Warning, TAG, "the shop did not answer; the bot leaves it for this level");
    gaveUpOnLevel_ = true;
    if (dragFrame_ >= 0) pointer_.Send({engine::PointerAction::Up, FINGER, dragTo_});
    dragFrame_ = -1;
    TapObject("ShopCloseButton");
    Go(Step::Idle, now);
}

bool ShopVisit::Busy(engine::Engine& engine, const level::SwipeArea& level, double now) {
    if (level.Object().GetHandle() != level_) {
        level_ = level.Object().GetHandle();
        gaveUpOnLevel_ = false;
    }
    if (step_ == Step::Idle) {
        if (gaveUpOnLevel_ || !AffordablePage(0)) return false;
        // The skin button shows only on the start screen; without it there is nothing to open.
        if (!TapObject("SkinButton")) return false;
        Go(Step::Opening, now);
        return true;
    }

    runner::shop::SkinUI* shop = OpenShop(engine);
    if (step_ == Step::Opening) {
        if (shop == nullptr) {
            if (TimedOut(now)) GiveUp(now);
            return true;
        }
        // Timed from the moment the shop is there, not from the tap.
        if (shopSeenAt_ < 0.0) shopSeenAt_ = now;
        if (now - shopSeenAt_ >= OPEN_WAIT) {
            shopSeenAt_ = -1.0;
            Go(Step::Choosing, now);
        }
        return true;
    }
    if (shop == nullptr) {
        // Gone: closed by the bot, or by something else.
        if (step_ == Step::Closing) NoteWornSkin(engine);
        dragFrame_ = -1;
        Go(Step::Idle, now);
        return true;
    }

    switch (step_) {
        case Step::Choosing:
            Choose(*shop, now);
            break;
        case Step::TurningPage:
            if (dragFrame_ >= 0) {
                DragPage();
                stepStartedAt_ = now;
            } else if (ShownPage(*shop) == targetPage_ && now - stepStartedAt_ >= PAGE_SETTLE) {
                Go(Step::Choosing, now);
            } else if (TimedOut(now)) {
                GiveUp(now);
            }
            break;
        case Step::Buying:
            // A page with one skin left pops it at once: the roulette is over within the tap's frame.
            if (shop->IsRouletteRunning() || shop->LastWonSkin() != wonSkin_) {
                wonSkin_ = -1;
                Go(Step::Spinning, now);
            } else if (TimedOut(now)) {
                GiveUp(now);
            } else if (now - stepStartedAt_ >= RETAP * (retaps_ + 1)) {
                ++retaps_;
                TapObject("BuyButton");
            }
            break;
        case Step::Spinning:
            if (shop->IsRouletteRunning()) {
                stepStartedAt_ = now;
            } else if (now - stepStartedAt_ >= WON_POP) {
                wonSkin_ = shop->LastWonSkin();
                ++skinsBought_;
                TapObject("SkinSlot" + std::to_string(wonSkin_));
                Go(Step::Wearing, now);
            }
            break;
        case Step::Wearing:
            if (core::GameManager::Instance()->GetSelected() == wonSkin_) {
                Go(Step::Choosing, now);
            } else if (TimedOut(now)) {
                GiveUp(now);
            } else if (now - stepStartedAt_ >= RETAP * (retaps_ + 1)) {
                ++retaps_;
                TapObject("SkinSlot" + std::to_string(wonSkin_));
            }
            break;
        case Step::Closing:
            if (TimedOut(now)) {
                GiveUp(now);
            } else if (now - stepStartedAt_ >= RETAP * (retaps_ + 1)) {
                ++retaps_;
                TapObject("ShopCloseButton");
            }
            break;
        case Step::Idle:
        case Step::Opening:
            break;
    }
    return true;
}

void ShopVisit::Choose(runner::shop::SkinUI& shop, double now) {
    const int shown = ShownPage(shop);
    // The tap may be answered at once: what the roulette gave before it is noted first.
    wonSkin_ = shop.LastWonSkin();
    if (shop.isBuyable() &&
        runner::shop::CanAfford(shop.CurrentPrice(), core::GameManager::Instance()->GetMoney()) &&
        TapObject("BuyButton")) {
        Go(Step::Buying, now);
        return;
    }
    const std::optional<int> page = AffordablePage(shown);
    const std::optional<glm::vec2> strip = pointer_.CentreOf("PageStrip");
    if (page && *page != shown && strip) {
        targetPage_ = *page;
        // Towards a later page the finger pulls the strip to the left.
        const float units = *page > shown ? -PAGE_DRAG : PAGE_DRAG;
        const glm::vec2 pixels = canvasToScreen_
                                     ? canvasToScreen_({units, 0.0f}) - canvasToScreen_({0.0f, 0.0f})
                                     : glm::vec2(units, 0.0f);
        dragFrom_ = *strip;
        dragTo_ = *strip + glm::vec2(pixels.x, 0.0f);
        dragFrame_ = 0;
        DragPage();
        Go(Step::TurningPage, now);
        return;
    }
    TapObject("ShopCloseButton");
    Go(Step::Closing, now);
}

bool ShopVisit::DragPage() {
    if (dragFrame_ < 0) return true;
    const int frame = dragFrame_++;
    if (frame == 0) {
        pointer_.Send({engine::PointerAction::Down, FINGER, dragFrom_});
    } else if (frame <= DRAG_FRAMES) {
        const float along = static_cast<float>(frame) / static_cast<float>(DRAG_FRAMES);
        pointer_.Send({engine::PointerAction::Move, FINGER, dragFrom_ + (dragTo_ - dragFrom_) * along});
    } else {
        pointer_.Send({engine::PointerAction::Up, FINGER, dragTo_});
        dragFrame_ = -1;
        return true;
    }
    return false;
}

void ShopVisit::NoteWornSkin(engine::Engine& engine) {
    const runner::Player* player = engine.Scenes().FindObjectOfType<runner::Player>();
    const runner::Character* character = player != nullptr ? player->GetCharacter() : nullptr;
    wornAfterVisit_ = character != nullptr ? character->Object().Name() : std::string("nothing");
}

}  // namespace tools::autoplay
