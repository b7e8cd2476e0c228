/*
 * Runs the whole report in stages that each depend on the one before: make the output folder,
 * check the tables and prices of every assets folder, measure the sets one after another, then
 * write the files and print the summary. Within a set, worker threads share a list of level and
 * seed pairs and fill one result slot each time they take a pair. A failed check, an unplayed run
 * or a failed write ends the report with exit code 1 and a message on the progress stream.
 */
#include "tools/balance_report/balance_report.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <system_error>
#include <thread>

#include "tools/balance_report/report_csv.h"
#include "tools/balance_report/report_page.h"
#include "tools/balance_report/report_summary.h"
#include "track/obstacle_table.h"
#include "track/table_loader.h"

namespace tools::balance_report {
namespace {

using Clock = std::chrono::steady_clock;

// A steady clock never jumps when the system time is changed, so the durations cannot come out
// negative.
double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

engine::Result<void> WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so the check below also catches a write that fails only at the
    // end, such as on a full disk.
    out.close();
    if (!out) return engine::Error{"cannot write " + file.string()};
    return {};
}

// Plays every level and seed of one assets folder, `jobs` games at a time, and says how far it got.
std::vector<LevelMeasurement> MeasureAll(const MeasureSettings& settings, const BalanceReportOptions& options,
                                         const std::string& name, std::ostream& progress) {
    struct Task {
        int level;
        int seed;
    };
    std::vector<Task> tasks;
    for (int level = options.first; level <= options.last; ++level)
        for (int seed = 1; seed <= options.seeds; ++seed) tasks.push_back({level, seed});
    // Sized before the threads start and never resized, so each worker can write its own slot
    // without the lock. It also keeps the results in level and seed order, whichever game ends
    // first.
    std::vector<LevelMeasurement> results(tasks.size());
    std::atomic<size_t> next{0};
    std::mutex report;
    size_t done = 0;
    const Clock::time_point start = Clock::now();
    const auto work = [&] {
        // The atomic increment hands each index to one worker only. A worker stops at its first
        // index past the end, so the counter may finish above the task count.
        for (size_t i = next++; i < tasks.size(); i = next++) {
            results[i] = MeasureLevel(settings, tasks[i].level, tasks[i].seed);
            const LevelMeasurement& m = results[i];
            // Guards the done count and the progress stream, so lines from different workers do
            // not mix. The game itself runs before the lock is taken; holding it there would let
            // only one game run at a time.
            std::lock_guard<std::mutex> lock(report);
            ++done;
            char line[256];
            // Four characters are kept by cutting, not rounding: 0.359 shows as 0.35 and 12.5 as
            // 12.5. The ">=" marks a slack that is only a lower bound.
            const std::string slack =
                m.slack.measured
                    ? (m.slack.atLeast ? ">= " : "") + std::to_string(m.slack.Seconds()).substr(0, 4) + " s"
                    : "-";
            // Levels are stored from 0 and shown from 1. The temporary string for the outcome name
            // lives until the whole call ends, so its pointer stays valid here.
            std::snprintf(
                line, sizeof line,
                "balance report (%s): %zu/%zu, level %d seed %d: %s, %d jewels, slack %s (%.0f s)\n",
                name.c_str(), done, tasks.size(), m.level + 1, m.seed,
                !m.played    ? "not played"
                : m.timedOut ? "timed out"
                             : std::string(OutcomeName(m.bot.outcome)).c_str(),
                m.bot.jewels, slack.c_str(), SecondsSince(start));
            progress << line;
            if (!m.problem.empty()) progress << "  " << m.problem << "\n";
            progress.flush();
        }
    };
    std::vector<std::thread> workers;
    // No more threads than tasks: 8 jobs for 2 levels with 3 seeds start 6. The inner maximum
    // keeps the upper bound at 1 when there are no tasks, as clamp needs its bounds in order.
    const int jobs = std::clamp(options.jobs, 1, static_cast<int>(std::max<size_t>(1, tasks.size())));
    for (int j = 0; j < jobs; ++j) workers.emplace_back(work);
    // The workers use this function's locals by reference, so all must have ended before it
    // returns.
    for (std::thread& worker : workers) worker.join();
    return results;
}

std::string SetName(const std::filesystem::path& assets, const std::string& fallback) {
    std::filesystem::path name = assets;
    // A path with a trailing slash has an empty last part: "data/assets/" becomes "data/assets"
    // here and gives "assets".
    if (name.filename().empty()) name = name.parent_path();
    const std::string leaf = name.filename().string();
    return leaf.empty() || leaf == "." ? fallback : leaf;
}

}  // namespace

int RunBalanceReport(const BalanceReportOptions& options, std::ostream& out, std::ostream& progress) {
    const Clock::time_point start = Clock::now();
    std::error_code error;
    // Creates outDir too, as the parent of "runs".
    std::filesystem::create_directories(options.outDir / "runs", error);
    if (error) {
        progress << "balance report: cannot make " << (options.outDir / "runs").string() << ": "
                 << error.message() << "\n";
        return 1;
    }
    // The folder keeps the runs of the two sets apart, whatever the sets are called.
    struct Source {
        std::filesystem::path assets;
        std::string name;
        std::string folder;
    };
    std::vector<Source> sources = {
        {options.assets, options.assetsName.empty() ? SetName(options.assets, "assets") : options.assetsName,
         "runs/base"}};
    if (options.compareAssets) {
        std::string name = SetName(*options.compareAssets, "compared");
        // Two folders with the same last name would otherwise be indistinguishable in the progress
        // lines and the summary.
        if (name == sources.front().name) name += " (compared)";
        sources.push_back({*options.compareAssets, name, "runs/compared"});
    }

    // Tables the game would refuse stop the report before a game is started, with the game's message.
    std::vector<ShopPrices> prices;
    // Goes through all sources before any is measured, so a broken compared set is found before
    // time is spent on the base set. Prices are added in source order, and the measuring loop
    // relies on that to pick them by index.
    for (const Source& source : sources) {
        auto tables = track::LoadLevelTables(source.assets);
        if (tables) {
            if (auto built = track::ObstacleTableData::Build(std::move(tables->obstacleMapDB),
                                                             std::move(tables->obstacleDB));
                !built)
                tables = engine::Error{built.error()};
        }
        if (!tables) {
            progress << "balance report: level tables broken: " << tables.error() << "\n";
            return 1;
        }
        auto read = ReadShopPrices(source.assets);
        if (!read) {
            progress << "balance report: " << read.error() << "\n";
            return 1;
        }
        prices.push_back(*read);
    }

    std::vector<MeasuredSet> sets;
    for (size_t i = 0; i < sources.size(); ++i) {
        const Source& source = sources[i];
        MeasureSettings settings;
        settings.executable = options.executable;
        settings.assets = std::filesystem::absolute(source.assets, error);
        settings.runsDir = options.outDir / source.folder;
        std::filesystem::create_directories(settings.runsDir, error);
        MeasuredSet set;
        set.name = source.name;
        set.assets = source.assets;
        set.prices = prices[i];
        const Clock::time_point measuring = Clock::now();
        set.runs = MeasureAll(settings, options, source.name, progress);
        set.measuredSeconds = SecondsSince(measuring);
        // Checked once the whole set has been measured. One unplayed run is enough to stop, and
        // since the files are written later, none of the three is produced from a set with gaps.
        for (const LevelMeasurement& run : set.runs) {
            if (!run.played) {
                progress << "balance report: level " << run.level + 1 << " seed " << run.seed
                         << " was not played: " << run.problem << "\n";
                return 1;
            }
        }
        // Has to come before the set is moved into the list, after which `set` no longer holds the
        // runs.
        Summarise(set, options.failEvery);
        sets.push_back(std::move(set));
    }

    // The wall time is fixed here, so it covers checking and measuring every set but not building
    // or writing the files.
    PageFacts facts{options.first, options.last, options.seeds, options.failEvery, SecondsSince(start)};
    // All three texts are built before the first file is opened. If a write fails, the files
    // before it in this list stay on disk.
    for (const auto& [file, text] : {std::pair{options.outDir / "levels.csv", LevelsCsv(sets)},
                                     std::pair{options.outDir / "ads.csv", AdsCsv(sets)},
                                     std::pair{options.outDir / "report.html", ReportPage(sets, facts)}}) {
        if (auto written = WriteFile(file, text); !written) {
            progress << "balance report: " << written.error() << "\n";
            return 1;
        }
    }
    for (const MeasuredSet& set : sets) {
        out << set.name << ":\n";
        for (const std::string& line : SummaryLines(set, facts)) out << "  " << line << "\n";
    }
    char line[160];
    std::snprintf(line, sizeof line, "report: %s (levels.csv, ads.csv beside it), %.1f s\n",
                  (options.outDir / "report.html").string().c_str(), facts.wallSeconds);
    out << line;
    return 0;
}

}  // namespace tools::balance_report
