/*
 * Computes the per-level statistics, the number format and the review prompt of the drop table.
 * Values are laid out level by level, so level L's drops occupy a contiguous run starting at (L -
 * 1) * dropsPerLevel.
 */
#include "drops/DropTable.h"

#include "calibdata/CalibState.h"
#include "calibdata/SharedRoutines.h"

#include <stdexcept>

namespace drops {

ColumnStats DropColumnStats(std::span<const double> values, int level, int dropsPerLevel) {
    // Widened to long long so the product cannot overflow int before it is compared with the size.
    if (level < 1 || dropsPerLevel < 1 ||
        static_cast<long long>(level) * dropsPerLevel > static_cast<long long>(values.size()))
        throw std::out_of_range("load level " + std::to_string(level) + " of " + std::to_string(dropsPerLevel) +
                                " drops lies outside the " + std::to_string(values.size()) + " values");
    double sum = 0, sumSq = 0;
    for (int d = 0; d < dropsPerLevel; ++d) {
        const double v = values[static_cast<std::size_t>((level - 1) * dropsPerLevel + d)];
        sum += v;
        sumSq += v * v;
    }
    ColumnStats stats;
    stats.mean = sum / dropsPerLevel;
    // A single drop gets 0 without calling StdDevFromSums.
    stats.stdDev = dropsPerLevel > 1 ? calibdata::StdDevFromSums(sum, sumSq, dropsPerLevel) : 0.0;
    return stats;
}

std::string DropTableFormat(std::int32_t procedure, bool englishUnits) {
    switch (procedure) {
    case calibdata::ProcedureCode::SensorReference: return englishUnits ? "#0.00" : "#,##0.0";
    case calibdata::ProcedureCode::LoadCell: return englishUnits ? "#,##0" : "#0.00";
    default: return englishUnits ? "#0.000" : "#,##0.00";
    }
}

std::string DropReviewQuestion(int cell, int dropsPerLevel) {
    // Cells count row by row: with 5 drops per level, cell 7 gives height 2, drop 3. A count of 0
    // or less is taken as 1 so the division and remainder never see zero.
    const int drops = dropsPerLevel > 0 ? dropsPerLevel : 1;
    return "Do you wish to review Drop Height " + std::to_string(cell / drops + 1) + ", Drop Number " +
           std::to_string(cell % drops + 1) + "?";
}

}  // namespace drops
