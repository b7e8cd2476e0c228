/*
 * Draws a developer screen with one status row per outside service, buttons that exercise those
 * services, and a footer with the result of the last action. The scene builder puts the panel on a
 * canvas and calls Build once, which creates the objects and keeps handles to the parts that
 * change. From then on OnFrame calls Refresh, which reads the live managers and rewrites the rows.
 * Button handlers call a manager, the level component or panel_net and report through Tell.
 * Purchase results arrive by callback and wait in fields until the next Refresh shows them.
 */
#include "tools/service_panel/service_panel.h"

#include <utility>

#include "core/game/game_manager.h"
#include "core/log.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/ui_building.h"
#include "engine/canvas/ui_button.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_label.h"
#include "engine/canvas/ui_object.h"
#include "engine/render/color.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "services/agegate/age_gate_state.h"
#include "services/agegate/popup_zel_google_families_policy.h"
#include "services/iap/iap_manager.h"
#include "services/promotion/promotion_placements.h"
#include "services/reachability/irv_manager.h"
#include "tools/editor/temp_level_set.h"
#include "tools/service_panel/service_panel_net.h"

namespace tools {
namespace {

using engine::SceneObject;
using engine::UiImage;
using engine::UiLabel;

// Besides text and button faces, these give the status dots their meaning: green good, amber
// waiting, red failed, violet for a reachability mismatch, grey for nothing to report.
const glm::vec4 kInk = engine::ColorFromHex("#2B2F3A");
const glm::vec4 kMuted = engine::ColorFromHex("#5E6473");
const glm::vec4 kGood = engine::ColorFromHex("#2BB673");
const glm::vec4 kWaiting = engine::ColorFromHex("#F2B53A");
const glm::vec4 kBad = engine::ColorFromHex("#E5484D");
const glm::vec4 kOdd = engine::ColorFromHex("#8E6CF0");
const glm::vec4 kIdle = engine::ColorFromHex("#B8BDC8");
const glm::vec4 kRestoreColor = engine::ColorFromHex("#4C8DF6");

// Layout is measured from the top edge with y growing upwards, so places further down the screen
// are more negative.
constexpr float ROW_HEIGHT = 96.0f;
constexpr float CARD_TOP = -250.0f;
constexpr float CARD_PADDING = 24.0f;

// Left-aligned unless told otherwise: these screens are lists of captions and values.
UiLabel& Label(SceneObject& object, std::string text, float size, glm::vec4 color, bool bold = false,
               engine::TextAlign alignment = engine::TextAlign::Left) {
    return engine::AddLabel(object, std::move(text), size, color, bold, alignment);
}

// There is no default case, so a compiler that checks enum switches can point out a status added
// later. A value outside the listed ones falls out of the switch and gets the idle grey.
glm::vec4 NetworkColor(services::reachability::Status status) {
    switch (status) {
        case services::reachability::Status::NetVerified:
            return kGood;
        case services::reachability::Status::PendingVerification:
            return kWaiting;
        case services::reachability::Status::Mismatch:
            return kOdd;
        case services::reachability::Status::Offline:
        case services::reachability::Status::Error:
            return kBad;
    }
    return kIdle;
}

// Each early return covers a state in which the later details do not exist: no manager, no
// verifier, or no address to probe. An error message does not end the text, so a failed check
// shows both its reason and the time to the next probe.
std::string NetworkText(const services::IRVManager* manager) {
    if (manager == nullptr) return "no reachability monitor";
    const services::reachability::InternetReachabilityVerifier* verifier = manager->verifier.Get();
    std::string text(services::reachability::StatusName(manager->CurrentNetStatus()));
    if (verifier == nullptr) return text;
    if (verifier->Settings().url.empty()) return text + "  \xC2\xB7  no ReachabilityURL set";
    if (manager->CurrentNetStatus() == services::reachability::Status::Error &&
        !verifier->LastError().empty()) {
        text += "  \xC2\xB7  " + verifier->LastError();
    }
    const double next = verifier->SecondsToNextProbe();
    // A negative time stands for a probe in progress. Otherwise adding 0.999 before the cut rounds
    // up: 4.2 becomes 5.199 and shows "5 s", while exactly 4.0 becomes 4.999 and shows "4 s".
    text += next < 0.0 ? "  \xC2\xB7  probing\xE2\x80\xA6"
                       : "  \xC2\xB7  next probe in " + std::to_string(static_cast<int>(next + 0.999)) + " s";
    return text;
}

// The order of the tests sets the priority: a reason for the store being off hides the two
// start-up flags, and "starting" is what remains when neither flag is set. StoreColor tests in the
// same order, so change both together or the dot will contradict the text.
std::string StoreText(const services::IAPManager* manager) {
    if (manager == nullptr) return "no store on this platform";
    if (!manager->StoreOffReason().empty()) return "store off: " + manager->StoreOffReason();
    if (manager->IsStoreInitialized) {
        std::string text = "ready";
        // Product 0 is also the one that Buy orders, so the title and price shown here belong to
        // the buy button. Without a product the row just says "ready".
        if (const services::purchasing::Product* product = manager->GetProduct(0)) {
            text +=
                "  \xC2\xB7  " + product->metadata.localizedTitle + "  " +
                services::IAPManager::GetPrettyLocalizedPriceString(product->metadata.localizedPriceString) +
                " (" + product->metadata.isoCurrencyCode + ")";
        }
        return text;
    }
    if (manager->IsStoreInitFailed) return "failed to start  \xC2\xB7  retried once the network is verified";
    return "starting\xE2\x80\xA6";
}

glm::vec4 StoreColor(const services::IAPManager* manager) {
    if (manager == nullptr) return kIdle;
    if (!manager->StoreOffReason().empty()) return kBad;
    if (manager->IsStoreInitialized) return kGood;
    return manager->IsStoreInitFailed ? kBad : kWaiting;
}

// Green for a server that answered well, red for one that failed or did not answer.
glm::vec4 AnswerColor(const std::string& state) {
    // The narrower match must come first, since "HTTP " is found in every status text. "HTTP 204"
    // turns green here, "HTTP 503" goes on to the next line and turns red, and text with neither
    // wording stays grey. The colours therefore depend on how panel_net words its states.
    if (state.find("HTTP 2") != std::string::npos) return kGood;
    if (state.find("HTTP ") != std::string::npos || state.find("no answer") != std::string::npos) return kBad;
    return kIdle;
}

// Places a button relative to the top centre of its parent. The corner radius is half the height,
// which gives round ends, and the caption is white or dark depending on which reads better on the
// given colour.
SceneObject& AddButton(SceneObject& parent, const char* name, const char* text, glm::vec2 position,
                       glm::vec2 size, glm::vec4 color, std::function<void()> onClick,
                       const engine::Component& owner) {
    SceneObject& button = engine::CreateUiObject(parent, name, {0.5f, 1.0f}, position, size);
    UiImage& image = engine::AddImage(button, color, size.y / 2.0f, true);
    image.shadow.enabled = true;
    image.shadow.softness = 18.0f;
    image.shadow.color = {0.0f, 0.0f, 0.0f, 0.18f};
    engine::UiButton& clickable = button.AddComponent<engine::UiButton>();
    clickable.targetGraphic = engine::Handle(image);
    clickable.AddOnClick(owner, std::move(onClick));
    Label(engine::CreateStretchedUiObject(button, "Text", {24.0f, 0.0f}, {24.0f, 0.0f}), text, 44.0f,
          engine::ReadableOn(color, glm::vec4(1.0f), kInk), true, engine::TextAlign::Center);
    return button;
}

}  // namespace

void BuildServicePanelScene(engine::Scene& scene) {
    engine::Canvas& canvas = engine::CreateCanvas(scene, "ServicePanelCanvas");
    // LevelUp and LevelDown look this component up on the panel's own object, so it has to sit on
    // the same canvas object as the panel.
    canvas.Object().AddComponent<TempLevelSet>();
    canvas.Object().AddComponent<ServicePanel>().Build();
    services::AddPromotionPlacements(canvas.Object());
}

// Meant to run once per panel: a second call would add another full set of children and point the
// handles at the new ones.
void ServicePanel::Build() {
    SceneObject& root = Object();
    engine::AddImage(engine::CreateStretchedUiObject(root, "Background"), engine::ColorFromHex("#EEF1F8"));

    SceneObject& title =
        engine::CreateUiObject(root, "PanelTitle", {0.5f, 1.0f}, {0.0f, -110.0f}, {960.0f, 110.0f});
    Label(title, "Services", 88.0f, kInk, true);
    SceneObject& subtitle =
        engine::CreateUiObject(root, "PanelSubtitle", {0.5f, 1.0f}, {0.0f, -190.0f}, {960.0f, 50.0f});
    Label(subtitle, "developer panel  \xC2\xB7  the live state of every outside service", 34.0f, kMuted);

    // The height follows the number of rows, and the buttons below are placed from it, so adding a
    // row pushes them down. Eight rows, for example, give 96 * 8 + 48 = 816.
    const float cardHeight = ROW_HEIGHT * static_cast<float>(Row::Count) + 2.0f * CARD_PADDING;
    SceneObject& card = engine::CreateUiObject(root, "PanelStatusCard", {0.5f, 1.0f}, {0.0f, CARD_TOP},
                                               {980.0f, cardHeight}, {0.5f, 1.0f});
    UiImage& cardImage = engine::AddImage(card, glm::vec4(1.0f), 40.0f);
    cardImage.shadow.enabled = true;
    cardImage.shadow.softness = 30.0f;
    cardImage.shadow.color = {0.0f, 0.0f, 0.0f, 0.12f};

    for (size_t i = 0; i < rows_.size(); ++i) {
        // The middle of row i, measured down from the card's top edge: -24 - 48 = -72 for the
        // first row and -168 for the second.
        const float y = -CARD_PADDING - ROW_HEIGHT * (static_cast<float>(i) + 0.5f);
        const std::string name = "PanelRow" + std::to_string(i);
        SceneObject& dot =
            engine::CreateUiObject(card, name + "Dot", {0.0f, 1.0f}, {48.0f, y}, {26.0f, 26.0f});
        // The loop index is the numeric value of Row, which SetRow and RowText use to find the
        // handles again. ROW_TITLES therefore has to keep the order of the enum.
        rows_[i].dot = engine::Handle(engine::AddImage(dot, kIdle, 13.0f));
        SceneObject& heading =
            engine::CreateUiObject(card, name + "Title", {0.0f, 1.0f}, {205.0f, y}, {270.0f, 80.0f});
        Label(heading, std::string(ROW_TITLES[i]), 38.0f, kInk, true);
        SceneObject& value =
            engine::CreateUiObject(card, name + "Value", {0.0f, 1.0f}, {650.0f, y}, {600.0f, 84.0f});
        UiLabel& valueLabel = Label(value, "", 32.0f, kMuted);
        // Error messages and product titles can be longer than one line of the value column.
        valueLabel.wrap = true;
        rows_[i].value = engine::Handle(valueLabel);
        // The line lies on the border between two rows, so the last row gets none.
        if (i + 1 < rows_.size()) {
            SceneObject& rule = engine::CreateUiObject(card, name + "Rule", {0.5f, 1.0f},
                                                       {0.0f, y - ROW_HEIGHT / 2.0f}, {920.0f, 3.0f});
            engine::AddImage(rule, engine::ColorFromHex("#EEF0F4"));
        }
    }

    // With a step of 145 and buttons 130 high, 15 units stay free between lines. The two columns
    // lie 484 apart and are 465 wide, which leaves 19 between them. The webhook button's width of
    // 950 spans both.
    const float top = CARD_TOP - cardHeight - 100.0f;
    const glm::vec2 half{465.0f, 130.0f};
    const float left = -242.0f;
    const float right = 242.0f;
    const float step = 145.0f;
    AddButton(
        root, "PanelBuyButton", "Buy product", {left, top}, half, kGood, [this] { Buy(); }, *this);
    SceneObject& restore = AddButton(
        root, "PanelRestoreButton", "Restore", {right, top}, half, kRestoreColor, [this] { Restore(); },
        *this);
    // Refresh enables, disables and recolours this button, so it is the only one whose parts are
    // kept.
    restore_ = engine::Handle<engine::UiButton>(*restore.GetComponent<engine::UiButton>());
    restoreFace_ = engine::Handle<UiImage>(*restore.GetComponent<UiImage>());
    AddButton(
        root, "PanelResumeButton", "Resume command", {left, top - step}, half,
        engine::ColorFromHex("#7B5CF0"), [this] { SendResume(); }, *this);
    AddButton(
        root, "PanelInAppLogButton", "In-app log", {right, top - step}, half, engine::ColorFromHex("#F29D38"),
        [this] { SendInAppLog(); }, *this);
    AddButton(
        root, "PanelWebhookButton", "Test app event to the webhook", {0.0f, top - 2.0f * step},
        {950.0f, 130.0f}, engine::ColorFromHex("#CC3A62"), [this] { SendWebhookTest(); }, *this);
    AddButton(
        root, "PanelLevelDown", "Level \xE2\x88\x92", {left, top - 3.0f * step}, half,
        engine::ColorFromHex("#3A3556"), [this] { LevelDown(); }, *this);
    AddButton(
        root, "PanelLevelUp", "Level +", {right, top - 3.0f * step}, half, engine::ColorFromHex("#3A3556"),
        [this] { LevelUp(); }, *this);

    // Above the promotion's pictures along the bottom edge, which would cover it.
    SceneObject& footer =
        engine::CreateUiObject(root, "PanelFooter", {0.5f, 0.0f}, {0.0f, 200.0f}, {960.0f, 60.0f});
    footer_ = engine::Handle(Label(footer, "", 32.0f, kMuted));
    // Fills the rows at once, so they are not blank until the first frame.
    Refresh();
}

void ServicePanel::Tell(std::string text) {
    // In the log too, so that a scripted run shows what the panel said.
    core::Log(core::LogLevel::Info, "panel", text);
    // The move comes after the log call, because the text must not be read once it has been moved
    // from.
    lastAction_ = std::move(text);
    if (UiLabel* footer = footer_.Get()) footer->text = lastAction_;
}

// Starts a purchase of product 0. The outcome goes into purchase_ and purchaseColor_ rather than
// into the label, since Refresh rewrites the row from those fields and would overwrite anything
// set directly.
void ServicePanel::Buy() {
    services::IAPManager* manager = services::IAPManager::Existing();
    if (manager == nullptr) {
        Tell("no store on this platform");
        return;
    }
    // The store may answer long after the click, when the panel could be gone with its scene. The
    // callbacks therefore hold a handle and check it, where a captured `this` could dangle.
    const engine::Handle<ServicePanel> self(*this);
    const bool started = manager->BuyProduct(
        0,
        [self](const services::purchasing::Product& product) {
            if (ServicePanel* panel = self.Get()) {
                panel->purchaseColor_ = kGood;
                // Kept so that SendInAppLog can send the receipt of a real purchase.
                panel->lastReceipt_ = product.receipt;
                panel->purchase_ =
                    "bought " + product.definition.storeSpecificId + "  \xC2\xB7  " + product.transactionID;
                panel->Tell("purchase completed; its record goes to the game server");
            }
        },
        [self](services::purchasing::PurchaseFailureReason reason) {
            if (ServicePanel* panel = self.Get()) {
                panel->purchaseColor_ = kBad;
                panel->purchase_ =
                    "failed  \xC2\xB7  " + std::string(services::purchasing::ReasonName(reason));
                panel->Tell("purchase failed: " + std::string(services::purchasing::ReasonName(reason)));
            }
        });
    // A refusal is reported by the return value, so the row is set here. The off reason is
    // preferred, and an empty one leaves initialisation as the explanation.
    if (!started) {
        const std::string why = manager->StoreOffReason().empty()
                                    ? std::string("the store is not initialised")
                                    : "store off: " + manager->StoreOffReason();
        purchaseColor_ = kBad;
        purchase_ = "refused  \xC2\xB7  " + why;
        Tell("BuyProduct refused: " + why);
        return;
    }
    purchaseColor_ = kWaiting;
    purchase_ = "waiting for the store sheet\xE2\x80\xA6";
    Tell("purchase started: answer the store sheet");
}

void ServicePanel::Restore() {
    services::IAPManager* manager = services::IAPManager::Existing();
    if (manager == nullptr) {
        Tell("no store on this platform");
        return;
    }
    // The button is disabled in this case too, but that state follows Refresh, so the method
    // checks for itself.
    if (!manager->CanRestorePurchases()) {
        Tell("restoring is for iPhone and macOS stores only");
        return;
    }
    manager->RestorePurchases();
    // Says only that the request was made, as no result is awaited here.
    Tell("restore requested");
}

void ServicePanel::SendResume() {
    // panel_net returns a line describing what happened, which goes unchanged to the footer and
    // the log.
    Tell(panel_net::SendResume());
}

void ServicePanel::SendInAppLog() {
    // Until a purchase has completed in this panel there is no receipt, so a fixed text takes its
    // place and the button works without a store.
    Tell(panel_net::SendInAppLog(lastReceipt_.empty() ? "panel-test-receipt" : lastReceipt_));
}

void ServicePanel::SendWebhookTest() {
    Tell(panel_net::SendWebhookTest());
}

void ServicePanel::LevelUp() {
    if (TempLevelSet* levels = Object().GetComponent<TempLevelSet>()) levels->LevelUp();
    Tell("level up");
}

void ServicePanel::LevelDown() {
    if (TempLevelSet* levels = Object().GetComponent<TempLevelSet>()) levels->LevelDown();
    Tell("level down");
}

// Returns the text last written to the label, not a fresh reading, so a server row can lag behind
// by its refresh interval. The result is empty if the label no longer exists. The row is used as
// an index without a check and must be below Row::Count.
std::string ServicePanel::RowText(Row row) const {
    const RowViews& views = rows_[static_cast<size_t>(row)];
    const UiLabel* label = views.value.Get();
    return label ? label->text : std::string();
}

void ServicePanel::SetRow(Row row, const std::string& text, glm::vec4 dotColor) {
    RowViews& views = rows_[static_cast<size_t>(row)];
    if (UiLabel* label = views.value.Get()) label->text = text;
    if (UiImage* dot = views.dot.Get()) dot->color = dotColor;
}

// Runs every frame and tolerates absent managers: each pointer is tested before use, and the row
// then shows a grey dot with a text saying so.
void ServicePanel::Refresh() {
    const services::IRVManager* network = services::IRVManager::Existing();
    SetRow(Row::Network, NetworkText(network), network ? NetworkColor(network->CurrentNetStatus()) : kIdle);
    const services::IAPManager* store = services::IAPManager::Existing();
    SetRow(Row::Store, StoreText(store), StoreColor(store));
    SetRow(Row::Purchase, purchase_, purchaseColor_);
    // What the servers received is read from the local host's store: a few times a second is
    // plenty for a person watching.
    secondsToNetworkRows_ -= GetEngine().UnscaledDeltaTime();
    if (secondsToNetworkRows_ <= 0.0f) {
        // Set afresh rather than added to, so a stall of one second leads to one reading and not
        // to four in a row.
        secondsToNetworkRows_ = 0.25f;
        // Each state is read once and used for both text and dot, so the two cannot disagree.
        const std::string logServer = panel_net::LogServerState();
        SetRow(Row::LogServer, logServer, AnswerColor(logServer));
        const std::string gameServer = panel_net::GameServerState();
        SetRow(Row::GameServer, gameServer, AnswerColor(gameServer));
        const std::string webhook = panel_net::WebhookState();
        SetRow(Row::Webhook, webhook, AnswerColor(webhook));
    }
    // Shown disabled where the platform's store keeps no purchases to restore.
    const bool canRestore = store != nullptr && store->CanRestorePurchases();
    // Acts only when the state changes, and the face colour changes along with it.
    if (engine::UiButton* button = restore_.Get();
        button != nullptr && button->Interactable() != canRestore) {
        button->SetInteractable(canRestore);
        if (UiImage* face = restoreFace_.Get()) face->color = canRestore ? kRestoreColor : kIdle;
    }
    // Green here means that one of the two flags is set, not that a service answered well.
    SetRow(
        Row::AgeGate, services::DescribeAgeGate(),
        services::PopupZelGoogleFamiliesPolicy::ShowPopup || services::PopupZelGoogleFamiliesPolicy::ShutDown
            ? kGood
            : kIdle);
    const core::GameManager* game = core::GameManager::Existing();
    // Saved levels count from 0 and the display from 1, so saved level 0 reads "LEVEL 1  (saved
    // level 0)".
    SetRow(Row::Level,
           game ? "LEVEL " + std::to_string(game->GetLevel() + 1) + "  (saved level " +
                      std::to_string(game->GetLevel()) + ")"
                : "press Level \xE2\x88\x92 or + to load the saved level",
           kIdle);
}

void ServicePanel::OnFrame() {
    Refresh();
}

}  // namespace tools
