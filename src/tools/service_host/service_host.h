#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>

#include "engine/base/result.h"
#include "tools/service_host/odd_answers.h"
#include "tools/service_host/promotion_service.h"
#include "tools/service_host/request_log.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace tools {

// Ways to make the host misbehave, for tests of the game's failure handling. They may be changed
// while the host runs.
struct ServiceFaults {
    int delayMs = 0;
    // Chance in [0, 1] that a request's connection is dropped without an answer.
    double failRate = 0.0;
    // When set, every answer carries this status.
    std::optional<int> status;
    // Answers that are not JSON.
    bool garbage = false;
    // Requests whose path starts with this are read whole, and then their connection is closed
    // without a byte of answer (the server took the request and died).
    std::string closeAfterReadPath;
    // Requests are read whole and never answered: the connection is held until the host stops.
    bool silent = false;
    // When set, every request is answered with this redirect status, to the same path (with
    // "redirected=1" in its query, which is then answered as usual) on `redirectTarget`, or on
    // this host when that is empty.
    std::optional<int> redirectStatus;
    std::string redirectTarget;
};

struct ServiceHostOptions {
    // 0 picks any free port.
    int port = 0;
    std::filesystem::path dataDir;
    // The policy service's popup_on_android: 0 nothing, 1 ask the age, 2 every player a child,
    // 3 ask except on the first launch.
    int agePolicy = 0;
    bool campaignOn = true;
    int campaignVersion = 1;
    // Odd answers of the policy and promotion services (see odd_answers.h).
    PolicyAnswerKind policyAnswer = PolicyAnswerKind::Normal;
    CampaignArtVariant campaignArt = CampaignArtVariant::Normal;
    ServiceFaults faults;
    // One line per request; empty prints nothing.
    std::function<void(std::string_view line)> printLine;
};

// The maker's servers on one machine: a loopback HTTP server that speaks every endpoint the game
// calls (log server, game server, promotion service and its images, policy service, webhook
// sink, reachability probe), keeps every request in SQLite and can be told to be slow, fail or
// answer garbage. A developer's stand-in, not a production server. It listens on 127.0.0.1 only.
class ServiceHost {
public:
    // The paths of the services under the host's address.
    static constexpr const char* LOG_SERVER_PATH = "/tamblin_ng/";
    static constexpr const char* GAME_SERVER_PATH = "/game/";
    static constexpr const char* PROMOTION_PATH = "/zel_xpm/get_xpm_info";
    static constexpr const char* PROMOTION_IMAGES_PATH = "/zel_xpm/images/";
    static constexpr const char* POLICY_PATH = "/common/gg_family";
    static constexpr const char* WEBHOOK_PATH = "/connect-api/webhook/";
    static constexpr const char* REACHABILITY_PATH = "/reachability";
    static constexpr const char* REACHABILITY_TEXT = "velloway-reachable";
    static constexpr const char* WEBHOOK_TEAM = "12345678";
    static constexpr const char* WEBHOOK_TOKEN = "0123456789abcdef0123456789abcdef";

    // Opens the store, makes the campaign's images if they are missing, and starts listening.
    static engine::Result<std::unique_ptr<ServiceHost>> Start(ServiceHostOptions options);
    ~ServiceHost();
    ServiceHost(const ServiceHost&) = delete;
    ServiceHost& operator=(const ServiceHost&) = delete;

    void Stop();
    int Port() const { return port_; }
    // "http://127.0.0.1:PORT", without a trailing slash.
    std::string Address() const;

    // The settings that point every service of the game at this host, as settings-file keys.
    std::map<std::string, std::string> GameSettings() const;

    void SetFaults(const ServiceFaults& faults);
    ServiceFaults Faults() const;
    void SetAgePolicy(int policy);
    void SetCampaign(bool on, int version);
    void SetPolicyAnswer(PolicyAnswerKind kind);
    void SetCampaignArt(CampaignArtVariant variant);
    // The next answers of a game-server command ("resume", "payment") are this text instead of
    // the usual packet; nullopt goes back to the usual packet.
    void SetGameAnswer(const std::string& command, std::optional<std::string> text);

    Campaign CurrentCampaign() const;
    int AgePolicy() const;
    // The odd answers in force (see odd_answers.h).
    PolicyAnswerKind OddPolicyAnswer() const;
    CampaignArtVariant OddCampaignArt() const;

    // Every endpoint answers through here: the request is recorded and printed, the faults are
    // applied, then `handler` fills the answer (status 200 unless it says otherwise).
    void Answer(const httplib::Request& request, httplib::Response& response,
                const std::function<void(httplib::Response&)>& handler);

    RequestLog& Requests() { return *requests_; }
    const std::filesystem::path& DataDir() const { return options_.dataDir; }

private:
    explicit ServiceHost(ServiceHostOptions options);
    void Route();
    // Records the request, applies the faults; false when the connection is to be dropped.
    bool Receive(const httplib::Request& request, httplib::Response& response, int64_t& recordId);
    void Finish(const httplib::Request& request, httplib::Response& response, int64_t recordId);

    ServiceHostOptions options_;
    std::unique_ptr<RequestLog> requests_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> gameAnswers_;
    std::mt19937 random_{12345};
    int packetOrder_ = 0;
    std::atomic<bool> stopping_{false};
};

}  // namespace tools
