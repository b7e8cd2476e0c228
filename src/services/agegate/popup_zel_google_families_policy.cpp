/*
 * Decides at start-up whether the player must be asked for an age, then lets the game go on. The
 * first activation reads a stored age and starts a sequence that asks the policy service; the
 * answer either passes the gate at once or brings up the question. Both roads end in
 * OnPressAccept, which stores the age if the service wanted one, runs the accept events and
 * destroys the object. The outcome stays in the static members, which outlast it.
 */
#include "services/agegate/popup_zel_google_families_policy.h"

#include <algorithm>
#include <any>
#include <charconv>
#include <optional>

#include "core/config/player_data_manager.h"
#include "core/log.h"
#include "core/platform/core_services.h"
#include "engine/canvas/ui_button.h"
#include "engine/canvas/ui_label.h"
#include "engine/canvas/ui_text_field.h"
#include "engine/engine.h"
#include "engine/net/http_awaitable.h"
#include "engine/net/url.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "services/agegate/age_gate_texts.h"

namespace services {

namespace {

constexpr const char* TAG = "agegate";

int CurrentYear() {
    const auto& now = core::Services().localNow;
    return now ? now().year : 1970;
}

// The age as typed: a decimal integer, spaces around it allowed; 0 for anything else.
int ParseAge(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return 0;
    const size_t last = text.find_last_not_of(" \t");
    text = text.substr(first, last - first + 1);
    // from_chars takes a leading minus but no plus, so the plus is removed by hand. "-3" comes
    // back as -3, and the age > 0 test in OnInputAgeChanged keeps the button off.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12a" stops at the a and gives 0, and a number too large for
    // an int gives 0 too.
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

}  // namespace

void PopupZelGoogleFamiliesPolicy::OnCreated() {
    GetEngine().Scenes().KeepAcrossLoads(Object());
}

void PopupZelGoogleFamiliesPolicy::OnFirstActive() {
    if (engine::SceneObject* view = ObjView.Get()) view->SetActive(false);
    const auto& preferences = core::Services().preferences;
    age = preferences ? preferences->GetInt(PREF_AGES, 0) : 0;
    bool onlyValueCheck = false;
    if (age != 0) {
        const int year = CurrentYear();
        const int inputtedYear = preferences->GetInt(PREF_INPUTTED_YEAR, year);
        // The stored age grows by the calendar years since it was entered: 9 entered in 2023 reads
        // as 11 in 2025. A clock set back adds nothing, and neither does a missing year, which
        // defaults to the current one.
        age += std::max(0, year - inputtedYear);
        // A known age rules out the question but not the request, since the answer still sets
        // ShowPopup and ShutDown.
        onlyValueCheck = true;
    }
    StartSequence(checkGameServer(onlyValueCheck));
}

engine::Sequence PopupZelGoogleFamiliesPolicy::checkGameServer(bool onlyValueCheck) {
    POPUP_SHOWN_STATUS answer;
    if (policyServerUrl.empty()) {
        core::Log(core::LogLevel::Info, TAG, "no policy service address; the gate passes");
    } else {
        engine::HttpFormFields fields;
        fields.emplace_back(std::string("studio_id"), StudioID);
        fields.emplace_back(std::string("app_id"), ProjectID);
        engine::HttpRequest request =
            engine::HttpRequest::PostForm(engine::JoinUrl(policyServerUrl, SERVICE_PATH), std::move(fields));
        // Touches wait for this answer, so it gets a time-out of its own, shorter than the client's.
        request.totalTimeoutSeconds = policyTimeoutSeconds;
        // Captures nothing, so it does not depend on this component still existing. The any holds
        // an optional record, and Prepared below must name that same type.
        request.prepare = [](const engine::HttpResponse& answered) -> std::any {
            return answered.Succeeded() && !answered.body.empty() ? POPUP_SHOWN_STATUS::Parse(answered.body)
                                                                  : std::nullopt;
        };
        waiting_ = true;
        const engine::HttpResponse response = co_await engine::HttpAwaitable(std::move(request));
        waiting_ = false;
        // An error status is no answer, whatever its body says.
        if (!response.Finished()) {
            core::Log(core::LogLevel::Warning, TAG, "policy service unreachable: " + response.errorText);
        } else if (!response.Succeeded()) {
            core::Log(core::LogLevel::Warning, TAG,
                      "policy service answered status " + std::to_string(response.status) + "; ignored");
        } else if (!response.body.empty()) {
            const auto* prepared = response.Prepared<std::optional<POPUP_SHOWN_STATUS>>();
            if (auto parsed = prepared ? *prepared : POPUP_SHOWN_STATUS::Parse(response.body)) {
                answer = std::move(*parsed);
                // Code 1 asks for the age, 3 does so only when IsFirstAppInstall is false, and 2
                // asks nothing but marks every player as a child. Any other number, the default 0
                // included, changes nothing.
                switch (answer.popup_on_android) {
                    case 1:
                        ShowPopup = true;
                        break;
                    case 2:
                        ShutDown = true;
                        break;
                    case 3:
                        if (!core::PlayerDataManager::Instance()->IsFirstAppInstall()) ShowPopup = true;
                        break;
                    default:
                        break;
                }
            } else {
                core::Log(core::LogLevel::Warning, TAG, "policy service answer is not a record; ignored");
            }
        }
    }
    // The failures above set no flag and arrive here too, so without a usable answer the gate
    // passes. The sequence ends right after OnPressAccept because that call gives up the object.
    if (!ShowPopup || onlyValueCheck) {
        OnPressAccept();
        co_return;
    }
    ShowQuestion(answer);
}

void PopupZelGoogleFamiliesPolicy::ShowQuestion(const POPUP_SHOWN_STATUS& answer) {
    asking_ = true;
    if (engine::SceneObject* view = ObjView.Get()) view->SetActive(true);
    const engine::SystemLanguage language =
        systemLanguage ? systemLanguage() : engine::SystemLanguage::English;
    std::string font = CustomFont;
    if (language == engine::SystemLanguage::Korean && !CustomKoreanFont.empty()) {
        font = CustomKoreanFont;
    } else if (language == engine::SystemLanguage::Japanese && !CustomJapaneseFont.empty()) {
        font = CustomJapaneseFont;
    }
    if (!font.empty()) {
        std::vector<engine::UiLabel*> labels;
        Object().GetComponentsInChildren(labels, true);
        for (engine::UiLabel* label : labels) label->SetFont(font);
    }
    const AgeGateTexts texts = AgeGateTextsFor(language, answer);
    if (engine::UiLabel* label = TextInputAge.Get()) label->SetText(texts.prompt);
    if (engine::UiLabel* label = TextDesc.Get()) label->SetText(texts.description);
    if (engine::UiLabel* label = TextButtonAccept.Get()) label->SetText(texts.button);
    if (engine::UiButton* button = ButtonAccept.Get()) button->SetInteractable(false);
}

// The static age follows each call at once: typing 12 publishes 1 and then 12. An emptied field
// brings it back to 0 and disables the button.
void PopupZelGoogleFamiliesPolicy::OnInputAgeChanged(std::string_view text) {
    age = ParseAge(text);
    if (engine::UiButton* button = ButtonAccept.Get()) button->SetInteractable(age > 0);
}

void PopupZelGoogleFamiliesPolicy::OnPressAccept() {
    // The button, the gate itself and a scripted click may all ask in the same frame.
    if (passed_) return;
    // Set before the events run, so one that calls back into this method returns at once instead
    // of running the list again.
    passed_ = true;
    asking_ = false;
    if (ShowPopup) {
        if (const auto& preferences = core::Services().preferences) {
            // Age and year are written as a pair. For a stored age this moves both forward, 9 from
            // 2023 becoming 11 from 2025, so the next start does not add the same years twice.
            preferences->SetInt(PREF_AGES, age);
            preferences->SetInt(PREF_INPUTTED_YEAR, CurrentYear());
            // Committed at once: an app closed before its next pause must not ask a child again.
            if (auto saved = preferences->Save(); !saved)
                core::Log(core::LogLevel::Error, TAG, "cannot store the age: " + saved.error());
        }
    }
    core::Log(core::LogLevel::Info, TAG,
              std::string("passed") + (ShowPopup ? ", age " + std::to_string(age) : "") +
                  (ShutDown ? ", every player treated as a child" : ""));
    // Works on a copy, so an event may change acceptEvent without upsetting the loop.
    const std::vector<std::function<void()>> events = acceptEvent;
    for (const auto& event : events) {
        if (event) GetEngine().Guard("PopupZelGoogleFamiliesPolicy acceptEvent", this, event);
    }
    Object().Destroy();
}

void PopupZelGoogleFamiliesPolicy::OpenLink(const std::string& url, const char* what) {
    if (url.empty()) {
        core::Log(core::LogLevel::Warning, TAG, std::string("no address for the ") + what);
        return;
    }
    if (const auto& open = core::Services().openUrl) open(url);
}

void PopupZelGoogleFamiliesPolicy::OnPressOutLinkPP() {
    OpenLink(URLOutLinkForPP, "privacy policy");
}

void PopupZelGoogleFamiliesPolicy::OnPressOutLinkTS() {
    OpenLink(URLOutLinkForTS, "terms of service");
}

}  // namespace services
