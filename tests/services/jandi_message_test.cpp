/*
 * Follows a JANDI message from the built event through its JSON text to the posted request, and
 * checks which webhook addresses are accepted. The first two tests use only the static builders,
 * so no transport is involved. The sending test puts a recording HttpPost under the manager and
 * reads back what was captured. The last two feed addresses to the validator, and the final one
 * gives the same addresses to core::Settings, so that the two checks cannot drift apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/config/settings.h"
#include "services/analytics/app_event_manager.h"

namespace {

using services::AppEventParams;

// Takes the place of the network: PostRaw stores the request and returns at once, so a test can
// count posts straight after the call that made them.
class RecordingHttpPost : public services::HttpPost {
public:
    struct Post {
        std::string url;
        std::string body;
        services::HttpHeaders headers;
    };
    std::vector<Post> posts;
    void PostRaw(const std::string& url, const std::string& body,
                 const services::HttpHeaders& headers) override {
        posts.push_back({url, body, headers});
    }
};

// Compared as a whole, so an extra or missing header fails a test just as a wrong value does.
const services::HttpHeaders kJandiHeaders = {{"Content-Type", "application/json"},
                                             {"Accept", "application/vnd.tosslab.jandi-v2+json"}};
// Eight digits, then 32 hex digits in both letter cases, so the validator test also covers
// capitals A to F.
const std::string kWebhook =
    "https://wh.jandi.com/connect-api/webhook/12345678/0123456789abcdef0123456789ABCDEF";

TEST(JandiMessageTest, WithoutParametersOrValueThereAreExactlyTheTwoFixedEntries) {
    const auto request = services::AppEventManager::BuildJandiRequest(
        services::AppEventManager::BuildJandiAppEvent("LEVEL_STARTED", std::nullopt, nullptr, "dev-1"));
    // Comparing raw text pins the key order, description before title. An absent value is sent as
    // the text "null"; its entry is not dropped.
    EXPECT_EQ(request.body,
              R"({"body":"LEVEL_STARTED","connectColor":"#FAC11B","connectInfo":[)"
              R"({"description":"dev-1","title":"Device ID"},{"description":"null","title":"_vts"}]})");
    EXPECT_EQ(request.headers, kJandiHeaders);
}

TEST(JandiMessageTest, TheValueAndEveryParameterFollowAsTextInTheMapsOrder) {
    AppEventParams params;
    // ZETA is set before ALPHA on purpose: a map that sorted its keys would swap them and fail the
    // comparison below.
    params.Set("ZETA", 7).Set("ALPHA", 0.25f).Set("FLAG", false).Set("PLACE", "Bonus Jewel");
    const auto message =
        services::AppEventManager::BuildJandiAppEvent("REWARD_AD_WATCHED", 1.0f, &params, "dev-1");
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& info : message.connectInfo) entries.emplace_back(info.title, info.description);
    EXPECT_EQ(entries, (std::vector<std::pair<std::string, std::string>>{{"Device ID", "dev-1"},
                                                                         {"_vts", "1"},
                                                                         {"ZETA", "7"},
                                                                         {"ALPHA", "0.25"},
                                                                         {"FLAG", "False"},
                                                                         {"PLACE", "Bonus Jewel"}}));
}

TEST(JandiMessageTest, SendingPostsOnceToTheWebhookAndNotAtAllWithoutOne) {
    RecordingHttpPost http;
    services::AppEventManager(http, "", "dev-1").SendAppEventToJandi("LEVEL_STARTED");
    EXPECT_TRUE(http.posts.empty());

    services::AppEventManager(http, kWebhook, "dev-1").SendAppEventToJandi("LEVEL_STARTED", 1.0f);
    // An ASSERT, because posts[0] is read next and would be out of range if nothing had been
    // posted.
    ASSERT_EQ(http.posts.size(), 1u);
    EXPECT_EQ(http.posts[0].url, kWebhook);
    EXPECT_EQ(http.posts[0].headers, kJandiHeaders);
    EXPECT_NE(http.posts[0].body.find(R"({"description":"1","title":"_vts"})"), std::string::npos);
}

TEST(JandiMessageTest, WebhookAddressesAreCheckedWithoutRepeatingTheToken) {
    EXPECT_TRUE(services::ValidateJandiWebhookUrl(kWebhook).ok());
    const std::string token = "0123456789abcdef0123456789abcdef";
    // Each address breaks one rule: the scheme, an empty host, the path, seven digits instead of
    // eight, 31 token characters instead of 32, and 32 characters that end in a non-hex g.
    for (const std::string& bad : std::vector<std::string>{
             "ftp://wh.jandi.com/connect-api/webhook/12345678/" + token,
             "https:///connect-api/webhook/12345678/" + token,
             "https://wh.jandi.com/hooks/12345678/" + token,
             "https://wh.jandi.com/connect-api/webhook/1234567/" + token,
             "https://wh.jandi.com/connect-api/webhook/12345678/" + token.substr(1),
             "https://wh.jandi.com/connect-api/webhook/12345678/" + token.substr(1) + "g",
         }) {
        const auto result = services::ValidateJandiWebhookUrl(bad);
        ASSERT_FALSE(result.ok()) << bad;
        // Searches for characters 1 to 20 of the token because that slice occurs in all six
        // addresses. The last two lack the first character, so a search for the full token could
        // never match there.
        EXPECT_EQ(result.error().find(token.substr(1, 20)), std::string::npos);
    }
}

// The setting's check and the manager's agree: the token goes in the clear only to this machine.
TEST(JandiMessageTest, TheSettingAndTheManagerAcceptTheSameAddresses) {
    const std::string path = "/connect-api/webhook/12345678/0123456789abcdef0123456789abcdef";
    const struct {
        std::string url;
        bool accepted;
    } cases[] = {
        {"https://wh.jandi.com" + path, true},
        {"http://127.0.0.1:8765" + path, true},
        {"http://localhost" + path, true},
        {"http://[::1]:9" + path, true},
        {"http://wh.jandi.com" + path, false},
        {"http://127.0.0.2" + path, false},
        {"http://localhost.evil.example" + path, false},
    };
    for (const auto& c : cases) {
        core::Settings settings;
        settings.crk = "Pw4Ghu8Rk2XcbeqvLMaYtnsJF";
        settings.bundleName = "com.velloway.game";
        settings.jandiWebhookUrl = c.url;
        EXPECT_EQ(services::ValidateJandiWebhookUrl(c.url).ok(), c.accepted) << c.url;
        // The settings' other checks come after this one; only its verdict matters here.
        const auto valid = settings.Validate();
        const bool refused = !valid.ok() && valid.error().find("JandiWebhookURL") != std::string::npos;
        EXPECT_EQ(!refused, c.accepted) << c.url;
    }
}

}  // namespace
