#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/event_manager.h"
#include "core/game/game_manager.h"
#include "core/platform/core_services.h"
#include "engine/loop/engine.h"
#include "engine/scene/scene_object.h"
#include "runner/shop/pagination_ui.h"
#include "runner/shop/shop_rules.h"
#include "runner/shop/shop_services.h"
#include "runner/shop/skin_slot.h"
#include "runner/shop/skin_ui.h"

// Writes down the shop's events in the order they are raised.
class ShopEventLog : public engine::Component {
public:
    std::vector<EVENT_TYPE> events;
    std::vector<int> pages;
    void OnCreated() override {
        for (EVENT_TYPE type : Watched()) EventManager::Subscribe(type, *this, &ShopEventLog::OnEvent);
    }
    void OnDestroyed() override {
        for (EVENT_TYPE type : Watched()) EventManager::Unsubscribe(type, *this, &ShopEventLog::OnEvent);
    }
    void OnEvent(EVENT_TYPE type, engine::Component*, const EventPayload& param) {
        events.push_back(type);
        if (type == EVENT_TYPE::SET_PAGE) pages.push_back(param.ValueOr(-1));
    }
    int Count(EVENT_TYPE type) const {
        return static_cast<int>(std::count(events.begin(), events.end(), type));
    }

private:
    static std::vector<EVENT_TYPE> Watched() {
        return {EVENT_TYPE::OPEN_SKIN_UI,    EVENT_TYPE::ON_CLOSE_SKIN_UI, EVENT_TYPE::SET_PAGE,
                EVENT_TYPE::UPDATE_MONEY_UI, EVENT_TYPE::SKIN_UNLOCK,      EVENT_TYPE::FB_EVENT_REWARD,
                EVENT_TYPE::CHANGE_SKIN};
    }
};

// A headless engine with fresh progress and a bare shop: the strip, eighteen cells without
// characters, and the two buttons. The canvas drawing is not involved.
class ShopFixture : public ::testing::Test {
public:
    ShopFixture() {
        core::ResetServices();
        core::Services().crk = "Pw4Ghu8Rk2XcbeqvLMaYtnsJF";
        runner::shop::Services() = {};
        runner::shop::Services().isRewardAvailable = [this] { return videoReady; };
        engine = std::make_unique<engine::Engine>();
        log = &engine->CreateObject("log").AddComponent<ShopEventLog>();
    }
    ~ShopFixture() override {
        engine.reset();
        runner::shop::Services() = {};
        core::ResetServices();
    }

    GameManager& Game() { return *GameManager::Instance(); }

    void OwnAllOfPage(int page) {
        for (int skin = page * 9; skin < page * 9 + 9; ++skin) Game().AddSkin(skin);
    }

    // Builds and opens the shop as the popup manager would.
    runner::shop::SkinUI& OpenShop() {
        engine::SceneObject& root = engine->CreateObject("SkinUI");
        root.SetActive(false);
        engine::SceneObject& strip = root.CreateChild("PageStrip");
        auto& pagination = strip.AddComponent<runner::shop::PaginationUI>();
        pagination.width = 900.0f;
        for (int i = 0; i < runner::shop::SLOT_COUNT; ++i) {
            strip.CreateChild("SkinSlot" + std::to_string(i)).AddComponent<runner::shop::SkinSlot>();
        }
        engine::SceneObject& buy = root.CreateChild("BuyButton");
        engine::SceneObject& reward = root.CreateChild("WatchAdButton");
        auto& shop = root.AddComponent<runner::shop::SkinUI>();
        shop.buyButton = buy.GetHandle();
        shop.rewardButton = reward.GetHandle();
        root.SetActive(true);
        shop.Open(runner::shop::SkinUI::POPUP_TYPE_SKIN, nullptr, nullptr, nullptr, false, false);
        engine->Frame();
        return shop;
    }

    runner::shop::SkinSlot& Slot(runner::shop::SkinUI& shop, int index) {
        return *shop.skinSlots[static_cast<size_t>(index)].Get();
    }

    bool videoReady = false;
    std::unique_ptr<engine::Engine> engine;
    ShopEventLog* log = nullptr;
};
