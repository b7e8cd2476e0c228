#pragma once

#include <string>
#include <string_view>

#include "engine/net/http_types.h"

namespace engine {

// What to do with an answer whose status may be a redirect. A redirect keeps the request's
// meaning and its server: a POST follows no 301, 302 or 303 (which would turn it into a bodiless
// GET), a 307 or 308, or any redirect of a GET, is followed only to the same scheme, host and
// port. Both cores of the client decide through here, so they agree.
struct RedirectStep {
    enum class Kind {
        NotARedirect,  // deliver the answer as it is
        Follow,        // send the same request again to `url`
        Refuse,        // end the request as an error; `reason` says why, naming the target
    };
    Kind kind = Kind::NotARedirect;
    std::string url;
    std::string reason;
};

// `location` is the answer's Location header (empty when it had none); `redirectsSoFar` counts
// the redirects already followed by this request.
RedirectStep DecideRedirect(HttpMethod method, std::string_view from, int status, std::string_view location,
                            int redirectsSoFar, int maxRedirects);

}  // namespace engine
