/*
 * Turns the program's arguments into an Options value or a message that tells the user what to
 * correct, and supplies the version and help texts. Two tables describe the ordinary options,
 * those without a value and those with one; options whose value may be left out, or that work as a
 * pair, have their own methods. The parser walks the arguments once from left to right, and its
 * helpers share one index with the main loop so that they can consume a following value. It stops
 * at the first error. Rules between different options are mostly checked after the walk, when
 * their order no longer matters.
 */
#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <set>

#include "core/progress/player_data_codec.h"

namespace app {

using engine::Error;
using engine::Result;

namespace {

// Window sides beyond this are typos, not screens.
// Below this the HUD's buttons and the popups' texts no longer fit; above it no screen or GL
// driver goes.
constexpr int MIN_WINDOW_WIDTH = 320;
// The window limits are repeated as plain numbers in the form text of --window and in the help, so
// a change here has to be made there too.
constexpr int MIN_WINDOW_HEIGHT = 400;
constexpr int MAX_WINDOW_SIDE = 8192;

// What has to be whole is the text, not the number: "1.5" is accepted for a double, while "12px",
// "12 " and "+12" are refused because std::from_chars must use up every character. A minus sign is
// refused for unsigned types.
template <class Number>
std::optional<Number> ParseWhole(std::string_view text) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    // A number too large for the type is refused through ec, not clamped: 99999999999 is no int.
    if (text.empty() || result.ec != std::errc() || result.ptr != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> ParseSeconds(std::string_view text) {
    const auto value = ParseWhole<double>(text);
    // std::from_chars also reads "inf" and "nan". NaN would slip past the sign test, since
    // comparing it with 0.0 yields false, so the finite check is needed.
    if (!value || !std::isfinite(*value) || *value < 0.0) {
        return std::nullopt;
    }
    return value;
}

// Saved levels count from 0, so 0 is valid and means the first level. The upper bound is shared
// with the save codec, while the messages spell it out as a number.
std::optional<int> ParseLevel(std::string_view text) {
    const auto value = ParseWhole<int>(text);
    if (!value || *value < 0 || *value > core::MAX_SAVED_LEVEL) {
        return std::nullopt;
    }
    return value;
}

// Both ends are included: "3..10" gives {3, 10} and "5" gives {5, 5}. "10..3" is refused rather
// than swapped, and "3.." or "..5" fails because an empty side is not a number.
std::optional<LevelRange> ParseRange(std::string_view text) {
    const size_t dots = text.find("..");
    if (dots == std::string_view::npos) {
        const auto single = ParseLevel(text);
        return single ? std::optional(LevelRange{*single, *single}) : std::nullopt;
    }
    const auto first = ParseLevel(text.substr(0, dots));
    // Skips both dots. For "3.." this starts exactly at the end of the text, which substr allows
    // and answers with an empty view.
    const auto last = ParseLevel(text.substr(dots + 2));
    if (!first || !last || *first > *last) {
        return std::nullopt;
    }
    return LevelRange{*first, *last};
}

std::optional<WindowSize> ParseWindow(std::string_view text) {
    // Splits at the first x only, so "540x960x2" leaves "960x2" as the height and is refused.
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) {
        return std::nullopt;
    }
    const auto width = ParseWhole<int>(text.substr(0, x));
    const auto height = ParseWhole<int>(text.substr(x + 1));
    // The empty checks come first because the comparisons read the values. Each side is checked by
    // itself; a landscape size such as 960x540 passes.
    if (!width || !height || *width < MIN_WINDOW_WIDTH || *height < MIN_WINDOW_HEIGHT ||
        *width > MAX_WINDOW_SIDE || *height > MAX_WINDOW_SIDE) {
        return std::nullopt;
    }
    return WindowSize{*width, *height};
}

// "auto" (nothing pinned) or a share of the window's side from 0.25 to 1.
bool ParseWorldResolution(Options& options, std::string_view text) {
    if (text == "auto") {
        options.worldResolution.reset();
        return true;
    }
    const auto value = ParseWhole<double>(text);
    if (!value || !std::isfinite(*value) || *value < 0.25 || *value > 1.0) return false;
    // Narrowed only after the range check. 0.25 and 1 are exact as floats, so rounding cannot push
    // the share out of its range.
    options.worldResolution = static_cast<float>(*value);
    return true;
}

// Looks at the first character only, to decide whether the argument after --check-levels belongs
// to it. "12x" is therefore taken and then reported as a bad range, while "abc" is left for the
// main loop, which rejects it as unexpected.
bool LooksLikeRange(std::string_view text) {
    return !text.empty() && text.front() >= '0' && text.front() <= '9';
}

// What a value-taking option does with its text; the string names the expected form on failure.
using Apply = std::function<bool(Options&, std::string_view)>;

// One row of the value table. The form is put after "expected " and "needs a value: " in messages,
// so it has to read as a phrase there. A failing apply may already have cleared its field; that
// does not show, as the parse then ends without returning options.
struct ValueOption {
    std::string_view name;
    std::string_view form;  // shown in messages, e.g. "a whole number"
    Apply apply;
};

// Points at the member to switch on, so a new flag needs only its field in Options and a row in
// the table, with no further parsing code.
struct FlagOption {
    std::string_view name;
    bool Options::*flag;
};

// Built on the first call and kept for the rest of the run, so the references handed out stay
// valid.
const std::vector<FlagOption>& Flags() {
    static const std::vector<FlagOption> flags = {
        {"--help", &Options::help},
        {"--version", &Options::version},
        {"--headless", &Options::headless},
        {"--stats", &Options::stats},
        {"--autoplay", &Options::autoplay},
        {"--autoplay-revive", &Options::autoplayRevive},
        {"--autoplay-shop", &Options::autoplayShop},
        {"--report", &Options::report},
        {"--local-services", &Options::localServices},
        {"--verbose", &Options::verbose},
    };
    return flags;
}

// Makes the apply function for one path member. The text is stored as given: whether the file or
// folder exists is not looked at here, so a wrong path only shows up where it is used.
Apply Path(std::optional<std::filesystem::path> Options::*member) {
    return [member](Options& options, std::string_view text) {
        options.*member = std::filesystem::path(text);
        return true;
    };
}

// Both limits are included: with 1 and 1000, "1" and "1000" pass and "0" and "1001" fail. The form
// text beside each use repeats the limits by hand.
Apply WholeIn(std::optional<int> Options::*member, int low, int high) {
    return [member, low, high](Options& options, std::string_view text) {
        const auto value = ParseWhole<int>(text);
        if (!value || *value < low || *value > high) return false;
        options.*member = value;
        return true;
    };
}

// The first row with a matching name wins, and flags and the specially handled options are tried
// before this table, so a name must not appear twice among them.
const std::vector<ValueOption>& Values() {
    static const std::vector<ValueOption> values = {
        {"--seed", "a whole number from 0 to 18446744073709551615",
         [](Options& o, std::string_view text) { return (o.seed = ParseWhole<uint64_t>(text)).has_value(); }},
        {"--data-dir", "a folder", Path(&Options::dataDir)},
        {"--settings", "a file", Path(&Options::settingsFile)},
        {"--assets", "a folder", Path(&Options::assetsDir)},
        {"--trace", "a file", Path(&Options::traceFile)},
        {"--input", "a file", Path(&Options::inputFile)},
        {"--quit-after", "seconds of running time (a number, 0 or more)",
         [](Options& o, std::string_view text) { return (o.quitAfter = ParseSeconds(text)).has_value(); }},
        {"--window", "WIDTHxHEIGHT, from 320x400 to 8192x8192 (e.g. 540x960)",
         [](Options& o, std::string_view text) { return (o.window = ParseWindow(text)).has_value(); }},
        {"--world-resolution", "auto, or a share of the window's side from 0.25 to 1", ParseWorldResolution},
        {"--start-level", "a saved level number, 0 to 999999",
         [](Options& o, std::string_view text) { return (o.startLevel = ParseLevel(text)).has_value(); }},
        {"--scene", "a scene name",
         [](Options& o, std::string_view text) {
             // The name is copied and not checked against the scenes, so an unknown one passes the
             // command line.
             o.scene = std::string(text);
             return true;
         }},
        {"--levels", "a number of levels, 1 or more",
         [](Options& o, std::string_view text) {
             const auto count = ParseWhole<int>(text);
             if (!count || *count < 1) {
                 return false;
             }
             o.levels = count;
             return true;
         }},
        {"--editor-out", "a folder", Path(&Options::editorOut)},
        {"--editor-load", "a map number of ObstacleMapDB, 1 or more",
         [](Options& o, std::string_view text) {
             const auto number = ParseWhole<int>(text);
             // Map numbers count from 1, unlike saved levels, and the number is stored as typed;
             // code that indexes from 0 has to subtract 1 itself.
             if (!number || *number < 1) return false;
             o.editorLoad = number;
             return true;
         }},
        {"--gather-maps", "a folder", Path(&Options::gatherMaps)},
        {"--record-level", "a file", Path(&Options::recordLevel)},
        {"--record-input", "a file", Path(&Options::recordInput)},
        {"--balance-report",
         "FIRST..LAST (saved level numbers 0 to 999999, FIRST <= LAST) or one level number",
         [](Options& o, std::string_view text) { return (o.balanceReport = ParseRange(text)).has_value(); }},
        {"--seeds", "a number of seeds, 1 to 1000", WholeIn(&Options::seeds, 1, 1000)},
        {"--out", "a folder", Path(&Options::outDir)},
        {"--compare", "an assets folder", Path(&Options::compareAssets)},
        {"--fail-every", "a number of attempts, 2 to 1000", WholeIn(&Options::failEvery, 2, 1000)},
        {"--jobs", "a number of games at a time, 1 to 256", WholeIn(&Options::jobs, 1, 256)},
        {"--pipeline-states-out", "a file", Path(&Options::pipelineStatesOut)},
    };
    return values;
}

// Meant for a single Run: the index, the seen names and the options carry over from one argument
// to the next and are not reset. It holds only views, so the arguments must outlive it.
class Parser {
public:
    explicit Parser(std::span<const std::string_view> arguments) : arguments_(arguments) {}

    Result<Options> Run() {
        while (index_ < arguments_.size()) {
            // The index moves on before Handle is called, so a helper looking for a value finds it
            // at index_ and advances past it.
            const std::string_view argument = arguments_[index_++];
            if (auto handled = Handle(argument); !handled) {
                return Error{handled.error()};
            }
        }
        // Catches a last --screenshot without its --at; an earlier one is caught when the next
        // --screenshot arrives.
        if (!options_.screenshots.empty() && screenshotWaitingForTime_) {
            return Error{"--screenshot " + options_.screenshots.back().file.string() +
                         " needs a time: add --at SECONDS after it"};
        }
        // Checked after the walk so that --levels 3 --autoplay works as well as --autoplay
        // --levels 3. The optional members are tested for having been given, not for their value.
        if (!options_.autoplay && (options_.levels || options_.autoplayRevive || options_.autoplayShop)) {
            const char* name = options_.levels           ? "--levels"
                               : options_.autoplayRevive ? "--autoplay-revive"
                                                         : "--autoplay-shop";
            return Error{std::string(name) + " tells the bot what to do: add --autoplay"};
        }
        if (!options_.balanceReport && (options_.seeds || options_.outDir || options_.compareAssets ||
                                        options_.failEvery || options_.jobs)) {
            // Names the first one given, in this order. The last name is the fallback, so an
            // option added to the condition above also needs its own branch here, or the message
            // would blame --jobs.
            const char* name = options_.seeds           ? "--seeds"
                               : options_.outDir        ? "--out"
                               : options_.compareAssets ? "--compare"
                               : options_.failEvery     ? "--fail-every"
                                                        : "--jobs";
            return Error{std::string(name) +
                         " is an option of the balance report: add --balance-report FIRST..LAST"};
        }
        if (options_.balanceReport && options_.seed) {
            return Error{"--balance-report plays seeds 1 to N (--seeds N); --seed does not apply"};
        }
        return options_;
    }

private:
    // Deals with one option and whatever value it consumes. The unknown option error at the end is
    // reached only when neither a flag, a special case nor a row of the value table matches.
    Result<void> Handle(std::string_view argument) {
        // The one short option, as every desktop program has it.
        if (argument == "-h") argument = "--help";
        if (!argument.starts_with("--") || argument == "--") {
            return Error{"unexpected argument \"" + std::string(argument) + "\" (options start with --)"};
        }
        // Splits at the first equals sign, so --data-dir=a=b has the value "a=b". Without one,
        // npos makes the name the whole argument.
        const size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        // Keeps "--seed" (no value yet, look at the next argument) apart from "--seed=" (an empty
        // value, which is refused).
        std::optional<std::string_view> inlineValue;
        if (equals != std::string_view::npos) {
            inlineValue = argument.substr(equals + 1);
        }

        for (const FlagOption& flag : Flags()) {
            if (name == flag.name) {
                if (inlineValue) {
                    return Error{std::string(name) + " takes no value"};
                }
                options_.*(flag.flag) = true;
                return {};
            }
        }
        // Not in the value table because its range may be left out, while TakeValue insists on a
        // value.
        if (name == "--check-levels") {
            return CheckLevels(inlineValue);
        }
        // Handled before the value table because this pair may be repeated, which the check for
        // duplicates there would forbid.
        if (name == "--screenshot" || name == "--at") {
            auto value = TakeValue(name, inlineValue, name == "--at" ? "seconds of running time" : "a file");
            if (!value) {
                return Error{value.error()};
            }
            return name == "--at" ? At(*value) : Screenshot(*value);
        }
        for (const ValueOption& option : Values()) {
            if (name == option.name) {
                // A second use is an error rather than the last one winning, even with the same
                // value. Flags skip this check, as setting true twice changes nothing.
                if (!seen_.insert(std::string(name)).second) {
                    return Error{std::string(name) + " is given more than once"};
                }
                auto value = TakeValue(name, inlineValue, option.form);
                if (!value) {
                    return Error{value.error()};
                }
                if (!option.apply(options_, *value)) {
                    return Error{"bad value \"" + std::string(*value) + "\" for " + std::string(name) +
                                 ": expected " + std::string(option.form)};
                }
                return {};
            }
        }
        return Error{"unknown option " + std::string(name)};
    }

    // An inline value wins; otherwise the next argument is consumed, unless it starts with two
    // dashes. So --out --jobs 2 reports a missing folder instead of writing to "--jobs", and a
    // value that really starts that way has to be written --out=--name. A single dash is let
    // through: --quit-after -5 gets the message about the expected range.
    Result<std::string_view> TakeValue(std::string_view name, std::optional<std::string_view> inlineValue,
                                       std::string_view form) {
        std::string_view value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (index_ < arguments_.size() && !arguments_[index_].starts_with("--")) {
            value = arguments_[index_++];
        } else {
            return Error{std::string(name) + " needs a value: " + std::string(form)};
        }
        // Covers both --out= and an empty quoted argument, so the apply functions do not have to
        // deal with empty text.
        if (value.empty()) {
            return Error{std::string(name) + " needs a value: " + std::string(form)};
        }
        return value;
    }

    Result<void> CheckLevels(std::optional<std::string_view> inlineValue) {
        // Needs its own test, since seen_ records only the options of the value table.
        if (options_.checkLevels) {
            return Error{"--check-levels is given more than once"};
        }
        options_.checkLevels = true;
        std::optional<std::string_view> range = inlineValue;
        if (!range && index_ < arguments_.size() && LooksLikeRange(arguments_[index_])) {
            range = arguments_[index_++];
        }
        if (range) {
            // An empty range also stands for "no range given", so a failed parse has to end in an
            // error here; otherwise a mistyped range would look like a request without one.
            options_.checkLevelRange = ParseRange(*range);
            if (!options_.checkLevelRange) {
                return Error{
                    "bad value \"" + std::string(*range) +
                    "\" for --check-levels: expected FIRST..LAST (saved level numbers 0 to 999999, FIRST <= "
                    "LAST) or one level number"};
            }
        }
        return {};
    }

    // Opens a request that the next --at completes. The 0.0 is only a placeholder, and the waiting
    // flag keeps it from being returned as a real time.
    Result<void> Screenshot(std::string_view file) {
        if (screenshotWaitingForTime_) {
            return Error{"--screenshot " + options_.screenshots.back().file.string() +
                         " needs a time: add --at SECONDS before the next --screenshot"};
        }
        options_.screenshots.push_back(ScreenshotRequest{std::filesystem::path(file), 0.0});
        screenshotWaitingForTime_ = true;
        return {};
    }

    // Gives its time to the latest screenshot: --screenshot a.png --at 2 --screenshot b.png --at 5
    // yields a.png at 2 and b.png at 5. Other options may stand in between, but --at before its
    // file, or a second --at for the same file, is refused.
    Result<void> At(std::string_view text) {
        if (!screenshotWaitingForTime_) {
            return Error{"--at " + std::string(text) + " has no --screenshot FILE before it"};
        }
        const auto seconds = ParseSeconds(text);
        if (!seconds) {
            return Error{"bad value \"" + std::string(text) +
                         "\" for --at: expected seconds of game time (a number, 0 "
                         "or more)"};
        }
        options_.screenshots.back().at = *seconds;
        screenshotWaitingForTime_ = false;
        return {};
    }

    std::span<const std::string_view> arguments_;
    // Index of the next unread argument, advanced by Run, TakeValue and CheckLevels.
    size_t index_ = 0;
    Options options_;
    std::set<std::string> seen_;
    // True exactly while the last entry of options_.screenshots has no time yet, so that list is
    // not empty whenever this is set and back() can be used.
    bool screenshotWaitingForTime_ = false;
};

}  // namespace

Result<Options> ParseCommandLine(std::span<const std::string_view> arguments) {
    return Parser(arguments).Run();
}

Result<Options> ParseCommandLine(int argc, const char* const* argv) {
    std::vector<std::string_view> arguments;
    // Starts at 1 because argv[0] is the program's name. The list may go away on return, as paths
    // and the scene name are stored as copies.
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
    }
    return ParseCommandLine(arguments);
}

std::string VersionText() {
    // Joined by the compiler as neighbouring literals, so VELLOWAY_VERSION has to be a string
    // literal and not a variable or a bare number.
    return "velloway " VELLOWAY_VERSION;
}

// Written by hand, apart from the option tables: a new option, range or default has to be entered
// here as well.
std::string HelpText(std::string_view program) {
    std::string text = "Usage: " + std::string(program) + " [OPTIONS]\n";
    // The raw string begins with the line break after its opening bracket, which leaves a blank
    // line below the usage line. A closing bracket directly followed by a double quote would end
    // the text early.
    text += R"(
velloway: a portrait 3D runner. Drag up or down to reshape the runner through the walls.

General:
  -h, --help                print this help and exit
  --version                 print the version and exit
  --headless                run without a window or sound, at a fixed frame time, never sleeping
  --seed N                  seed the random generator (0 to 18446744073709551615)
  --window WxH              window size in pixels, 320x400 to 8192x8192, e.g. 540x960 (shrunk to
                            fit the screen when larger)
  --verbose                 show the log's info lines in the terminal, not only its warnings
  --world-resolution auto|SHARE
                            draw the 3D world at this share of the window's side (0.25 to 1),
                            stretched under the full-size UI, for a machine that cannot fill
                            the window in time; auto: 1
  --quit-after SECONDS      quit after this much running time (a pause does not stop it)

Files and folders:
  --data-dir DIR            where saves, the log and stored ids live (default: saves in
                            $XDG_DATA_HOME/velloway or ~/.local/share/velloway, the log in
                            $XDG_STATE_HOME/velloway or ~/.local/state/velloway; a headless
                            run without it keeps everything in a temporary folder)
  --assets DIR              where data tables, configuration and settings are read from
                            (default: the installed assets, else the source tree's assets/)
  --settings FILE           settings overriding assets/settings.json and the environment
  --trace FILE              write one JSON line per event, sound, scene change, popup, ad,
                            app event, HTTP request and preference write
  --input FILE              replay a scripted pointer session (JSON lines)
  --pipeline-states-out FILE
                            write every pipeline state the run drew with (a window's loading
                            screen draws those of assets/render/pipeline_states.txt ahead)

Developer:
  --start-level N           set the saved level before start-up (0 is the first level)
  --scene NAME              start in the named scene instead of the start-up chain
  --screenshot FILE --at SECONDS
                            save a screenshot at that running time; repeat the pair for more
  --stats                   print frame statistics at the end
  --check-levels [FIRST..LAST]
                            build every level (or those in the range, saved level numbers)
                            and check that each can be played through
  --autoplay                let the bot play
  --autoplay-revive         the bot watches the revive video when it fails
  --autoplay-shop           the bot spends its jewels in the skin shop
  --levels N                number of levels the bot plays
  --report                  print a summary report at the end
  --local-services          start the maker's services on a free loopback port and talk to them
                            (requests are kept in local-services/requests.db in the data folder)
  --record-level FILE       write what the first level laid and how its first attempt went (JSON)
  --record-input FILE       write every press, move and release as an input script for --input

Balance report (headless; plays every level with the bot):
  --balance-report FIRST..LAST
                            measure difficulty, economy and ad pacing of these levels and write
                            report.html and levels.csv
  --seeds N                 seeds per level (default 3)
  --out DIR                 where the report goes (default balance-report)
  --compare DIR             measure this assets folder too and draw both on the same charts
  --fail-every K            the ad timeline with a failure every K-th attempt (default 4)
  --jobs N                  games played at a time (default: the cores, at most 4)

Obstacle-map editor (--scene editor):
  --editor-out DIR          where saved maps go (default: obstacle-maps in the data folder)
  --editor-load N           open map N of ObstacleMapDB (1 is the first map) for editing
  --gather-maps DIR         print ObstacleMapDB with the map files of DIR appended; a broken
                            file is left out and named with its field

Values may also be written --option=VALUE.
Settings can be overridden by environment variables named VELLOWAY_ and the settings key in
upper case, e.g. VELLOWAY_GAMESERVERURL; a --settings file wins over them.

Exit status: 0 on success, 2 for a bad command line (an output that would overwrite a file the
run reads or keeps included), 1 for any other failure (progress that could not be saved included).
)";
    return text;
}

}  // namespace app
