/*
 * Turns the service host's command line into a ServiceHostCommand and holds the help text that
 * describes the options. The parser walks the arguments once from left to right, takes the next
 * argument where an option needs a value, and stops at the first problem with an Error that names
 * the option. Whole numbers pass through one helper that checks both form and range. An option
 * that is not given leaves the default of its struct field, and no state is kept between calls.
 */
#include "tools/service_host/service_host_options.h"

#include <charconv>
#include <cstdlib>

namespace tools {
namespace {

engine::Result<long> Whole(const std::string& option, const std::string& text, long low, long high) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // All three checks are needed. from_chars reports empty text and overflow through the error
    // code, but it accepts "12x" as 12 and stops at the x, which only the end pointer reveals. The
    // range comes last: "70000" parses, yet is refused for --port, whose upper limit is 65535.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return engine::Error{option + " must be a whole number from " + std::to_string(low) + " to " +
                             std::to_string(high) + ", not \"" + text + "\""};
    }
    return value;
}

}  // namespace

engine::Result<ServiceHostCommand> ParseServiceHostArguments(const std::vector<std::string>& arguments) {
    ServiceHostCommand command;
    ServiceHostOptions& options = command.options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        // Steps i forward so that the loop does not read the value as an option. The reference
        // `option` still points at the option's own element, so later messages name the option and
        // not its value. Call it at most once per option, since each call consumes an argument.
        // The next argument is taken whatever it looks like, even if it starts with dashes.
        const auto value = [&]() -> engine::Result<std::string> {
            if (i + 1 >= arguments.size()) return engine::Error{option + " needs a value"};
            return arguments[++i];
        };
        if (option == "--help" || option == "-h") {
            // Parsing goes on after this, so a bad option later in the line still gives an error
            // and not the help.
            command.help = true;
        } else if (option == "--garbage") {
            options.faults.garbage = true;
        } else if (option == "--silent") {
            options.faults.silent = true;
        } else if (option == "--close-after-read") {
            auto text = value();
            if (!text) return engine::Error{text.error()};
            // Also refuses an empty value, which as a prefix would match every path.
            if (!text->starts_with("/"))
                return engine::Error{"--close-after-read needs a path starting with /"};
            options.faults.closeAfterReadPath = *text;
        } else if (option == "--redirect-to") {
            auto text = value();
            if (!text) return engine::Error{text.error()};
            options.faults.redirectTarget = *text;
        } else if (option == "--port" || option == "--age-policy" || option == "--campaign-version" ||
                   option == "--delay-ms" || option == "--status" || option == "--redirect") {
            auto text = value();
            if (!text) return engine::Error{text.error()};
            // Options not named in the chain fall through to 0: the port, the age policy and the
            // delay.
            const long low = option == "--status"             ? 100
                             : option == "--redirect"         ? 300
                             : option == "--campaign-version" ? 1
                                                              : 0;
            // The last value is the limit for --delay-ms, 600,000 ms or ten minutes. A new numeric
            // option needs its name in the branch condition, its limits in these two chains and
            // its own assignment below.
            const long high = option == "--port"               ? 65535
                              : option == "--age-policy"       ? 3
                              : option == "--status"           ? 599
                              : option == "--redirect"         ? 399
                              : option == "--campaign-version" ? 1'000'000
                                                               : 600'000;
            auto number = Whole(option, *text, low, high);
            if (!number) return engine::Error{number.error()};
            // The cast loses nothing, because the largest limit above is 1'000'000.
            const int n = static_cast<int>(*number);
            if (option == "--port") options.port = n;
            if (option == "--age-policy") options.agePolicy = n;
            if (option == "--campaign-version") options.campaignVersion = n;
            if (option == "--delay-ms") options.faults.delayMs = n;
            if (option == "--status") options.faults.status = n;
            if (option == "--redirect") options.faults.redirectStatus = n;
        } else if (option == "--campaign") {
            auto text = value();
            if (!text) return engine::Error{text.error()};
            if (*text != "on" && *text != "off") return engine::Error{"--campaign must be on or off"};
            options.campaignOn = *text == "on";
        } else if (option == "--policy-answer") {
            auto text = value();
            if (!text) return engine::Error{text.error()};
            const auto kind = PolicyAnswerKindNamed(*text);
            if (!kind) return engine::Error{"--policy-answer must be normal, empty or list"};
            options.policyAnswer = *kind;
        } else if (option == "--campaign-art") {
            auto text = value();
            if (!text) return engine::Error{text.error()};
            const auto variant = CampaignArtVariantNamed(*text);
            if (!variant)
                return engine::Error{
                    "--campaign-art must be normal, hostile-names, broken-banner or oversized-popup"};
            options.campaignArt = *variant;
        } else if (option == "--fail-rate") {
            auto text = value();
            if (!text) return engine::Error{text.error()};
            char* end = nullptr;
            const double rate = std::strtod(text->c_str(), &end);
            // strtod reads empty text as 0 with the end pointer on the terminator, so emptiness is
            // tested on its own. "0.5x" leaves the pointer on the x and is refused. The range is
            // written as a negated "inside" test because NaN fails every comparison: asking for
            // rate < 0 or rate > 1 would let "nan" through.
            if (text->empty() || *end != '\0' || !(rate >= 0.0 && rate <= 1.0)) {
                return engine::Error{"--fail-rate must be a number from 0 to 1, not \"" + *text + "\""};
            }
            options.faults.failRate = rate;
        } else if (option == "--data-dir") {
            auto text = value();
            if (!text) return engine::Error{text.error()};
            options.dataDir = *text;
        } else {
            return engine::Error{"unknown option " + option};
        }
    }
    // When an option is repeated, the last value wins.
    return command;
}

std::string ServiceHostHelp() {
    // The line breaks and quotes of this raw string are printed as they stand. A closing
    // parenthesis directly followed by a double quote would end the literal early. The ranges and
    // defaults are written out by hand, so a change to the parser's limits or to the struct
    // defaults has to be repeated here.
    return R"(velloway-services: the maker's servers on one machine, on 127.0.0.1 only.

Usage: velloway-services [options]
  --port N              listen on port N (0, the default: any free port, printed)
  --data-dir DIR        where the request store (requests.db) and the campaign's pictures live
                        (default: the game's data folder, under services/)
  --age-policy 0..3     the policy service's popup_on_android (0 none, 1 ask, 2 child, 3 ask later)
  --campaign on|off     whether the promotion campaign is on (default on)
  --campaign-version N  the campaign's table_version (default 1)
  --policy-answer KIND  normal, or an odd policy answer: empty (no body) or list (JSON, no record)
  --campaign-art KIND   normal, or odd campaign pictures: hostile-names ("../x.png", "a/b.png",
                        ".hidden"), broken-banner (not a picture), oversized-popup (5000 x 5000)
Faults, for tests:
  --delay-ms N          wait N ms before every answer
  --fail-rate P         drop the connection of a request with chance P (0..1)
  --status CODE         answer every request with this HTTP status
  --garbage             answer with text that is not JSON
  --close-after-read PATH  read requests under PATH whole, then close the connection unanswered
  --silent              read every request and never answer (held until the host stops)
  --redirect CODE       answer every request with this redirect status to the same path on this
                        host (or --redirect-to ADDRESS), the redirected request answered as usual
)";
}

}  // namespace tools
