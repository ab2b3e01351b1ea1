// The drop table: its column statistics and number formats, the cells and labels it builds,
// and what filling it does to the cells, the colours and the shared level statistics.
#include "calibdata/CalibState.h"
#include "drops/DropTable.h"
#include "drops/qt/ctrlHtDropArray.h"
#include "platform/FakeSeams.h"
#include "platform/qt/Colors.h"
#include "shell/qt/ExceptionBarrier.h"
#include "tests/support/RecordingPages.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <exception>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace {

// Columns are 1-based and each holds `count` consecutive values. Column 1 of 3 is {1, 2, 3}: mean
// 2, sample deviation sqrt(2/2) = 1. Column 2 is {10, 0, 20}: mean 10, deviation sqrt(200/2) = 10,
// so the zero counts as a reading. Column 3 would need indices 6 to 8, and a count of 0 gives no
// column, so both throw.
TEST(DropColumnStats, MeanAndSampleDeviationZerosIncluded) {
    const std::vector<double> v = {1, 2, 3, 10, 0, 20};
    const drops::ColumnStats a = drops::DropColumnStats(v, 1, 3);
    EXPECT_DOUBLE_EQ(a.mean, 2);
    EXPECT_DOUBLE_EQ(a.stdDev, 1);
    const drops::ColumnStats b = drops::DropColumnStats(v, 2, 3);
    EXPECT_DOUBLE_EQ(b.mean, 10);
    EXPECT_DOUBLE_EQ(b.stdDev, 10);
    EXPECT_EQ(drops::DropColumnStats(std::vector<double>{4, 4}, 1, 2).stdDev, 0);
    EXPECT_THROW(drops::DropColumnStats(v, 3, 3), std::out_of_range);
    EXPECT_THROW(drops::DropColumnStats(v, 1, 0), std::out_of_range);
}

// The second argument is the English-units flag, the same flag as CalibState::EnglishUnits, which
// the fill tests below set before reading the cells.
TEST(DropTableFormat, ByProcedureAndUnits) {
    EXPECT_EQ(drops::DropTableFormat(calibdata::ProcedureCode::SensorReference, true), "#0.00");
    EXPECT_EQ(drops::DropTableFormat(calibdata::ProcedureCode::SensorReference, false), "#,##0.0");
    EXPECT_EQ(drops::DropTableFormat(calibdata::ProcedureCode::LoadCell, true), "#,##0");
    EXPECT_EQ(drops::DropTableFormat(calibdata::ProcedureCode::LoadCell, false), "#0.00");
    EXPECT_EQ(drops::DropTableFormat(calibdata::ProcedureCode::TriggerLevel, true), "#0.000");
    EXPECT_EQ(drops::DropTableFormat(calibdata::ProcedureCode::TriggerLevel, false), "#,##0.00");
}

// `state` is declared before `table` because the table is built from `*state`. Swapping the two
// would hand the constructor an empty pointer.
class DropTableTest : public testing::Test {
protected:
    std::unique_ptr<calibdata::CalibState> state = std::make_unique<calibdata::CalibState>();
    drops::ctrlHtDropArray table{*state};
    // 41 zeros, more than any table built here holds, so cells past the values given read 0 and
    // stay empty.
    std::vector<double> values = std::vector<double>(41, 0.0);

    void SetUp() override {
        table.resize(520, 390);
        // SensorReference in metric units formats cells as "#,##0.0", which gives "10.0" and
        // "1,234.6" below.
        state->CurrentProcedure = calibdata::ProcedureCode::SensorReference;
        state->EnglishUnits = false;
    }
    QString cell(int k) { return table.findChild<QLineEdit*>(QStringLiteral("txtData_%1").arg(k))->text(); }
    QString label(const char* name, int i) {
        auto* l = table.findChild<QLabel*>(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i));
        return l ? l->text() : QStringLiteral("<none>");
    }
};

// CreateResultTable(levels, drops) makes levels × drops cells, here 4 × 6 = 24, with one height
// caption per level and one drop caption per drop.
TEST_F(DropTableTest, BuildsCellsAndCaptionsAndRebuildsSmaller) {
    table.CreateResultTable(4, 6);
    EXPECT_EQ(table.cellCount(), 24);
    EXPECT_EQ(label("lblHeight", 0), "Load 1");
    EXPECT_EQ(label("lblHeight", 3), "Load 4");
    EXPECT_EQ(label("lblDrop", 5), "Drop 6");
    EXPECT_EQ(table.findChild<QLabel*>("lblMeanLabel")->text(), "Mean");
    EXPECT_EQ(table.findChild<QLabel*>("lblStdDevLabel")->text(), "Std.Dev.");
    // Cell 7 is load level 2, drop 2: it sits in the second column and row.
    auto* c7 = table.findChild<QLineEdit*>("txtData_7");
    auto* c1 = table.findChild<QLineEdit*>("txtData_1");
    auto* c6 = table.findChild<QLineEdit*>("txtData_6");
    EXPECT_EQ(c7->y(), c1->y());
    EXPECT_EQ(c7->x(), c6->x());

    // Rebuilding smaller deletes cells 6 to 23 and the surplus captions; `findChild` no longer
    // finds them.
    table.CreateResultTable(2, 3);
    EXPECT_EQ(table.cellCount(), 6);
    EXPECT_EQ(table.findChild<QLineEdit*>("txtData_6"), nullptr);
    EXPECT_EQ(label("lblHeight", 2), "<none>");
    EXPECT_EQ(label("lblDrop", 3), "<none>");
    // An out-of-range shape throws before anything is torn down, so the 2 × 3 table survives both
    // calls.
    EXPECT_THROW(table.CreateResultTable(6, 5), std::out_of_range);
    EXPECT_THROW(table.CreateResultTable(5, 9), std::out_of_range);
    EXPECT_EQ(table.cellCount(), 6);
}

// With 3 drops per level, cells 0 to 2 are level 0 and cells 3 to 5 are level 1. Level 1 reads
// {20, 0, 22}, mean 42/3 = 14. LoadLevelStats(level, 0) is the mean and (level, 1) is the
// deviation.
TEST_F(DropTableTest, ZerosLeaveCellsEmptyAndAColumnEndingInZeroKeepsItsStatistics) {
    table.CreateResultTable(2, 3);
    values = {10, 11, 12, 20, 0, 22};
    values.resize(41);
    table.ShowResults(values, false);
    EXPECT_EQ(cell(0), "10.0");
    EXPECT_EQ(cell(4), "");
    EXPECT_DOUBLE_EQ(state->LoadLevelStats(0, 0), 11);
    EXPECT_DOUBLE_EQ(state->LoadLevelStats(0, 1), 1);
    EXPECT_DOUBLE_EQ(state->LoadLevelStats(1, 0), 14);  // the zero counts
    EXPECT_EQ(label("lblMean", 1), "14.0");

    // A zero in a column's last cell makes ShowResults keep that column's earlier statistics. Cell
    // 0 is still reformatted, and here gains a thousands separator.
    values[5] = 0;
    values[0] = 1234.56;
    table.ShowResults(values, false);
    EXPECT_EQ(cell(0), "1,234.6");
    EXPECT_DOUBLE_EQ(state->LoadLevelStats(1, 0), 14);  // unchanged: the column's last drop reads 0
}

// One level of three drops, with drop 1 flagged as noisy. ShowExcessNoise colours that cell and
// shows the noise label.
TEST_F(DropTableTest, NoiseMarksAndTheSecondSeries) {
    table.CreateResultTable(1, 3);
    state->DropExcessNoise(1) = true;
    values[0] = 1;
    values[1] = 2;
    values[2] = 3;
    table.ShowResults(values, false);
    table.ShowExcessNoise();
    EXPECT_FALSE(table.findChild<QLabel*>("lblNoise")->isHidden());
    auto* c1 = table.findChild<QLineEdit*>("txtData_1");
    EXPECT_EQ(plat::backColor(c1), 0x80C0FFu);
    // The second series leaves the colours and fills columns 2 and 3 of the statistics.
    values = {4, 6, 8};
    values.resize(41);
    table.ShowResults(values, true);
    EXPECT_EQ(plat::backColor(c1), 0x80C0FFu);
    EXPECT_DOUBLE_EQ(state->LoadLevelStats(0, 0), 2);
    EXPECT_DOUBLE_EQ(state->LoadLevelStats(0, 2), 6);
    EXPECT_DOUBLE_EQ(state->LoadLevelStats(0, 3), 2);
    state->DropExcessNoise(1) = false;
    table.ShowExcessNoise();
    EXPECT_TRUE(table.findChild<QLabel*>("lblNoise")->isHidden());

    // The format is read from the state on every fill. LoadCell in English units is "#,##0", so
    // 12345.6 rounds to "12,346".
    state->CurrentProcedure = calibdata::ProcedureCode::LoadCell;
    state->EnglishUnits = true;
    values[0] = 12345.6;
    table.ShowResults(values, true);
    EXPECT_EQ(cell(0), "12,346");
    // SensorReference in English units is "#0.00": 12.346 becomes "12.35".
    state->CurrentProcedure = calibdata::ProcedureCode::SensorReference;
    values[0] = 12.346;
    table.ShowResults(values, true);
    EXPECT_EQ(cell(0), "12.35");
}

// The height is cellIndex / dropsPerLevel + 1 and the drop is cellIndex % dropsPerLevel + 1. For
// example, 39 with 10 per level gives 3 + 1 = 4 and 9 + 1 = 10.
TEST(DropReviewQuestion, NamesTheHeightAndDropOfTheCell) {
    const std::tuple<int, int, const char*> cases[] = {
        {7, 6, "Do you wish to review Drop Height 2, Drop Number 2?"},
        {0, 5, "Do you wish to review Drop Height 1, Drop Number 1?"},
        {39, 10, "Do you wish to review Drop Height 4, Drop Number 10?"},
    };
    for (const auto& [cellIndex, dropsPerLevel, question] : cases)
        EXPECT_EQ(drops::DropReviewQuestion(cellIndex, dropsPerLevel), question);
}

// A shorter second fill empties the cells it does not reach, here cells 2 to 5 that held 5.0.
TEST_F(DropTableTest, FewerValuesThanCellsLeaveTheRestEmpty) {
    table.CreateResultTable(2, 3);
    table.ShowResults(std::vector<double>(6, 5.0), false);
    table.ShowResults(std::vector<double>{1, 2}, false);
    EXPECT_EQ(cell(1), "2.0");
    EXPECT_EQ(cell(2), "");
    EXPECT_EQ(cell(5), "");
}

TEST_F(DropTableTest, ReviewAsksOnlyForAFilledCellAndNoDoesNothing) {
    // The fakes record each message box and answer from `answers`. The recording pages log each
    // call made on the pages.
    plat::ScopedFakeSeams fakes;
    skmtest::RecordingPages rec;
    table.setPages(&rec.pages);
    // The question takes its drops per level from the state: cell 4 with 3 per level is height 2,
    // drop 2.
    state->NumberDropsPerLoadLevel = 3;
    table.CreateResultTable(2, 3);
    values[4] = 7;
    table.ShowResults(values, false);
    table.txtData_DblClick(3);  // empty
    EXPECT_TRUE(fakes.box.asked.empty());
    fakes.box.answers = {plat::vbNo};
    table.txtData_DblClick(4);
    ASSERT_EQ(fakes.box.asked.size(), 1u);
    EXPECT_EQ(fakes.box.asked[0].text, "Do you wish to review Drop Height 2, Drop Number 2?");
    EXPECT_FALSE(state->DropReviewMode);
    EXPECT_TRUE(rec.log.empty());
    // Yes sets review mode and then, in this order, stops the drop and acceleration timers,
    // relabels the accept button and starts the review at the clicked cell.
    fakes.box.answers = {plat::vbYes};
    table.txtData_DblClick(4);
    EXPECT_TRUE(state->DropReviewMode);
    EXPECT_EQ(rec.log, (skmtest::Log{"frmOrvane_AccelDrop.SetTimerDropEnabled(false)",
                                     "frmOrvane_Accel.SetTimerAccelEnabled(false)",
                                     "frmOrvane_AccelDrop.SetAcceptCaption(&Return)",
                                     "frmOrvane_AccelDrop.StartReview(4)"}));
}

// The operator's double-click on a filled cell, with the review failing on the drop page: the
// program's guard reports it in the program's words, once, and the table stays.
TEST_F(DropTableTest, AFailedReviewFromADoubleClickIsReportedByTheGuard) {
    plat::ScopedFakeSeams fakes;
    skmtest::RecordingPages rec;
    rec.failIn = "frmOrvane_AccelDrop.StartReview";
    table.setPages(&rec.pages);
    state->NumberDropsPerLoadLevel = 3;
    table.CreateResultTable(2, 3);
    values[4] = 7;
    table.ShowResults(values, false);
    table.show();
    fakes.box.answers = {plat::vbYes};
    // A real mouse double-click, unlike the direct txtData_DblClick calls above, so the exception
    // leaves through the widget's event handling, where the guard reports it.
    QTest::mouseDClick(table.findChild<QLineEdit*>("txtData_4"), Qt::LeftButton);
    // Two boxes in all: the question, then one critical error box. Then the cells and values are
    // checked as unchanged.
    ASSERT_EQ(fakes.box.asked.size(), 2u);
    EXPECT_EQ(fakes.box.asked[0].text, "Do you wish to review Drop Height 2, Drop Number 2?");
    EXPECT_EQ(fakes.box.asked[1].text, shell::UnhandledErrorText(std::make_exception_ptr(
                                           std::runtime_error("frmOrvane_AccelDrop.StartReview failed"))));
    EXPECT_EQ(fakes.box.asked[1].icon, plat::vbCritical);
    EXPECT_EQ(table.cellCount(), 6);
    EXPECT_EQ(cell(4), "7.0");
}

}  // namespace
