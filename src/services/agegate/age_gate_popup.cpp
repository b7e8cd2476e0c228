/*
 * Builds the age question's widgets in code and wires them to the gate component, which holds the
 * logic. BuildAgeGatePopup creates the canvas, puts the gate on its root and hands it handles to
 * the widgets it has to fill or read; typing, accept and link presses call back into the gate.
 * StartAgeGate first lays a touch catcher under that canvas, then builds the pop-up, copies the
 * settings in and registers the callback that removes the catcher. Two small components poll state
 * each frame: one recolours the accept button, the other shows a sign during a long wait.
 */
#include "services/agegate/age_gate_popup.h"

#include "core/config/settings.h"
#include "core/log.h"
#include "core/platform/core_services.h"
#include "core/popup/popup_look.h"
#include "core/text/localizing_strings.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_building.h"
#include "engine/canvas/ui_button.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_label.h"
#include "engine/canvas/ui_object.h"
#include "engine/canvas/ui_text_field.h"
#include "engine/engine.h"
#include "engine/render/color.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "services/agegate/popup_zel_google_families_policy.h"

namespace services {

namespace {

using engine::SceneObject;
using engine::UiImage;
using engine::UiLabel;
namespace colors = core::popup_colors;

// Above the game's popups (50), below the modal loading indicator (90).
constexpr int GATE_SORT_ORDER = 60;
constexpr int UI_LAYER = 5;
// Anchor points as fractions of the parent, with y growing upwards: offsets from TOP are therefore
// negative and offsets from BOTTOM positive.
constexpr glm::vec2 CENTER{0.5f, 0.5f};
constexpr glm::vec2 TOP{0.5f, 1.0f};
constexpr glm::vec2 BOTTOM{0.5f, 0.0f};
// The card sits high, so the on-screen keypad at the bottom leaves the accept button free.
constexpr glm::vec2 CARD_POSITION{0.0f, 300.0f};
constexpr glm::vec2 CARD_SIZE{920.0f, 1020.0f};

// The accept pill turns grey while it cannot be pressed: a tint alone would leave it looking green.
class AcceptButtonLook : public engine::Component {
public:
    engine::Handle<engine::UiButton> button;
    engine::Handle<UiImage> face;
    engine::Handle<UiImage> lip;

    // Polls the button each frame, so code that enables or disables it need not know about the
    // colours.
    void OnFrame() override {
        const engine::UiButton* pill = button.Get();
        if (pill == nullptr) return;
        const bool enabled = pill->Interactable();
        if (UiImage* image = face.Get()) image->color = enabled ? colors::GREEN : colors::GREY_LIP;
        // The disabled face already uses GREY_LIP, so the lip is scaled to 0.85 of it to keep the
        // two apart.
        if (UiImage* image = lip.Get()) image->color = enabled ? colors::GREEN_LIP : colors::GREY_LIP * 0.85f;
    }
};

// A small sign over the level while the policy service is slow to answer: touches wait for the
// gate, and a player should see that something is on its way rather than a game that ignores them.
class GateWaitSign : public engine::Component {
public:
    // An answer that arrives sooner than this never makes the sign flash up.
    static constexpr float SHOW_AFTER_SECONDS = 0.5f;
    engine::Handle<SceneObject> sign;
    engine::Handle<PopupZelGoogleFamiliesPolicy> gate;

    void OnFrame() override {
        const PopupZelGoogleFamiliesPolicy* policy = gate.Get();
        const bool waiting = policy != nullptr && policy->IsWaitingForTheService();
        // The count falls back to zero as soon as the wait ends, so a later wait gets the full
        // delay again. With frames of 0.2 seconds it runs 0.2, 0.4, 0.6, and the sign appears on
        // the third. Unscaled time keeps the delay independent of the game's time scale.
        waited_ = waiting ? waited_ + GetEngine().UnscaledDeltaTime() : 0.0f;
        const bool show = waiting && waited_ >= SHOW_AFTER_SECONDS;
        SceneObject* object = sign.Get();
        // Acts only on a change of state, which also limits the log line below to one per
        // appearance.
        if (object == nullptr || object->ActiveSelf() == show) return;
        object->SetActive(show);
        if (show) core::Log(core::LogLevel::Info, "agegate", "waiting for the policy service");
    }

private:
    float waited_ = 0.0f;
};

// The watcher sits on the hold object rather than on the sign it switches, so it does not depend
// on an inactive object receiving frames. Both belong to the hold object and go away with it.
void AddWaitSign(SceneObject& hold, PopupZelGoogleFamiliesPolicy& gate) {
    SceneObject& sign =
        engine::CreateUiObject(hold, "AgeGateWaitSign", TOP, {0.0f, -330.0f}, {420.0f, 96.0f});
    UiImage& pill = engine::AddImage(sign, glm::vec4(0.16f, 0.1f, 0.3f, 0.78f), 48.0f, true);
    // The sign is only for reading; touches on it are left to the catcher on the same canvas.
    pill.raycastTarget = false;
    UiLabel& text =
        engine::AddLabel(engine::CreateStretchedUiObject(sign, "Text"), "",
                         {.fontSize = 38.0f, .color = colors::CARD, .bold = true, .shrinkToFit = false});
    text.text = "One moment\xE2\x80\xA6";
    sign.SetActive(false);
    auto& look = hold.AddComponent<GateWaitSign>();
    look.sign = sign.GetHandle();
    look.gate = engine::Handle<PopupZelGoogleFamiliesPolicy>(gate);
}

// The handler comes as a pointer to a member function, so one builder serves both links.
SceneObject& AddLink(SceneObject& card, const char* name, const char* text, glm::vec2 position,
                     PopupZelGoogleFamiliesPolicy& gate, void (PopupZelGoogleFamiliesPolicy::*press)()) {
    SceneObject& link = engine::CreateUiObject(card, name, BOTTOM, position, {380.0f, 80.0f});
    UiImage& hit = link.AddComponent<UiImage>();
    // Fully transparent: the image is there to give the link a touch area of 380 by 80, larger
    // than its text.
    hit.color = glm::vec4(0.0f);
    UiLabel& label =
        engine::AddLabel(engine::CreateStretchedUiObject(link, "Text"), "",
                         {.fontSize = 36.0f, .color = colors::LINK, .bold = true, .shrinkToFit = false});
    label.text = text;
    label.shrinkToFit = true;
    label.minFontSize = 24.0f;
    auto& button = link.AddComponent<engine::UiButton>();
    button.transition = engine::ButtonTransition::None;
    // The lambda keeps a plain reference to the gate. That holds because the link sits below the
    // gate's own root object and so does not outlive it.
    button.AddOnClick(gate, [&gate, press] { (gate.*press)(); });
    return link;
}

}  // namespace

PopupZelGoogleFamiliesPolicy& BuildAgeGatePopup(engine::Engine& engine) {
    engine::Canvas& canvas = engine::CreateCanvas(engine, "PopupZelGoogleFamiliesPolicy", GATE_SORT_ORDER);
    SceneObject& root = canvas.Object();
    root.SetLayer(UI_LAYER);
    // The gate has to exist before the widgets, since their callbacks capture it and their handles
    // are stored in its fields.
    auto& gate = root.AddComponent<PopupZelGoogleFamiliesPolicy>();

    // Backdrop and card share this one child, so the question can be shown or hidden as a whole
    // while the gate's component on the root stays active.
    SceneObject& view = engine::CreateStretchedUiObject(root, "View");
    gate.ObjView = view.GetHandle();
    UiImage& dim = engine::CreateStretchedUiObject(view, "Dim").AddComponent<UiImage>();
    dim.color = {0.16f, 0.1f, 0.3f, 0.6f};

    SceneObject& card = engine::CreateUiObject(view, "Card", CENTER, CARD_POSITION, CARD_SIZE);
    UiImage& cardImage = engine::AddImage(card, colors::CARD, 64.0f, true);
    cardImage.shadow.enabled = true;
    card.AddComponent<core::PopupAppear>();

    // Prompt, description and accept caption are created empty and reached through the gate's
    // handles, because their wording depends on the player's language.
    UiLabel& prompt =
        engine::AddLabel(engine::CreateUiObject(card, "Prompt", TOP, {0.0f, -150.0f}, {800.0f, 140.0f}), "",
                         {.fontSize = 56.0f, .color = colors::INK, .bold = true, .shrinkToFit = false});
    prompt.wrap = true;
    prompt.shrinkToFit = true;
    prompt.minFontSize = 36.0f;
    gate.TextInputAge = engine::Handle<UiLabel>(prompt);

    SceneObject& fieldObject =
        engine::CreateUiObject(card, AGE_FIELD, TOP, {0.0f, -330.0f}, {380.0f, 150.0f});
    UiImage& fieldImage = engine::AddImage(fieldObject, colors::GREY, 40.0f, true);
    fieldImage.border = 6.0f;
    fieldImage.borderColor = colors::GREY_LIP;
    auto& field = fieldObject.AddComponent<engine::UiTextField>();
    field.contentType = engine::TextContentType::IntegerNumber;
    // Three characters let through numbers up to 999; whether an age is plausible is not decided
    // here.
    field.characterLimit = 3;
    UiLabel& typed =
        engine::AddLabel(engine::CreateStretchedUiObject(fieldObject, "Text"), "",
                         {.fontSize = 88.0f, .color = colors::INK, .bold = true, .shrinkToFit = false});
    field.textComponent = engine::Handle<UiLabel>(typed);
    // Every edit goes to the gate as it happens, not just the final text on accept.
    field.AddOnValueChanged(gate, [&gate](const std::string& text) { gate.OnInputAgeChanged(text); });
    gate.inputAge = engine::Handle<engine::UiTextField>(field);

    UiLabel& description = engine::AddLabel(
        engine::CreateUiObject(card, "Description", TOP, {0.0f, -545.0f}, {800.0f, 210.0f}), "",
        {.fontSize = 36.0f, .color = colors::INK_SOFT, .bold = false, .shrinkToFit = false});
    description.wrap = true;
    description.shrinkToFit = true;
    description.minFontSize = 24.0f;
    description.lineSpacing = 1.1f;
    gate.TextDesc = engine::Handle<UiLabel>(description);

    // The links are 380 wide and centred at -200 and 200, so they span -390 to -10 and 10 to 390:
    // a gap of 20 between them, inside the card's half width of 460.
    AddLink(card, AGE_PRIVACY_LINK, "Privacy Policy", {-200.0f, 300.0f}, gate,
            &PopupZelGoogleFamiliesPolicy::OnPressOutLinkPP);
    AddLink(card, AGE_TERMS_LINK, "Terms of Use", {200.0f, 300.0f}, gate,
            &PopupZelGoogleFamiliesPolicy::OnPressOutLinkTS);

    // A pill with a darker lip, as the game's other popups have.
    SceneObject& accept =
        engine::CreateUiObject(card, AGE_ACCEPT_BUTTON, BOTTOM, {0.0f, 70.0f}, {560.0f, 146.0f}, BOTTOM);
    UiImage& lipImage = engine::AddImage(
        engine::CreateUiObject(accept, "Lip", BOTTOM, {0.0f, 0.0f}, {560.0f, 136.0f}, BOTTOM),
        colors::GREEN_LIP, 68.0f, true);
    lipImage.raycastTarget = false;
    // Face and lip are both 136 tall. Raising the face by 10 leaves that much lip visible below it
    // and fills the button's height of 146, so these numbers must change together.
    SceneObject& face =
        engine::CreateUiObject(accept, "Face", BOTTOM, {0.0f, 10.0f}, {560.0f, 136.0f}, BOTTOM);
    UiImage& faceImage = engine::AddImage(face, colors::GREEN, 68.0f, true);
    UiLabel& caption =
        engine::AddLabel(engine::CreateStretchedUiObject(face, "Text", {24.0f, 0.0f}, {24.0f, 0.0f}), "",
                         {.fontSize = 52.0f,
                          .color = engine::ReadableOn(colors::GREEN, colors::CARD, colors::BUTTON_INK),
                          .bold = true,
                          .shrinkToFit = false});
    caption.shrinkToFit = true;
    caption.minFontSize = 30.0f;
    auto& button = accept.AddComponent<engine::UiButton>();
    button.isDefault = true;
    button.targetGraphic = engine::Handle<UiImage>(faceImage);
    // White leaves the face's colour as it is when multiplied in; the grey of the disabled state
    // comes from AcceptButtonLook instead.
    button.colors.disabled = glm::vec4(1.0f);
    auto& look = accept.AddComponent<AcceptButtonLook>();
    look.button = engine::Handle<engine::UiButton>(button);
    look.face = engine::Handle<UiImage>(faceImage);
    look.lip = engine::Handle<UiImage>(lipImage);
    button.AddOnClick(gate, [&gate] { gate.OnPressAccept(); });
    gate.TextButtonAccept = engine::Handle<UiLabel>(caption);
    gate.ButtonAccept = engine::Handle<engine::UiButton>(button);
    return gate;
}

PopupZelGoogleFamiliesPolicy& StartAgeGate(engine::Engine& engine, const core::Settings& settings,
                                           std::function<engine::SystemLanguage()> systemLanguage) {
    // Touches to the level wait for the gate: a clear catcher over the whole screen, just under it.
    engine::Canvas& holdCanvas = engine::CreateCanvas(engine, "AgeGateTouchHold", GATE_SORT_ORDER - 1);
    // At order 59 this canvas covers the game's popups at 50 and stays below the question at 60.
    SceneObject& hold = holdCanvas.Object();
    hold.SetLayer(UI_LAYER);
    // The hold must survive scene loads, or a level loaded before the gate has passed would
    // receive touches.
    engine.Scenes().KeepAcrossLoads(hold);
    engine::CreateStretchedUiObject(hold, "Catcher").AddComponent<UiImage>().color = glm::vec4(0.0f);

    PopupZelGoogleFamiliesPolicy& gate = BuildAgeGatePopup(engine);
    AddWaitSign(hold, gate);
    gate.policyServerUrl = settings.policyServerUrl;
    gate.policyTimeoutSeconds = settings.PolicyTimeoutSeconds();
    gate.StudioID = settings.studioId;
    gate.ProjectID = settings.projectId;
    gate.URLOutLinkForPP = settings.privacyPolicyUrl;
    gate.URLOutLinkForTS = settings.termsOfServiceUrl;
    gate.systemLanguage = std::move(systemLanguage);
    // The fonts are optional: with no loader, no file or text that does not parse, the gate keeps
    // the font values it was built with.
    if (const auto& loadText = core::Services().loadTextAsset) {
        if (const auto text = loadText("localization/fonts.json")) {
            if (auto fonts = core::LanguageFonts::Parse(*text)) {
                gate.CustomKoreanFont = fonts->FontKorean;
                gate.CustomJapaneseFont = fonts->FontJapanese;
            }
        }
    }
    // Destroying the hold object removes the catcher and the wait sign together. Nothing else in
    // this code lifts the catcher, so the level stays covered until acceptEvent runs. A handle is
    // captured, not a reference, so an object that is already gone is simply skipped.
    gate.acceptEvent.push_back([holdHandle = hold.GetHandle()] {
        if (SceneObject* held = holdHandle.Get()) held->Destroy();
    });
    return gate;
}

}  // namespace services
