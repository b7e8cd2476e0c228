/*
 * Sends server commands to a service host over loopback and checks what arrived there and what
 * came back, then tests two helpers that need no host. A test builds a command, hands it to the
 * NetworkManager and calls Settle(), after which the handler has written what it was given into a
 * Heard owned by the test. The server's side is read from the host's request log, the client's
 * side from its count of pending requests. Faults, canned answers and reachability must be set
 * before the command they are meant to affect.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/config/global_setting.h"
#include "core/config/player_data_manager.h"
#include "engine/net/gzip.h"
#include "loopback_services.h"
#include "services/server/net_common_data.h"
#include "services/server/net_request_resume.h"
#include "services/server/network_manager.h"

namespace {

// Starts from the default faults, so a test names only the fields it changes. The parameter is a
// plain function pointer, which a lambda converts to only when it captures nothing.
tools::ServiceFaults FaultsWith(void (*set)(tools::ServiceFaults&)) {
    tools::ServiceFaults faults;
    set(faults);
    return faults;
}

// An answer that declares itself failed unless its result is "success".
class ResultPacket : public services::ResPacketBase, public services::IPacketBaseError {
public:
    // Stays empty when the answer has no "result", and an empty result counts as an error in
    // IsError().
    std::string result;
    void ReadFields(const nlohmann::json& json) override {
        services::ResPacketBase::ReadFields(json);
        // contains() covers only an absent field: a "result" that is there but is no string makes
        // get() throw.
        if (json.contains("result")) result = json.at("result").get<std::string>();
    }
    bool IsError() const override { return result != "success"; }
};

// What one command's handler heard: nothing, or a call with a packet or with none.
struct Heard {
    // Kept apart from `packet`, because a handler called with no packet (an unreadable answer)
    // must be told from one never called.
    bool called = false;
    std::shared_ptr<ResultPacket> packet;
};

class ServerCommandTest : public services_test::LoopbackServices {
protected:
    void TearDown() override {
        // Takes away the stub the offline test installs before the base class tears down the rest.
        services::Services().reachability = nullptr;
        LoopbackServices::TearDown();
    }

    // The handler keeps a reference to `heard`, so the Heard must outlive the command and any
    // answer still on its way.
    std::shared_ptr<services::WebCommand<ResultPacket>> Form(const std::string& command, int zip,
                                                             Heard& heard) {
        auto req = std::make_shared<services::ReqPacketBase>();
        req->zip = zip;
        return services::WebCommand<ResultPacket>::MakeForm(
            command, req,
            [&heard](std::shared_ptr<ResultPacket> packet) {
                heard.called = true;
                heard.packet = std::move(packet);
            },
            false, false, false);
    }
    services::NetworkManager& Manager() { return *services::NetworkManager::Instance(); }
};

TEST_F(ServerCommandTest, ResumeGoesAsAFormOfTheRequestsNonNullFieldsInOrder) {
    services::NetRequestResume::Request();
    // Read before Settle(): the flag goes up with the request itself, not with its answer.
    EXPECT_TRUE(Manager().IsConnecting);
    Settle();
    const auto received = host->Requests().Find("/game/resume");
    ASSERT_EQ(received.size(), 1u);
    // signed_key and access_token are missing here because they are null. The JSON test below
    // sends the same two fields as null instead of leaving them out.
    const tools::HeaderPairs expected = {
        {"device", "android"},
        {"device_id", core::PlayerDataManager::GetDeviceID()},
        {"userversion", std::to_string(core::GlobalSetting::ConfigData.AppVersionNumber)},
        {"order", "0"},
        {"zip", "0"}};
    EXPECT_EQ(received[0].form, expected);
    EXPECT_TRUE(Manager().IsConnecting) << "an answer leaves the flag as it was";
}

TEST_F(ServerCommandTest, JsonCommandsSendTheWholePacketAndKeepTheAnswerText) {
    Heard heard;
    auto req = std::make_shared<services::ReqPacketBase>();
    auto command = services::WebCommand<ResultPacket>::MakeCommand(
        "resume", req,
        [&heard](std::shared_ptr<ResultPacket> packet) {
            heard.called = true;
            heard.packet = std::move(packet);
        },
        true);
    EXPECT_TRUE(command->requestBodyJson);
    EXPECT_EQ(command->URL, host->Address() + "/game/resume");
    EXPECT_FLOAT_EQ(command->TimeOut, services::WebCommandBase::DefaultTimeout);
    Manager().PushWebCommand(command);
    Settle();

    const auto received = host->Requests().Find("/game/resume");
    ASSERT_EQ(received.size(), 1u);
    // The body is compared as text, so field order, spacing, unquoted numbers and nulls all count.
    // The version is a literal here, while the form test reads it from ConfigData.
    EXPECT_EQ(received[0].body,
              R"({"device":"android","device_id":")" + core::PlayerDataManager::GetDeviceID() +
                  R"(","userversion":"100000","signed_key":null,"access_token":null,"order":0,"zip":0})");
    bool json = false;
    // Other headers may be present, so one match is enough, but it must be exact: a charset after
    // the type or another letter case would not count.
    for (const auto& [name, value] : received[0].headers)
        json = json || (name == "Content-Type" && value == "application/json");
    EXPECT_TRUE(json);
    ASSERT_TRUE(heard.called);
    ASSERT_TRUE(heard.packet);
    EXPECT_EQ(heard.packet->result, "success");
    EXPECT_FALSE(heard.packet->originalJson.empty());
}

TEST_F(ServerCommandTest, AnswersReachTheHandlerAsTheirKindAllows) {
    struct Case {
        const char* name;
        // An empty string is not the same as none: it replaces the usual packet with an answer
        // that has no content.
        std::optional<std::string> answer;  // none: the host's usual packet
        int zip;
        bool called;
        bool packet;
        // Compared only when a packet arrives, so the 0 in rows without one is never looked at.
        int cryptFail;
    };
    // Valid JSON that reports success, with 9 x 1,048,576 = 9,437,184 spaces of padding. Only its
    // size once inflated can make it unreadable.
    const std::string huge = "{\"result\":\"success\",\"pad\":\"" + std::string(9u << 20, ' ') + "\"}";
    // Three outcomes are covered. A readable answer arrives as a packet, an unreadable one calls
    // the handler with none, and a declared error is kept from the handler unless its crypt_fail
    // is set, as the last two rows show.
    const std::vector<Case> cases = {
        {"usual packet", std::nullopt, 0, true, true, 0},
        {"usual packet, gzipped", std::nullopt, 1, true, true, 0},
        {"white space around JSON", " \n\t{\"result\":\"success\",\"crypt_fail\":0}\r\n ", 0, true, true, 0},
        {"empty gzip answer", "", 1, true, false, 0},
        {"not JSON", "<html>oops</html>", 0, true, false, 0},
        {"a field of the wrong type", R"({"crypt_fail":"x","result":"success"})", 0, true, false, 0},
        // Numbers no double or int can hold make the answer unreadable; they never abort the game.
        {"a number beyond a double", R"({"crypt_fail":1e400,"result":"success"})", 0, true, false, 0},
        {"a number beyond an int", R"({"order":99999999999,"result":"success"})", 0, true, false, 0},
        {"a fraction for a count", R"({"crypt_fail":1.5,"result":"success"})", 0, true, false, 0},
        {"inflates past the cap", huge, 1, true, false, 0},
        {"server error with cipher failure", R"({"result":"fail","crypt_fail":1})", 0, true, true, 1},
        {"server error without", R"({"result":"fail","crypt_fail":0})", 0, false, false, 0},
    };
    for (const Case& c : cases) {
        host->SetGameAnswer("resume", c.answer);
        Heard heard;
        Manager().PushWebCommand(Form("resume", c.zip, heard));
        // Each case settles before the next replaces the host's answer, and before `heard`, which
        // the handler refers to, goes out of scope.
        Settle();
        EXPECT_EQ(heard.called, c.called) << c.name;
        EXPECT_EQ(heard.packet != nullptr, c.packet) << c.name;
        if (heard.packet) {
            EXPECT_EQ(heard.packet->crypt_fail, c.cryptFail) << c.name;
        }
    }
}

TEST_F(ServerCommandTest, ATransportFailureAbandonsEveryCommandInFlight) {
    // The delay keeps the first command waiting while the second fails; answered at once, it would
    // no longer be in flight.
    host->SetFaults(FaultsWith([](tools::ServiceFaults& f) { f.delayMs = 400; }));
    Heard slow;
    Manager().PushWebCommand(Form("resume", 0, slow));
    Heard failing;
    auto broken = Form("resume", 0, failing);
    broken->URL = "http://127.0.0.1:1/game/resume";  // nothing listens there
    Manager().StartNetwork(broken);
    Settle();
    // This command had no fault of its own: the other one's failure drops it without a call to its
    // handler.
    EXPECT_FALSE(slow.called);
    EXPECT_FALSE(failing.called);
    // Unlike an answer, which leaves the flag up, a transport failure lowers it.
    EXPECT_FALSE(Manager().IsConnecting);
    EXPECT_EQ(client->PendingCount(), 0u);
}

TEST_F(ServerCommandTest, OfflineDropsTheCommandAndCancelsTheOneInFlight) {
    host->SetFaults(FaultsWith([](tools::ServiceFaults& f) { f.delayMs = 400; }));
    Heard first;
    Manager().StartNetwork(Form("resume", 0, first));
    // One frame puts the request in flight, and the 400 ms delay keeps its answer from arriving
    // yet.
    engine->Frame();
    EXPECT_EQ(client->PendingCount(), 1u);

    services::Services().reachability = [] { return services::NetworkReachability::Offline; };
    Heard dropped;
    // A different command name, so that the host's log can show that this one never got there.
    Manager().PushWebCommand(Form("payment", 0, dropped));
    EXPECT_FALSE(Manager().IsConnecting);
    EXPECT_EQ(client->PendingCount(), 0u);
    // Gives a late answer the time to arrive; without it the two checks that no handler was called
    // would prove little.
    Settle();
    EXPECT_FALSE(first.called);
    EXPECT_FALSE(dropped.called);
    EXPECT_TRUE(host->Requests().Find("/game/payment").empty());

    // Offline alone holds a command back; with the other statuses, Error included, it is sent and
    // answered.
    for (auto status :
         {services::NetworkReachability::PendingVerification, services::NetworkReachability::Error,
          services::NetworkReachability::Mismatch, services::NetworkReachability::Verified}) {
        // Captures by value, since the function stays in Services() after this turn's `status` is
        // gone.
        services::Services().reachability = [status] { return status; };
        Heard heard;
        Manager().PushWebCommand(Form("payment", 0, heard));
        Settle();
        EXPECT_TRUE(heard.called) << static_cast<int>(status);
    }
}

TEST_F(ServerCommandTest, HandlersOfDestroyedTargetsAndAnEmptyAddressHearNothing) {
    engine::SceneObject& owner = engine->CreateObject("owner");
    engine::Component& target = owner.AddComponent<engine::Component>();
    bool called = false;
    auto command = services::WebCommand<ResultPacket>::MakeForm(
        "resume", std::make_shared<services::ReqPacketBase>(),
        services::NetReqCompleteHandler<ResultPacket>(target,
                                                      [&](std::shared_ptr<ResultPacket>) { called = true; }),
        false, false, false);
    Manager().PushWebCommand(command);
    // Destroyed after the push and before Settle(), so the answer comes back to a target that no
    // longer exists.
    engine->Destroy(owner);
    Settle();
    EXPECT_FALSE(called);

    Manager().URL.clear();
    Heard heard;
    Manager().PushWebCommand(Form("resume", 0, heard));
    // Read right after the push with no frame in between.
    EXPECT_EQ(client->PendingCount(), 0u) << "no game server address, no request";
}

TEST(WebCommandBase, NumbersCommandsAndSpellsTextAsUtf16) {
    services::WebCommandBase first;
    services::WebCommandBase second;
    first.MakeKey();
    second.MakeKey();
    // Earlier commands in the same process may have taken numbers, so only the step between the
    // two keys is exact.
    EXPECT_GE(first.CommandKey, 1);
    EXPECT_EQ(second.CommandKey, first.CommandKey + 1);

    // Each 16-bit unit is written low byte first, with no byte order mark. The last character does
    // not fit in one unit and becomes the pair D83D, DE00, hence four bytes for it and ten in all.
    EXPECT_EQ(services::WebCommandBase::GetBytes("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"),
              (std::vector<uint8_t>{0x41, 0x00, 0xE9, 0x00, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE}));
    EXPECT_TRUE(services::WebCommandBase::GetBytes("").empty());
}

TEST(NetCommonData, NamesEveryStoreMarket) {
    EXPECT_EQ(services::NetCommonData::GetStoreMarket(core::StoreMarket::GooglePlay), "android");
    EXPECT_EQ(services::NetCommonData::GetStoreMarket(core::StoreMarket::AppStore), "ios");
    EXPECT_EQ(services::NetCommonData::GetStoreMarket(core::StoreMarket::AmazonStore), "amazon");
    EXPECT_EQ(services::NetCommonData::GetStoreMarket(core::StoreMarket::OneStore), "onestore");
    EXPECT_EQ(services::NetCommonData::GetStoreMarket(core::StoreMarket::Unknown), "android");
    // A value outside the named markets falls back to "android", as Unknown does.
    EXPECT_EQ(services::NetCommonData::GetStoreMarket(static_cast<core::StoreMarket>(9)), "android");
}

}  // namespace
