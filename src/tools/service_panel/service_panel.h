#pragma once

#include <array>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "engine/render/color.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class Scene;
class UiButton;
class UiImage;
class UiLabel;
}  // namespace engine

namespace tools {

inline constexpr const char* SERVICES_SCENE = "services";

// The developer panel of --scene services: one screen with the live state of every outside
// service (network reachability, the store, the log server, the game server, the webhook, the age
// gate, the saved level) and buttons for what no game code calls: buy the product, restore, the
// resume command, an in-app log, a test app event to the webhook, and the level up and down.
class ServicePanel : public engine::Component {
public:
    enum class Row { Network, Store, Purchase, LogServer, GameServer, Webhook, AgeGate, Level, Count };
    static constexpr std::array<std::string_view, static_cast<size_t>(Row::Count)> ROW_TITLES = {
        "Network", "Store", "Purchase", "Log server", "Game server", "Webhook", "Age gate", "Level"};

    // Builds the screen under this component's object (a canvas). Call once, right after adding it.
    void Build();

    // The value column of a row, as the screen shows it now.
    std::string RowText(Row row) const;
    const std::string& LastAction() const { return lastAction_; }

    // What the buttons do.
    void Buy();
    void Restore();
    void SendResume();
    void SendInAppLog();
    void SendWebhookTest();
    void LevelUp();
    void LevelDown();

    void OnFrame() override;

private:
    struct RowViews {
        engine::Handle<engine::UiLabel> value;
        engine::Handle<engine::UiImage> dot;
    };

    void Refresh();
    void Tell(std::string text);
    void SetRow(Row row, const std::string& text, glm::vec4 dotColor);

    std::array<RowViews, static_cast<size_t>(Row::Count)> rows_;
    engine::Handle<engine::UiLabel> footer_;
    engine::Handle<engine::UiButton> restore_;
    engine::Handle<engine::UiImage> restoreFace_;
    std::string purchase_ = "nothing bought yet";
    glm::vec4 purchaseColor_ = engine::ColorFromHex("#B8BDC8");
    std::string lastAction_;
    std::string lastReceipt_;
    float secondsToNetworkRows_ = 0.0f;
};

// The scene "services": the panel on its own canvas.
void BuildServicePanelScene(engine::Scene& scene);

}  // namespace tools
