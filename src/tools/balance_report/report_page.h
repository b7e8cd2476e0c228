#pragma once

#include <string>
#include <vector>

#include "tools/balance_report/report_summary.h"

namespace tools::balance_report {

// The timing slack below which a wall asks more than a quick player's reaction.
inline constexpr double SLACK_LINE_SECONDS = 0.2;
// The ad timeline shows the first this many seconds of a session.
inline constexpr double TIMELINE_SECONDS = 600.0;

struct PageFacts {
    int first = 0;  // saved levels
    int last = 0;
    int seeds = 0;
    int failEvery = 0;
    double wallSeconds = 0.0;
};

// report.html: one self-contained page (inline SVG and style, nothing fetched) with the summary of
// every set and the four charts, the second set drawn over the first when there is one.
std::string ReportPage(const std::vector<MeasuredSet>& sets, const PageFacts& facts);

// The summary lines the command prints when it is done (also the page's figures).
std::vector<std::string> SummaryLines(const MeasuredSet& set, const PageFacts& facts);

}  // namespace tools::balance_report
