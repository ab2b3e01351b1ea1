// The results page's production and history buttons: the calibration files with the
// certificate, and the FWD's calibration history read into the grid and updated.
#include "results/qt/frmResults.h"

#include "calibdata/Palette.h"
#include "platform/qt/Colors.h"
#include "platform/qt/QtText.h"
#include "platform/qt/WaitCursor.h"
#include "results/CalibrationFiles.h"
#include "results/History.h"

#include <QBrush>
#include <QColor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTableWidget>

#include <optional>

namespace results {

namespace {

// The page's history data set (pdxFWDHistory) and what its grid shows, kept with the page.
class HistoryHolder : public QObject {
public:
    explicit HistoryHolder(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("pdxFWDHistory")); }
    results::FWDHistory history;
};

HistoryHolder& historyOf(frmResults& page) {
    if (auto* h = page.findChild<HistoryHolder*>(QStringLiteral("pdxFWDHistory"), Qt::FindDirectChildrenOnly)) return *h;
    return *new HistoryHolder(&page);
}

void showHistoryGrid(QTableWidget& grid, const results::HistoryGrid& g) {
    grid.clear();
    grid.horizontalHeader()->setVisible(false);
    grid.verticalHeader()->setVisible(false);
    grid.setRowCount(g.rows);
    grid.setColumnCount(g.cols);
    const QBrush fixed(plat::basicColor(calibdata::pages::ColourGridFixed));
    for (int r = 0; r < g.rows; ++r) {
        for (int c = 0; c < g.cols; ++c) {
            auto* item = new QTableWidgetItem(plat::toQString(g.cell(r, c)));
            if (r == 0 || c == 0) item->setBackground(fixed);
            grid.setItem(r, c, item);
        }
    }
    // The heading column is as wide as its longest heading.
    const int width = QFontMetrics(grid.font()).horizontalAdvance(plat::toQString(std::string(results::kLoadCellCenterGainHeading)));
    if (g.cols > 0) grid.setColumnWidth(0, width + 12);
    grid.setVisible(true);
}

}  // namespace

void frmResults::cmdPrintPDDX_Click() {
    std::optional<plat::WaitCursor> wait;  // restored also when the production throws
    results::ProduceCalibrationFiles(state(), context().pages, [&wait](bool busy) {
        if (busy)
            wait.emplace();
        else
            wait.reset();
    });
}

void frmResults::cmdReadHistory_Click() {
    results::FWDHistory& history = historyOf(*this).history;
    if (!history.ReadFromDialog(state())) return;
    if (auto* grid = findChild<QTableWidget*>(QStringLiteral("grdFWDHistory"))) showHistoryGrid(*grid, history.grid());
}

void frmResults::cmdUpdateHistory_Click() { historyOf(*this).history.Update(state()); }

}  // namespace results
