/*
 * Runs a local HTTP host that stands in for the game's online services and talks to it through the
 * engine's own client over real sockets. The fixture starts a host for each test, and Fetch turns
 * the client's callback into a plain return value. Tests then look at both ends: the response the
 * client saw and the request the host stored. Faults set on the running host change later answers,
 * which is how timeouts, dropped connections and redirects are produced. The last test needs no
 * host and covers the command line options alone.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/net/gzip.h"
#include "engine/net/http_client.h"
#include "engine/window/image_file.h"
#include "tools/service_host/service_host.h"
#include "tools/service_host/service_host_options.h"

namespace {

// Starts from the default faults and lets the caller change what it needs. The parameter is a
// plain function pointer, so a lambda passed here must capture nothing.
tools::ServiceFaults FaultsWith(void (*set)(tools::ServiceFaults&)) {
    tools::ServiceFaults faults;
    set(faults);
    return faults;
}

using namespace std::chrono_literals;
using engine::HttpErrorKind;
using engine::HttpRequest;
using engine::HttpResponse;

// Each test owns a fresh host through the unique_ptr, while the static folder lives as long as the
// suite. Since hosts share that folder one after another, SetUp clears the stored requests;
// otherwise the counts from Find would include those of earlier tests.
class ServiceHostTest : public testing::Test {
protected:
    // One data folder for the suite, so the pictures are drawn once; each test starts with an
    // empty request store.
    static void SetUpTestSuite() {
        // The process id keeps test runs that overlap in time apart. Removing the folder first
        // clears what an earlier process with the same id may have left.
        folder = std::filesystem::temp_directory_path() / ("velloway-host-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
    }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder); }

    void SetUp() override {
        tools::ServiceHostOptions options;
        options.dataDir = folder;
        options.agePolicy = 2;
        options.campaignVersion = 7;
        auto started = tools::ServiceHost::Start(options);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use host
        // without checking it for null.
        ASSERT_TRUE(started.ok()) << started.error();
        host = std::move(*started);
        host->Requests().Clear();
    }

    // The callback runs while the client is being waited on, so the loop has to keep calling it
    // until a result is there. It gives up after 400 waits of at most 25 ms, ten seconds in all.
    // Without an answer it records a failure and returns a default response, so the caller carries
    // on with something it can read. Each call makes its own client, so no connection is carried
    // from one Fetch to the next.
    HttpResponse Fetch(HttpRequest request, engine::HttpClientSettings settings = {}) {
        engine::HttpClient client(settings);
        std::optional<HttpResponse> result;
        client.Send(std::move(request), [&](const HttpResponse& response) { result = response; });
        for (int i = 0; i < 400 && !result; ++i) client.WaitForActivity(25ms);
        EXPECT_TRUE(result.has_value());
        return result.value_or(HttpResponse{});
    }
    std::string Url(const std::string& path) const { return host->Address() + path; }

    static inline std::filesystem::path folder;
    std::unique_ptr<tools::ServiceHost> host;
};

TEST_F(ServiceHostTest, KeepsEveryFormAsItArrivedAndAnswersTheLogServer) {
    const auto response = Fetch(HttpRequest::PostForm(
        Url("/tamblin_ng/"), {{"reqData", R"({"COMMON":{"platform":"android","byEvent":"first"}})"}}));
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(nlohmann::json::parse(response.body)["result"], "success");

    // Text that is not JSON is answered with 400, yet the request is still stored, which the count
    // of two below depends on.
    const auto refused = Fetch(HttpRequest::PostForm(Url("/tamblin_ng/payment"), {{"reqData", "not json"}}));
    EXPECT_EQ(refused.status, 400);

    // Find goes by the start of the path here: asking for the folder also returns the request to
    // payment beneath it. The entries come in order of arrival, each with the status it was
    // answered with.
    const auto kept = host->Requests().Find("/tamblin_ng/");
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].method, "POST");
    ASSERT_EQ(kept[0].form.size(), 1u);
    EXPECT_EQ(kept[0].form[0].first, "reqData");
    EXPECT_EQ(kept[0].form[0].second, R"({"COMMON":{"platform":"android","byEvent":"first"}})");
    EXPECT_EQ(kept[0].status, 200);
    EXPECT_EQ(kept[1].path, "/tamblin_ng/payment");
    EXPECT_EQ(kept[1].status, 400);
}

TEST_F(ServiceHostTest, GameServerAnswersAPacketGzippedOnRequest) {
    const auto plain =
        Fetch(HttpRequest::PostForm(Url("/game/resume"), {{"device", "android"}, {"zip", "0"}}));
    const auto packet = nlohmann::json::parse(plain.body);
    EXPECT_EQ(packet["crypt_fail"], 0);
    EXPECT_TRUE(packet.contains("network_result"));
    EXPECT_TRUE(packet.contains("order"));

    // The client hands the body over still compressed, so it has to be inflated here before it can
    // be parsed.
    const auto zipped = Fetch(HttpRequest::PostForm(Url("/game/resume"), {{"zip", "1"}}));
    const auto inflated = engine::GzipInflate(zipped.body, 1 << 20);
    ASSERT_TRUE(inflated);
    EXPECT_EQ(nlohmann::json::parse(*inflated)["crypt_fail"], 0);

    // A set answer replaces the built packet for that name and comes back byte for byte.
    host->SetGameAnswer("resume", R"({"crypt_fail":1,"result":"fail"})");
    EXPECT_EQ(Fetch(HttpRequest::PostForm(Url("/game/resume"), {{"zip", "0"}})).body,
              R"({"crypt_fail":1,"result":"fail"})");
    host->SetGameAnswer("resume", "");
    EXPECT_TRUE(Fetch(HttpRequest::PostForm(Url("/game/resume"), {{"zip", "1"}})).body.empty());
}

TEST_F(ServiceHostTest, PromotionNamesPicturesItServesAndPolicyFollowsItsOption) {
    const auto answer =
        nlohmann::json::parse(Fetch(HttpRequest::PostForm(Url("/zel_xpm/get_xpm_info"),
                                                          {{"app_key", "velloway"}, {"device", "aos"}}))
                                  .body);
    EXPECT_EQ(answer["show_on"], 1);
    // The 7 is the campaign version given to the host in SetUp.
    EXPECT_EQ(answer["data_version"]["table_version"], 7);
    EXPECT_NE(answer["xpm_url"].get<std::string>().find('?'), std::string::npos);
    const auto& images = answer["xpm_image_info"];
    for (const char* name : {"icon_name", "banner_name", "front_popup_name"}) {
        // The address is the url and the name joined with nothing between them, so the url has to
        // bring its own trailing separator.
        HttpRequest get =
            HttpRequest::Get(images["url"].get<std::string>() + images[name].get<std::string>());
        get.bodyLimit = engine::HttpBodyLimit::Image;
        const auto picture = Fetch(get);
        ASSERT_EQ(picture.status, 200) << name;
        const auto decoded =
            engine::DecodeImage(std::vector<uint8_t>(picture.body.begin(), picture.body.end()));
        ASSERT_TRUE(decoded.ok()) << name;
        EXPECT_GT(decoded->width, 100) << name;
    }
    // The %2F stands for a slash, so once decoded the name would climb out of the pictures'
    // folder. It must be answered as not found.
    EXPECT_EQ(Fetch(HttpRequest::Get(Url("/zel_xpm/images/..%2Frequests.db"))).status, 404);

    // The campaign can be switched while the host runs: show_on was 1 above and is 0 in the next
    // answer.
    host->SetCampaign(false, 8);
    EXPECT_EQ(
        nlohmann::json::parse(Fetch(HttpRequest::PostForm(Url("/zel_xpm/get_xpm_info"), {})).body)["show_on"],
        0);

    // The ordered type keeps the keys as they were sent, so comparing the dump also checks their
    // order; plain json would sort them. Both 2s are the agePolicy set in SetUp.
    const auto policy = nlohmann::ordered_json::parse(
        Fetch(HttpRequest::PostForm(Url("/common/gg_family"), {{"studio_id", "VW"}, {"app_id", "0"}})).body);
    EXPECT_EQ(policy.dump(), R"({"popup_on_android":2,"popup_on_ios":2,"string_en":"","string_kr":""})");
}

TEST_F(ServiceHostTest, WebhookSinkChecksAddressAndHeaders) {
    const std::string good = Url("/connect-api/webhook/12345678/0123456789abcdef0123456789abcdef");
    const engine::HttpHeaderList headers = {{"Content-Type", "application/json"},
                                            {"Accept", "application/vnd.tosslab.jandi-v2+json"}};
    struct Case {
        const char* name;
        std::string url;
        engine::HttpHeaderList headers;
        int status;
    };
    // Each refused case changes one thing in the accepted request, so a wrong status points at one
    // check. The short team has four digits in place of eight, and the bad token is three letters
    // in place of 32 hexadecimal digits.
    const std::vector<Case> cases = {
        {"both headers", good, headers, 200},
        {"no Accept", good, {headers[0]}, 400},
        {"wrong content type", good, {{"Content-Type", "text/plain"}, headers[1]}, 400},
        {"short team", Url("/connect-api/webhook/1234/0123456789abcdef0123456789abcdef"), headers, 400},
        {"bad token", Url("/connect-api/webhook/12345678/xyz"), headers, 400},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Fetch(HttpRequest::PostRaw(c.url, R"({"body":"x"})", c.headers)).status, c.status)
            << c.name;
    }
}

TEST_F(ServiceHostTest, ABodyPastItsEndpointsLimitOrNestedTooDeepIsRefused) {
    const std::string webhook = Url("/connect-api/webhook/12345678/0123456789abcdef0123456789abcdef");
    const engine::HttpHeaderList headers = {{"Content-Type", "application/json"},
                                            {"Accept", "application/vnd.tosslab.jandi-v2+json"}};
    struct Case {
        const char* name;
        std::string body;
        int status;
    };
    // Size and depth are refused differently. 70000 characters exceed 64 KiB, which is 65536
    // bytes, and give 413. The 30000 opening and 30000 closing brackets make 60000 bytes, which
    // fits, so that body is refused for its depth with 400. Brackets inside a string do not count
    // as nesting, so the first body passes.
    const std::vector<Case> cases = {
        {"a message", R"({"body":"[[[[ in a string ]]]]"})", 200},
        {"over the webhook's 64 KiB", "{\"body\":\"" + std::string(70000, 'x') + "\"}", 413},
        {"3 MiB", std::string(3u << 20, '['), 413},
        {"nested within the limit", std::string(30000, '[') + std::string(30000, ']'), 400},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Fetch(HttpRequest::PostRaw(webhook, c.body, headers)).status, c.status) << c.name;
    }
}

// Connections that are opened and then send nothing do not keep the host from answering.
TEST_F(ServiceHostTest, HeldConnectionsLeaveRoomForNormalRequests) {
    const auto address = host->Address();
    // The port follows the last colon; searching from the front would find the one after the
    // scheme.
    const int port = std::stoi(address.substr(address.rfind(':') + 1));
    std::vector<int> held;
    for (int i = 0; i < 200; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A connect succeeds once the system has queued the connection, even before the host
        // accepts it. The count below therefore shows that 200 connections are open, not that the
        // host is serving them.
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0) held.push_back(fd);
    }
    ASSERT_EQ(held.size(), 200u);
    // Answered within Fetch's ten seconds, while every held connection is still open.
    EXPECT_EQ(Fetch(HttpRequest::Get(Url("/reachability"))).status, 200);
    for (const int fd : held) ::close(fd);
}

TEST_F(ServiceHostTest, FaultsChangeEveryAnswer) {
    EXPECT_EQ(Fetch(HttpRequest::Get(Url("/reachability"))).body, tools::ServiceHost::REACHABILITY_TEXT);

    // What a fault looks like from the client's side. A status of 0 goes with the cases where no
    // usable response arrived, and json tells whether the body still parses.
    struct Case {
        const char* name;
        tools::ServiceFaults faults;
        HttpErrorKind error;
        int status;
        bool json;
    };
    engine::HttpClientSettings impatient;
    // The limit has to stay below the 600 ms of the slow case, or that answer would arrive in
    // time. It also ends the silent case quickly.
    impatient.totalTimeoutSeconds = 0.2;
    const std::vector<Case> cases = {
        {"status", FaultsWith([](tools::ServiceFaults& f) { f.status = 503; }), HttpErrorKind::None, 503,
         true},
        {"garbage", FaultsWith([](tools::ServiceFaults& f) { f.garbage = true; }), HttpErrorKind::None, 200,
         false},
        {"dropped", FaultsWith([](tools::ServiceFaults& f) { f.failRate = 1.0; }), HttpErrorKind::Error, 0,
         false},
        {"slow", FaultsWith([](tools::ServiceFaults& f) { f.delayMs = 600; }), HttpErrorKind::TimedOut, 0,
         false},
        {"closed unanswered", FaultsWith([](tools::ServiceFaults& f) { f.closeAfterReadPath = "/common/"; }),
         HttpErrorKind::Error, 0, false},
        {"silent", FaultsWith([](tools::ServiceFaults& f) { f.silent = true; }), HttpErrorKind::TimedOut, 0,
         false},
        {"redirected on this host", FaultsWith([](tools::ServiceFaults& f) { f.redirectStatus = 307; }),
         HttpErrorKind::None, 200, true},
        {"redirected elsewhere", FaultsWith([](tools::ServiceFaults& f) {
             // The same 307 without a target leads back to this host and ends in 200. With a
             // target on another port, the request ends as an error with no status.
             f.redirectStatus = 307;
             f.redirectTarget = "http://127.0.0.1:9";
         }),
         HttpErrorKind::Error, 0, false},
    };
    for (const Case& c : cases) {
        // The whole set is replaced each time, so the 503 of the first case is gone when the
        // second expects 200.
        host->SetFaults(c.faults);
        const auto response = Fetch(HttpRequest::PostForm(Url("/common/gg_family"), {}), impatient);
        EXPECT_EQ(response.error, c.error) << c.name << ": " << response.errorText;
        EXPECT_EQ(response.status, c.status) << c.name;
        // With exceptions turned off, parse returns a discarded value for bad input, so an empty
        // or garbage body counts as not JSON and does not throw.
        EXPECT_EQ(!nlohmann::json::parse(response.body, nullptr, false).is_discarded(), c.json) << c.name;
    }
    host->SetFaults({});
    EXPECT_EQ(Fetch(HttpRequest::PostForm(Url("/common/gg_family"), {})).status, 200);
}

// One client for the whole test: its second request finds the first one's connection kept alive,
// which is where a transport re-sends a request on its own.
TEST_F(ServiceHostTest, APostTheServerTookAndDroppedArrivesOnceAndEndsAsAnError) {
    engine::HttpClientSettings settings;
    settings.totalTimeoutSeconds = 2.0;
    engine::HttpClient client(settings);
    // Differs from Fetch in sharing the client above and in recording no failure when nothing
    // arrives. Its 200 waits of at most 25 ms add up to five seconds, more than the client's limit
    // of two, which leaves the client time to report its own timeout.
    const auto fetch = [&](HttpRequest request) {
        std::optional<HttpResponse> result;
        client.Send(std::move(request), [&](const HttpResponse& response) { result = response; });
        for (int i = 0; i < 200 && !result; ++i) client.WaitForActivity(25ms);
        return result.value_or(HttpResponse{});
    };
    ASSERT_EQ(fetch(HttpRequest::Get(Url("/reachability"))).status, 200);
    ASSERT_EQ(fetch(HttpRequest::PostForm(Url("/tamblin_ng/"), {{"reqData", "{}"}})).status, 200);

    // The host reads a request to this path and then closes the connection without answering, so
    // the client cannot tell from the connection whether the request was handled.
    host->SetFaults(FaultsWith([](tools::ServiceFaults& f) { f.closeAfterReadPath = "/game/payment"; }));
    const HttpResponse dropped = fetch(HttpRequest::PostForm(Url("/game/payment"), {{"order_id", "x"}}));
    EXPECT_EQ(dropped.error, HttpErrorKind::Error) << dropped.errorText;
    // A payment the server may already hold differs from one that never left, so the error text
    // has to mention the sending.
    EXPECT_NE(dropped.errorText.find("sent"), std::string::npos) << dropped.errorText;
    // The host stores the request although it never answers it, so a silent second sending would
    // show up here as 2.
    EXPECT_EQ(host->Requests().Find("/game/payment").size(), 1u);

    // A reused connection that takes a request and never answers it timed out; it was connected.
    host->SetFaults(FaultsWith([](tools::ServiceFaults& f) { f.silent = true; }));
    HttpRequest probe = HttpRequest::Get(Url("/reachability"));
    // The request carries a limit of its own, 0.3 seconds against the client's 2.
    probe.totalTimeoutSeconds = 0.3;
    const HttpResponse unanswered = fetch(std::move(probe));
    EXPECT_EQ(unanswered.error, HttpErrorKind::TimedOut) << unanswered.errorText;
}

TEST(ServiceHostOptions, ParseEveryOptionAndRefuseBadOnes) {
    // The options --garbage and --silent are switches without a value, so what follows them is
    // read as the next option. The others here take the argument after them.
    auto parsed = tools::ParseServiceHostArguments(
        {"--port",      "8765",     "--data-dir",         "d",   "--age-policy",  "3",
         "--campaign",  "off",      "--campaign-version", "4",   "--delay-ms",    "20",
         "--fail-rate", "0.5",      "--status",           "500", "--garbage",     "--close-after-read",
         "/game/",      "--silent", "--redirect",         "307", "--redirect-to", "http://127.0.0.1:9"});
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    const auto& o = parsed->options;
    EXPECT_EQ(o.port, 8765);
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.agePolicy, 3);
    EXPECT_FALSE(o.campaignOn);
    EXPECT_EQ(o.campaignVersion, 4);
    EXPECT_EQ(o.faults.delayMs, 20);
    EXPECT_DOUBLE_EQ(o.faults.failRate, 0.5);
    EXPECT_EQ(o.faults.status, 500);
    EXPECT_TRUE(o.faults.garbage);
    EXPECT_EQ(o.faults.closeAfterReadPath, "/game/");
    EXPECT_TRUE(o.faults.silent);
    EXPECT_EQ(o.faults.redirectStatus, 307);
    EXPECT_EQ(o.faults.redirectTarget, "http://127.0.0.1:9");
    // Among the refused: a probability above 1, a campaign word that is neither on nor off, an
    // option whose value is left out, a redirect status outside the 3xx codes, and a path without
    // a leading slash.
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"--age-policy", "4"},
                                               {"--fail-rate", "2"},
                                               {"--campaign", "maybe"},
                                               {"--port"},
                                               {"--status", "42"},
                                               {"--redirect", "200"},
                                               {"--close-after-read", "x"},
                                               {"--nope"}}) {
        EXPECT_FALSE(tools::ParseServiceHostArguments(bad).ok()) << bad[0];
    }
}

}  // namespace
