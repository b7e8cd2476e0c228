/*
 * Tests the skin shop's behaviour without drawing: prices and buttons, buying, the roulette, the
 * borrowed money counter, reward videos, cell taps, page swipes and real touch routing. Each test
 * prepares ownership and money through the fixture, opens the shop, then calls its handlers
 * directly or sends touches through the input router. Results are read from the game state, the
 * fixture's event log and the cells' tints. Time moves only when a test runs frames, and tests
 * that compare laid-out positions also need a hit test, because that is what performs the layout
 * here.
 */
#include <algorithm>

#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_input.h"
#include "engine/canvas/ui_object.h"
#include "level/level_content.h"
#include "level/money_ui.h"

#include "shop_fixture.h"

using runner::shop::SkinUI;

namespace {

// Which cell wears the roulette's highlight, or -1.
int LitCell(ShopFixture& fixture, SkinUI& shop) {
    // Both conditions are needed: cells the light has already left keep circulate set but have
    // lost the highlight colour.
    for (int i = 0; i < runner::shop::SLOT_COUNT; ++i) {
        auto& slot = fixture.Slot(shop, i);
        if (slot.circulate && slot.Tint() == slot.circuitImageColor) return i;
    }
    return -1;
}

}  // namespace

TEST_F(ShopFixture, BuyButtonFollowsThePageAndRewardButtonTheVideo) {
    // With page 0 fully owned and page 1 not, the same shop must hide the buy button on one page
    // and show it on the other.
    OwnAllOfPage(0);
    SkinUI& shop = OpenShop();
    EXPECT_EQ(log->Count(core::EVENT_TYPE::OPEN_SKIN_UI), 1);
    EXPECT_FALSE(shop.buyButton.Get()->ActiveSelf()) << "nothing left to win on page 0";
    EXPECT_FALSE(shop.rewardButton.Get()->ActiveSelf()) << "no video ready";
    EXPECT_FLOAT_EQ(shop.CurrentPrice(), 150.0f);

    shop.pagination.Get()->SetPage(1);
    EXPECT_TRUE(shop.buyButton.Get()->ActiveSelf());
    EXPECT_FLOAT_EQ(shop.CurrentPrice(), 300.0f);
    shop.pagination.Get()->SetPage(5);
    EXPECT_EQ(log->pages.back(), 1) << "the page write clamps";

    videoReady = true;
    shop.OnEventClose();
    // Closing only marks the shop for destruction, so a frame runs before a second one is opened.
    // The new shop is the one expected to pick up videoReady.
    engine->Frame();
    SkinUI& second = OpenShop();
    EXPECT_TRUE(second.rewardButton.Get()->ActiveSelf());
}

TEST_F(ShopFixture, BuyIsRefusedShortOfThePriceAndEqualJewelsSuffice) {
    SkinUI& shop = OpenShop();
    // One jewel short of page 0's 150. Adding a single jewel afterwards makes the amounts equal,
    // which tells "at least the price" from "more than the price".
    Game().AddMoney(149);
    shop.OnEventBuySkin();
    EXPECT_FALSE(shop.IsRouletteRunning());
    EXPECT_EQ(Game().GetMoney(), 149);
    EXPECT_EQ(log->Count(core::EVENT_TYPE::SKIN_UNLOCK), 0);

    Game().AddMoney(1);
    shop.OnEventBuySkin();
    EXPECT_TRUE(shop.IsRouletteRunning());
    EXPECT_EQ(Game().GetMoney(), 0);
    EXPECT_EQ(log->Count(core::EVENT_TYPE::SKIN_UNLOCK), 1);
    EXPECT_EQ(Game().GetSkinCount(), 2) << "the skin is owned before the roulette stops";
    EXPECT_FALSE(shop.interactable);

    // Comparing the size of the whole log catches an unexpected event of whatever type, not just a
    // second SKIN_UNLOCK.
    const auto before = log->events.size();
    shop.OnEventBuySkin();
    shop.OnEventClose();
    EXPECT_EQ(log->events.size(), before) << "buying and closing do nothing while it spins";
    EXPECT_EQ(log->Count(core::EVENT_TYPE::ON_CLOSE_SKIN_UI), 0);
    EXPECT_TRUE(core::PopupManager::Instance()->IsOpendPopupObject(core::PopupType::Skin));

    engine->RunFrames(150);
    EXPECT_FALSE(shop.IsRouletteRunning());
    EXPECT_TRUE(shop.interactable);
    EXPECT_TRUE(shop.pagination.Get()->interactable);
}

TEST_F(ShopFixture, SingleUnownedSkinPopsAtOnce) {
    // Leaves 6 as the one unowned skin on page 0, so the roulette has nothing to cycle through.
    for (int skin = 1; skin < 9; ++skin) {
        if (skin != 6) Game().AddSkin(skin);
    }
    SkinUI& shop = OpenShop();
    // Circulate takes the winner as its argument, so this bypasses the price and the choice of
    // skin. No frame is run afterwards: the sequence must finish inside StartSequence, ownership
    // included.
    shop.StartSequence(shop.Circulate(6));
    EXPECT_FALSE(shop.IsRouletteRunning()) << "no waits";
    EXPECT_TRUE(shop.interactable);
    EXPECT_TRUE(Game().CheckSkinOwn(6));
    EXPECT_FALSE(Slot(shop, 6).circulate) << "popped";
    EXPECT_EQ(Slot(shop, 6).Tint(), Slot(shop, 6).activedImageColor);
}

TEST_F(ShopFixture, WonCellBurstsWhereTheCellIs) {
    engine::UiInput input(*engine);
    level::RegisterLevelTemplates(engine->Templates());
    // Skins 1 to 7 are owned, which leaves 8, the bottom-right cell, as the sole candidate. It is
    // far from the page's middle, so a burst placed at the middle would be noticed.
    for (int skin = 1; skin < 8; ++skin) Game().AddSkin(skin);
    SkinUI& shop = OpenShop();
    engine->RunFrames(60);
    // Nothing draws here: the router's hit test lays the UI out as a drawn frame would.
    input.HitTest({0.0f, 0.0f});
    shop.StartSequence(shop.Circulate(8));
    // Each frame is followed by a layout pass, so objects created by the pop have up-to-date world
    // positions when they are compared below.
    for (int i = 0; i < 3; ++i) {
        engine->Frame();
        input.HitTest({0.0f, 0.0f});
    }
    const glm::vec3 cell = Slot(shop, 8).GetTransform().WorldPosition();
    // The explosions are looked for among the cell's siblings, since they are expected as children
    // of the page and not of the cell itself.
    engine::Transform* page = Slot(shop, 8).GetTransform().Parent();
    ASSERT_NE(page, nullptr);
    int bursts = 0;
    for (int i = 0; i < page->Object().ChildCount(); ++i) {
        const engine::SceneObject& child = page->Object().Child(i);
        if (child.Name() != "PopWaveExplosion" && child.Name() != "PopLineExplosion") continue;
        ++bursts;
        const glm::vec3 at = child.GetTransform().WorldPosition();
        EXPECT_NEAR(at.x, cell.x, 0.5f)
            << child.Name() << " bursts on the bottom-right cell, not the page's middle";
        EXPECT_NEAR(at.y, cell.y, 0.5f) << child.Name();
    }
    // One wave and one line explosion. The count also makes the test fail if the loop found
    // neither and so compared nothing.
    EXPECT_EQ(bursts, 2);
}

TEST_F(ShopFixture, RouletteRunsTwoLapsAndStopsOnTheTargetInTheThird) {
    // Leaves 2, 4, 5 and 7 unowned; the light should visit just these, in rising order.
    for (int skin = 1; skin < 9; ++skin) {
        if (skin != 2 && skin != 4 && skin != 5 && skin != 7) Game().AddSkin(skin);
    }
    SkinUI& shop = OpenShop();
    const double start = engine->Time();
    shop.StartSequence(shop.Circulate(5));  // third of 2, 4, 5, 7
    // Read before the first frame because StartSequence already runs up to the first wait, so cell
    // 2 is lit by now.
    std::vector<int> lights{LitCell(*this, shop)};
    // The expected length adds up as 10 x 0.05 + 0.0125 x (0 + 1 + ... + 9) = 0.5 + 0.5625 =
    // 1.0625 s.
    double end = start;
    // The five-second limit keeps a roulette that never stops from hanging the test.
    while (shop.IsRouletteRunning() && engine->Time() - start < 5.0) {
        engine->Frame();
        const int lit = LitCell(*this, shop);
        // Notes a cell only when the light moves, as one cell stays lit for several frames. Frames
        // with no lit cell are passed over, such as the one after the pop.
        if (lit != -1 && lit != lights.back()) lights.push_back(lit);
        end = engine->Time();
    }
    // Two laps of four give eight lights. The third lap adds 2 and 4, and its next step pops 5, so
    // ten lights match ten waits.
    EXPECT_EQ(lights, (std::vector<int>{2, 4, 5, 7, 2, 4, 5, 7, 2, 4}));
    // The last light is the pop itself: the winner shows as owned, not lit.
    EXPECT_EQ(Slot(shop, 5).Tint(), Slot(shop, 5).activedImageColor);
    EXPECT_FALSE(Slot(shop, 5).circulate);
    EXPECT_TRUE(Slot(shop, 7).circulate) << "cells left behind stay greyed until refreshed";
    // Ten waits of 0.05 s growing by 0.0125 s: 1.0625 s, give or take a frame per wait.
    EXPECT_NEAR(end - start, 1.0625, 0.2);
    EXPECT_TRUE(shop.interactable);
}

TEST_F(ShopFixture, CloseGivesTheCounterBackAndStopsListeningToPages) {
    engine::SceneObject& hud = engine->CreateObject("HUD");
    engine::SceneObject& counter = hud.CreateChild("MoneyUI");
    counter.AddComponent<level::MoneyUI>();
    // The z of 5 is deliberate: the shop is expected to keep x and y but hold the counter at z =
    // 0.
    counter.GetTransform().SetWorldPosition({120.0f, 1800.0f, 5.0f});
    SkinUI& shop = OpenShop();
    ASSERT_TRUE(shop.IsBound()) << "the counter moved onto the shop and was bound";
    EXPECT_EQ(counter.Parent(), &shop.Object());
    EXPECT_EQ(counter.Layer(), 20);
    // Moves the counter away by hand. One frame must bring it back, which shows that the shop
    // keeps writing the position and does not set it just once.
    counter.GetTransform().SetWorldPosition({0.0f, 0.0f, 0.0f});
    engine->Frame();
    EXPECT_EQ(counter.GetTransform().WorldPosition(), glm::vec3(120.0f, 1800.0f, 0.0f)) << "held still";

    shop.OnEventClose();
    EXPECT_EQ(counter.Parent(), &hud) << "given back";
    EXPECT_EQ(log->Count(core::EVENT_TYPE::ON_CLOSE_SKIN_UI), 1);
    EXPECT_FALSE(core::PopupManager::Instance()->IsOpenPopupNow());
    // Destruction is deferred, so the shop reference stays usable for these checks as long as no
    // frame is run after the close.
    EXPECT_TRUE(shop.Object().IsDestroying());
    const auto* listeners = core::EventManager::Instance()->ListenersOf(core::EVENT_TYPE::SET_PAGE);
    // Looks for a listener whose target is this very shop. A missing list counts as not listening,
    // and other listeners to SET_PAGE are allowed.
    const bool stillListening =
        listeners != nullptr &&
        std::any_of(listeners->begin(), listeners->end(),
                    [&](const core::onEvent& listener) { return listener.Target().Get() == &shop; });
    EXPECT_FALSE(stillListening);
}

TEST_F(ShopFixture, ClosingPutsTheCounterBackInItsPlaceOnTheHud) {
    engine::UiInput input(*engine);
    // Nothing draws here: the router's hit test lays the UI out as a drawn frame would.
    const auto frame = [&] {
        engine->Frame();
        input.HitTest({0.0f, 0.0f});
    };
    // A HUD counter laid out like the level's: anchored to the top-right corner of the canvas.
    engine::SceneObject& canvas = *overlays.popupGroup.Get()->Parent();
    engine::SceneObject& hud = engine::CreateUiObject(canvas, "HUD");
    // Stretched over the canvas, so the counter's top-right anchor refers to the canvas corner.
    hud.GetComponent<engine::RectTransform>()->SetStretch();
    engine::SceneObject& counter =
        engine::CreateUiObject(hud, "MoneyUI", {1.0f, 1.0f}, {-170.0f, -160.0f}, {260.0f, 90.0f});
    counter.AddComponent<level::MoneyUI>();
    frame();
    // Taken after a frame with layout; before that the anchored counter has no meaningful world
    // position to compare with.
    const glm::vec3 onHud = counter.GetTransform().WorldPosition();

    SkinUI& shop = OpenShop();
    ASSERT_TRUE(shop.IsBound());
    for (int i = 0; i < 60; ++i) frame();
    const glm::vec3 held = counter.GetTransform().WorldPosition();
    EXPECT_NEAR(held.x, onHud.x, 0.01f) << "held still while the panel slid in";
    EXPECT_NEAR(held.y, onHud.y, 0.01f);

    shop.OnEventClose();
    // Lets the returned counter be laid out under the HUD again before its world position is read.
    for (int i = 0; i < 2; ++i) frame();
    EXPECT_EQ(counter.Parent(), &hud);
    // The anchored offset is checked as well as the world position, because holding the counter
    // still under a moving panel means rewriting its place while it is borrowed.
    EXPECT_EQ(counter.GetComponent<engine::RectTransform>()->AnchoredPosition(), glm::vec2(-170.0f, -160.0f))
        << "back where it was on the HUD, not where the shop held it";
    EXPECT_NEAR(counter.GetTransform().WorldPosition().y, onHud.y, 0.01f);
}

TEST_F(ShopFixture, WatchedVideoPaysTheBonusAndASkippedOneNothing) {
    std::function<void(bool)> pending;
    // Keeps the handler instead of showing a video, so the test decides when the video ends and
    // whether it was watched.
    runner::shop::Services().showRewardAVIAd = [&](std::function<void(bool)> handler) { pending = handler; };
    SkinUI& shop = OpenShop();
    shop.OnEventWatchAd();
    ASSERT_TRUE(pending);
    pending(false);
    EXPECT_EQ(Game().GetMoney(), 0);
    EXPECT_EQ(log->Count(core::EVENT_TYPE::FB_EVENT_REWARD), 0);

    shop.OnEventWatchAd();
    pending(true);
    EXPECT_EQ(Game().GetMoney(), 50);
    EXPECT_EQ(log->Count(core::EVENT_TYPE::FB_EVENT_REWARD), 1);
    EXPECT_EQ(core::Services().preferences->GetString("key_ad_watch_log_rewarded"), "YES");

    // A video that ends after the shop has gone still pays.
    shop.OnEventWatchAd();
    shop.OnEventClose();
    engine->Frame();
    // The shop is destroyed by now, so the payout must not depend on the shop object. The total
    // goes from 50 to 100.
    pending(true);
    EXPECT_EQ(Game().GetMoney(), 100);
    EXPECT_EQ(log->Count(core::EVENT_TYPE::FB_EVENT_REWARD), 2);
}

TEST_F(ShopFixture, TapOnAnOwnedCellChoosesItAndAnUnownedOneDoesNothing) {
    Game().AddSkin(3);
    SkinUI& shop = OpenShop();
    engine::PointerEventData tap;
    // Skin 4 is not owned, so the selection stays at 0 and no CHANGE_SKIN is sent.
    Slot(shop, 4).OnPointerClick(tap);
    EXPECT_EQ(Game().GetSelected(), 0);
    EXPECT_EQ(log->Count(core::EVENT_TYPE::CHANGE_SKIN), 0);

    Slot(shop, 3).OnPointerDown(tap);
    EXPECT_EQ(Slot(shop, 3).GetTransform().LocalScale(), glm::vec3(0.9f));
    Slot(shop, 3).OnPointerClick(tap);
    EXPECT_EQ(Game().GetSelected(), 3);
    EXPECT_EQ(log->Count(core::EVENT_TYPE::CHANGE_SKIN), 1);
    EXPECT_EQ(Slot(shop, 3).Tint(), Slot(shop, 3).selectedOutlineColor);
    EXPECT_EQ(Slot(shop, 0).Tint(), Slot(shop, 0).activedImageColor) << "every cell refreshes on CHANGE_SKIN";
    // OnPointerUp was never called, so the click has to undo the pressed scale of 0.9 by itself.
    EXPECT_EQ(Slot(shop, 3).GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST_F(ShopFixture, StripFollowsTheFingerAndSettlesOnAPage) {
    SkinUI& shop = OpenShop();
    runner::shop::PaginationUI& strip = *shop.pagination.Get();
    auto stripX = [&] { return engine::RectOf(strip.Object()).AnchoredPosition().x; };
    // Replays one drag. The delta is filled in just before the end, since the speed of the last
    // movement decides between a flick and a slow release.
    auto swipe = [&](float fromX, float toX, float lastDelta) {
        engine::PointerEventData event;
        event.position = {fromX, 900.0f};
        strip.OnBeginDrag(event);
        event.position = {toX, 900.0f};
        strip.OnDrag(event);
        event.delta = {lastDelta, 0.0f};
        strip.OnEndDrag(event);
    };
    // A slow drag of exactly this length is not enough to turn the page.
    const float third = strip.width / 3.0f;

    engine::PointerEventData event;
    event.position = {800.0f, 900.0f};
    strip.OnBeginDrag(event);
    event.position = {700.0f, 900.0f};
    strip.OnDrag(event);
    EXPECT_FLOAT_EQ(stripX(), -100.0f) << "follows the finger";
    event.position = {800.0f - third, 900.0f};
    strip.OnDrag(event);
    event.delta = {-2.0f, 0.0f};
    strip.OnEndDrag(event);
    engine->RunFrames(30);
    EXPECT_EQ(strip.page(), 0) << "a third of a page, ending slowly, springs back";
    EXPECT_NEAR(stripX(), 0.0f, 0.01f);

    // Only 40 units, but the last delta of -15 counts as a flick, while -2 above did not.
    swipe(800.0f, 760.0f, -15.0f);
    engine->RunFrames(30);
    EXPECT_EQ(strip.page(), 1) << "a short fast flick turns the page";
    EXPECT_NEAR(stripX(), -strip.width, 0.01f);

    // Goes 50 units beyond a third with no speed at the end, so distance alone asks for the next
    // page, and there is none after page 1.
    swipe(300.0f, 300.0f - third - 50.0f, 0.0f);
    engine->RunFrames(30);
    EXPECT_EQ(strip.page(), 1) << "past the last page it springs back";
    EXPECT_NEAR(stripX(), -strip.width, 0.01f);

    strip.interactable = false;
    // A long, fast swipe towards page 0. The position is checked without running frames, so the
    // strip must not have followed the finger either.
    swipe(300.0f, 900.0f, 20.0f);
    EXPECT_EQ(strip.page(), 1) << "swipes are ignored while the roulette runs";
    EXPECT_NEAR(stripX(), -strip.width, 0.01f);
}

TEST_F(ShopFixture, TouchesReachTheShopButtonsAndCells) {
    engine::UiInput input(*engine);
    // Exactly page 0's price, so a purchase through the button leaves 0.
    Game().AddMoney(150);
    Game().AddSkin(2);
    SkinUI& shop = OpenShop();
    engine->RunFrames(60);  // slid in; the buttons have appeared and accept touches
    // Taps the middle of a named element the way a finger would. The name is looked up from the
    // shop's root first, then below each of its direct children.
    auto tap = [&](const char* name) {
        engine::Transform* found = shop.GetTransform().Find(name);
        if (found == nullptr) {
            for (int i = 0; i < shop.Object().ChildCount() && found == nullptr; ++i) {
                found = shop.Object().Child(i).GetTransform().Find(name);
            }
        }
        // A failed ASSERT returns from this lambda only; the test goes on with its next statement.
        ASSERT_NE(found, nullptr) << name;
        // Nothing draws here, so the router's hit test is what lays the UI out first.
        input.HitTest({0.0f, 0.0f});
        const glm::vec2 centre = engine::RectOf(found->Object()).ScreenCenter();
        // The element itself must be the topmost hit, so one covered by something else fails here
        // with the name of what covers it.
        engine::SceneObject* hit = input.HitTest(centre);
        EXPECT_EQ(hit, &found->Object()) << name << " is covered by " << (hit ? hit->Name() : "nothing")
                                         << " at " << centre.x << "," << centre.y;
        // Window pixels run downwards from the top.
        const glm::vec2 at{centre.x, 1920.0f - centre.y};
        input.PointerDown(0, at);
        engine->Frame();
        input.PointerUp(0, at);
        engine->Frame();
    };
    tap("Page0/SkinSlot2");
    EXPECT_EQ(Game().GetSelected(), 2);
    tap("BuyButton");
    EXPECT_TRUE(shop.IsRouletteRunning());
    EXPECT_EQ(Game().GetMoney(), 0);
    // The close button does nothing while the roulette spins, so it has to finish before the last
    // tap.
    engine->RunFrames(150);
    tap("ShopCloseButton");
    EXPECT_EQ(log->Count(core::EVENT_TYPE::ON_CLOSE_SKIN_UI), 1);
}
