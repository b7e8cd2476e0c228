#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/loop/sequence.h"
#include "engine/platform/system_language.h"
#include "engine/scene/component.h"
#include "engine/scene/handle.h"

namespace engine {
class SceneObject;
class UiButton;
class UiLabel;
class UiTextField;
}  // namespace engine

namespace services {

struct POPUP_SHOWN_STATUS;

// The age gate of the store's families policy. At start-up it asks the maker's policy service
// whether this app must ask for the player's age, must treat every player as a child, or neither;
// when asking is required and no age is stored it shows the localised question, and the accepted age
// goes to the preference store. The outcome is published in the statics, which the ad backend reads
// when it initialises and whenever it builds an ad request; until the service has answered nobody is
// known to be a child and the ordinary ad units are used. The flags are set at most once per run and
// never cleared.
class PopupZelGoogleFamiliesPolicy : public engine::Component {
public:
    // The player's age; 0 when no age is known.
    static int Age() { return age; }

    // Written by the gate alone (as the player types, and from the stored age at start).
    inline static int age = 0;
    // The policy service asked for the age question.
    inline static bool ShowPopup = false;
    // The policy service asked that every player be treated as a child.
    inline static bool ShutDown = false;

    static constexpr const char* PREF_AGES = "ZGFP_Ages";
    static constexpr const char* PREF_INPUTTED_YEAR = "ZGFP_InputtedYear";
    static constexpr const char* SERVICE_PATH = "/common/gg_family";

    // Base address of the policy service; empty: no request is made and the gate passes at once.
    std::string policyServerUrl;
    // The whole request's time-out in seconds; an answer later than that counts as none.
    double policyTimeoutSeconds = 5.0;
    std::string StudioID = "VW";
    std::string ProjectID = "0";
    std::string URLOutLinkForPP;
    std::string URLOutLinkForTS;
    // Font families for the texts; empty ones are not applied.
    std::string CustomFont;
    std::string CustomKoreanFont;
    std::string CustomJapaneseFont;
    // The device's language, asked when the question is shown; English when unset.
    std::function<engine::SystemLanguage()> systemLanguage;

    engine::Handle<engine::SceneObject> ObjView;
    engine::Handle<engine::UiLabel> TextInputAge;
    engine::Handle<engine::UiLabel> TextDesc;
    engine::Handle<engine::UiLabel> TextButtonAccept;
    engine::Handle<engine::UiButton> ButtonAccept;
    engine::Handle<engine::UiTextField> inputAge;
    // Run once when the gate is passed, in order.
    std::vector<std::function<void()>> acceptEvent;

    void OnInputAgeChanged(std::string_view text);
    void OnPressAccept();
    void OnPressOutLinkPP();
    void OnPressOutLinkTS();

    // The question is on screen, waiting for the player.
    bool IsAsking() const { return asking_; }
    // The policy service has been asked and has not answered yet.
    bool IsWaitingForTheService() const { return waiting_; }

protected:
    void OnCreated() override;
    void OnFirstActive() override;

private:
    engine::Sequence checkGameServer(bool onlyValueCheck);
    void ShowQuestion(const POPUP_SHOWN_STATUS& answer);
    void OpenLink(const std::string& url, const char* what);

    bool asking_ = false;
    bool waiting_ = false;
    bool passed_ = false;
};

}  // namespace services
