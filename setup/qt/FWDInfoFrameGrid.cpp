// The FWD information page's sensor grid and its floating editor (Text1): the rows built
// from the state, the cells' texts and colours, the editor placed over the current cell,
// its validation by the gain rule and its moves on Up, Down and Enter (setup/FWDPageInput.h).
#include "setup/qt/FWDInfoFrame.h"

#include "calibdata/CalibState.h"
#include "platform/qt/Colors.h"
#include "platform/qt/QtText.h"
#include "setup/FWDInfo.h"
#include "setup/FWDPageFill.h"
#include "setup/FWDPageInput.h"
#include "setup/qt/FWDInfoFrameParts.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTableWidget>

#include <algorithm>

namespace setup {

using namespace fwdinfo;
using plat::fromQString;
using plat::toQString;

namespace {

// Each heading piece is split into a text and an alignment. Centre and Right map to Qt's flags,
// anything else aligns left, and vertical centring is always added.
void setHeader(QTableWidget* grid, const setup::HeadingPieces& pieces) {
    for (int c = 0; c < kSensorColumns; ++c) {
        const setup::Heading h = setup::SplitHeading(pieces[static_cast<std::size_t>(c)]);
        const Qt::Alignment align = h.align == setup::HeadingAlign::Centre  ? Qt::AlignHCenter
                                    : h.align == setup::HeadingAlign::Right ? Qt::AlignRight
                                                                            : Qt::AlignLeft;
        auto* item = new QTableWidgetItem(toQString(h.text));
        item->setTextAlignment(align | Qt::AlignVCenter);
        grid->setHorizontalHeaderItem(c, item);
    }
}

}  // namespace

// ---- The grid's rows and cells ----------------------------------------------------------------

void FWDInfoFrame::rebuildGrid(bool filling) {
    // rebuilding_ stays true for the whole rebuild and is cleared on any way out, so handlers can
    // tell that the page itself is changing the grid.
    const std::vector<setup::SensorRow> rows = setup::SensorGridRows(state());
    const FlagScope rebuilding(rebuilding_);
    grdSensor_->clearContents();
    // Dropping to zero rows first removes every old item, so setCell creates a fresh item for each
    // cell of the new rows.
    grdSensor_->setRowCount(0);
    // A page fill uses the filled headings; the sensor count's click passes false and gets the
    // count headings.
    setHeader(grdSensor_, filling ? setup::kFilledHeadings : setup::kCountHeadings);
    grdSensor_->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i)
        for (int c = 0; c < kSensorColumns; ++c) setCell(static_cast<int>(i), c, rows[i][static_cast<std::size_t>(c)]);
}

void FWDInfoFrame::setCell(int row, int column, const std::string& text) {
    QTableWidgetItem* item = grdSensor_->item(row, column);
    // Only a newly made gain-column item is right-aligned; an item that already exists keeps its
    // own alignment.
    if (!item) {
        item = new QTableWidgetItem;
        if (column == kGainColumn) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdSensor_->setItem(row, column, item);
    }
    item->setText(toQString(text));
}

std::string FWDInfoFrame::cellText(int row, int column) const {
    const QTableWidgetItem* item = grdSensor_->item(row, column);
    // A cell without an item reads as an empty text.
    return item ? fromQString(item->text()) : std::string();
}

void FWDInfoFrame::colourCell(int row, int column, calibdata::pages::Colour colour) {
    QTableWidgetItem* item = grdSensor_->item(row, column);
    if (!item) return;
    item->setBackground(plat::basicColor(colour));
    // The colour is also stored under Qt::UserRole, so it can be read back as a Colour value, not
    // only as a brush. A cell without an item is left uncoloured.
    item->setData(Qt::UserRole, static_cast<qulonglong>(colour));
}

// ---- Sensor grid editor ------------------------------------------------------------------------

void FWDInfoFrame::grdSensor_EnterCell() {
    const int row = grdSensor_->currentRow(), col = grdSensor_->currentColumn();
    if (row < 0 || col < 0) return;
    {
        // The editor's text is set with its signals blocked, so loading a cell does not count as
        // an edit.
        const QSignalBlocker block(Text1_);
        Text1_->setText(toQString(cellText(row, col)));
    }
    EditSensorCell();
}

void FWDInfoFrame::EditSensorCell() {
    QTableWidgetItem* item = grdSensor_->currentItem();
    if (!item) return;
    const QRect cell = grdSensor_->visualItemRect(item);
    // visualItemRect is in viewport coordinates, so its corner is mapped into fraFWDSensors_
    // before the editor takes the cell's position and size.
    const QPoint at = grdSensor_->viewport()->mapTo(fraFWDSensors_, cell.topLeft());
    Text1_->setGeometry(QRect(at, cell.size()));
    Text1_->setVisible(true);
    Text1_->raise();
    Text1_->setFocus();
}

bool FWDInfoFrame::Text1_Validate() {
    // The page check runs on every leaving, even without a current row or outside the gain column.
    // Only a gain cell is taken, and an accepted gain runs the check a second time.
    CheckFWDData();
    const int row = grdSensor_->currentRow(), col = grdSensor_->currentColumn();
    if (row < 0 || col != kGainColumn) return false;
    const setup::GainBox g = setup::TakeSensorGain(state(), row, textOf(Text1_));
    if (g.kind == setup::Typed::Accepted) {
        Text1_->setText(toQString(g.text));  // and so the cell
        colourCell(row, col, calibdata::pages::ColourWindowBackground);
        CheckFWDData();
    }
    tellGain(g);
    return g.keepFocus;
}

void FWDInfoFrame::Text1_KeyDown(int key) {
    const int rows = grdSensor_->rowCount();
    if (rows == 0) return;
    // A negative row or column is clamped to 0, so with no current cell the move starts from the
    // top-left cell.
    const GridCell at{std::max(0, grdSensor_->currentRow()), std::max(0, grdSensor_->currentColumn())};
    bool cancel = false;
    {
        const FlagScope validating(validating_);
        cancel = Text1_Validate();
    }
    // Any key other than Down or Up counts as Enter.
    const EditorKey move = key == Qt::Key_Down ? EditorKey::Down : key == Qt::Key_Up ? EditorKey::Up : EditorKey::Enter;
    const GridCell to = setup::EditorMove(move, at, rows, cancel);
    if (move != EditorKey::Enter) {
        // For Up or Down with a refused value, the focus stays in the editor and the grid does not
        // move.
        if (cancel) {
            Text1_->setFocus();
            return;
        }
        grdSensor_->setCurrentCell(to.row, to.column);  // EnterCell moves the editor
        return;
    }
    {
        // For Enter, the cell is moved with rebuilding_ set, and then grdSensor_EnterCell is
        // called directly. This loads and places the editor even when EditorMove returns the same
        // cell, for which setCurrentCell emits no change.
        const FlagScope rebuilding(rebuilding_);
        grdSensor_->setCurrentCell(to.row, to.column);
    }
    grdSensor_EnterCell();
}

}  // namespace setup
