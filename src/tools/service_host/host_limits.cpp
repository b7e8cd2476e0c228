/*
 * Bounds what a client can make the host read, hold open or parse. A body is measured twice
 * against its endpoint's limit: by its announced length before routing, and by its real size when
 * a handler calls RefusedBody. The nesting scan is separate and is meant to run before a JSON
 * parse.
 */
#include "tools/service_host/host_limits.h"

#include <httplib.h>

#include <charconv>
#include <string>

#include "tools/service_host/service_host.h"

namespace tools {

// The limits are 256 KiB for the game server, 64 KiB for webhook and log server, and 16 KiB for
// the rest, chosen by path prefix.
size_t BodyLimitFor(std::string_view path) {
    if (path.starts_with(ServiceHost::GAME_SERVER_PATH)) return HOST_LARGEST_BODY;
    if (path.starts_with(ServiceHost::WEBHOOK_PATH) || path.starts_with(ServiceHost::LOG_SERVER_PATH))
        return 64u << 10;
    // The promotion and policy forms, the probe and anything unknown.
    return 16u << 10;
}

bool RefusedBody(const httplib::Request& request, httplib::Response& response, bool announcedTooLong) {
    const size_t limit = BodyLimitFor(request.path);
    // A body of exactly the limit is accepted. An announced length is refused without looking at
    // the body, which is still empty at that point.
    if (!announcedTooLong && request.body.size() <= limit) return false;
    response.status = 413;
    response.set_content(
        "{\"result\":\"fail\",\"error\":\"the body is over " + std::to_string(limit) + " bytes\"}",
        "application/json");
    return true;
}

void ApplyHostLimits(httplib::Server& server) {
    server.set_read_timeout(HOST_READ_TIMEOUT_SECONDS, 0);
    server.set_write_timeout(HOST_WRITE_TIMEOUT_SECONDS, 0);
    server.set_keep_alive_timeout(HOST_KEEP_ALIVE_SECONDS);
    server.set_keep_alive_max_count(HOST_KEEP_ALIVE_REQUESTS);
    server.set_payload_max_length(HOST_LARGEST_BODY);
    // The server owns and deletes the queue it is given.
    server.new_task_queue = [] { return new httplib::ThreadPool(HOST_CONNECTIONS); };
    // Routing comes before the body is read: a body announced too long is refused unread.
    server.set_pre_routing_handler([](const httplib::Request& request, httplib::Response& response) {
        // Without the header the text is empty, parsing fails and the request goes on to routing.
        // A number too large for size_t counts as too long.
        const std::string announced = request.get_header_value("Content-Length");
        size_t length = 0;
        const auto [end, failure] =
            std::from_chars(announced.data(), announced.data() + announced.size(), length);
        // A length that is no number is the server's own to refuse.
        const bool tooLong = failure == std::errc::result_out_of_range ||
                             (failure == std::errc() && length > BodyLimitFor(request.path));
        return tooLong && RefusedBody(request, response, true) ? httplib::Server::HandlerResponse::Handled
                                                               : httplib::Server::HandlerResponse::Unhandled;
    });
}

// With most = 1, "[[1]]" fails at its second bracket. Bracket kinds are not matched against each
// other, as that is left to the parser.
bool JsonNestsWithin(std::string_view text, size_t most) {
    size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                // The next character is skipped, so an escaped quote does not end the string.
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The depth test keeps a stray closing bracket from wrapping the unsigned counter
            // around.
            if (++depth > most) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return true;
}

}  // namespace tools
