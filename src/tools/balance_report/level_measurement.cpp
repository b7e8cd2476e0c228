/*
 * Measures one level with one seed by running the game as a child process, first with the bot and
 * then with the bot's own touches delayed. Both kinds of run go through Play, which prepares a
 * scratch folder, runs the game and loads the record it wrote. Only a cleared bot run leads to
 * replays: MeasureLevel hands SearchSlack a function that plays one delay and reports whether the
 * level was still cleared. The bot's record and touches stay in runsDir, while the replay files
 * are deleted at the end.
 */
#include "tools/balance_report/level_measurement.h"

#include <chrono>
#include <cstdio>
#include <system_error>

#include "tools/balance_report/game_process.h"
#include "tools/balance_report/pointer_recorder.h"

namespace tools::balance_report {
namespace {

// Level 12 with seed 3 and ".json" gives "level-12-seed-3.json". Level and seed are both in the
// name, so different pairs never share a file.
std::string Name(int level, int seed, const char* what) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "level-%d-seed-%d%s", level, seed, what);
    return buffer;
}

// Fixed notation with three decimals: 240.0 becomes "240.000", with no exponent however large the
// value.
std::string Number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    return buffer;
}

// The arguments every run shares: headless, the level and seed, its own scratch data folder (so
// parallel games never share saves or a log), and the time limit.
std::vector<std::string> CommonArguments(const MeasureSettings& settings, int level, int seed,
                                         const std::filesystem::path& dataDir, double quitAfter) {
    return {"--headless",         "--assets",      settings.assets.string(), "--seed",
            std::to_string(seed), "--start-level", std::to_string(level),    "--data-dir",
            dataDir.string(),     "--quit-after",  Number(quitAfter)};
}

// Runs one game and reads its record; the scratch folder goes afterwards.
engine::Result<LevelRecord> Play(const MeasureSettings& settings, std::vector<std::string> arguments,
                                 const std::filesystem::path& dataDir, const std::filesystem::path& record,
                                 bool& killed) {
    std::error_code ignored;
    std::filesystem::remove_all(dataDir, ignored);
    std::filesystem::create_directories(dataDir, ignored);
    // A record left by an earlier run would be taken for this run's result if the game ended
    // before writing its own.
    std::filesystem::remove(record, ignored);
    arguments.push_back("--record-level");
    arguments.push_back(record.string());
    auto ended = RunProcess(settings.executable, arguments, dataDir / "output.txt",
                            std::chrono::seconds(RUN_WALL_LIMIT_SECONDS));
    killed = ended && ended->killed;
    if (!ended) return engine::Error{ended.error()};
    auto loaded = LoadLevelRecord(record);
    // A missing record is an error only if the game ended by itself. This return comes before the
    // scratch folder is removed, so the output named in the message can still be read.
    if (!loaded && !killed) {
        return engine::Error{"the game ended with status " + std::to_string(ended->exitCode) +
                             " and no record (its output: " + (dataDir / "output.txt").string() + ")"};
    }
    std::filesystem::remove_all(dataDir, ignored);
    // A game stopped at the wall limit without a record counts as a run that did not end: a
    // default LevelRecord has the outcome Unfinished.
    if (!loaded) return LevelRecord{};
    return loaded;
}

}  // namespace

std::filesystem::path BotRecordFile(const MeasureSettings& settings, int level, int seed) {
    return settings.runsDir / Name(level, seed, ".json");
}

std::filesystem::path BotInputFile(const MeasureSettings& settings, int level, int seed) {
    return settings.runsDir / Name(level, seed, ".input.jsonl");
}

LevelMeasurement MeasureLevel(const MeasureSettings& settings, int level, int seed) {
    LevelMeasurement measured;
    measured.level = level;
    measured.seed = seed;
    const std::filesystem::path scratch = settings.runsDir / Name(level, seed, ".scratch");

    // The bot plays with touch recording on, because the replays below are built from the file
    // this run writes.
    std::vector<std::string> botArguments =
        CommonArguments(settings, level, seed, scratch, RUN_TIME_LIMIT_SECONDS);
    for (const char* word : {"--autoplay", "--levels", "1", "--record-input"})
        botArguments.emplace_back(word);
    botArguments.push_back(BotInputFile(settings, level, seed).string());
    bool killed = false;
    auto bot = Play(settings, botArguments, scratch, BotRecordFile(settings, level, seed), killed);
    if (!bot) {
        measured.problem = bot.error();
        return measured;
    }
    measured.played = true;
    measured.bot = *bot;
    // Covers both limits: the game was killed on wall-clock time, or it stopped with neither goal
    // nor fatal hit in its record.
    measured.timedOut = killed || bot->outcome == RunOutcome::Unfinished;
    // Without a clear there is nothing to delay, so slack keeps its default and problem stays
    // empty; a failed level is a valid measurement.
    if (bot->outcome != RunOutcome::Cleared) return measured;

    auto script = engine::InputScript::Load(BotInputFile(settings, level, seed));
    if (!script) {
        measured.problem = "the bot's touches cannot be read back: " + script.error();
        return measured;
    }
    const std::vector<engine::ScriptedInput> touches = script->ReleaseEvents();
    const std::filesystem::path replayInput = settings.runsDir / Name(level, seed, ".replay.jsonl");
    const std::filesystem::path replayRecord = settings.runsDir / Name(level, seed, ".replay.json");
    const auto replay = [&](int delayFrames) -> ReplayVerdict {
        // The search counts in whole frames, the script in seconds. The time limit below moves
        // with the delay: a bot run that ended at 42.0 and a delay of 0.1 give 45.1.
        const double delay = delayFrames * FRAME_SECONDS;
        if (!SaveInputScript(DelayDrags(touches, bot->startedAt, delay), replayInput)) return {};
        // Long enough for the goal however the delay changed the run's pace.
        std::vector<std::string> arguments =
            CommonArguments(settings, level, seed, scratch, bot->endedAt + delay + 3.0);
        arguments.push_back("--input");
        arguments.push_back(replayInput.string());
        // The flag needs no check: a replay killed without a record comes back as Unfinished and
        // so counts as not cleared.
        bool replayKilled = false;
        auto record = Play(settings, arguments, scratch, replayRecord, replayKilled);
        if (!record) return {};
        return {record->outcome == RunOutcome::Cleared, record->fatalWall};
    };
    // Each delay reuses the same input file, record file and scratch folder, so the replays have
    // to run one after another.
    measured.slack = SearchSlack(replay, settings.slack);
    std::error_code ignored;
    std::filesystem::remove(replayInput, ignored);
    std::filesystem::remove(replayRecord, ignored);
    // Here the bot cleared the level but its touches did not when replayed, so there is no base to
    // measure delays from. The bot's figures remain usable, as played stays true.
    if (!measured.slack.measured)
        measured.problem = "the bot's touches played back without delay did not clear the level";
    return measured;
}

}  // namespace tools::balance_report
