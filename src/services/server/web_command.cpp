/*
 * Holds the parts of a command that do not depend on its answer type: addressing, numbering,
 * storing the answer and reading it as a JSON object. Storing an answer calls the virtual UnPack
 * at once, and WebCommand's override takes a prepared answer or calls ReadAnswerText. That
 * function inflates the body if needed, parses it and returns any problem as words, leaving the
 * logging to UnPack.
 */
#include "services/server/web_command.h"

#include <cctype>

#include "core/log.h"
#include "engine/base/json_text.h"
#include "engine/net/gzip.h"

namespace services {

// Resets the timeout and draws a new number on each call, so a timeout of the caller's own has to
// be set afterwards.
WebCommandBase& WebCommandBase::MakeParam(const std::string& url) {
    URL = url;
    TimeOut = DefaultTimeout;
    MakeKey();
    return *this;
}

WebCommandBase& WebCommandBase::AES128(const std::string& key) {
    AES128Key = key;
    return *this;
}

void WebCommandBase::MakeKey() {
    // The lock covers both the increment and the copy; otherwise two threads could end up with the
    // same CommandKey. The first number handed out is 1, and -1 marks a command not yet numbered.
    std::lock_guard lock(GenKeyLock);
    ++GenKey;
    CommandKey = GenKey;
}

std::vector<uint8_t> WebCommandBase::GetBytes(const std::string& str) {
    std::vector<uint8_t> bytes;
    bytes.reserve(str.size() * 2);
    const auto push = [&](uint32_t unit) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xff));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    };
    for (size_t i = 0; i < str.size();) {
        const auto lead = static_cast<unsigned char>(str[i]);
        // The lead byte's high bits give the sequence length: 0xE2 >> 4 is 0xe, so three bytes. A
        // stray continuation byte such as 0x80 matches none and gets 0.
        int length = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xe  ? 3
                     : (lead >> 3) == 0x1e ? 4
                                           : 0;
        uint32_t code = length == 1   ? lead
                        : length == 2 ? lead & 0x1f
                        : length == 3 ? lead & 0x0f
                                      : lead & 0x07;
        // The length is checked against the end first, so a character cut off at the end of the
        // text is never read past it.
        bool valid = length != 0 && i + length <= str.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(str[i + k]);
            valid = (next & 0xc0) == 0x80;
            code = (code << 6) | (next & 0x3f);
        }
        if (!valid) {
            push(0xfffd);  // a broken sequence reads as the replacement character, as a decoder would
            // Skips one byte only, so what follows is still decoded: C3 41 gives FFFD and then
            // 0041.
            i += 1;
            continue;
        }
        // Beyond 16 bits a character takes two units: 1F600 less 10000 is F600, giving D83D and
        // DE00, stored as 3D D8 00 DE.
        if (code >= 0x10000) {
            code -= 0x10000;
            push(0xd800 + (code >> 10));
            push(0xdc00 + (code & 0x3ff));
        } else {
            push(code);
        }
        i += length;
    }
    return bytes;
}

void WebCommandBase::SetResponseStringData(std::string text) {
    ResponseStringData = std::move(text);
    // Unpacks immediately, so IsRetComressed and any preparedAnswer must be set before this call.
    // With the flag on and nothing prepared, WebCommand reads ResponseByteData instead of this
    // text.
    UnPack(IsRetComressed);
}

void WebCommandBase::SetResponseByteData(std::string bytes) {
    ResponseByteData = std::move(bytes);
    UnPack(IsRetComressed);
}

namespace web_command_detail {

namespace {

// The text read as a JSON object, or the problem in words.
std::optional<nlohmann::json> ParseObject(const std::string& text, std::string& problem) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    auto json = engine::ParseJsonAnswer(std::string_view(text).substr(begin, end - begin), "server answer");
    if (!json) {
        problem = json.error();
        return std::nullopt;
    }
    if (!json->is_object()) {
        problem = "server answer: the top level is not a JSON object";
        return std::nullopt;
    }
    return std::move(*json);
}

}  // namespace

// Unlike ReadAnswerText, logs the problem itself and treats an empty text as something to parse.
std::optional<nlohmann::json> ParseAnswer(const std::string& text) {
    std::string problem;
    auto json = ParseObject(text, problem);
    if (!json) LogAnswerProblem(problem);
    return json;
}

ReadAnswer ReadAnswerText(bool compressed, const std::string& body) {
    ReadAnswer answer;
    // Leaves `empty` true, on which WebCommand::UnPack returns without touching `res`. A body of
    // blanks does not count as empty and goes on to the parser.
    if (body.empty()) return answer;
    answer.empty = false;
    if (compressed) {
        // A broken stream, or one that would inflate past the cap, is an unreadable answer.
        answer.inflated = Inflate(body);
        if (!answer.inflated) {
            answer.problem =
                "server answer unreadable: the compressed answer is broken or inflates past the cap";
            return answer;
        }
    }
    answer.json = ParseObject(compressed ? *answer.inflated : body, answer.problem);
    return answer;
}

void LogAnswerProblem(const std::string& problem) {
    core::Log(core::LogLevel::Warning, "net", problem);
}

void ReportUnreadableAnswer(const std::string& reason) {
    core::Log(core::LogLevel::Warning, "net", "server answer unreadable: " + reason);
}

std::optional<std::string> Inflate(const std::string& bytes) {
    return engine::GzipInflate(bytes, WebCommandBase::MAX_INFLATED_BYTES);
}

}  // namespace web_command_detail

}  // namespace services
