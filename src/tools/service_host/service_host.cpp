/*
 * Runs a loopback HTTP server that stands in for the services the game talks to, records the
 * requests it handles and can spoil its answers on demand. Start prepares the folder, the log and
 * the pictures, registers the routes, binds the port and then listens on a thread of its own.
 * Handlers in this file go through Answer, which checks the body size, lets Receive record the
 * request and apply faults, runs the endpoint's code and lets Finish settle the status. Settings
 * can change while worker threads serve, so they are read and written under mutex_. Stop must join
 * the thread before the server is destroyed.
 */
#include "tools/service_host/service_host.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/net/gzip.h"
#include "engine/net/http_types.h"
#include "tools/service_host/host_limits.h"
#include "tools/service_host/policy_service.h"
#include "tools/service_host/promotion_service.h"

namespace tools {
namespace {

// http://127.0.0.1:PORT, http://localhost:PORT or http://[::1]:PORT, as a browser sends it.
bool IsLoopbackOrigin(const std::string& origin) {
    // The origin must be one of these hosts exactly, or continue with a colon and one to five
    // digits. A longer host name that merely begins the same way fails on the colon, and a port
    // such as "80a" on its letter. An absent Origin header arrives as empty text and is refused
    // too.
    for (const char* host : {"http://127.0.0.1", "http://localhost", "http://[::1]"}) {
        const std::string prefix = host;
        if (origin == prefix) return true;
        if (origin.rfind(prefix + ":", 0) != 0) continue;
        const std::string port = origin.substr(prefix.size() + 1);
        if (!port.empty() && port.size() <= 5 && port.find_first_not_of("0123456789") == std::string::npos)
            return true;
    }
    return false;
}

std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Taken from the same instant as the seconds, so the two parts cannot disagree around a change
    // of second.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    // The reentrant form fills a local struct; several server threads may be here at once, and
    // gmtime would share one buffer between them.
    gmtime_r(&seconds, &utc);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

bool IsForm(const httplib::Request& request) {
    // Tests the start only, so a type followed by "; charset=UTF-8" still counts as a form.
    return request.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0;
}

// The first of several equal names wins, and a missing name gives the same empty text as an empty
// value.
std::string FormValue(const HeaderPairs& form, const std::string& name) {
    for (const auto& [key, value] : form) {
        if (key == name) return value;
    }
    return {};
}

// Form fields are spelled out, as in "POST /x {a=1, b=2}", while another body shows only its size,
// as in "POST /x 120 bytes".
std::string Summary(const RecordedRequest& request) {
    std::string line = request.method + " " + request.path;
    if (!request.form.empty()) {
        line += " {";
        for (size_t i = 0; i < request.form.size(); ++i) {
            if (i != 0) line += ", ";
            line += request.form[i].first + "=" + request.form[i].second;
        }
        line += "}";
    } else if (!request.body.empty()) {
        line += " " + std::to_string(request.body.size()) + " bytes";
    }
    return line;
}

constexpr const char* JSON = "application/json";

// Ends the connection of the request that came from `peerPort` to the host's `hostPort`, before
// any answer is written. The HTTP server shows handlers no socket, so the descriptor is found by
// its two ends; it is only shut down, and the server closes it as it would any dropped connection.
void DropConnectionFrom(int peerPort, int hostPort) {
    // Starts past the three standard streams. Descriptors that are closed or are no connected
    // sockets make getpeername fail and are passed over.
    for (int fd = 3; fd < 4096; ++fd) {
        sockaddr_in peer{};
        socklen_t size = sizeof peer;
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) != 0) continue;
        // When client and host share a process, both ends of the connection are in this table. The
        // client's end has the host's port as its peer, so matching the peer against the client's
        // port picks the server's end.
        if (peer.sin_family != AF_INET || ntohs(peer.sin_port) != peerPort) continue;
        sockaddr_in local{};
        size = sizeof local;
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) != 0) continue;
        if (ntohs(local.sin_port) != hostPort) continue;
        ::shutdown(fd, SHUT_RDWR);
        return;
    }
}

}  // namespace

ServiceHost::ServiceHost(ServiceHostOptions options) : options_(std::move(options)) {}

// Joins the listening thread while the members it uses still exist; the thread holds a plain
// pointer to the server.
ServiceHost::~ServiceHost() {
    Stop();
}

// Arguments are checked before anything is written to disk, and log and pictures are made before
// the port is opened, so a failure there leaves nothing listening. On an early return the
// half-built host is destroyed, which works because Stop copes with a missing server and a thread
// that never started.
engine::Result<std::unique_ptr<ServiceHost>> ServiceHost::Start(ServiceHostOptions options) {
    if (options.dataDir.empty()) return engine::Error{"the service host needs a data folder"};
    if (options.agePolicy < 0 || options.agePolicy > 3)
        return engine::Error{"--age-policy must be 0, 1, 2 or 3"};
    std::error_code error;
    std::filesystem::create_directories(options.dataDir, error);
    if (error) return engine::Error{"cannot make " + options.dataDir.string() + ": " + error.message()};

    // The options are moved away here, so the rest of the function reads them through
    // host->options_.
    std::unique_ptr<ServiceHost> host(new ServiceHost(std::move(options)));
    auto requests = RequestLog::Open(host->options_.dataDir / "requests.db");
    if (!requests) return engine::Error{requests.error()};
    host->requests_ = std::move(*requests);
    if (auto art = EnsureCampaignArt(host->options_.dataDir / "images", host->options_.campaignVersion);
        !art) {
        return engine::Error{"cannot make the campaign's pictures: " + art.error()};
    }
    if (auto odd = EnsureOddCampaignArt(host->options_.campaignArt, host->options_.dataDir / "images");
        !odd) {
        return engine::Error{"cannot make the campaign's pictures: " + odd.error()};
    }

    host->server_ = std::make_unique<httplib::Server>();
    ApplyHostLimits(*host->server_);
    host->Route();
    // Port 0 asks the system for any free port, and the number it picked is what Address reports.
    // The port is settled before the thread starts, so handlers can read it without the lock.
    if (host->options_.port == 0) {
        host->port_ = host->server_->bind_to_any_port("127.0.0.1");
    } else if (host->server_->bind_to_port("127.0.0.1", host->options_.port)) {
        host->port_ = host->options_.port;
    }
    if (host->port_ <= 0) {
        return engine::Error{"cannot listen on 127.0.0.1 port " + std::to_string(host->options_.port)};
    }
    host->thread_ = std::thread([server = host->server_.get()] { server->listen_after_bind(); });
    // Waits up to 1000 times 2 ms, about two seconds, for the server to run. Stopping a server
    // acts on one that is running, so a caller that stops the host straight away should not
    // overtake the start.
    for (int i = 0; i < 1000 && !host->server_->is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return host;
}

void ServiceHost::Stop() {
    // Must be set before the join: a request held by the silent fault leaves its loop only on this
    // flag, and the listening thread does not end until its workers have. A second call finds
    // nothing left to join.
    stopping_ = true;
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string ServiceHost::Address() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

// The addresses are built from the same path constants that Route registers, so the two stay in
// step. They contain the bound port and are therefore right only after Start.
std::map<std::string, std::string> ServiceHost::GameSettings() const {
    const std::string address = Address();
    return {
        {"GameServerURL", address + GAME_SERVER_PATH},
        {"LogServerURL", address},
        {"PromotionServerURL", address},
        {"PolicyServerURL", address},
        {"ReachabilityURL", address + REACHABILITY_PATH},
        {"JandiWebhookURL", address + WEBHOOK_PATH + WEBHOOK_TEAM + "/" + WEBHOOK_TOKEN},
    };
}

void ServiceHost::SetFaults(const ServiceFaults& faults) {
    std::lock_guard lock(mutex_);
    options_.faults = faults;
}

ServiceFaults ServiceHost::Faults() const {
    std::lock_guard lock(mutex_);
    return options_.faults;
}

void ServiceHost::SetAgePolicy(int policy) {
    std::lock_guard lock(mutex_);
    options_.agePolicy = policy;
}

// Switch and version change under one lock, so CurrentCampaign cannot see the new version with the
// old switch. The inner block releases the lock before the pictures are made, so requests need not
// wait for the disk.
void ServiceHost::SetCampaign(bool on, int version) {
    {
        std::lock_guard lock(mutex_);
        options_.campaignOn = on;
        options_.campaignVersion = version;
    }
    (void)EnsureCampaignArt(options_.dataDir / "images", version);
}

void ServiceHost::SetPolicyAnswer(PolicyAnswerKind kind) {
    std::lock_guard lock(mutex_);
    options_.policyAnswer = kind;
}

void ServiceHost::SetCampaignArt(CampaignArtVariant variant) {
    {
        std::lock_guard lock(mutex_);
        options_.campaignArt = variant;
    }
    (void)EnsureOddCampaignArt(variant, options_.dataDir / "images");
}

// No text removes the canned answer and brings back the default packet. An empty text is something
// else: it is kept, and the command then answers with an empty body.
void ServiceHost::SetGameAnswer(const std::string& command, std::optional<std::string> text) {
    std::lock_guard lock(mutex_);
    if (text) {
        gameAnswers_[command] = std::move(*text);
    } else {
        gameAnswers_.erase(command);
    }
}

// Records the request, then applies the faults that replace the answer. False means the outcome is
// already decided and recorded, so the caller must run neither the handler nor Finish.
bool ServiceHost::Receive(const httplib::Request& request, httplib::Response& response, int64_t& recordId) {
    RecordedRequest record;
    record.receivedAt = UtcNow();
    record.method = request.method;
    record.path = request.path;
    const size_t question = request.target.find('?');
    // The path comes without its query, so that is cut from the raw target: "/a?x=1" leaves "x=1".
    if (question != std::string::npos) record.query = request.target.substr(question + 1);
    for (const auto& [name, value] : request.headers) {
        // The server's own bookkeeping, not something the client sent.
        if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT")
            continue;
        record.headers.emplace_back(name, value);
    }
    record.body = request.body;
    if (IsForm(request)) {
        for (auto& [name, value] : engine::UrlDecodeForm(request.body)) record.form.emplace_back(name, value);
    }
    // Stored before any fault acts, so that dropped and held requests can be found afterwards as
    // well.
    recordId = requests_->Add(record);

    ServiceFaults faults;
    bool drop = false;
    {
        std::lock_guard lock(mutex_);
        // The rest works on this copy, which lets the delays below run without the lock. It also
        // means that switching silent off later does not release a request already held.
        faults = options_.faults;
        // The draw stays inside the lock because the random engine is shared by the server's
        // threads. A rate of 0.25 drops a request when the draw falls below 0.25; at 0 no number
        // is drawn.
        drop = faults.failRate > 0.0 &&
               std::uniform_real_distribution<double>(0.0, 1.0)(random_) < faults.failRate;
    }
    const bool closeAfterRead =
        !faults.closeAfterReadPath.empty() && request.path.rfind(faults.closeAfterReadPath, 0) == 0;
    const char* fate = drop             ? " -> dropped"
                       : closeAfterRead ? " -> closed unanswered"
                       : faults.silent  ? " -> held unanswered"
                                        : "";
    if (options_.printLine) options_.printLine(Summary(record) + fate);
    if (faults.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(faults.delayMs));
    if (closeAfterRead || faults.silent) {
        // Held until the host stops (a client's own time-out ends it sooner), then closed.
        while (faults.silent && !stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        DropConnectionFrom(request.remote_port, port_);
        // A status of -1 marks a request that got no complete answer.
        requests_->SetStatus(recordId, -1);
        return false;
    }
    // The marker in the query ends the redirect: the first call to "/a" is sent to
    // "/a?redirected=1", and the second carries the marker and is served normally. Without it a
    // client sent back here would be redirected again and again.
    if (faults.redirectStatus && record.query.find("redirected=1") == std::string::npos) {
        const std::string base = faults.redirectTarget.empty() ? Address() : faults.redirectTarget;
        response.status = *faults.redirectStatus;
        response.set_header("Location", base + request.path + "?redirected=1");
        requests_->SetStatus(recordId, response.status);
        return false;
    }
    if (drop) {
        // Promise a body and close the connection before any of it: the client sees the
        // connection dropped mid-answer.
        response.set_content_provider(
            64, "text/plain", [](size_t, size_t, httplib::DataSink&) { return false; }, nullptr);
        requests_->SetStatus(recordId, -1);
        return false;
    }
    return true;
}

void ServiceHost::Finish(const httplib::Request& /*request*/, httplib::Response& response, int64_t recordId) {
    // A fresh copy, so faults set while the handler ran already count for this answer.
    ServiceFaults faults = Faults();
    if (faults.garbage) response.set_content("<html><body>502 upstream hiccup</body></html>", "text/html");
    // Comes after the handler and the garbage body, so a forced status wins over the one the
    // endpoint chose and can be combined with either body. What is recorded next is the status as
    // it stands then.
    if (faults.status) response.status = *faults.status;
    requests_->SetStatus(recordId, response.status);
}

Campaign ServiceHost::CurrentCampaign() const {
    std::lock_guard lock(mutex_);
    // Both values are copied under one lock, so they belong to the same SetCampaign call.
    return Campaign{options_.campaignOn, options_.campaignVersion};
}

int ServiceHost::AgePolicy() const {
    std::lock_guard lock(mutex_);
    return options_.agePolicy;
}

PolicyAnswerKind ServiceHost::OddPolicyAnswer() const {
    std::lock_guard lock(mutex_);
    return options_.policyAnswer;
}

CampaignArtVariant ServiceHost::OddCampaignArt() const {
    std::lock_guard lock(mutex_);
    return options_.campaignArt;
}

// The common frame around an endpoint's code. The handler is called before this returns, so it may
// capture the caller's locals by reference. It must not keep mutex_ locked, since Finish takes it
// again.
void ServiceHost::Answer(const httplib::Request& request, httplib::Response& response,
                         const std::function<void(httplib::Response&)>& handler) {
    // A body sent without its length is only known to be too long here.
    if (RefusedBody(request, response)) return;
    int64_t id = 0;
    if (!Receive(request, response, id)) return;
    // A default the handler may replace, as the 400 and 404 answers do.
    response.status = 200;
    handler(response);
    Finish(request, response, id);
}

// Handlers are tried in the order they are registered, so the specific routes come first and the
// catch-all ones at the end.
void ServiceHost::Route() {
    httplib::Server& server = *server_;

    // The browser build, served from another loopback port, calls these too: a page on a loopback
    // origin is let read the answers, and the preflight a browser sends first is answered (and not
    // recorded as a request). Pages from anywhere else get no such leave.
    server.set_post_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        const std::string origin = request.get_header_value("Origin");
        if (!IsLoopbackOrigin(origin)) return;
        response.set_header("Access-Control-Allow-Origin", origin);
        // The answer differs by origin, so caches must not hand one origin's copy to another.
        response.set_header("Vary", "Origin");
    });
    server.Options(R"(/.*)", [](const httplib::Request& request, httplib::Response& response) {
        if (!IsLoopbackOrigin(request.get_header_value("Origin"))) {
            response.status = 403;
            return;
        }
        // The allowed origin itself is added by the post-routing handler above, which runs for
        // this answer too.
        response.status = 204;
        response.set_header("Access-Control-Allow-Methods", "GET, POST");
        response.set_header("Access-Control-Allow-Headers", "Content-Type");
        response.set_header("Access-Control-Max-Age", "600");
    });

    // Log server: launch messages and the purchase log; the answer is not read by the game.
    const auto logServer = [this](const httplib::Request& request, httplib::Response& response) {
        Answer(request, response, [&](httplib::Response& out) {
            HeaderPairs form;
            for (auto& pair : engine::UrlDecodeForm(request.body)) form.push_back(pair);
            const std::string reqData = FormValue(form, "reqData");
            // Depth is checked before parsing, and text that nests too deep becomes a discarded
            // value, just as the parser returns for malformed text when exceptions are off. Both
            // then meet the same 400, as do an empty reqData and valid JSON that is no object,
            // such as a list.
            const auto message = JsonNestsWithin(reqData, HOST_JSON_DEPTH)
                                     ? nlohmann::json::parse(reqData, nullptr, false)
                                     : nlohmann::json(nlohmann::json::value_t::discarded);
            if (!IsForm(request) || message.is_discarded() || !message.is_object()) {
                out.status = 400;
                out.set_content(R"({"result":"fail","error":"reqData must hold a JSON object"})", JSON);
                return;
            }
            out.set_content(R"({"result":"success"})", JSON);
        });
    };
    server.Post(LOG_SERVER_PATH, logServer);
    server.Post(std::string(LOG_SERVER_PATH) + "payment", logServer);

    // Game server: every command answers a ResPacketBase-shaped packet, gzip-compressed when the
    // form asks for it with zip = 1.
    server.Post(std::string(GAME_SERVER_PATH) + R"(([A-Za-z_]+))",
                [this](const httplib::Request& request, httplib::Response& response) {
                    Answer(request, response, [&](httplib::Response& out) {
                        const std::string command = request.matches[1];
                        HeaderPairs form;
                        for (auto& pair : engine::UrlDecodeForm(request.body)) form.push_back(pair);
                        std::string text;
                        {
                            // Covers the canned answers and the packet counter, which
                            // SetGameAnswer and other requests touch too. The block ends before
                            // compression, so that work does not hold up others.
                            std::lock_guard lock(mutex_);
                            if (const auto found = gameAnswers_.find(command); found != gameAnswers_.end()) {
                                text = found->second;
                            } else {
                                nlohmann::ordered_json packet;
                                packet["crypt_fail"] = 0;
                                packet["network_result"] = 1;
                                // Counts default packets across all commands, starting a step
                                // above the stored value; a canned answer leaves the counter
                                // alone.
                                packet["order"] = ++packetOrder_;
                                packet["error"] = 0;
                                packet["result"] = "success";
                                text = packet.dump() + "\n";
                            }
                        }
                        // An empty answer stays truly empty even with zip = 1, as compressing it
                        // would produce a gzip header and trailer.
                        if (FormValue(form, "zip") == "1" && !text.empty()) {
                            out.set_content(engine::GzipCompress(text), "application/gzip");
                        } else {
                            out.set_content(text, JSON);
                        }
                    });
                });

    AddPromotionRoutes(*this, server);
    AddPolicyRoutes(*this, server);

    // Webhook sink: the address must carry an 8-digit team and a 32-hex token, and the message
    // both of the headers the webhook service insists on.
    server.Post(std::string(WEBHOOK_PATH) + R"(([^/]+)/([^/]+))", [this](const httplib::Request& request,
                                                                         httplib::Response& response) {
        Answer(request, response, [&](httplib::Response& out) {
            const std::string team = request.matches[1];
            const std::string token = request.matches[2];
            std::string problem;
            // The checks form a chain, so the first failure is the one reported, and the depth
            // test comes before the parse it protects.
            if (!std::regex_match(team, std::regex("[0-9]{8}"))) {
                problem = "the team id must be 8 digits";
            } else if (!std::regex_match(token, std::regex("[0-9A-Fa-f]{32}"))) {
                problem = "the token must be 32 hexadecimal digits";
            } else if (request.get_header_value("Content-Type") != "application/json") {
                problem = "Content-Type must be application/json";
            } else if (request.get_header_value("Accept") != "application/vnd.tosslab.jandi-v2+json") {
                problem = "Accept must be application/vnd.tosslab.jandi-v2+json";
            } else if (!JsonNestsWithin(request.body, HOST_JSON_DEPTH)) {
                problem = "the body nests deeper than " + std::to_string(HOST_JSON_DEPTH) + " levels";
            } else if (nlohmann::json::parse(request.body, nullptr, false).is_discarded()) {
                problem = "the body must be JSON";
            }
            if (!problem.empty()) {
                out.status = 400;
                out.set_content(nlohmann::json({{"code", 400}, {"msg", problem}}).dump(), JSON);
                return;
            }
            out.set_content("{}", JSON);
        });
    });

    server.Get(REACHABILITY_PATH, [this](const httplib::Request& request, httplib::Response& response) {
        Answer(request, response,
               [&](httplib::Response& out) { out.set_content(REACHABILITY_TEXT, "text/plain"); });
    });

    // Anything else is recorded too, so a wrong address shows up in the store.
    const auto unknown = [this](const httplib::Request& request, httplib::Response& response) {
        Answer(request, response, [&](httplib::Response& out) {
            out.status = 404;
            out.set_content(R"({"result":"fail","error":"no such endpoint"})", JSON);
        });
    };
    // These match every path and must stay last, or they would take requests meant for the routes
    // above.
    server.Get(".*", unknown);
    server.Post(".*", unknown);
}

}  // namespace tools
