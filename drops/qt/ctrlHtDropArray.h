#pragma once
// The drop table: one value per drop of a trial, one column per load level and one row per
// drop, with each column's mean and standard deviation underneath. The trial driver shows
// the reference peaks in one; the FWD data page shows the reference peaks and the FWD's
// readings in two. Cells are the text boxes txtData_N (N the drop index: (level - 1) *
// drops + (drop - 1)), with the labels lblHeight_N, lblDrop_N, lblMean_N and lblStdDev_N.
#include "shell/qt/UserControl.h"

#ifndef Q_MOC_RUN
#include "calibdata/CalibState.h"
#include "calibdata/PageServices.h"
#endif

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;

namespace drops {

class ctrlHtDropArray : public shell::UserControl {
    Q_OBJECT
public:
    // Design size in twips.
    static constexpr int kDesignWidth = 5200;
    static constexpr int kDesignHeight = 3900;

    explicit ctrlHtDropArray(calibdata::CalibState& state, QWidget* parent = nullptr);
    // The pages a review double-click reaches (the drop page and the trial driver).
    void setPages(calibdata::pages::Pages* pages) { pages_ = pages; }

    // Discards the old table and builds one of `levels` columns and `drops` rows, empty.
    // At most 5 levels and 41 cells (the sizes of the shared statistics and noise flags):
    // a larger table throws std::out_of_range and the old one stays.
    void CreateResultTable(std::int16_t levels, std::int16_t drops);
    // Fills every cell from values (0 leaves a cell empty), marks the reference series'
    // noisy drops, and shows the statistics of every column whose last drop is not 0,
    // keeping them in LoadLevelStats columns 0 and 1 (columns 2 and 3 for a second series).
    // Cells past the values given are left empty.
    void ShowResults(std::span<const double> values, bool secondSeries);
    // lblNoise is shown when any drop of the table is flagged in DropExcessNoise.
    void ShowExcessNoise();
    // The back colour of one cell; an index without a cell changes nothing.
    void HighlightCell(std::int16_t index, std::uint32_t colour);
    std::string FormatStyle() const;

    int cellCount() const { return static_cast<int>(cells_.size()); }

    // A double-click in cell k: asks whether to review that drop and, on Yes, shows it again
    // on the drop page.
    void txtData_DblClick(int k);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clearTable();

    calibdata::CalibState& state_;
    calibdata::pages::Pages* pages_ = nullptr;
    std::int16_t levels_ = 0;
    std::int16_t drops_ = 0;
    std::vector<QLineEdit*> cells_;
    std::vector<QLabel*> heights_, dropLabels_, means_, stdDevs_;
    QLabel* lblMeanLabel_;
    QLabel* lblStdDevLabel_;
    QLabel* lblNoise_;
};

}  // namespace drops
