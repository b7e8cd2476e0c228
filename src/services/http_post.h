#pragma once

#include <string>
#include <utility>
#include <vector>

namespace services {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// Fire-and-forget raw-body POST: the caller never learns the answer. The app backs it with the HTTP
// client; an implementation must not log the address, which may carry a token.
class HttpPost {
public:
    virtual ~HttpPost() = default;

    virtual void PostRaw(const std::string& url, const std::string& body, const HttpHeaders& headers) = 0;
};

}  // namespace services
