#pragma once

#include <memory>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "services/iap/local_store.h"

namespace engine {
class Canvas;
class Engine;
class SceneObject;
class UiButton;
class UiLabel;
}  // namespace engine

namespace services {

// What the local store puts on screen while a purchase waits for the player, as a phone's store
// would: a full-screen sheet over everything (popups and ads included) with the product, its price,
// "Buy" and "Cancel". It also runs the store: each frame it advances it by the frame's real time
// and lets it deliver its notifications.
class LocalStoreSheet : public engine::Component {
public:
    static constexpr std::string_view CANVAS_NAME = "LocalStoreCanvas";
    static constexpr std::string_view BUY_BUTTON_NAME = "StoreBuyButton";
    static constexpr std::string_view CANCEL_BUTTON_NAME = "StoreCancelButton";
    // Above the ads' canvas (1000): the store's sheet is the system's own.
    static constexpr int SORT_ORDER = 1100;

    // Builds the views under this component's object (which holds the canvas) and starts running
    // `store`. Call once, right after adding the component.
    void Attach(std::shared_ptr<purchasing::LocalStore> store);

    const std::shared_ptr<purchasing::LocalStore>& Store() const { return store_; }
    engine::SceneObject* SheetObject() const { return sheet_.Get(); }
    engine::SceneObject* BuyButtonObject() const { return buyButton_.Get(); }
    engine::SceneObject* CancelButtonObject() const { return cancelButton_.Get(); }

    void OnFrame() override;

private:
    void Build();
    void Refresh();

    std::shared_ptr<purchasing::LocalStore> store_;
    engine::Handle<engine::SceneObject> sheet_;
    engine::Handle<engine::SceneObject> buyButton_;
    engine::Handle<engine::SceneObject> cancelButton_;
    engine::Handle<engine::UiLabel> title_;
    engine::Handle<engine::UiLabel> description_;
    engine::Handle<engine::UiLabel> price_;
    engine::Handle<engine::UiLabel> buyLabel_;
    engine::Handle<engine::UiButton> buy_;
    engine::Handle<engine::UiButton> cancel_;
};

// The canvas "LocalStoreCanvas" in the keep-alive scene, with the sheet on it, running `store`.
LocalStoreSheet& CreateLocalStoreSheet(engine::Engine& engine, std::shared_ptr<purchasing::LocalStore> store);

}  // namespace services
