#pragma once

#include <cstddef>
#include <string_view>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace tools {

// What keeps the service host standing when a client misbehaves: a connection that sends or takes
// nothing for a while is closed, no connection is kept for long, each endpoint takes a body of its
// own size at most, and no JSON body may nest deeper than the game's messages ever do.
inline constexpr int HOST_READ_TIMEOUT_SECONDS = 2;
inline constexpr int HOST_WRITE_TIMEOUT_SECONDS = 2;
inline constexpr int HOST_KEEP_ALIVE_SECONDS = 1;
inline constexpr size_t HOST_KEEP_ALIVE_REQUESTS = 16;
// Connections served at once; more wait their turn. Far more than the game ever opens (a handful).
inline constexpr size_t HOST_CONNECTIONS = 64;
// The game's messages nest three levels deep at most.
inline constexpr size_t HOST_JSON_DEPTH = 32;

// The most a request body may hold on `path`: the webhook's and the log server's messages are a few
// hundred bytes, the game server's commands a few KiB.
size_t BodyLimitFor(std::string_view path);
// The largest of them: nothing longer is read at all.
inline constexpr size_t HOST_LARGEST_BODY = 256u << 10;

// Answers 413 when the body is past its endpoint's limit (or was announced so); false otherwise.
bool RefusedBody(const httplib::Request& request, httplib::Response& response, bool announcedTooLong = false);

// Time-outs, the connection pool and the body limits, on a server before it listens. A body past its
// endpoint's limit is answered 413 without being handled.
void ApplyHostLimits(httplib::Server& server);

// Whether JSON text nests no deeper than `most` arrays and objects (brackets inside strings do not
// count). Cheap and without allocation, so that a hostile body is refused before it is parsed.
bool JsonNestsWithin(std::string_view text, size_t most);

}  // namespace tools
