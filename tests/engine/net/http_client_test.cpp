/*
 * Exercises the engine's HTTP client end to end against HTTP servers running in the same process
 * on 127.0.0.1. A test sends a request, then drives the client from its own thread until the
 * completion callback stores the response, and finally compares that response with what the
 * server's handlers recorded. Failures arrive through the same callback as answers, told apart by
 * an error kind. The redirect rules, URL joining and form coding are also checked directly through
 * table-driven calls without a network. The last client tests go through engine frames, where a
 * component's coroutine awaits the request.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <any>
#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/net/http_awaitable.h"
#include "engine/net/http_client.h"
#include "engine/net/http_redirect.h"
#include "engine/net/http_stage.h"
#include "engine/net/url.h"
#include "engine/platform/log.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "engine/trace/trace_writer.h"

namespace {

using namespace std::chrono_literals;
using engine::HttpErrorKind;
using engine::HttpRequest;
using engine::HttpResponse;

// A loopback server on a free port, answering on its own thread for the life of the test.
class LoopbackServer {
public:
    LoopbackServer() {
        // Handlers run on the server's threads and record what arrived before answering, so a test
        // reads lastBody and lastHeaders only after its response has come back.
        server.Post("/echo", [this](const httplib::Request& request, httplib::Response& response) {
            lastBody = request.body;
            lastHeaders = request.headers;
            response.set_header("X-Answer", "yes");
            response.set_content("echo:" + request.body, "text/plain");
        });
        // The caller picks the exact body size, which lets the cap tests land on either side of a
        // limit by one byte.
        server.Get("/big", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(std::string(std::stoul(request.get_param_value("bytes")), 'x'),
                                 "text/plain");
        });
        // The 1.5 second delay is far longer than the 0.3 second total timeout used below, and
        // long enough for a test to cancel a request while it is still pending.
        server.Get("/slow", [](const httplib::Request&, httplib::Response& response) {
            std::this_thread::sleep_for(1500ms);
            response.set_content("late", "text/plain");
        });
        // The number in the path is how many redirects remain: /hop/3 leads to /hop/2, /hop/1 and
        // /hop/0, so three redirects come before "arrived".
        server.Get(R"(/hop/(\d+))", [this](const httplib::Request& request, httplib::Response& response) {
            const int left = std::stoi(request.matches[1]);
            if (left == 0) {
                response.set_content("arrived", "text/plain");
            } else {
                response.set_redirect(Url("/hop/" + std::to_string(left - 1)));
            }
        });
        server.Get("/to-file", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("file:///etc/hostname");
        });
        // "/redirect/CODE?to=URL" answers CODE to URL, for GET and POST alike.
        const auto redirect = [this](const httplib::Request& request, httplib::Response& response) {
            ++redirectsServed;
            // The status comes from the path and the Location from the query, so one handler
            // serves every redirect row. The target must be URL-encoded by the test to survive as
            // a single parameter.
            response.status = std::stoi(request.matches[1]);
            response.set_header("Location", request.get_param_value("to"));
        };
        server.Get(R"(/redirect/(\d+))", redirect);
        server.Post(R"(/redirect/(\d+))", redirect);
        // GET answers "got" where POST answers "echo:" plus its body. After a redirect, the text
        // alone therefore shows which method reached the target.
        server.Get("/echo", [this](const httplib::Request& request, httplib::Response& response) {
            lastHeaders = request.headers;
            response.set_content("got", "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("no", "text/plain");
        });
        // Binding happens before the thread starts, so the port is already known and Url() works
        // as soon as the constructor returns.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // Waits for the listening thread to come up, for at most 500 rounds of 2 ms, about one
        // second.
        for (int i = 0; i < 500 && !server.is_running(); ++i) std::this_thread::sleep_for(2ms);
    }
    ~LoopbackServer() {
        // Stopping makes listen_after_bind() return. Without it the join below would wait forever,
        // and the thread must be joined before the members its handlers use are destroyed.
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::string lastBody;
    httplib::Headers lastHeaders;
    std::atomic<int> redirectsServed{0};
};

// Sends one request and polls until it ends (bounded).
std::optional<HttpResponse> Fetch(engine::HttpClient& client, HttpRequest request) {
    std::optional<HttpResponse> result;
    client.Send(std::move(request), [&](const HttpResponse& response) { result = response; });
    // The callback runs from inside WaitForActivity, on this thread. The loop gives up after 200
    // rounds of at most 25 ms, about five seconds, and then returns an empty optional; a failed
    // request instead returns a response with its error set.
    for (int i = 0; i < 200 && !result; ++i) client.WaitForActivity(25ms);
    return result;
}

// Each sink line must be one complete JSON document, since parse() throws on anything else. The
// ordered type keeps keys as written, so a later dump() can check field order too.
std::vector<nlohmann::ordered_json> TraceRows(const std::vector<std::string>& lines) {
    std::vector<nlohmann::ordered_json> rows;
    for (const std::string& line : lines) rows.push_back(nlohmann::ordered_json::parse(line));
    return rows;
}

TEST(HttpClient, PostsAFormInOrderAndTracesBothEnds) {
    LoopbackServer server;
    engine::TraceWriter trace;
    std::vector<std::string> lines;
    // The sink receives a view, so each line is copied into a string that outlives the call.
    trace.OpenSink([&](std::string_view line) { lines.emplace_back(line); });
    engine::HttpClient client({}, &trace);

    const auto response =
        Fetch(client,
              HttpRequest::PostForm(server.Url("/echo"), {{"zeta", "1"}, {"alpha", "a b&c=d"}, {"k", "é"}}));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->error, HttpErrorKind::None);
    EXPECT_EQ(response->status, 200);
    // Fields keep the order given rather than being sorted, and reserved characters are
    // percent-encoded: the space becomes %20, & becomes %26, = becomes %3D, and é becomes its two
    // UTF-8 bytes, %C3%A9.
    EXPECT_EQ(response->body, "echo:zeta=1&alpha=a%20b%26c%3Dd&k=%C3%A9");
    // The server sent "X-Answer"; finding it in lower case shows that header lookup ignores case.
    EXPECT_EQ(response->Header("x-answer").value_or(""), "yes");
    // The body is sent without an Expect header, that is, without asking the server for a
    // 100-continue first.
    EXPECT_EQ(server.lastHeaders.count("Expect"), 0u);
    EXPECT_EQ(server.lastHeaders.find("Content-Type")->second, "application/x-www-form-urlencoded");

    const auto rows = TraceRows(lines);
    // One request gives two rows, one at the start and one at the end, tied together by the same
    // id.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["kind"], "http");
    EXPECT_EQ(rows[0]["method"], "POST");
    EXPECT_EQ(rows[0]["url"], server.Url("/echo"));
    // The trace holds the field values as the caller gave them, not their percent-encoded form.
    EXPECT_EQ(rows[0]["fields"].dump(), R"({"zeta":"1","alpha":"a b&c=d","k":"é"})");
    EXPECT_EQ(rows[1]["kind"], "http_done");
    EXPECT_EQ(rows[1]["id"], rows[0]["id"]);
    EXPECT_EQ(rows[1]["status"], 200);
    // This counts the answer's bytes, not the request's: the 35-byte form comes back with the
    // prefix "echo:", making 40.
    EXPECT_EQ(rows[1]["bytes"], response->body.size());
    EXPECT_EQ(rows[1]["error"], "none");
}

TEST(HttpClient, RawBodyKeepsCallerHeadersButNeverTwoLengths) {
    LoopbackServer server;
    engine::HttpClient client;
    // The two accented letters take two bytes each, so this body has 18 characters but 20 bytes,
    // and a length counted in characters would be wrong.
    const std::string body = R"({"body":"ünïcode"})";
    const auto response =
        Fetch(client,
              HttpRequest::PostRaw(
                  server.Url("/echo"), body,
                  {{"Content-Type", "application/json"}, {"Content-Length", "999"}, {"Bad\r\nHeader", "x"}}));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
    EXPECT_EQ(server.lastBody, body);
    EXPECT_EQ(server.lastHeaders.find("Content-Type")->second, "application/json");
    // The caller's "999" is dropped in favour of the real byte count.
    EXPECT_EQ(server.lastHeaders.find("Content-Length")->second, std::to_string(body.size()));
    EXPECT_EQ(server.lastHeaders.count("Expect"), 0u);
    // Both halves of the name are searched for, because a line break sent as it stands would split
    // the header into two lines, one with "Bad" and one starting with "Header".
    for (const auto& [name, value] : server.lastHeaders) {
        EXPECT_EQ(name.find("Bad"), std::string::npos) << "a header with a line break is not sent";
        EXPECT_EQ(name.find("Header"), std::string::npos);
    }
}

TEST(HttpClient, SecretsAreMaskedInTraceAndLog) {
    const std::string token = "0123456789abcdef0123456789abcdef";
    LoopbackServer server;
    engine::TraceWriter trace;
    std::vector<std::string> lines;
    trace.OpenSink([&](std::string_view line) { lines.emplace_back(line); });
    trace.SetSecrets({token});
    // The log's secrets are set statically and apart from the trace's, so each output has to be
    // given the token.
    engine::Log::SetSecrets({token});
    std::vector<std::string> logged;
    engine::ScopedLogSink sink(engine::LogLevel::Debug,
                               [&](const engine::LogRecord& record) { logged.emplace_back(record.message); });
    engine::HttpClient client({}, &trace);
    (void)Fetch(client, HttpRequest::PostRaw(server.Url("/echo?token=" + token), "t=" + token));
    (void)Fetch(client, HttpRequest::Get("http://127.0.0.1:1/connect-api/webhook/12345678/" + token));
    // The log's list outlives this test, so it is emptied before the first ASSERT, which could
    // return early and leave masking on for later tests.
    engine::Log::SetSecrets({});

    // Two requests with two rows each: the one to port 1 also gets its closing row.
    ASSERT_EQ(lines.size(), 4u);
    for (const std::string& line : lines) EXPECT_EQ(line.find(token), std::string::npos) << line;
    EXPECT_NE(lines[0].find("token=***"), std::string::npos);
    // Must hold before logged.back() is used below, which is undefined on an empty vector.
    ASSERT_FALSE(logged.empty());
    for (const std::string& line : logged) EXPECT_EQ(line.find(token), std::string::npos) << line;
    // Only the secret itself is replaced; the number in front of it stays readable.
    EXPECT_NE(logged.back().find("/webhook/12345678/***"), std::string::npos) << logged.back();
}

struct FailureCase {
    const char* name;
    std::string path;
    engine::HttpClientSettings settings;
    engine::HttpBodyLimit limit;
    HttpErrorKind error;
    // Rows that end in an error expect 0 here, even when the server had sent a status, as with the
    // body past the cap.
    int status;
};

TEST(HttpClient, EndsEachWayWithItsKind) {
    LoopbackServer server;
    engine::HttpClientSettings shortWait;
    shortWait.totalTimeoutSeconds = 0.3;
    engine::HttpClientSettings smallCap;
    smallCap.maxBodyBytes = 1000;
    smallCap.maxImageBytes = 5000;
    // A 404 is a finished answer, not an error. The caps include their limit: 1000 bytes pass and
    // 1001 fail, while 4000 bytes pass as an image because that cap is 5000. /hop/3 uses up the
    // three redirects allowed, and /hop/4 would need one more.
    const std::vector<FailureCase> cases = {
        {"error status still finishes",
         "/missing",
         {},
         engine::HttpBodyLimit::Default,
         HttpErrorKind::None,
         404},
        {"slow answer times out", "/slow", shortWait, engine::HttpBodyLimit::Default, HttpErrorKind::TimedOut,
         0},
        {"body at the cap", "/big?bytes=1000", smallCap, engine::HttpBodyLimit::Default, HttpErrorKind::None,
         200},
        {"body past the cap", "/big?bytes=1001", smallCap, engine::HttpBodyLimit::Default,
         HttpErrorKind::Error, 0},
        {"images have their own cap", "/big?bytes=4000", smallCap, engine::HttpBodyLimit::Image,
         HttpErrorKind::None, 200},
        {"three redirects on the same server are followed",
         "/hop/3",
         {},
         engine::HttpBodyLimit::Default,
         HttpErrorKind::None,
         200},
        {"a fourth is not", "/hop/4", {}, engine::HttpBodyLimit::Default, HttpErrorKind::Error, 0},
        {"no redirect to other protocols",
         "/to-file",
         {},
         engine::HttpBodyLimit::Default,
         HttpErrorKind::Error,
         0},
    };
    for (const FailureCase& c : cases) {
        // Settings are given at construction, so each row gets its own client.
        engine::HttpClient client(c.settings);
        HttpRequest request = HttpRequest::Get(server.Url(c.path));
        request.bodyLimit = c.limit;
        const auto response = Fetch(client, request);
        ASSERT_TRUE(response) << c.name;
        EXPECT_EQ(response->error, c.error) << c.name << ": " << response->errorText;
        EXPECT_EQ(response->status, c.status) << c.name;
        // A failed request hands over no partial body, so a caller cannot mistake a cut-off answer
        // for a whole one.
        if (c.error != HttpErrorKind::None) {
            EXPECT_TRUE(response->body.empty()) << c.name;
        }
    }
}

TEST(HttpClient, RefusedAddressesFailAtTheNextPollNotInsideSend) {
    engine::HttpClient client;
    for (const char* url : {"ftp://127.0.0.1/x", "file:///etc/passwd", ""}) {
        std::optional<HttpResponse> result;
        client.Send(HttpRequest::Get(url), [&](const HttpResponse& response) { result = response; });
        // Send reports nothing itself, even for an address it can refuse at once. The callback
        // first runs in Poll(), so a caller is never re-entered from its own Send.
        EXPECT_FALSE(result) << url;
        client.Poll();
        ASSERT_TRUE(result) << url;
        EXPECT_EQ(result->error, HttpErrorKind::Error) << url;
    }
}

TEST(HttpClient, AClosedPortCouldNotConnect) {
    int port = 0;
    {
        // Starting and destroying a server yields a port that was just in use and now has no
        // listener. The inner block must end before the request is sent.
        LoopbackServer closed;
        port = closed.port;
    }
    engine::HttpClient client;
    const auto response = Fetch(client, HttpRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/"));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->error, HttpErrorKind::CouldNotConnect);
    EXPECT_STREQ(engine::HttpErrorKindName(response->error), "could-not-connect");
    EXPECT_FALSE(response->errorText.empty());
}

// Through a real server: what each redirect does to a GET and to a POST, and what the second
// server (another port: another origin) receives.
TEST(HttpClient, RedirectsKeepTheMethodTheBodyAndTheServer) {
    LoopbackServer server;
    LoopbackServer elsewhere;
    struct Case {
        const char* name;
        bool post;
        int status;
        std::string target;
        HttpErrorKind error;
        std::string body;
    };
    // "echo:order=1" proves that the POST stayed a POST and kept its form; "got" would mean it had
    // turned into a GET. The client refuses a 302 or 303 for a POST rather than changing its
    // method.
    const std::vector<Case> cases = {
        {"a GET follows a 302 on its server", false, 302, server.Url("/echo"), HttpErrorKind::None, "got"},
        {"relative locations too", false, 301, "/echo", HttpErrorKind::None, "got"},
        {"a POST follows a 307 with its body", true, 307, server.Url("/echo"), HttpErrorKind::None,
         "echo:order=1"},
        {"and a 308", true, 308, server.Url("/echo"), HttpErrorKind::None, "echo:order=1"},
        {"a POST follows no 302", true, 302, server.Url("/echo"), HttpErrorKind::Error, ""},
        {"nor a 303", true, 303, server.Url("/echo"), HttpErrorKind::Error, ""},
        {"a POST's 307 to another server is refused", true, 307, elsewhere.Url("/echo"), HttpErrorKind::Error,
         ""},
        {"a GET's too", false, 302, elsewhere.Url("/echo"), HttpErrorKind::Error, ""},
    };
    // One client serves all rows, so a refused redirect must not affect the requests after it.
    engine::HttpClient client;
    for (const Case& c : cases) {
        const std::string url =
            server.Url("/redirect/" + std::to_string(c.status) + "?to=" + engine::UrlEncode(c.target));
        const auto response =
            Fetch(client, c.post ? HttpRequest::PostForm(url, {{"order", "1"}}) : HttpRequest::Get(url));
        ASSERT_TRUE(response) << c.name;
        EXPECT_EQ(response->error, c.error) << c.name << ": " << response->errorText;
        EXPECT_EQ(response->body, c.body) << c.name;
        if (c.error != HttpErrorKind::None) {
            // The error text has to name both the status and the refused target, so that the log
            // explains why the request ended.
            EXPECT_NE(response->errorText.find(std::to_string(c.status)), std::string::npos) << c.name;
            EXPECT_NE(response->errorText.find(c.target), std::string::npos) << c.name;
        }
    }
    // Only the /echo handlers fill lastHeaders, and /echo is the target of both cross-server rows,
    // so an empty map shows that neither was followed.
    EXPECT_TRUE(elsewhere.lastHeaders.empty()) << "nothing reaches the other server";
}

TEST(HttpRedirect, DecidesByMethodOriginAndCount) {
    using Kind = engine::RedirectStep::Kind;
    using engine::HttpMethod;
    struct Case {
        HttpMethod method;
        const char* from;
        int status;
        const char* location;
        // The number of redirects already followed. With the limit of 3 passed below, 0 may go on
        // and 3 is refused.
        int sofar;
        Kind kind;
    };
    const std::vector<Case> cases = {
        {HttpMethod::Get, "http://a:80/x", 200, "http://a/y", 0, Kind::NotARedirect},
        {HttpMethod::Get, "http://a/x", 304, "http://a/y", 0, Kind::NotARedirect},
        {HttpMethod::Get, "http://a/x", 302, "", 0, Kind::NotARedirect},
        {HttpMethod::Get, "http://a/x", 302, "http://A:80/y", 0, Kind::Follow},
        {HttpMethod::Get, "http://a/x", 302, "http://a/y", 3, Kind::Refuse},
        {HttpMethod::Get, "https://a/x", 301, "http://a/y", 0, Kind::Refuse},
        {HttpMethod::Get, "https://a/x", 308, "https://a:443/y", 0, Kind::Follow},
        {HttpMethod::Get, "http://a/x", 307, "http://a:8080/y", 0, Kind::Refuse},
        {HttpMethod::Get, "http://a/x", 307, "http://a.evil/y", 0, Kind::Refuse},
        {HttpMethod::Post, "http://a/x", 301, "http://a/y", 0, Kind::Refuse},
        {HttpMethod::Post, "http://a/x", 307, "y", 0, Kind::Follow},
        {HttpMethod::Post, "http://u@a/x", 308, "//b/y", 0, Kind::Refuse},
    };
    for (const Case& c : cases) {
        const engine::RedirectStep step =
            engine::DecideRedirect(c.method, c.from, c.status, c.location, c.sofar, 3);
        EXPECT_EQ(step.kind, c.kind) << c.from << " " << c.status << " " << c.location << ": " << step.reason;
    }
    // A relative location replaces the last path segment: "d?e" against /b/c gives /b/d?e.
    EXPECT_EQ(engine::DecideRedirect(HttpMethod::Post, "http://a/b/c", 307, "d?e", 0, 3).url,
              "http://a/b/d?e");
}

TEST(JoinUrl, OneSlashBetweenBaseAndPathAndNoPathTwice) {
    // The path is left out only when the base's own path already ends with all of it. A longer
    // path that merely begins with the base's last segment is appended whole, and a host name that
    // equals the path does not count. Extra trailing slashes collapse, so "/game//" and "/resume"
    // give "/game/resume". An empty base gives an empty result.
    const std::vector<std::array<const char*, 3>> cases = {
        {"http://h:1", "/tamblin_ng/", "http://h:1/tamblin_ng/"},
        {"http://h:1/", "/tamblin_ng/", "http://h:1/tamblin_ng/"},
        {"http://h:1/tamblin_ng/", "/tamblin_ng/", "http://h:1/tamblin_ng/"},
        {"http://h:1/tamblin_ng", "/tamblin_ng/", "http://h:1/tamblin_ng/"},
        {"http://h:1/game", "payment", "http://h:1/game/payment"},
        {"http://h:1/game/", "payment", "http://h:1/game/payment"},
        {"http://h:1/game//", "/resume", "http://h:1/game/resume"},
        {"http://h:1/x/tamblin_ng/", "tamblin_ng/payment", "http://h:1/x/tamblin_ng/tamblin_ng/payment"},
        {"http://tamblin_ng", "/tamblin_ng/", "http://tamblin_ng/tamblin_ng/"},
        {"", "/common/gg_family", ""},
    };
    for (const auto& [base, path, joined] : cases)
        EXPECT_EQ(engine::JoinUrl(base, path), joined) << base << " + " << path;
}

TEST(HttpClient, EveryRequestSaysWhoSendsIt) {
    LoopbackServer server;
    engine::HttpClient client;
    ASSERT_TRUE(Fetch(client, HttpRequest::Get(server.Url("/echo"))));
    const auto agent = server.lastHeaders.find("User-Agent");
    // Checked with ASSERT because the iterator is dereferenced on the next line.
    ASSERT_NE(agent, server.lastHeaders.end());
    EXPECT_EQ(agent->second, std::string("velloway/") + VELLOWAY_VERSION + " (Linux)");
}

// The heavy reading of an answer happens on a worker, and its result comes with the completion
// on the polling thread, in the same poll-to-completion order as any other answer.
TEST(HttpClient, AnswersArePreparedOffThePollingThread) {
    LoopbackServer server;
    engine::HttpClient client;
    HttpRequest request = HttpRequest::Get(server.Url("/big?bytes=10"));
    // Drain() is called from this thread, so this is the id the completion should see and the
    // worker should not.
    const std::thread::id poller = std::this_thread::get_id();
    request.prepare = [](const HttpResponse& response) -> std::any {
        return std::make_pair(std::this_thread::get_id(), response.body.size());
    };
    std::optional<std::thread::id> completedOn;
    std::optional<std::pair<std::thread::id, size_t>> prepared;
    client.Send(std::move(request), [&](const HttpResponse& response) {
        completedOn = std::this_thread::get_id();
        // Prepared must be asked for exactly the pair type that the prepare function put in its
        // std::any; the pointer is tested before it is read.
        if (const auto* result = response.Prepared<std::pair<std::thread::id, size_t>>()) prepared = *result;
    });
    EXPECT_TRUE(client.Drain(3s));
    ASSERT_TRUE(prepared);
    EXPECT_EQ(completedOn, poller);
    EXPECT_NE(prepared->first, poller);
    EXPECT_EQ(prepared->second, 10u);

    // A worker's exception ends the request as an error, and cancelling one mid-work calls nothing.
    HttpRequest failing = HttpRequest::Get(server.Url("/big?bytes=10"));
    // The client turns the exception into an Error response and carries its message in errorText,
    // so the completion still runs.
    failing.prepare = [](const HttpResponse&) -> std::any { throw std::runtime_error("bad nesting"); };
    std::optional<HttpResponse> failed;
    client.Send(std::move(failing), [&](const HttpResponse& response) { failed = response; });
    EXPECT_TRUE(client.Drain(3s));
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->error, HttpErrorKind::Error);
    EXPECT_NE(failed->errorText.find("bad nesting"), std::string::npos);
}

// A loopback listener that never accepts, its one-slot queue already taken: new connections
// are never completed, as behind a black hole.
class UnansweredPort {
public:
    UnansweredPort() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        // The port is left at zero, so the system picks a free one at bind.
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 0);
        // Reads back the chosen port into the same address, which the fillers below then connect
        // to.
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        for (int& filler : fillers_) {
            // Non-blocking, because a connect against the full queue would otherwise hold up the
            // constructor. There are more fillers than queue slots, so the queue is sure to be
            // full.
            filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
        }
        // Gives the fillers' handshakes time to settle before a test connects.
        std::this_thread::sleep_for(50ms);
    }
    ~UnansweredPort() {
        for (int filler : fillers_) ::close(filler);
        ::close(listener_);
    }
    int port = 0;

private:
    int listener_ = -1;
    int fillers_[3] = {-1, -1, -1};
};

TEST(HttpClient, AConnectionNeverMadeIsAConnectTimeOut) {
    UnansweredPort port;
    engine::HttpClientSettings settings;
    // Only the connect limit is shortened, so the expected kind is ConnectTimedOut and not the
    // TimedOut of a slow answer.
    settings.connectTimeoutSeconds = 0.3;
    engine::HttpClient client(settings);
    const auto response =
        Fetch(client, HttpRequest::Get("http://127.0.0.1:" + std::to_string(port.port) + "/"));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->error, HttpErrorKind::ConnectTimedOut) << response->errorText;
}

TEST(HttpClient, CancelledAndOwnerlessRequestsCallNothing) {
    LoopbackServer server;
    engine::HttpClient client;
    int calls = 0;
    const auto cancelled =
        client.Send(HttpRequest::Get(server.Url("/slow")), [&](const HttpResponse&) { ++calls; });
    {
        // The group cancels what was sent through it when it goes out of scope, so after this
        // block only the request sent directly on the client is left.
        engine::HttpRequestGroup owner(client);
        owner.Send(HttpRequest::Get(server.Url("/slow")), [&](const HttpResponse&) { ++calls; });
        EXPECT_EQ(client.PendingCount(), 2u);
    }
    client.Cancel(cancelled);
    // Both requests are gone long before /slow could answer, so neither callback may run.
    EXPECT_EQ(client.PendingCount(), 0u);
    EXPECT_TRUE(client.Drain(500ms));
    EXPECT_EQ(calls, 0);
}

TEST(HttpClient, AFailingCompletionDoesNotStopTheOthers) {
    LoopbackServer server;
    engine::HttpClient client;
    int calls = 0;
    // The exception must stay inside the client: it may neither escape from Drain() nor keep the
    // second request from completing.
    client.Send(HttpRequest::Get(server.Url("/missing")),
                [](const HttpResponse&) { throw std::runtime_error("x"); });
    client.Send(HttpRequest::Get(server.Url("/missing")), [&](const HttpResponse&) { ++calls; });
    EXPECT_TRUE(client.Drain(3s));
    EXPECT_EQ(calls, 1);
}

// Waits for one request in a timed sequence and keeps what came back.
class Fetcher : public engine::Component {
public:
    Fetcher(std::string url, std::optional<HttpResponse>& out) : url_(std::move(url)), out_(out) {}
    // The request starts on activation, not in the constructor, so an engine frame has to run
    // before anything is sent.
    void OnFirstActive() override { StartSequence(Run()); }

private:
    engine::Sequence Run() {
        HttpResponse response = co_await engine::HttpAwaitable(HttpRequest::Get(url_));
        // Reached only if the awaited request ends. When the object is destroyed first, the
        // coroutine is never resumed and the caller's optional stays empty.
        out_ = std::move(response);
    }
    std::string url_;
    std::optional<HttpResponse>& out_;
};

TEST(HttpClient, SequencesAwaitRequestsAndCancelThemWhenTheirObjectGoes) {
    LoopbackServer server;
    engine::Engine engine;
    engine::HttpClient client;
    engine::HttpStage stage(client);
    engine.AddStage(stage);
    engine.SetHttpClient(&client);

    std::optional<HttpResponse> arrived;
    engine.CreateObject("fetcher").AddComponent<Fetcher>(server.Url("/hop/0"), arrived);
    // Each round runs a frame, which starts or resumes the component, and then waits up to 10 ms
    // for the network, for about two seconds of waiting at most.
    for (int i = 0; i < 200 && !arrived; ++i) {
        engine.Frame();
        client.WaitForActivity(10ms);
    }
    ASSERT_TRUE(arrived);
    EXPECT_EQ(arrived->body, "arrived");

    std::optional<HttpResponse> never;
    engine::SceneObject& doomed = engine.CreateObject("doomed");
    doomed.AddComponent<Fetcher>(server.Url("/slow"), never);
    // One frame activates the component and sends its request, which the count below confirms
    // before the object is destroyed.
    engine.Frame();
    EXPECT_EQ(client.PendingCount(), 1u);
    engine.Destroy(doomed);
    // The pending count is checked only after another frame has followed Destroy().
    engine.Frame();
    EXPECT_EQ(client.PendingCount(), 0u);
    EXPECT_FALSE(never);
    // The client was declared after the engine and is destroyed before it, so the engine must let
    // go of the pointer first.
    engine.SetHttpClient(nullptr);
}

TEST(HttpClient, AwaitingWithoutAClientResumesWithAnError) {
    engine::Engine engine;
    std::optional<HttpResponse> result;
    engine.CreateObject("fetcher").AddComponent<Fetcher>("http://127.0.0.1:9/", result);
    // No client was set on this engine, so the await must end with an Error within these frames
    // instead of suspending forever.
    engine.RunFrames(3);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->error, HttpErrorKind::Error);
}

TEST(HttpForm, EncodesAndDecodesBothWays) {
    const engine::HttpFormFields fields = {{"reqData", R"({"a":"b c"})"}, {"x", ""}, {"ü", "+&="}};
    // The decoder reads + as a space, so the round trip holds only if a literal + is encoded.
    // Order, empty values and non-ASCII names must survive as well.
    EXPECT_EQ(engine::UrlDecodeForm(engine::UrlEncodeForm(fields)), fields);
    // Malformed input is kept rather than rejected: "%zz" stays as written, and "c" without an
    // equals sign becomes a field with an empty value.
    EXPECT_EQ(engine::UrlDecodeForm("a=1+2&b=%zz&c"),
              (engine::HttpFormFields{{"a", "1 2"}, {"b", "%zz"}, {"c", ""}}));
}

}  // namespace
