#include "shell/qt/GridRows.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QVariant>

namespace shell {

namespace {

void applyRowHeight(QTableWidget* grid) {
    const int height = TextRowHeight(grid);
    QHeaderView* rows = grid->verticalHeader();
    rows->setMinimumSectionSize(1);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(height);
    for (int r = 0; r < grid->rowCount(); ++r) grid->setRowHeight(r, height);
}

// Sets the rows again when the grid's font changes.
class RowHeightFollower : public QObject {
public:
    explicit RowHeightFollower(QTableWidget* grid) : QObject(grid), grid_(grid) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == grid_ && event->type() == QEvent::FontChange) applyRowHeight(grid_);
        return false;
    }

private:
    QTableWidget* grid_;
};

}  // namespace

int TextRowHeight(const QTableWidget* grid) { return QFontMetrics(grid->font()).height() + 3; }

void FitRowsToText(QTableWidget* grid) {
    constexpr const char* kFollowed = "RowsFollowFont";
    if (!grid->property(kFollowed).toBool()) {
        grid->setProperty(kFollowed, true);
        grid->installEventFilter(new RowHeightFollower(grid));
    }
    applyRowHeight(grid);
}

void FillColumnsToWidth(QTableWidget* grid) {
    const int columns = grid->columnCount();
    if (columns == 0) return;
    grid->resizeColumnsToContents();
    int used = 0;
    for (int c = 0; c < columns; ++c) used += grid->columnWidth(c);
    // The room inside the frame, less a vertical scroll bar when the rows need one: the grid
    // may be hidden (in a closed frame), where its viewport is not laid out yet.
    const QSize room = grid->maximumViewportSize();
    int rowsHeight = 0;
    for (int r = 0; r < grid->rowCount(); ++r) rowsHeight += grid->rowHeight(r);
    int width = room.width();
    if (rowsHeight > room.height() && grid->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        width -= grid->verticalScrollBar()->sizeHint().width();
    const int spare = width - used;
    if (spare <= 0) return;
    for (int c = 0; c < columns; ++c)
        grid->setColumnWidth(c, grid->columnWidth(c) + spare / columns + (c < spare % columns ? 1 : 0));
}

}  // namespace shell
