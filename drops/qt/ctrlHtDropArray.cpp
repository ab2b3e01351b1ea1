/*
 * Builds and fills a grid of read-only text boxes: one column per load level, one row per drop,
 * and under each column its mean and standard deviation. CreateResultTable must run first, since
 * ShowResults, ShowExcessNoise, HighlightCell and the double-click all index the cells it creates.
 * Positions are in twips, derived from the control's size when the table is built. ShowResults
 * also writes each finished column's statistics back into the shared CalibState. A double-click on
 * a filled cell is caught by the control's own event filter and becomes a review request sent to
 * the drop page and the trial driver through pages_.
 */
#include "drops/qt/ctrlHtDropArray.h"

#include "drops/DropTable.h"
#include "platform/Format.h"
#include "platform/Seams.h"
#include "platform/qt/Colors.h"
#include "platform/qt/QtText.h"
#include "shell/qt/ExceptionBarrier.h"
#include "shell/qt/QtLayout.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace drops {

using shell::kTag;

namespace {

using calibdata::pages::ColourLightOrange;
using calibdata::pages::ColourWindowBackground;

// Creates a child widget of type W under parent, names it, places it in twips, tags it and shows
// it. Qt's parent ownership keeps it alive until clearTable deletes it or the parent goes.
template <class W>
W* make(QWidget* parent, const QString& name, int l, int t, int w, int h) {
    auto* c = new W(parent);
    c->setObjectName(name);
    shell::placeTwips(c, l, t, w, h);
    shell::setTag(c, kTag);
    c->show();
    return c;
}

// Gives the per-index object names, for example indexed("lblDrop", 3) gives "lblDrop_3".
QString indexed(const char* name, int i) { return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i); }

}  // namespace

ctrlHtDropArray::ctrlHtDropArray(calibdata::CalibState& state, QWidget* parent)
    : UserControl(kDesignWidth, kDesignHeight, parent), state_(state) {
    // The three fixed labels are made with no size; CreateResultTable places the two row captions,
    // and lblNoise is placed along the bottom of the table.
    lblMeanLabel_ = make<QLabel>(this, QStringLiteral("lblMeanLabel"), 0, 0, 0, 0);
    lblMeanLabel_->setText(QStringLiteral("Mean"));
    lblStdDevLabel_ = make<QLabel>(this, QStringLiteral("lblStdDevLabel"), 0, 0, 0, 0);
    lblStdDevLabel_->setText(QStringLiteral("Std.Dev."));
    lblNoise_ = make<QLabel>(this, QStringLiteral("lblNoise"), 0, 0, 0, 0);
    lblNoise_->setText(QStringLiteral("Excess noise detected in Avg. Zero for highlighted tests!"));
    lblNoise_->setWordWrap(true);
    lblNoise_->hide();
    // The row captions have a place only once a table is built.
    lblMeanLabel_->hide();
    lblStdDevLabel_->hide();
}

std::string ctrlHtDropArray::FormatStyle() const {
    return DropTableFormat(state_.CurrentProcedure, state_.EnglishUnits);
}

// Deletes only the widgets that CreateResultTable adds for each table, and empties the four label
// lists and cells_. The three fixed labels stay, so the constructor's pointers to them remain
// valid.
void ctrlHtDropArray::clearTable() {
    for (auto* list : {&heights_, &dropLabels_, &means_, &stdDevs_}) {
        for (QLabel* l : *list) delete l;
        list->clear();
    }
    for (QLineEdit* c : cells_) delete c;
    cells_.clear();
}

void ctrlHtDropArray::CreateResultTable(std::int16_t levels, std::int16_t drops) {
    // The size is checked before clearTable, so a refused size leaves the old table and its cells
    // untouched. The int16 values are promoted to int before they are multiplied, so the product
    // cannot overflow. A zero for levels or drops builds an empty table.
    if (levels < 0 || drops < 0 || levels > calibdata::CalibLimits::MaxLoadLevels ||
        levels * drops > calibdata::CalibLimits::MaxReferenceDrops)
        throw std::out_of_range("a drop table of " + std::to_string(levels) + " load levels and " +
                                std::to_string(drops) + " drops does not fit");
    clearTable();
    lblMeanLabel_->hide();
    lblStdDevLabel_->hide();
    levels_ = levels;
    drops_ = drops;
    // The control's present size, so that the new elements scale with it from here on.
    const double W = shell::pixelsToTwips(width());
    const double H = shell::pixelsToTwips(height());
    // With the design width of 5200 twips, cw = 5200/5 - 20 = 1020 and colPitch = 1040. Column 0
    // holds the drop captions, so load level i starts at (i + 1) * 1040.
    const int cw = static_cast<int>(plat::Round(W / 5 - 20));
    const int colPitch = cw + 20;
    // With the design height of 3900 twips, (3900 - 50)/13 - 100 rounds to 196, giving rowPitch
    // 286. The max keeps the height at least 1 in a very small control.
    const int rh = std::max(1, static_cast<int>(plat::Round((H - 50) / 13 - 100)));
    const int rowPitch = rh + 90;
    for (int i = 0; i < levels; ++i) {
        QLabel* h = make<QLabel>(this, indexed("lblHeight", i), (i + 1) * colPitch, 0, cw, rh);
        h->setText(QStringLiteral("Load %1").arg(i + 1));
        heights_.push_back(h);
        for (int j = 0; j < drops; ++j) {
            // The drop captions are made only while the first column is built, so each row gets
            // exactly one.
            if (i == 0) {
                QLabel* d = make<QLabel>(this, indexed("lblDrop", j), 0, (j + 1) * rowPitch, cw, rh);
                d->setText(QStringLiteral("Drop %1").arg(j + 1));
                dropLabels_.push_back(d);
            }
            // Cells are appended column by column, so the number in each name equals its index in
            // cells_, i * drops + j. For example, with 10 drops, level 2 drop 3 is txtData_12.
            QLineEdit* cell = make<QLineEdit>(this, indexed("txtData", static_cast<int>(cells_.size())),
                                              (i + 1) * colPitch, (j + 1) * rowPitch, cw, rh);
            cell->setReadOnly(true);
            // Every cell reports its events to this control, so a double-click reaches eventFilter
            // rather than only the line edit.
            cell->installEventFilter(this);
            plat::setBackColor(cell, ColourWindowBackground);
            cells_.push_back(cell);
        }
        // The statistics rows sit one and two row pitches below the last drop row, plus a 50-twip
        // gap. With 10 drops and rowPitch 286, meanTop is 3196 and sdTop is 3482.
        const int meanTop = (drops + 1) * rowPitch + 50;
        const int sdTop = (drops + 2) * rowPitch + 50;
        // The row captions depend only on drops, so they are placed once, beside the first column.
        if (i == 0) {
            shell::placeTwips(lblMeanLabel_, 0, meanTop, cw, rh);
            shell::placeTwips(lblStdDevLabel_, 0, sdTop, cw, rh);
            lblMeanLabel_->show();
            lblStdDevLabel_->show();
        }
        means_.push_back(make<QLabel>(this, indexed("lblMean", i), (i + 1) * colPitch, meanTop, cw, rh));
        stdDevs_.push_back(make<QLabel>(this, indexed("lblStdDev", i), (i + 1) * colPitch, sdTop, cw, rh));
    }
    const int noiseHeight = 300;
    // The noise warning spans the full width of the control and ends 10 twips above its bottom
    // edge. It stays hidden until ShowExcessNoise finds a flag.
    shell::placeTwips(lblNoise_, 0, static_cast<int>(H) - noiseHeight - 10, static_cast<int>(W), noiseHeight);
    lblNoise_->hide();
    SetLayout();
}

// Fills only as many cells as both values and the table have. Surplus values are ignored and
// surplus cells are cleared. An exact 0 is shown as an empty cell, so cleared peaks look like
// drops not yet taken.
void ctrlHtDropArray::ShowResults(std::span<const double> values, bool secondSeries) {
    const std::string format = FormatStyle();
    const int n = cellCount();
    const int given = static_cast<int>(std::min<std::size_t>(values.size(), static_cast<std::size_t>(n)));
    for (int k = given; k < n; ++k) cells_[k]->clear();
    for (int k = 0; k < given; ++k) {
        const double v = values[static_cast<std::size_t>(k)];
        cells_[k]->setText(v == 0 ? QString() : plat::toQString(plat::FormatDifference(v, format)));
        // Only the first series sets the noise colours. A second series keeps whatever colours the
        // reference series left.
        if (!secondSeries) plat::setBackColor(cells_[k], state_.DropExcessNoise(k) ? ColourLightOrange : ColourWindowBackground);
        // A column's statistics are shown once its last drop has a value.
        if (v != 0 && drops_ > 0 && (k + 1) % drops_ == 0) {
            const int level = (k + 1) / drops_;
            const ColumnStats stats = DropColumnStats(values, level, drops_);
            const int column = secondSeries ? 2 : 0;
            state_.LoadLevelStats(level - 1, column) = stats.mean;
            state_.LoadLevelStats(level - 1, column + 1) = stats.stdDev;
            means_[level - 1]->setText(plat::toQString(plat::FormatDifference(stats.mean, format)));
            stdDevs_[level - 1]->setText(plat::toQString(plat::Format(stats.stdDev, format)));
        }
    }
}

void ctrlHtDropArray::ShowExcessNoise() {
    bool any = false;
    // Checks as many noise flags as there are cells. Once one flag is found, the || stops reading
    // the rest.
    for (int k = 0; k < cellCount(); ++k) any = any || state_.DropExcessNoise(k);
    lblNoise_->setVisible(any);
}

void ctrlHtDropArray::HighlightCell(std::int16_t index, std::uint32_t colour) {
    // Index checks like this let callers pass a DropIndex that is out of range, for example one
    // equal to the total after the last drop.
    if (index < 0 || index >= cellCount()) return;
    plat::setBackColor(cells_[index], colour);
}

bool ctrlHtDropArray::eventFilter(QObject* watched, QEvent* event) {
    // Maps the watched object back to its cell index. Returning true consumes the double-click, so
    // the line edit does not handle it too. All other events go to the base filter.
    if (event->type() == QEvent::MouseButtonDblClick) {
        const auto it = std::find(cells_.begin(), cells_.end(), watched);
        if (it != cells_.end()) {
            // Behind the program's guard: whatever fails is reported in its words and the
            // program goes on; nothing leaves through the toolkit's event code.
            shell::RunGuarded([&] { txtData_DblClick(static_cast<int>(it - cells_.begin())); });
            return true;
        }
    }
    return UserControl::eventFilter(watched, event);
}

// Ignores an index without a cell and an empty cell, since neither has a drop to review. The
// question defaults to its second button, No.
void ctrlHtDropArray::txtData_DblClick(int k) {
    if (k < 0 || k >= cellCount() || cells_[k]->text().isEmpty()) return;
    plat::MessageBoxRequest question;
    question.title = "Review Collected Data";
    question.text = DropReviewQuestion(k, state_.NumberDropsPerLoadLevel);
    question.buttons = plat::vbYesNo;
    question.icon = plat::vbQuestion;
    question.defaultButton = plat::vbDefaultButton2;
    if (plat::MsgBox(question) != plat::vbYes) return;
    // DropReviewMode is set as soon as the operator answers Yes, even when no pages are attached.
    // Both timers are then stopped so the remote button cannot act during the review. The drop
    // page's accept button becomes Return before it reruns drop k.
    state_.DropReviewMode = true;
    if (!pages_) return;
    if (pages_->drop) pages_->drop->SetTimerDropEnabled(false);
    if (pages_->trialDriver) pages_->trialDriver->SetTimerAccelEnabled(false);
    if (pages_->drop) {
        pages_->drop->SetAcceptCaption("&Return");
        pages_->drop->StartReview(static_cast<std::int16_t>(k));
    }
}

}  // namespace drops
