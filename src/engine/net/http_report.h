#pragma once

#include <string>
#include <string_view>

#include "engine/net/http_types.h"

namespace engine {

class TraceWriter;

// "velloway/<version> (<os>)", the User-Agent of the game's requests.
std::string GameUserAgent();

// What every core of the HTTP client writes about a request, so that they all read the same: an
// "http" trace row (id, method, url, and the form fields in order or the raw body of a POST) and a
// log line tagged "http" when it starts; an "http_done" row (id, status, bytes, error kind) and a
// log line when it ends. Known secrets are masked by the trace and the log themselves.
void ReportRequestStart(TraceWriter* trace, HttpRequestId id, const HttpRequest& request,
                        std::string_view body);
void ReportRequestEnd(TraceWriter* trace, HttpRequestId id, HttpMethod method, std::string_view url,
                      const HttpResponse& response);

}  // namespace engine
