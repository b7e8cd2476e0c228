#include "engine/net/http_awaitable.h"

#include "engine/engine.h"

namespace engine {

HttpAwaitable::HttpAwaitable(HttpRequest request) : request_(std::move(request)) {
    if (Engine::HasCurrent()) {
        if (HttpClient* client = Engine::Current().Http())
            group_ = std::make_unique<HttpRequestGroup>(*client);
    }
}

void HttpAwaitable::await_suspend(Sequence::CoroutineHandle h) {
    SuspendOn(h);
    if (!group_) {
        HttpResponse missing;
        missing.error = HttpErrorKind::Error;
        missing.errorText = "no HTTP client";
        *result_ = std::move(missing);
        return;
    }
    // The completion holds the result slot, not this awaiter, which may be gone by then.
    id_ = group_->Send(std::move(request_),
                       [result = result_](const HttpResponse& response) { *result = response; });
}

bool HttpAwaitable::Ready() const {
    // A request cancelled by someone else ends the wait as aborted.
    return result_->has_value() || !group_ || !group_->IsPending(id_);
}

HttpResponse HttpAwaitable::await_resume() {
    if (result_->has_value()) return std::move(**result_);
    HttpResponse aborted;
    aborted.error = HttpErrorKind::Aborted;
    aborted.errorText = "cancelled, or the HTTP client went away";
    return aborted;
}

}  // namespace engine
