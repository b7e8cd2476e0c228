/*
 * Starts the game binary as a child process, waits for it within a time limit and turns its exit
 * status, output files and trace into a GameResult. SetUp must have run first, because the paths
 * handed to a run lie under the folder it creates. Runs of one test share that folder and, by
 * default, its data folder, while a run counter keeps their output files apart. The GameResult
 * queries then filter the parsed trace lines in the order they were written.
 */
#include "play/play_fixture.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include "build_paths.h"
#include "test_paths.h"

namespace play {
namespace {

// A file that can't be opened gives an empty string, so a run that wrote no trace simply ends up
// with no trace lines.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Searches backwards for one newline more than `lines`, since the text's final newline counts as
// the first. For "a\nb\nc\n" and 1 it passes the newline at 5, stops at the one at 3 and returns
// "\nc\n". Text with fewer newlines comes back whole.
std::string Tail(const std::string& text, size_t lines) {
    size_t position = text.size();
    for (size_t found = 0; position > 0 && found <= lines;) {
        position = text.rfind('\n', position - 1);
        if (position == std::string::npos) return text;
        ++found;
    }
    return text.substr(position);
}

// Stream formatting keeps the argument short: 13.5 becomes "13.5", where std::to_string would give
// "13.500000".
std::string ToText(double number) {
    std::ostringstream text;
    text << number;
    return text.str();
}

}  // namespace

std::vector<nlohmann::ordered_json> GameResult::OfKind(std::string_view kind) const {
    std::vector<nlohmann::ordered_json> lines;
    for (const auto& line : trace) {
        if (line.value("kind", "") == kind) lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> GameResult::Scenes(std::string_view action) const {
    std::vector<std::string> names;
    for (const auto& line : OfKind("scene")) {
        if (line.value("action", "") == action) names.push_back(line.value("name", ""));
    }
    return names;
}

std::vector<std::string> GameResult::Events() const {
    std::vector<std::string> types;
    for (const auto& line : OfKind("event")) types.push_back(line.value("type", ""));
    return types;
}

std::string GameResult::Describe() const {
    return "exit code " + std::to_string(exitCode) + (timedOut ? " (timed out)" : "") + "\nstdout:\n" +
           Tail(out, 20) + "\nstderr:\n" + Tail(err, 30);
}

void PlayTest::SetUp() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path root = std::filesystem::path(VELLOWAY_BINARY).parent_path() / "play-runs";
    folder_ = root / (std::string(info->test_suite_name()) + "." + info->name());
    // A failed test leaves its folder behind, so it is cleared here; otherwise old saves would
    // leak into this run.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
}

void PlayTest::TearDown() {
    if (!HasFailure()) std::filesystem::remove_all(folder_);
}

std::filesystem::path PlayTest::Script(std::string_view name) {
    return std::filesystem::path(VELLOWAY_TEST_FIXTURES).parent_path() / "play" / "scripts" / name;
}

std::filesystem::path PlayTest::Fixture(std::string_view name) {
    return std::filesystem::path(VELLOWAY_TEST_FIXTURES).parent_path() / "play" / "fixtures" / name;
}

std::filesystem::path PlayTest::CopyAssets() {
    const std::filesystem::path copy = folder_ / "assets";
    std::filesystem::remove_all(copy);
    std::filesystem::copy(VELLOWAY_SOURCE_ASSETS, copy, std::filesystem::copy_options::recursive);
    return copy;
}

void PlayTest::WriteFile(const std::filesystem::path& file, std::string_view text) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

GameResult PlayTest::RunGame(const std::vector<std::string>& arguments, const RunSettings& settings) {
    const int run = ++runs_;
    const std::filesystem::path outFile = folder_ / ("run" + std::to_string(run) + ".out");
    const std::filesystem::path errFile = folder_ / ("run" + std::to_string(run) + ".err");
    const std::filesystem::path traceFile = folder_ / ("run" + std::to_string(run) + ".trace.jsonl");

    std::vector<std::string> argv{VELLOWAY_BINARY};
    if (settings.headless) argv.push_back("--headless");
    if (settings.seed) argv.insert(argv.end(), {"--seed", std::to_string(*settings.seed)});
    if (settings.quitAfter) argv.insert(argv.end(), {"--quit-after", ToText(*settings.quitAfter)});
    if (settings.trace) argv.insert(argv.end(), {"--trace", traceFile.string()});
    if (settings.dataDir) argv.insert(argv.end(), {"--data-dir", DataDir().string()});
    argv.insert(argv.end(), arguments.begin(), arguments.end());

    // The pointers refer into the strings of `argv`, so they are taken only once it is complete; a
    // later insertion could move the strings. execve needs the closing null.
    std::vector<char*> pointers;
    for (auto& argument : argv) pointers.push_back(argument.data());
    pointers.push_back(nullptr);

    // Nothing of a run may land in the home folder of whoever runs the tests.
    std::map<std::string, std::string> variables = settings.environment;
    // emplace leaves an existing key alone, so a value the test put in its settings wins over this
    // default.
    variables.emplace("XDG_DATA_HOME", (folder_ / "xdg").string());
    // System graphics and font libraries keep allocations to the end; the sanitised build's leak
    // check is told about them even when the tests are started without the test preset.
    if (std::getenv("LSAN_OPTIONS") == nullptr) {
        const auto suppressions =
            std::filesystem::path(VELLOWAY_TEST_FIXTURES).parent_path() / "sanitizer" / "lsan.supp";
        variables.emplace("LSAN_OPTIONS", "suppressions=" + suppressions.string());
    }
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry = *variable;
        const std::string name = entry.substr(0, entry.find('='));
        // Unsetting affects inherited variables only: a name that is also in `variables` still
        // reaches the child. Inherited entries that `variables` replaces are skipped so that no
        // name appears twice.
        const bool unset = std::find(settings.unsetEnvironment.begin(), settings.unsetEnvironment.end(),
                                     name) != settings.unsetEnvironment.end();
        if (!variables.contains(name) && !unset) environment.push_back(entry);
    }
    for (const auto& [name, value] : variables) environment.push_back(name + "=" + value);
    std::vector<char*> environmentPointers;
    for (auto& entry : environment) environmentPointers.push_back(entry.data());
    environmentPointers.push_back(nullptr);

    // All strings and arrays are built before the fork, leaving the child only plain system calls.
    // It leaves through _exit so that the test process's exit handlers and buffered output don't
    // run a second time.
    const pid_t child = fork();
    if (child == 0) {
        const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0) _exit(126);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        execve(pointers[0], pointers.data(), environmentPointers.data());
        _exit(127);
    }

    GameResult result;
    int status = 0;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(settings.timeoutSeconds);
    while (true) {
        // WNOHANG returns 0 while the child still runs, which lets the loop check the deadline
        // between polls.
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            // Blocks until the killed child is reaped, so no zombie remains and `status` is filled
            // in for the exit code below.
            waitpid(child, &status, 0);
            result.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Death by a signal is reported the way shells do: SIGKILL, number 9, gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadAll(outFile);
    result.err = ReadAll(errFile);
    if (settings.trace) {
        result.traceText = ReadAll(traceFile);
        std::istringstream lines(result.traceText);
        std::string line;
        while (std::getline(lines, line)) {
            if (line.empty()) continue;
            // With exceptions off, a malformed line yields a discarded value. It fails the test
            // but is left out of the trace, and the remaining lines are still read.
            auto parsed = nlohmann::ordered_json::parse(line, nullptr, false);
            EXPECT_FALSE(parsed.is_discarded()) << "trace line is not JSON: " << line;
            if (!parsed.is_discarded()) result.trace.push_back(std::move(parsed));
        }
    }
    return result;
}

}  // namespace play
