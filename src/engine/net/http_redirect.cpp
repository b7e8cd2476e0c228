/*
 * Resolves the target against the address the request was sent to, then tests method, origin and
 * count in that order, so the reason names the first rule broken. It keeps no state: the caller
 * passes in how many redirects were followed.
 */
#include "engine/net/http_redirect.h"

#include "engine/net/url.h"

namespace engine {

RedirectStep DecideRedirect(HttpMethod method, std::string_view from, int status, std::string_view location,
                            int redirectsSoFar, int maxRedirects) {
    RedirectStep step;
    const bool keepsMethod = status == 307 || status == 308;
    const bool changesMethod = status == 301 || status == 302 || status == 303;
    if ((!keepsMethod && !changesMethod) || location.empty()) return step;

    const std::string target = ResolveLocation(from, location);
    const std::string answer = "status " + std::to_string(status) + " to " + target;
    // Refuse is set up front, so the early returns below need only a reason; Follow replaces it
    // after the last test.
    step.kind = RedirectStep::Kind::Refuse;
    if (method == HttpMethod::Post && changesMethod) {
        step.reason = "a POST does not follow a redirect that would drop its body (" + answer + ")";
        return step;
    }
    const auto here = OriginOf(from);
    const auto there = OriginOf(target);
    if (!here || !there || !(*here == *there)) {
        step.reason = "a redirect leaves the server the request was meant for (" + answer + ")";
        return step;
    }
    // With maxRedirects 3, counts 0 to 2 pass and the fourth redirect is refused.
    if (redirectsSoFar >= maxRedirects) {
        step.reason = "more than " + std::to_string(maxRedirects) + " redirects (" + answer + ")";
        return step;
    }
    step.kind = RedirectStep::Kind::Follow;
    step.url = target;
    return step;
}

}  // namespace engine
