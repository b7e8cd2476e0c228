#pragma once

#include <string>
#include <vector>

#include "tools/balance_report/report_summary.h"

namespace tools::balance_report {

// levels.csv: one row per assets set, level and seed with every figure measured for it.
std::string LevelsCsv(const std::vector<MeasuredSet>& sets);

// ads.csv: one row per ad moment of every timeline.
std::string AdsCsv(const std::vector<MeasuredSet>& sets);

// The names of the levels.csv columns, in order.
const std::vector<std::string>& LevelsCsvColumns();

}  // namespace tools::balance_report
