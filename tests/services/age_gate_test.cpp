/*
 * Runs the age gate from the policy request to the stored age, with real HTTP to a local service
 * host and real input routing. A test sets the host's answer, builds the popup with StartGate and
 * runs frames in Settle until the gate has passed and destroyed itself or is asking. It then looks
 * at the static flags, the preferences and the count of accept events. The host is shared by the
 * whole suite, while the engine, input and HTTP stage are rebuilt for each run. The last test
 * needs none of this and checks the text table and the parsing of the policy record.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/config/player_data_manager.h"
#include "core/core_fixture.h"
#include "engine/canvas/rect_transform.h"
#include "engine/canvas/ui_button.h"
#include "engine/canvas/ui_input.h"
#include "engine/canvas/ui_label.h"
#include "engine/canvas/ui_text_field.h"
#include "engine/net/http_client.h"
#include "engine/net/http_stage.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/window/platform_event.h"
#include "services/age_gate_reset.h"
#include "services/agegate/age_gate_popup.h"
#include "services/agegate/age_gate_texts.h"
#include "services/agegate/popup_zel_google_families_policy.h"
#include "support/label_contrast.h"
#include "tools/service_host/service_host.h"

namespace {

using namespace std::chrono_literals;
using engine::SystemLanguage;
using Gate = services::PopupZelGoogleFamiliesPolicy;

// The gate of a real engine, talking to the local service host on a loopback port over the real
// HTTP client, with the real UI input routing. NextRun() is a restart of the app.
class AgeGateTest : public CoreFixture {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test processes running at the same time out of each other's folder.
        folder = std::filesystem::temp_directory_path() / ("velloway-agegate-" + std::to_string(::getpid()));
        tools::ServiceHostOptions options;
        options.dataDir = folder;
        auto started = tools::ServiceHost::Start(options);
        ASSERT_TRUE(started.ok()) << started.error();
        // The raw pointer owns the host from here until TearDownTestSuite deletes it. If the start
        // failed it stays null, and deleting null does nothing.
        host = std::move(*started).release();
    }
    static void TearDownTestSuite() {
        // The host goes before its data folder, so it is not left running on files that have been
        // removed.
        delete host;
        host = nullptr;
        std::filesystem::remove_all(folder);
    }

    // The host outlives each test, so a policy, answer kind or fault set by the previous one has
    // to be undone here.
    AgeGateTest() {
        host->SetAgePolicy(0);
        host->SetPolicyAnswer(tools::PolicyAnswerKind::Normal);
        host->SetFaults({});
        Connect();
    }
    ~AgeGateTest() override { Disconnect(); }

    void Connect() {
        // The clock reads year at each call, so the date is fixed at noon on 1 June but a test can
        // move the year.
        core::Services().localNow = [this] { return core::LocalDateTime{year, 6, 1, 12, 0, 0}; };
        core::Services().openUrl = [this](std::string_view url) { opened.emplace_back(url); };
        engine->SetHttpClient(&client);
        stage = std::make_unique<engine::HttpStage>(client);
        engine->AddStage(*stage);
        input = std::make_unique<engine::UiInput>(*engine);
        input->SetScreenSize({1080.0f, 1920.0f});
        input->SetPlatformShowsKeyboard(true);
        // Creates the player data manager now, so that it exists when the first frame runs and can
        // read the last login.
        core::PlayerDataManager::Instance();
    }
    // The order follows who refers to whom. The input goes before the engine it was built on, and
    // the engine before the stage it was given by reference. The client is a fixture member that
    // lives through restarts, so requests still under way are cancelled last to keep their answers
    // out of the next run.
    void Disconnect() {
        input.reset();
        engine->SetHttpClient(nullptr);
        engine.reset();
        stage.reset();
        client.CancelAll();
    }
    // A restart of the app; with `freshInstall` on a device that never ran it.
    void NextRun(bool freshInstall = false) {
        Disconnect();
        // A restart within one process does not clear statics, so the gate's outcome is put back
        // by hand.
        AgeGateReset::Set(0, false, false);
        CoreFixture::NextRun();
        if (freshInstall) {
            // Swapped in before Connect, so the player data manager created there starts on the
            // empty store. Without freshInstall the old store stays, and stored ages carry over.
            store = std::make_shared<core::MemoryPreferenceStore>();
            core::Services().preferences = store;
        }
        Connect();
    }

    // The default address is evaluated at each call, so the host must be running. An empty address
    // stands for a gate with no service to ask.
    Gate& StartGate(std::string address = host->Address()) {
        Gate& gate = services::BuildAgeGatePopup(*engine);
        gate.policyServerUrl = std::move(address);
        gate.URLOutLinkForPP = "https://example.com/privacy";
        gate.URLOutLinkForTS = "https://example.com/terms";
        gate.CustomKoreanFont = "Noto Sans CJK KR";
        gate.CustomJapaneseFont = "Noto Sans CJK JP";
        gate.systemLanguage = [this] { return language; };
        gate.acceptEvent.push_back([this] { ++accepted; });
        // The handle goes dead when the gate's object is destroyed, so tests read IsAlive() as
        // "still asking" without touching a dangling reference.
        handle = engine::Handle<Gate>(gate);
        return gate;
    }

    // Frames until the gate has passed or asks its question (two seconds at most).
    void Settle() {
        // Uses the real clock because the answer crosses a real socket and may take any number of
        // frames. Running out of time is not reported here; the caller's expectations show it.
        const auto deadline = std::chrono::steady_clock::now() + 2s;
        while (std::chrono::steady_clock::now() < deadline) {
            engine->Frame();
            const Gate* gate = handle.Get();
            if (gate == nullptr || gate->IsAsking()) break;
            // Sleeps for at most 5 ms, or less if the network stirs, instead of spinning through
            // frames.
            client.WaitForActivity(5ms);
        }
        engine->Frame();
    }

    engine::SceneObject& Named(const char* name) {
        engine::SceneObject* object = engine->Scenes().FindObject(name);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }
    void TapOn(const char* name) {
        (void)input->HitTest({0.0f, 0.0f});  // lays the canvases out, as a drawn frame would
        const glm::vec2 centre = Named(name).GetComponent<engine::RectTransform>()->ScreenCenter();
        // Down and up at the same point make a click. Going through the router means the tap lands
        // on whatever is on top there, as a finger would.
        input->Feed({engine::PointerAction::Down, 0, centre});
        input->Feed({engine::PointerAction::Up, 0, centre});
    }
    // The text event names no target, so a field must have been focused first, as the tests do by
    // tapping it.
    void Type(const std::string& text) {
        engine::PlatformEvent typed{engine::PlatformEventType::TextInput};
        typed.text = text;
        input->Handle(typed);
    }
    engine::UiButton& Accept() {
        return *Named(services::AGE_ACCEPT_BUTTON).GetComponent<engine::UiButton>();
    }

    static inline std::filesystem::path folder;
    static inline tools::ServiceHost* host = nullptr;
    AgeGateReset ageGate;
    // Declared before the stage that refers to it, so it is destroyed after it.
    engine::HttpClient client;
    std::unique_ptr<engine::HttpStage> stage;
    std::unique_ptr<engine::UiInput> input;
    engine::Handle<Gate> handle;
    SystemLanguage language = SystemLanguage::English;
    int year = 2026;
    int accepted = 0;
    std::vector<std::string> opened;
};

TEST_F(AgeGateTest, EachPolicyOnAFirstAndALaterLaunch) {
    // Policy 0 never asks, 1 asks on each launch, 2 passes but sets ShutDown, and 3 asks only from
    // the second launch on. An unknown value such as 7 behaves like 0. In each row ShowPopup
    // agrees with whether the gate asks.
    const struct {
        int policy;
        bool laterLaunch;
        bool asks;
        bool showPopup;
        bool shutDown;
    } cases[] = {
        {0, false, false, false, false}, {0, true, false, false, false}, {1, false, true, true, false},
        {1, true, true, true, false},    {2, false, false, false, true}, {2, true, false, false, true},
        {3, false, false, false, false}, {3, true, true, true, false},   {7, true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("popup_on_android " + std::to_string(c.policy) +
                     (c.laterLaunch ? ", later" : ", first"));
        NextRun(!c.laterLaunch);
        // A stored last login is what makes this a later launch. It must be there before the first
        // frame, when it is read.
        if (c.laterLaunch) store->SetString("LastLoginDateTime", "01/02/2025 10:00:00");
        host->SetAgePolicy(c.policy);
        engine->Frame();  // the player data manager reads the last login
        StartGate();
        Settle();
        EXPECT_EQ(handle.IsAlive(), c.asks);
        // A gate that does not ask still fires acceptEvent once by itself, so whoever waits for it
        // can go on.
        EXPECT_EQ(accepted, c.asks ? 0 : 1);
        EXPECT_EQ(Gate::ShowPopup, c.showPopup);
        EXPECT_EQ(Gate::ShutDown, c.shutDown);
        EXPECT_FALSE(store->HasKey(Gate::PREF_AGES));
        if (c.asks) {
            EXPECT_TRUE(Named("View").ActiveInHierarchy());
            EXPECT_FALSE(Accept().Interactable());
        }
        accepted = 0;
    }
    // The log holds the requests of all the cases, so the last entry belongs to the final row of
    // the table.
    const auto posted = host->Requests().Find();
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(posted.back().path, tools::ServiceHost::POLICY_PATH);
    EXPECT_NE(posted.back().body.find("studio_id=VW"), std::string::npos) << posted.back().body;
    EXPECT_NE(posted.back().body.find("app_id=0"), std::string::npos) << posted.back().body;
}

TEST_F(AgeGateTest, StoredAgeGrowsWithTheYearsAndTheGateOnlyRefreshesTheFlags) {
    // Ten years old when typed in 2024, with the clock at 2026: 10 + (2026 - 2024) = 12.
    store->SetInt(Gate::PREF_AGES, 10);
    store->SetInt(Gate::PREF_INPUTTED_YEAR, 2024);
    host->SetAgePolicy(1);
    StartGate();
    engine->Frame();
    EXPECT_EQ(Gate::Age(), 12);
    Settle();
    EXPECT_FALSE(handle.IsAlive());
    EXPECT_EQ(accepted, 1);
    // Policy 1 would ask if no age were stored. Here the flag is still refreshed from the answer,
    // but the gate passes without a question.
    EXPECT_TRUE(Gate::ShowPopup);
    EXPECT_EQ(store->GetInt(Gate::PREF_AGES, 0), 12);
    // Age and year are written back together. With 12 stored beside the old 2024, the next run
    // would add the two years again and reach 14.
    EXPECT_EQ(store->GetInt(Gate::PREF_INPUTTED_YEAR, 0), 2026);

    // A year typed in the future (a clock set back since) makes no one younger.
    NextRun();
    // The plain sum would be 12 + (2026 - 2030) = 8, so a negative difference must count as zero.
    store->SetInt(Gate::PREF_INPUTTED_YEAR, 2030);
    StartGate();
    engine->Frame();
    EXPECT_EQ(Gate::Age(), 12);
}

TEST_F(AgeGateTest, NoUsableAnswerPassesTheGateAtOnceWithoutAsking) {
    // Each entry spoils the host's answer in its own way. The lambdas need no capture because host
    // is static.
    const std::vector<std::pair<const char*, std::function<void()>>> answers = {
        {"empty", [] { host->SetPolicyAnswer(tools::PolicyAnswerKind::Empty); }},
        {"not a record", [] { host->SetPolicyAnswer(tools::PolicyAnswerKind::NotARecord); }},
        {"not JSON",
         [] {
             tools::ServiceFaults garbage;
             garbage.garbage = true;
             host->SetFaults(garbage);
         }},
        {"server error",
         [] {
             tools::ServiceFaults failing;
             failing.status = 500;
             host->SetFaults(failing);
         }},
    };
    for (const auto& [name, answer] : answers) {
        SCOPED_TRACE(name);
        NextRun();
        // Policy 1 would make the gate ask, so passing with both flags false shows that the
        // spoiled answer was not used.
        host->SetAgePolicy(1);
        answer();
        StartGate();
        Settle();
        EXPECT_FALSE(handle.IsAlive());
        EXPECT_EQ(accepted, 1);
        EXPECT_FALSE(Gate::ShowPopup);
        EXPECT_FALSE(Gate::ShutDown);
        accepted = 0;
        // NextRun does not touch the host, so without this a fault would carry over into the next
        // case.
        host->SetFaults({});
        host->SetPolicyAnswer(tools::PolicyAnswerKind::Normal);
    }
    // No address: no request at all.
    NextRun();
    // Drops the requests of the cases above, so that an empty log proves this run sent none.
    host->Requests().Clear();
    StartGate("");
    Settle();
    EXPECT_EQ(accepted, 1);
    EXPECT_TRUE(host->Requests().Find().empty());
}

TEST_F(AgeGateTest, TypedAgeEnablesAcceptAndAcceptingStoresItWithTheYear) {
    host->SetAgePolicy(1);
    StartGate();
    Settle();
    ASSERT_TRUE(handle.IsAlive());
    TapOn(services::AGE_FIELD);
    ASSERT_TRUE(Named(services::AGE_FIELD).GetComponent<engine::UiTextField>()->IsFocused());
    // Letters and zero both leave the age at 0, the same value as "not known", so accept stays
    // disabled until a positive number is typed.
    const struct {
        const char* typed;
        int age;
        bool enabled;
    } steps[] = {{"abc", 0, false}, {"0", 0, false}, {"12", 12, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.typed);
        auto* field = Named(services::AGE_FIELD).GetComponent<engine::UiTextField>();
        // Each step starts from an empty field, so its result does not depend on the text of the
        // step before.
        field->SetText("");
        Type(step.typed);
        EXPECT_EQ(Gate::Age(), step.age);
        EXPECT_EQ(Accept().Interactable(), step.enabled);
    }
    TapOn(services::AGE_PRIVACY_LINK);
    TapOn(services::AGE_TERMS_LINK);
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/privacy", "https://example.com/terms"}));
    // Opening either link must not count as accepting.
    EXPECT_EQ(accepted, 0);

    TapOn(services::AGE_ACCEPT_BUTTON);
    engine->Frame();
    EXPECT_EQ(accepted, 1);
    EXPECT_FALSE(handle.IsAlive());
    EXPECT_EQ(store->GetInt(Gate::PREF_AGES, 0), 12);
    EXPECT_EQ(store->GetInt(Gate::PREF_INPUTTED_YEAR, 0), 2026);
    // Committed at once, not at the next pause: an app killed now still knows the age.
    EXPECT_EQ(store->CommittedCopy().GetInt(Gate::PREF_AGES, 0), 12);
}

// Every text of the gate, its links and both looks of the accept button too, reads at 4.5:1
// against what is behind it.
TEST_F(AgeGateTest, EveryTextReadsAgainstWhatIsBehindIt) {
    host->SetAgePolicy(1);
    StartGate();
    Settle();
    ASSERT_TRUE(handle.IsAlive());
    TapOn(services::AGE_FIELD);
    // An empty field leaves the accept button disabled and "12" enables it, so both of its looks
    // are measured.
    for (const char* typed : {"", "12"}) {
        SCOPED_TRACE(typed);
        Named(services::AGE_FIELD).GetComponent<engine::UiTextField>()->SetText("");
        Type(typed);
        engine->Frame();
        std::vector<engine::UiLabel*> labels;
        handle.Get()->Object().GetComponentsInChildren(labels);
        // Without a minimum the loop could pass by finding no labels at all.
        EXPECT_GE(labels.size(), 6u);
        for (const engine::UiLabel* label : labels) {
            if (label->Text().empty()) continue;
            EXPECT_GE(test_support::ContrastBehind(*label), 4.5f)
                << label->Object().Name() << " \"" << label->Text() << "\"";
        }
    }
}

TEST_F(AgeGateTest, QuestionTakesTheLanguagesTextsAndFont) {
    // Set before StartGate, whose systemLanguage hook reads this field when the gate asks for it.
    language = SystemLanguage::Korean;
    host->SetAgePolicy(1);
    StartGate();
    Settle();
    ASSERT_TRUE(handle.IsAlive());
    const Gate& gate = *handle.Get();
    EXPECT_EQ(gate.TextInputAge.Get()->text, "당신의 나이를 입력해주세요.");
    // The host sends an empty string_kr: the built-in description.
    EXPECT_EQ(gate.TextDesc.Get()->text.rfind("최상의 플레이를 위해서", 0), 0u);
    EXPECT_EQ(gate.TextButtonAccept.Get()->text, "확인");
    EXPECT_EQ(gate.TextDesc.Get()->font, "Noto Sans CJK KR");
    EXPECT_EQ(Named(services::AGE_PRIVACY_LINK).GetComponentInChildren<engine::UiLabel>()->font,
              "Noto Sans CJK KR");
}

TEST(AgeGateTexts, EveryLanguageOfTheTableAndTheServicesDescriptions) {
    // A record without descriptions, so the built-in texts are used for each language.
    const services::POPUP_SHOWN_STATUS plain;
    // Portuguese and Simplified Chinese have no texts of their own here and fall back to English.
    const struct {
        SystemLanguage language;
        const char* prompt;
        const char* button;
    } cases[] = {
        {SystemLanguage::French, "S'il vous plaît entrer votre âge.", "ACCEPTEZ"},
        {SystemLanguage::German, "Bitte geben sie ihr alter ein.", "AKZEPTIEREN"},
        {SystemLanguage::Italian, "Per favore inserisci la tua età", "ACCETTARE"},
        {SystemLanguage::Japanese, "年齢を入力してください。", "同意する"},
        {SystemLanguage::Korean, "당신의 나이를 입력해주세요.", "확인"},
        {SystemLanguage::Spanish, "Por favor, introduzca su edad.", "ACEPTAR"},
        {SystemLanguage::English, "Please enter your age.", "ACCEPT"},
        {SystemLanguage::Portuguese, "Please enter your age.", "ACCEPT"},
        {SystemLanguage::ChineseSimplified, "Please enter your age.", "ACCEPT"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(engine::SystemLanguageName(c.language)));
        const services::AgeGateTexts texts = services::AgeGateTextsFor(c.language, plain);
        EXPECT_EQ(texts.prompt, c.prompt);
        EXPECT_EQ(texts.button, c.button);
        EXPECT_FALSE(texts.description.empty());
    }
    services::POPUP_SHOWN_STATUS custom;
    // The service can replace the description only in English and Korean. French keeps its
    // built-in text even when both are given.
    custom.string_en = "Custom English.";
    custom.string_kr = "맞춤 설명";
    EXPECT_EQ(services::AgeGateTextsFor(SystemLanguage::English, custom).description, "Custom English.");
    EXPECT_EQ(services::AgeGateTextsFor(SystemLanguage::Korean, custom).description, "맞춤 설명");
    EXPECT_EQ(services::AgeGateTextsFor(SystemLanguage::French, custom).description,
              services::AgeGateTextsFor(SystemLanguage::French, plain).description);

    // Valid JSON that is not an object is refused just like text that is not JSON at all.
    EXPECT_FALSE(services::POPUP_SHOWN_STATUS::Parse("[1]"));
    EXPECT_FALSE(services::POPUP_SHOWN_STATUS::Parse("popup_on_android=1"));
    // A field of the wrong type falls back to its default instead of spoiling the record: the
    // string "1" gives 0, the number 5 gives an empty text, and the unknown key is ignored.
    const auto odd =
        services::POPUP_SHOWN_STATUS::Parse(R"({"popup_on_android": "1", "string_en": 5, "extra": true})");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->popup_on_android, 0);
    EXPECT_EQ(odd->string_en, "");
    // 1e300 is a valid JSON number far beyond the range of int, where a plain conversion would be
    // undefined, so it must read as 0.
    EXPECT_EQ(services::POPUP_SHOWN_STATUS::Parse(R"({"popup_on_android": 1e300})")->popup_on_android, 0);
}

}  // namespace
