#pragma once

#include <memory>
#include <optional>

#include "engine/loop/sequence.h"
#include "engine/net/http_client.h"

namespace engine {

// `HttpResponse response = co_await HttpAwaitable(client, request);` inside a timed sequence:
// sends the request when the sequence suspends and resumes it, in a later frame, once the request
// has ended. Stopping the sequence (or destroying its object) cancels the request, so no answer
// outlives the one waiting for it. A client that goes away first resumes the sequence with an
// aborted response.
class [[nodiscard]] HttpAwaitable : public SequenceCondition {
public:
    HttpAwaitable(HttpClient& client, HttpRequest request)
        : group_(std::make_unique<HttpRequestGroup>(client)), request_(std::move(request)) {}
    // With the engine's client; without one the sequence resumes with an error.
    explicit HttpAwaitable(HttpRequest request);
    HttpAwaitable(HttpAwaitable&&) = default;
    HttpAwaitable& operator=(HttpAwaitable&&) = delete;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::CoroutineHandle h);
    HttpResponse await_resume();

    bool Ready() const override;

private:
    std::unique_ptr<HttpRequestGroup> group_;
    HttpRequest request_;
    HttpRequestId id_;
    std::shared_ptr<std::optional<HttpResponse>> result_ = std::make_shared<std::optional<HttpResponse>>();
};

}  // namespace engine
