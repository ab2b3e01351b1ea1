/*
 * Shows the rows of a data set in a three-column table, with PDDXGridModel as the Qt view's
 * adapter over rows_. Row numbers in rows_ start at 1, while the view's start at 0. Only the Value
 * column is edited, through the txtGrid line edit laid over the clicked cell. Return, Enter, Tab,
 * the keypad comma or loss of focus hands its text to rows_.CommitEdit, and Escape drops it.
 * Attach rebuilds the rows and sizes the columns from their texts; resizing scales the first two
 * columns and gives the Value column the rest.
 */
#include "converter/qt/pdxGrid.h"

#include "calibdata/PDDXModel.h"
#include "converter/qt/ExceptionBarrier.h"
#include "platform/Text1252.h"
#include "platform/qt/Colors.h"
#include "platform/qt/QtText.h"
#include "platform/qt/Twips.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace velkorn {

int PDDXGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_.RowCount(); }

int PDDXGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 3; }

QVariant PDDXGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    // The view's row 0 is row 1 of rows_.
    const int row = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // Path rows keep the file system's bytes, so they use the path conversion; other text uses
        // toQString.
        if (index.column() == 2 && rows_.IsPathRow(row)) return plat::pathToQString(rows_.CellText(row, 2));
        return plat::toQString(rows_.CellText(row, index.column()));
    case Qt::BackgroundRole:
        // Only the Value column is coloured, with the row's ValueColor.
        if (index.column() == 2) return plat::basicColor(rows_.ValueColor(row));
        return {};
    default: return {};
    }
}

QVariant PDDXGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 3)
        return plat::toQString(kGridHeadings[static_cast<std::size_t>(section)]);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void PDDXGridModel::rowChanged(int gridRow) {
    // Out-of-range rows (such as 0) are ignored; the 1-based row becomes the view's 0-based row
    // across all three columns.
    if (gridRow < 1 || gridRow > rows_.RowCount()) return;
    emit dataChanged(index(gridRow - 1, 0), index(gridRow - 1, 2));
}

namespace {

// The cell padding on both sides of a measured text, pixels.
constexpr int kCellMargin = 12;

}  // namespace

pdxGrid::pdxGrid(QWidget* parent) : QWidget(parent) {
    grdItems = new QTableView(this);
    grdItems->setObjectName(QStringLiteral("grdItems"));
    model_ = new PDDXGridModel(rows_, this);
    grdItems->setModel(model_);
    // The view's own editors never open; txtGrid is the only editor.
    grdItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdItems->setSelectionMode(QAbstractItemView::NoSelection);
    grdItems->setWordWrap(false);
    grdItems->verticalHeader()->hide();
    grdItems->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdItems->verticalHeader()->setDefaultSectionSize(grdItems->fontMetrics().height() + 6);
    grdItems->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grdItems->horizontalHeader()->setStretchLastSection(false);

    // Parented to the viewport, so visualRect's viewport coordinates place it directly over the
    // cell.
    txtGrid = new QLineEdit(grdItems->viewport());
    txtGrid->setObjectName(QStringLiteral("txtGrid"));
    txtGrid->setFrame(false);
    txtGrid->hide();
    // The filter sees the editor's keys and its loss of focus (editorKey).
    txtGrid->installEventFilter(this);

    connect(grdItems, &QTableView::clicked, this, Guarded([this](const QModelIndex& index) { onClick(index); }));
    // Leaving the cell ends the edit.
    connect(grdItems->selectionModel(), &QItemSelectionModel::currentChanged, this, Guarded(this, &pdxGrid::CommitEdit));
    // The editor follows scrolling and column resizing.
    connect(grdItems->verticalScrollBar(), &QScrollBar::valueChanged, this, Guarded(this, &pdxGrid::PlaceEditor));
    connect(grdItems->horizontalScrollBar(), &QScrollBar::valueChanged, this, Guarded(this, &pdxGrid::PlaceEditor));
    connect(grdItems->horizontalHeader(), &QHeaderView::sectionResized, this, Guarded(this, &pdxGrid::PlaceEditor));

    QHeaderView* h = grdItems->horizontalHeader();
    for (int c = 0; c < 3; ++c) {
        // Before any data, each column is as wide as its heading plus 12 pixels.
        measured_[c] = int(std::ceil(QFontMetricsF(h->font()).horizontalAdvance(
                           plat::toQString(kGridHeadings[static_cast<std::size_t>(c)])))) + kCellMargin;
        h->resizeSection(c, measured_[c]);
    }
}

void pdxGrid::Attach(calibdata::PDDXFile* pddx) {
    // An open edit is dropped without committing, since its row may not exist in the new data set.
    editing_ = false;
    txtGrid->hide();
    pddx_ = pddx;
    model_->beginRebuild();
    rows_.Attach(pddx);
    model_->endRebuild();

    // Widths measured from every cell text with the grid's font: one advance per byte.
    std::array<double, 256> advance{};
    const QFontMetricsF cellFont(grdItems->font());
    for (int b = 0; b < 256; ++b)
        advance[static_cast<std::size_t>(b)] = cellFont.horizontalAdvance(QChar(char16_t(plat::cp1252ToUnicode(static_cast<unsigned char>(b)))));
    const std::array<double, 3> w = rows_.ColumnWidths(advance);
    const QFontMetricsF headFont(grdItems->horizontalHeader()->font());
    QHeaderView* h = grdItems->horizontalHeader();
    for (int c = 0; c < 3; ++c) {
        const double head = headFont.horizontalAdvance(plat::toQString(kGridHeadings[static_cast<std::size_t>(c)]));
        // Each column takes the wider of its widest cell and its heading, rounded up, plus 12. A
        // widest cell of 83.4 and a heading of 40.2 give 84 + 12 = 96.
        measured_[c] = int(std::ceil(std::max(w[static_cast<std::size_t>(c)], head))) + kCellMargin;
        h->resizeSection(c, measured_[c]);
    }
    fitValueColumn();
}

void pdxGrid::fitValueColumn() {
    // The Value column takes the rest of the width, never less than its widest text.
    QHeaderView* h = grdItems->horizontalHeader();
    // The rest is the view's width less the first two columns and 340 twips. When that is smaller
    // than the widest value, the column keeps its measured width and the view scrolls.
    const int rest = grdItems->width() - h->sectionSize(0) - h->sectionSize(1) - plat::twipsToPixels(340);
    h->resizeSection(2, std::max(measured_[2], rest));
}

void pdxGrid::ElementChange(const calibdata::PDDXElement& element) {
    const int row = rows_.ElementChange(element);
    // Row 0 means the element has no row in the grid, so nothing is repainted.
    if (row) model_->rowChanged(row);
}

void pdxGrid::ElementCheckFlags() {
    rows_.ElementCheckFlags();
    // The whole Value column repaints; an empty grid skips this, since index -1 is not valid.
    if (rows_.RowCount() > 0)
        emit model_->dataChanged(model_->index(0, 2), model_->index(rows_.RowCount() - 1, 2));
}

void pdxGrid::onClick(const QModelIndex& index) {
    if (!index.isValid() || index.column() != 2) return;  // only values are edited
    editRow_ = index.row() + 1;
    editing_ = true;
    // Placed before it is shown, so it appears over the clicked cell.
    PlaceEditor();
    const std::string& value = rows_.CellText(editRow_, 2);
    txtGrid->setText(rows_.IsPathRow(editRow_) ? plat::pathToQString(value) : plat::toQString(value));
    txtGrid->show();
    txtGrid->setFocus();
    // The text is selected, so typing replaces the value.
    txtGrid->selectAll();
}

void pdxGrid::PlaceEditor() {
    if (!editing_) return;
    // Called on scrolling and column resizing, so the editor stays on its cell.
    txtGrid->setGeometry(grdItems->visualRect(model_->index(editRow_ - 1, 2)));
}

void pdxGrid::CommitEdit() {
    if (!editing_) return;
    // editing_ is cleared first: moving the focus away raises a FocusOut that calls CommitEdit
    // again, and that call then returns at once.
    editing_ = false;
    const std::string text =
        rows_.IsPathRow(editRow_) ? plat::pathFromQString(txtGrid->text()) : plat::fromQString(txtGrid->text());
    txtGrid->hide();
    grdItems->setFocus();
    // The row repaints only when rows_.CommitEdit returns true.
    if (rows_.CommitEdit(editRow_, text)) model_->rowChanged(editRow_);
}

void pdxGrid::DropEdit() {
    editing_ = false;
    txtGrid->hide();
    grdItems->setFocus();
}

bool pdxGrid::eventFilter(QObject* watched, QEvent* event) {
    // An edit that fails on the way (the value cannot be taken) is reported and the key
    // goes no further.
    bool handled = false;
    // When the handler fails, the event is swallowed.
    if (!RunGuarded([&] { handled = editorKey(watched, event); })) return true;
    return handled || QWidget::eventFilter(watched, event);
}

bool pdxGrid::editorKey(QObject* watched, QEvent* event) {
    if (watched == txtGrid) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            // The keypad comma commits like Return.
            const bool separator = key->key() == Qt::Key_Comma && (key->modifiers() & Qt::KeypadModifier);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Tab || separator) {
                CommitEdit();
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                DropEdit();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Losing focus commits, and the event still passes on, because the filter returns
            // false.
            CommitEdit();
        }
    }
    return false;
}

void pdxGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The first sizing has no earlier width to scale from.
    const int oldWidth = sized_ ? grdItems->width() : 0;
    sized_ = true;
    const int newWidth = std::max(0, width() - plat::twipsToPixels(50));
    grdItems->setGeometry(0, 0, newWidth, height());
    QHeaderView* h = grdItems->horizontalHeader();
    if (oldWidth > 0 && newWidth > 0 && oldWidth != newWidth) {
        const double ratio = double(newWidth) / oldWidth;
        // The first two columns scale by the width ratio but never below their measured width.
        // Going from 600 to 900 turns a 100 column into 150; going from 900 to 450 turns it into
        // 80 when 80 was measured.
        for (int c = 0; c < 2; ++c) h->resizeSection(c, std::max(measured_[c], int(std::lround(h->sectionSize(c) * ratio))));
    }
    // The Value column is refitted after the scaling, then the editor is moved to its cell's new
    // place.
    fitValueColumn();
    PlaceEditor();
}

}  // namespace velkorn
