/*
 * Starts a program with posix_spawn, sends its output to a log file and polls until it ends or its
 * time is up. The child's fate comes back as a ProcessEnd, while a failed spawn or a failed wait
 * comes back as an error.
 */
#include "tools/balance_report/game_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace tools::balance_report {

engine::Result<ProcessEnd> RunProcess(const std::filesystem::path& executable,
                                      const std::vector<std::string>& arguments,
                                      const std::filesystem::path& logFile,
                                      std::chrono::milliseconds wallLimit) {
    std::vector<std::string> words;
    words.push_back(executable.string());
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers reach into the strings in words, so words must not change again before
    // posix_spawn has returned.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = logFile.string();
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // Standard error is duplicated from the already redirected output, so both share one file
    // offset and don't overwrite each other; the open has to come first.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, executable.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return engine::Error{"cannot start " + executable.string() + ": " + std::strerror(spawned)};
    }

    // Polled rather than blocked on, so a game that hangs is stopped on time.
    const auto deadline = std::chrono::steady_clock::now() + wallLimit;
    auto pause = std::chrono::microseconds(200);
    ProcessEnd end;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) {
            // A child ended by a signal gets 128 plus its number, so SIGKILL (9) gives 137.
            end.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return end;
        }
        if (done < 0 && errno != EINTR)
            return engine::Error{std::string("waiting for a game: ") + std::strerror(errno)};
        if (std::chrono::steady_clock::now() >= deadline && !end.killed) {
            // The loop goes on after the kill because the child still has to be reaped; the flag
            // keeps the signal from being sent twice.
            end.killed = true;
            kill(child, SIGKILL);
        }
        std::this_thread::sleep_for(pause);
        // The wait doubles from 200 microseconds through 400, 800, 1600 and 3200, then stays at
        // 5000: short runs are noticed quickly and long ones cost little polling.
        pause = std::min(pause * 2, std::chrono::microseconds(5000));
    }
}

}  // namespace tools::balance_report
