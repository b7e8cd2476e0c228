/*
 * Prepares what the skin shop needs to run without a screen: fresh services, character and popup
 * templates, the overlays and a popup manager. Tests open the shop through the popup manager, act
 * on its slots and read the order of the raised events from the log. Game services and shop
 * services are both global, so the fixture clears them before use and again after the engine is
 * gone.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/event_manager.h"
#include "core/game/game_manager.h"
#include "core/platform/core_services.h"
#include "core/popup/popup_manager.h"
#include "core/popup/popup_templates.h"
#include "core/ui/overlays.h"
#include "engine/engine.h"
#include "engine/scene/lifecycle.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "runner/character_skins.h"
#include "runner/shop/pagination_ui.h"
#include "runner/shop/shop_layout.h"
#include "runner/shop/shop_rules.h"
#include "runner/shop/shop_services.h"
#include "runner/shop/skin_slot.h"
#include "runner/shop/skin_ui.h"

// Writes down the shop's events in the order they are raised.
class ShopEventLog : public engine::Component {
public:
    std::vector<core::EVENT_TYPE> events;
    std::vector<int> pages;
    // Subscribes on creation, so unlike a recorder that is told what to watch, it misses nothing
    // raised after it was added.
    void OnCreated() override {
        for (core::EVENT_TYPE type : Watched())
            core::EventManager::SubscribeRaw(type, *this, &ShopEventLog::OnEvent);
    }
    void OnDestroyed() override {
        for (core::EVENT_TYPE type : Watched())
            core::EventManager::UnsubscribeRaw(type, *this, &ShopEventLog::OnEvent);
    }
    void OnEvent(core::EVENT_TYPE type, engine::Component*, const core::EventPayload& param) {
        events.push_back(type);
        // Keeps the page numbers in the order requested; -1 marks a SET_PAGE whose payload held no
        // number.
        if (type == core::EVENT_TYPE::SET_PAGE) pages.push_back(param.ValueOr(-1));
    }
    int Count(core::EVENT_TYPE type) const {
        return static_cast<int>(std::count(events.begin(), events.end(), type));
    }

private:
    // The one list behind both subscribing and unsubscribing, which keeps the two matched. Add a
    // new event type here and nowhere else.
    static std::vector<core::EVENT_TYPE> Watched() {
        return {core::EVENT_TYPE::OPEN_SKIN_UI, core::EVENT_TYPE::ON_CLOSE_SKIN_UI,
                core::EVENT_TYPE::SET_PAGE,     core::EVENT_TYPE::UPDATE_MONEY_UI,
                core::EVENT_TYPE::SKIN_UNLOCK,  core::EVENT_TYPE::FB_EVENT_REWARD,
                core::EVENT_TYPE::CHANGE_SKIN};
    }
};

// A headless engine with fresh progress, the popup manager as the first scene sets it up and the
// shop's popup template with the eighteen characters. Nothing is drawn.
class ShopFixture : public ::testing::Test {
public:
    ShopFixture() {
        core::ResetServices();
        core::Services().crk = "Pw4Ghu8Rk2XcbeqvLMaYtnsJF";
        runner::shop::Services() = {};
        // Reads videoReady at the time of the call, so a test can switch it after the fixture is
        // built. The lambda holds the fixture's address, which is why the destructor clears the
        // shop services.
        runner::shop::Services().isRewardAvailable = [this] { return videoReady; };
        engine = std::make_unique<engine::Engine>();
        runner::RegisterCharacterTemplates(engine->Templates());
        runner::shop::RegisterSkinShopTemplate(engine->Templates());
        core::RegisterPopupTemplates(engine->Templates());
        engine::Scene& scene = engine->Scenes().KeepAlive();
        // The overlays and the manager are built inside one construction bracket, closed only once
        // the manager's fields are set. Further wiring of the manager belongs before
        // EndConstruction.
        engine->GetLifecycle().BeginConstruction();
        overlays = core::BuildOverlays(scene);
        auto& manager = scene.CreateObject("PopupManager").AddComponent<core::PopupManager>();
        manager.PrefabPopupList = core::POPUP_LIST_TEMPLATE;
        manager.ParentPopupGroup = overlays.popupGroup;
        manager.ObjBackBlocking = overlays.backBlocker;
        manager.EventTriggerBackBlocking = overlays.backBlockerTrigger;
        engine->GetLifecycle().EndConstruction();
        // Added after the manager is set up, so events raised during that setup are not in the
        // log. The object belongs to the engine.
        log = &engine->CreateObject("log").AddComponent<ShopEventLog>();
        engine->Frame();
    }
    // The engine goes first, so components that are still shutting down find the services in
    // place.
    ~ShopFixture() override {
        engine.reset();
        runner::shop::Services() = {};
        core::ResetServices();
    }

    core::GameManager& Game() { return *core::GameManager::Instance(); }

    // Pages hold nine skins: page 0 covers skins 0 to 8 and page 1 covers 9 to 17, which together
    // are the eighteen characters.
    void OwnAllOfPage(int page) {
        for (int skin = page * 9; skin < page * 9 + 9; ++skin) Game().AddSkin(skin);
    }

    // Opens the shop as the overlay's skin button does.
    runner::shop::SkinUI& OpenShop() {
        core::Popup* popup =
            core::PopupManager::Instance()->OpenCommonPopup(core::PopupType::Skin, "Skin", "select");
        auto* shop = dynamic_cast<runner::shop::SkinUI*>(popup);
        EXPECT_NE(shop, nullptr);
        // Gives the new popup a frame to start before the test touches it.
        engine->Frame();
        return *shop;
    }

    // The index is zero-based and must lie within skinSlots, and the slot must still exist, since
    // the handle is resolved on each call.
    runner::shop::SkinSlot& Slot(runner::shop::SkinUI& shop, int index) {
        return *shop.skinSlots[static_cast<size_t>(index)].Get();
    }

    // Reward videos count as unavailable until a test sets this.
    bool videoReady = false;
    std::unique_ptr<engine::Engine> engine;
    core::OverlayObjects overlays;
    ShopEventLog* log = nullptr;
};
