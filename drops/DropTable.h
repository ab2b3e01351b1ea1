#pragma once
// The arithmetic and formats of the drop table (a trial's values by load level and drop),
// apart from its widget so that the FWD data step can use the same statistics for its
// quality checks.
#include <cstdint>
#include <span>
#include <string>

namespace calibdata { struct CalibState; }

namespace drops {

struct ColumnStats {
    double mean = 0;
    double stdDev = 0;  // sample standard deviation; 0 when the variance is not positive
};

// The statistics of load level `level` (1-based) of a trial of `dropsPerLevel` drops per
// level: over values[(level - 1) * dropsPerLevel .. level * dropsPerLevel - 1], zeros
// included. A column that does not fit in `values`, or fewer than 1 drop, throws
// std::out_of_range.
ColumnStats DropColumnStats(std::span<const double> values, int level, int dropsPerLevel);

// The number format of the table for a procedure and units: deflection trials "#0.00"
// (English) or "#,##0.0"; load cell trials "#,##0" or "#0.00"; any other "#0.000" or "#,##0.00".
std::string DropTableFormat(std::int32_t procedure, bool englishUnits);

// The question of a review double-click on cell `cell` of a trial of `dropsPerLevel`
// drops per level: "Do you wish to review Drop Height 2, Drop Number 2?".
std::string DropReviewQuestion(int cell, int dropsPerLevel);

}  // namespace drops
