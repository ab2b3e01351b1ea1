/*
 * Helpers that look over a laid-out Qt window and return a message for each thing shown wrongly,
 * or an empty string or list when all is well. CaptionMisfit and TextMisfit judge one widget by
 * font metrics. CoveredControls, ColoursNotDrawn and OverlappingLabels walk every child of a root,
 * and CoveredByOtherWindows tests the widgets ReadOrUsed picks against the top-level windows
 * OtherWindows finds. The screenshot checks (ShareInColour, FrameOpacity, ColoursNotDrawn) index
 * `shot` in window coordinates, so the image must be a grab of the whole window at its own origin.
 */
#include "tests/support/PageChecks.h"

namespace skmtest {

// The point a click should land on, in the button's own coordinates: for check boxes and option
// buttons the centre of the style's click area, for every other button the centre of the widget.
QPoint ClickPoint(QAbstractButton* b) {
    QStyleOptionButton option;
    option.initFrom(b);
    if (qobject_cast<QCheckBox*>(b)) return b->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, b).center();
    if (qobject_cast<QRadioButton*>(b))
        return b->style()->subElementRect(QStyle::SE_RadioButtonClickRect, &option, b).center();
    return b->rect().center();
}

// Falls back to "<ClassName>" so that messages still name a widget left without an object name.
std::string nameOf(const QWidget* w) {
    std::string name = w->objectName().toStdString();
    if (name.empty()) name = std::string("<") + w->metaObject()->className() + ">";
    return name;
}

// The lambda lays the text out in its room with the widget's flags and reports when the rectangle
// it needs is not inside the room. The result is empty for kinds of widget not handled here.
QString CaptionMisfit(QWidget* w) {
    const QFontMetrics fm(w->font());
    auto check = [&](const QRect& room, int flags, const QString& text) -> QString {
        const QRect needed = fm.boundingRect(room, flags, text);
        if (room.contains(needed)) return {};
        return QStringLiteral("'%1' needs %2x%3 at (%4,%5), has %6x%7 at (%8,%9)")
            .arg(text)
            .arg(needed.width()).arg(needed.height()).arg(needed.x()).arg(needed.y())
            .arg(room.width()).arg(room.height()).arg(room.x()).arg(room.y());
    };
    // Tested before the generic button case below, so a command button is measured in its own
    // caption rectangle with its own flags.
    if (auto* b = qobject_cast<shell::CommandButton*>(w))
        return b->text().isEmpty() ? QString() : check(b->captionRect(), b->captionFlags(), b->text());
    if (auto* l = qobject_cast<QLabel*>(w)) {
        // Rich text is skipped because font metrics measure only plain text.
        if (l->text().isEmpty() || Qt::mightBeRichText(l->text())) return {};
        // The same room and flags as LabelTextRect, so the two measure a label alike.
        QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        const int flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0) | Qt::TextShowMnemonic;
        return check(room, flags, l->text());
    }
    if (auto* t = qobject_cast<QTableWidget*>(w)) {
        const QHeaderView* h = t->horizontalHeader();
        const QFontMetrics cells(t->font());
        for (int c = 0; c < t->columnCount(); ++c) {
            const QTableWidgetItem* head = t->horizontalHeaderItem(c);
            // A heading's section narrower than its size hint is reported before that column's
            // cells are looked at, and the first misfit found ends the search.
            if (!h->isHidden() && h->sectionSize(c) < h->sectionSizeHint(c))
                return QStringLiteral("heading '%1' needs %2, has %3")
                    .arg(head ? head->text() : QString()).arg(h->sectionSizeHint(c)).arg(h->sectionSize(c));
            for (int r = 0; r < t->rowCount(); ++r) {
                const QTableWidgetItem* item = t->item(r, c);
                // Blanks around a heading only widen its column: what shows is the rest.
                if (!item || item->text().trimmed().isEmpty()) continue;
                // A cell needs its trimmed text plus a fixed six pixels, and a row at least one
                // line of the table's font.
                const int need = cells.horizontalAdvance(item->text().trimmed()) + 6;  // the cell's text margins
                if (t->columnWidth(c) < need || t->rowHeight(r) < cells.height())
                    return QStringLiteral("cell '%1' needs %2x%3, has %4x%5")
                        .arg(item->text()).arg(need).arg(cells.height()).arg(t->columnWidth(c)).arg(t->rowHeight(r));
            }
        }
        return {};
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        // Every '&' is removed before measuring, since it marks an access key and is not drawn.
        const int need = fm.horizontalAdvance(QString(g->title()).remove(QLatin1Char('&')));
        return need <= g->width() ? QString() : QStringLiteral("title '%1' needs %2, has %3 (%4 pt)")
                                              .arg(g->title()).arg(need).arg(g->width()).arg(g->font().pointSizeF());
    }
    // Reached only by widgets of none of the kinds above. The width comes from the button's size
    // hint, while the height needs only one line of its font.
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {  // option buttons and check boxes
        if (b->text().isEmpty()) return {};
        const QSize need = b->sizeHint();
        return need.width() <= b->width() && fm.height() <= b->height()
                   ? QString()
                   : QStringLiteral("'%1' needs %2x%3, has %4x%5")
                         .arg(b->text()).arg(need.width()).arg(fm.height()).arg(b->width()).arg(b->height());
    }
    return {};
}

// For an absolute single-line path, its last part with the slash before it, keeping a trailing
// slash: "/a/b/c/" searches from its second-last character and gives "/c/", and "/a/b" gives "/b".
// Any other text gives an empty string.
QString PathEnd(const QString& text) {
    if (!text.startsWith(QLatin1Char('/')) || text.contains(QLatin1Char('\n'))) return {};
    const qsizetype from = text.lastIndexOf(QLatin1Char('/'), text.endsWith(QLatin1Char('/')) ? -2 : -1);
    return from < 0 ? QString() : text.mid(from);
}

QString TextMisfit(QWidget* w) {
    // A path box shows a long path cut in its middle, the whole path in its tooltip.
    if (auto* e = qobject_cast<plat::PathBox*>(w)) {
        const QString shown = e->shownText();
        // A cut is allowed only when the tooltip holds the whole path.
        if (shown != e->displayText() && e->toolTip() != e->text())
            return QStringLiteral("path '%1' is cut without the whole path in its tooltip").arg(e->text());
        const int room = e->textRoom().width();  // where the box draws its text
        const int need = QFontMetrics(e->font()).horizontalAdvance(shown);
        return need <= room ? QString() : QStringLiteral("path '%1' needs %2, has %3").arg(shown).arg(need).arg(room);
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // An empty box is measured by its placeholder; displayText is used so a password box is
        // measured by what it shows.
        const QString text = e->text().isEmpty() ? e->placeholderText() : e->displayText();
        if (text.isEmpty()) return {};
        // Eight pixels is a fixed allowance for the frame and text margins.
        const int room = e->width() - 8;  // the box's frame and text margins
        const QFontMetrics fm(e->font());
        const int need = fm.horizontalAdvance(text);
        if (need <= room) return {};
        // A box scrolls its text to its cursor. A path, whose folders are as long as where it
        // lies, shows its end while the cursor stands there (where setting the text leaves it):
        // its last part, the file or folder it names, must fit.
        const QString end = PathEnd(e->text());
        // The end rule holds only while the cursor stands at the end with nothing selected. Then
        // "/home/user/data/trial.DDX" passes as long as "/trial.DDX" fits, and otherwise the whole
        // text must fit.
        if (!end.isEmpty() && e->cursorPosition() == e->text().size() && !e->hasSelectedText()) {
            const int endNeed = fm.horizontalAdvance(end);
            return endNeed <= room ? QString()
                                   : QStringLiteral("path '%1' needs %2 for its end '%3', has %4")
                                         .arg(text).arg(endNeed).arg(end).arg(room);
        }
        return QStringLiteral("text '%1' needs %2, has %3").arg(text).arg(need).arg(room);
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        // Editable combo boxes are left alone, as they are measured as line edits are not.
        // Twenty-four pixels are kept for the arrow and the frame.
        if (c->isEditable() || c->currentText().isEmpty()) return {};
        const int room = c->width() - 24;  // the arrow and the frame
        const int need = QFontMetrics(c->font()).horizontalAdvance(c->currentText());
        return need <= room ? QString()
                            : QStringLiteral("choice '%1' needs %2, has %3").arg(c->currentText()).arg(need).arg(room);
    }
    if (auto* l = qobject_cast<QLabel*>(w)) {
        // A plain-text label shows '&' as it is, and one with a buddy uses it as the buddy's
        // access key, so only the rest are checked. Each "&&" is an escaped ampersand and is
        // removed first, so any '&' left is one drawn for lack of a control.
        if (l->textFormat() == Qt::PlainText || l->buddy() || Qt::mightBeRichText(l->text())) return {};
        const QString t = QString(l->text()).replace(QStringLiteral("&&"), QString());
        if (t.contains(QLatin1Char('&')))
            return QStringLiteral("'%1' shows its access key as '&' (no control to go to)").arg(l->text());
    }
    return {};
}

// The controls a user works: buttons, line edits, combo boxes, and scroll areas, which take in
// lists, tables and text editors.
bool IsOperated(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractScrollArea*>(w);
}

// Only a control's centre is tested. If the topmost widget there is neither the control nor inside
// it, this is reported, unless the covering widget or one of its parents is named in `overFrames`
// or is a QMdiSubWindow, and does not itself hold the control.
std::vector<std::string> CoveredControls(QWidget* root, const std::set<QString>& overFrames) {
    std::vector<std::string> found;
    QWidget* window = root->window();
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisible() || !w->isEnabled() || !IsOperated(w)) continue;
        // Parts of a control (a list's viewport, a table's scroll bars) go with it.
        bool part = false;
        // The walk stops at `root`, so an operated root does not make all its children parts.
        for (QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
            if (IsOperated(p)) part = true;
        if (part) continue;
        const QPoint middle = w->mapTo(window, w->rect().center());
        QWidget* top = window->childAt(middle);
        if (!top || top == w || w->isAncestorOf(top)) continue;
        bool onPurpose = false;
        for (QWidget* p = top; p && p != window; p = p->parentWidget())
            if ((overFrames.count(p->objectName()) || qobject_cast<QMdiSubWindow*>(p)) && !p->isAncestorOf(w))
                onPurpose = true;  // a frame opened over it, or another window of a workspace
        if (!onPurpose) found.push_back(nameOf(w) + " is covered by " + nameOf(top));
    }
    return found;
}

// Alpha is ignored, and each channel must differ by less than `tolerance`: with 6, a difference of
// 5 matches and 6 does not.
bool SameColour(QColor a, QColor b, int tolerance) {
    return std::abs(a.red() - b.red()) < tolerance && std::abs(a.green() - b.green()) < tolerance &&
           std::abs(a.blue() - b.blue()) < tolerance;
}

// Every second pixel in each direction is sampled. Pixels outside the image, or those `skip`
// rejects, are not counted, and an empty sample gives 1.0 so that a check measuring nothing
// reports nothing.
double ShareInColour(const QImage& shot, const QRect& area, const QColor& colour, int tolerance,
                     const std::function<bool(QPoint)>& skip) {
    int in = 0, all = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2) {
            if (!shot.rect().contains(x, y) || (skip && skip(QPoint(x, y)))) continue;
            ++all;
            if (SameColour(shot.pixelColor(x, y), colour, tolerance)) ++in;
        }
    return all ? double(in) / all : 1.0;
}

// The frame grabbed alone is compared with the same place in the shot. Up to one sample in 200 may
// differ, so with 10000 samples 50 pass and 51 are reported, while under 200 samples any
// difference is reported.
std::string FrameOpacity(const QImage& shot, QWidget* frame) {
    const QImage alone = frame->grab().toImage();
    const QPoint at = frame->mapTo(frame->window(), QPoint(0, 0));
    int differ = 0, all = 0;
    for (int y = 0; y < alone.height(); y += 2)
        for (int x = 0; x < alone.width(); x += 2) {
            if (!shot.rect().contains(at + QPoint(x, y))) continue;
            ++all;
            if (!SameColour(shot.pixelColor(at + QPoint(x, y)), alone.pixelColor(x, y), 6)) ++differ;
        }
    if (all == 0 || differ <= all / 200) return {};
    return nameOf(frame) + " lets what lies under it show through (" + std::to_string(differ * 100 / all) +
           "% of its area differs from the frame drawn alone)";
}

// Two checks run on each child: a widget with a BackColor property against that colour, and any
// table's cells against their brushes.
std::vector<std::string> ColoursNotDrawn(const QImage& shot, QWidget* root) {
    std::vector<std::string> found;
    QWidget* window = root->window();
    auto area = [&](QWidget* w, QRect r) { return QRect(w->mapTo(window, r.topLeft()), r.size()); };
    for (QWidget* w : root->findChildren<QWidget*>()) {
        // Widgets under 12 x 10 pixels are skipped, as the inset below leaves too little to
        // sample.
        if (!w->isVisible() || w->width() < 12 || w->height() < 10) continue;
        const QVariant number = w->property("BackColor");
        // Only a widget with something drawn at its centre is measured; the colour number is
        // turned into a colour by plat::basicColor.
        if (number.isValid() && window->childAt(w->mapTo(window, w->rect().center())) != nullptr) {
            const QColor want = plat::basicColor(number.toUInt());
            // Only the part of the control that nothing is drawn over counts.
            QWidget* self = w;
            // A pixel counts only where the widget itself is topmost. A scroll area also owns what
            // lies inside it, such as its viewport.
            const auto hidden = [&](QPoint p) {
                QWidget* at = window->childAt(p);
                return at != self && !(qobject_cast<QAbstractScrollArea*>(self) && self->isAncestorOf(at));
            };
            // Buttons and lists are drawn with a shaded face; the rest flat.
            const bool shaded = qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
                                qobject_cast<QGroupBox*>(w);
            const double share =
                ShareInColour(shot, area(w, w->rect().adjusted(3, 3, -3, -3)), want, shaded ? 24 : 6, hidden);
            if (share < 0.3)
                found.push_back(nameOf(w) + " is set to " + want.name().toStdString() + " but drawn so over only " +
                                std::to_string(int(share * 100)) + "%");
        }
        if (auto* t = qobject_cast<QTableWidget*>(w)) {
            for (int r = 0; r < t->rowCount(); ++r)
                for (int c = 0; c < t->columnCount(); ++c) {
                    const QTableWidgetItem* item = t->item(r, c);
                    if (!item || item->background().style() == Qt::NoBrush) continue;
                    // The cell's visible part is cut by two pixels each side. Cells smaller than 4
                    // x 4, or whose centre lies under another widget, are skipped.
                    const QRect cell = t->visualItemRect(item).intersected(t->viewport()->rect()).adjusted(2, 2, -2, -2);
                    if (cell.width() < 4 || cell.height() < 4) continue;
                    if (window->childAt(t->viewport()->mapTo(window, cell.center())) != t->viewport()) continue;
                    const double share = ShareInColour(shot, area(t->viewport(), cell), item->background().color(), 6);
                    if (share < 0.3)
                        found.push_back(nameOf(t) + " cell (" + std::to_string(r) + "," + std::to_string(c) + ") is set to " +
                                        item->background().color().name().toStdString() + " but drawn so over only " +
                                        std::to_string(int(share * 100)) + "%");
                }
        }
    }
    return found;
}

// The widgets a user reads or works: visible text boxes, labels with text, menu bars and enabled
// controls. Parts of a control are left out, and each must be topmost at its centre.
std::vector<QWidget*> ReadOrUsed(QWidget* window) {
    std::vector<QWidget*> found;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->width() == 0 || w->height() == 0) continue;
        const bool textBox =
            qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w);
        const auto* label = qobject_cast<QLabel*>(w);
        if (!textBox && !(label && !label->text().isEmpty()) && !qobject_cast<QMenuBar*>(w) &&
            !(IsOperated(w) && w->isEnabled()))
            continue;
        bool part = false;  // a list's viewport, a box inside a list
        for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
            if (IsOperated(p)) part = true;
        if (part) continue;
        QWidget* top = window->childAt(w->mapTo(window, w->rect().center()));
        if (top && (top == w || w->isAncestorOf(top))) found.push_back(w);
    }
    return found;
}

// Popups and tooltips are left out because they close by themselves.
std::vector<QWidget*> OtherWindows(const QWidget* window) {
    std::vector<QWidget*> found;
    for (QWidget* other : QApplication::topLevelWidgets())
        if (other != window && other->isVisible() && other->windowType() != Qt::Popup &&
            other->windowType() != Qt::ToolTip)
            found.push_back(other);
    return found;
}

// One message for each pair of a visible, unminimized other window and a widget of this window
// whose rectangle on screen its frame touches.
std::vector<std::string> CoveredByOtherWindows(QWidget* window) {
    std::vector<std::string> found;
    for (QWidget* other : OtherWindows(window)) {
        if (other->isMinimized()) continue;
        const QRect over = other->frameGeometry();
        for (QWidget* w : ReadOrUsed(window)) {
            const QRect at(w->mapToGlobal(QPoint(0, 0)), w->size());
            if (!over.intersects(at)) continue;
            const auto str = [](const QRect& r) {
                return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
                       std::to_string(r.height());
            };
            found.push_back("\"" + other->windowTitle().toStdString() + "\" at " + str(over) + " covers " + nameOf(w) +
                            " at " + str(at));
        }
    }
    return found;
}

// The label's text laid out as CaptionMisfit does, in label coordinates, clipped to the label.
QRect LabelTextRect(const QLabel* l) {
    const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    const int flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0) | Qt::TextShowMnemonic;
    return QFontMetrics(l->font()).boundingRect(room, flags, l->text()).intersected(l->rect());
}

std::vector<std::string> OverlappingLabels(QWidget* root, const std::set<QString>& overFrames) {
    std::vector<std::string> found;
    for (QLabel* l : root->findChildren<QLabel*>()) {
        if (!l->isVisible() || l->text().isEmpty() || Qt::mightBeRichText(l->text())) continue;
        QWidget* parent = l->parentWidget();
        if (!parent) continue;
        const QFontMetrics fm(l->font());
        const QRect text =
            LabelTextRect(l).translated(l->pos()).adjusted(0, std::max(0, fm.ascent() - fm.capHeight() - 1), 0, 0);
        const QObjectList& siblings = parent->children();
        const qsizetype own = siblings.indexOf(l);
        for (qsizetype k = 0; k < siblings.size(); ++k) {
            auto* other = qobject_cast<QWidget*>(siblings[k]);
            if (!other || other == l || !other->isVisible() || other->isWindow() || overFrames.count(other->objectName()))
                continue;
            const auto* otherLabel = qobject_cast<QLabel*>(other);
            // A control drawn above the label hides what lies under it, a label without a
            // background of its own only under its text; text over text garbles both.
            // The lines of two texts may share their blank margins (a font's leading and
            // descent): texts cut each other when they share more than that.
            QRect cuts;
            int margin = 0;
            // Qt draws later children above earlier ones. A later sibling covers with its whole
            // rectangle unless it is a label with no background of its own. Such a label, or any
            // earlier label with text, cuts only with its text.
            if (k > own && !(otherLabel && !otherLabel->autoFillBackground())) {
                cuts = other->geometry();
            } else if (otherLabel && !otherLabel->text().isEmpty()) {
                cuts = LabelTextRect(otherLabel).translated(other->pos());
                // Text against text may share up to the label's font descent: with a descent of 3,
                // a shared height of 3 passes and 4 is reported. An earlier sibling that is not a
                // label leaves `cuts` empty and is never reported.
                margin = QFontMetrics(l->font()).descent();
            }
            const QRect shared = cuts.intersected(text);
            if (cuts.isValid() && shared.isValid() && shared.height() > margin)
                found.push_back(nameOf(l) + " '" + l->text().toStdString() + "' is cut by " + nameOf(other));
        }
    }
    return found;
}

}  // namespace skmtest
