#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/component.h"
#include "engine/scene/handle.h"
#include "services/server/packet_base.h"

namespace services {

namespace web_command_detail {
// What reading an answer gave: nothing (an empty answer), the text read as a JSON object, or a
// problem to log (broken or oversized gzip, not JSON, not an object, nested too deep). Made on
// the HTTP client's worker, so it logs nothing itself.
struct ReadAnswer {
    bool empty = true;
    std::optional<std::string> inflated;
    std::optional<nlohmann::json> json;
    std::string problem;
};
}  // namespace web_command_detail

// One command to the game server: where it goes, the request it packs and the answer it unpacks.
// Commands are numbered under a lock, the only shared state of the framework.
class WebCommandBase {
public:
    virtual ~WebCommandBase() = default;

    inline static int GenKey = 0;
    inline static std::mutex GenKeyLock;
    static constexpr float DefaultTimeout = 10.0f;
    // The most a compressed answer may inflate to; past it the answer counts as unreadable.
    static constexpr size_t MAX_INFLATED_BYTES = 8u << 20;

    std::string AES128Key;
    int CommandKey = -1;
    std::map<std::string, std::string> dicFormTable;
    bool IgnoreNetworkOfflineCheck = false;
    bool IgnoreNetworkOrder = false;
    bool IsGameEndPacket = false;
    bool IsGameStartPacket = false;
    bool IsGameUseItemPacket = false;
    bool IsRetComressed = false;
    bool IsRetry = false;
    std::shared_ptr<ReqPacketBase> reqBase;
    bool requestBodyJson = false;
    std::string RequestString;
    std::optional<std::string> ResponseByteData;
    std::optional<std::string> ResponseStringData;
    float TimeOut = 0.0f;
    std::string URL;
    // The answer as already read off the main loop; UnPack reads it itself when there is none.
    std::optional<web_command_detail::ReadAnswer> preparedAnswer;

    virtual void Pack() {}
    virtual void UnPack(bool /*compressed*/) {}
    virtual void Complete() {}

    WebCommandBase& MakeParam(const std::string& url);
    WebCommandBase& AES128(const std::string& key);
    void MakeKey();

    // The text's UTF-16 code units, two bytes each, low byte first.
    static std::vector<uint8_t> GetBytes(const std::string& str);

    void SetResponseStringData(std::string text);
    void SetResponseByteData(std::string bytes);
};

// Called with the answer, or with none when it could not be read. Bound to a target component,
// it is not called once that target is gone.
template <class RES_PACKET>
class NetReqCompleteHandler {
public:
    using Function = std::function<void(std::shared_ptr<RES_PACKET> packet)>;

    NetReqCompleteHandler() = default;
    NetReqCompleteHandler(std::nullptr_t) {}
    // Not tied to any object's life.
    template <class F>
    requires std::is_invocable_v<F&, std::shared_ptr<RES_PACKET>> NetReqCompleteHandler(F function)
        : function_(std::move(function)) {}
    NetReqCompleteHandler(engine::Component& target, Function function)
        : function_(std::move(function)), target_(target), hasTarget_(true) {}

    explicit operator bool() const { return static_cast<bool>(function_); }
    bool TargetAlive() const { return !hasTarget_ || target_.Get() != nullptr; }
    void operator()(std::shared_ptr<RES_PACKET> packet) const { function_(std::move(packet)); }

private:
    Function function_;
    engine::Handle<engine::Component> target_;
    bool hasTarget_ = false;
};

class NetworkManager;

// A command whose answer is a RES_PACKET (a ResPacketBase).
template <class RES_PACKET>
class WebCommand : public WebCommandBase {
    static_assert(std::is_base_of_v<ResPacketBase, RES_PACKET>, "answers extend ResPacketBase");

public:
    NetReqCompleteHandler<RES_PACKET> OnComplete;
    std::shared_ptr<ReqPacketBase> req;
    std::shared_ptr<RES_PACKET> res;
    std::string SubUrl;

    // A command whose request goes as a raw JSON body.
    static std::shared_ptr<WebCommand> MakeCommand(const std::string& subUrl,
                                                   std::shared_ptr<ReqPacketBase> req,
                                                   NetReqCompleteHandler<RES_PACKET> callback, bool tryRetry);
    // A command whose request goes as form fields; `testMapTool` has no effect.
    static std::shared_ptr<WebCommand> MakeForm(const std::string& subUrl, std::shared_ptr<ReqPacketBase> req,
                                                NetReqCompleteHandler<RES_PACKET> callback, bool testMapTool,
                                                bool tryRetry, bool ignoreNetworkOrder);

    void Pack() override;
    void UnPack(bool compressed) override;
    void Complete() override;
};

// Where the framework reads the manager's address and key; defined with NetworkManager.
namespace web_command_detail {
ReadAnswer ReadAnswerText(bool compressed, const std::string& body);
// Logs why an answer could not be read.
void LogAnswerProblem(const std::string& problem);
std::string ManagerUrl();
// The manager's address followed by a command path, with one "/" between them.
std::string JoinManagerUrl(const std::string& subUrl);
std::string ManagerPacketKey();
// The answer text read as JSON, or none when it is not a JSON object.
std::optional<nlohmann::json> ParseAnswer(const std::string& text);
std::optional<std::string> Inflate(const std::string& bytes);
// Logs why an answer could not be read into its packet.
void ReportUnreadableAnswer(const std::string& reason);
}  // namespace web_command_detail

template <class RES_PACKET>
std::shared_ptr<WebCommand<RES_PACKET>> WebCommand<RES_PACKET>::MakeCommand(
    const std::string& subUrl, std::shared_ptr<ReqPacketBase> req, NetReqCompleteHandler<RES_PACKET> callback,
    bool tryRetry) {
    auto command = std::make_shared<WebCommand>();
    command->SubUrl = subUrl;
    command->OnComplete = std::move(callback);
    command->req = std::move(req);
    command->IsRetry = tryRetry;
    command->requestBodyJson = true;
    command->MakeParam(web_command_detail::JoinManagerUrl(subUrl))
        .AES128(web_command_detail::ManagerPacketKey());
    return command;
}

template <class RES_PACKET>
std::shared_ptr<WebCommand<RES_PACKET>> WebCommand<RES_PACKET>::MakeForm(
    const std::string& subUrl, std::shared_ptr<ReqPacketBase> req, NetReqCompleteHandler<RES_PACKET> callback,
    bool /*testMapTool*/, bool tryRetry, bool ignoreNetworkOrder) {
    auto command = std::make_shared<WebCommand>();
    command->SubUrl = subUrl;
    command->OnComplete = std::move(callback);
    command->IsRetComressed = req != nullptr && req->zip == 1;
    command->req = std::move(req);
    command->IsRetry = tryRetry;
    command->IgnoreNetworkOrder = ignoreNetworkOrder;
    command->requestBodyJson = false;
    command->MakeParam(web_command_detail::JoinManagerUrl(subUrl))
        .AES128(web_command_detail::ManagerPacketKey());
    return command;
}

template <class RES_PACKET>
void WebCommand<RES_PACKET>::Pack() {
    reqBase = req;
    if (!req) return;
    try {
        RequestString = req->ToJson();
    } catch (const std::exception&) {
        // A request that cannot be written keeps the text it had.
    }
}

template <class RES_PACKET>
void WebCommand<RES_PACKET>::UnPack(bool compressed) {
    web_command_detail::ReadAnswer answer;
    if (preparedAnswer) {
        answer = std::move(*preparedAnswer);
        preparedAnswer.reset();
    } else {
        const std::optional<std::string>& data = compressed ? ResponseByteData : ResponseStringData;
        answer = web_command_detail::ReadAnswerText(compressed, data.value_or(std::string()));
    }
    if (answer.empty) return;
    if (answer.inflated) ResponseStringData = std::move(*answer.inflated);
    if (!answer.json) {
        web_command_detail::LogAnswerProblem(answer.problem);
        res = nullptr;
        return;
    }
    const auto& json = answer.json;
    try {
        auto packet = std::make_shared<RES_PACKET>();
        packet->ReadFields(*json);
        packet->originalJson = *ResponseStringData;
        res = std::move(packet);
    } catch (const std::exception& error) {
        web_command_detail::ReportUnreadableAnswer(error.what());
        res = nullptr;
    }
}

template <class RES_PACKET>
void WebCommand<RES_PACKET>::Complete() {
    if (!OnComplete || !OnComplete.TargetAlive()) return;
    if (res) {
        const auto* declared = dynamic_cast<const IPacketBaseError*>(res.get());
        const bool good = declared == nullptr || !declared->IsError();
        // A failed packet reaches the handler only when it reports a cipher failure.
        if (!good && res->crypt_fail <= 0) return;
    }
    OnComplete(res);
}

}  // namespace services
