/*
 * Checks the shown text boxes, scroll areas and push buttons of a page, skipping those with a
 * BackColor property. It reports each one whose palette face colour differs from the application's
 * plain palette. It also reports each one whose grabbed pixels show the page's background colour
 * over more than a fifth of its inset area.
 */
#include "tests/support/PageColourChecks.h"

namespace skmtest {

std::vector<std::string> PageColourInControls(QWidget* page) {
    std::vector<std::string> found;
    // Pending events are handled first so that the grab below shows the page as it stands.
    QApplication::processEvents();
    const QColor pageColour = page->palette().color(page->backgroundRole());
    const QPalette plain = QApplication::palette();
    const QImage shot = page->grab().toImage();
    for (QWidget* w : page->findChildren<QWidget*>()) {
        // Controls under 12 by 10 pixels are skipped: after the 4-pixel inset below, they would
        // leave at most a 4 by 2 area to sample.
        if (!w->isVisible() || w->width() < 12 || w->height() < 10) continue;
        if (w->property("BackColor").isValid()) continue;  // a colour of its own
        const bool box = qobject_cast<QLineEdit*>(w) != nullptr || qobject_cast<QAbstractScrollArea*>(w) != nullptr;
        const bool button = qobject_cast<QPushButton*>(w) != nullptr;
        if (!box && !button) continue;
        const QPalette::ColorRole role = box ? QPalette::Base : QPalette::Button;
        const QColor own = w->palette().color(role);
        if (own != plain.color(role))
            found.push_back(nameOf(w) + " is drawn in " + own.name().toStdString() + " instead of " +
                            plain.color(role).name().toStdString());
        // When SameColour at tolerance 12 takes the page's colour for the plain one, its pixels
        // cannot be told from the control's own, so only the palette test applies.
        if (SameColour(pageColour, plain.color(role), 12)) continue;  // the page's colour is the control's own
        // The control's rectangle in the page's coordinates, inset 4 pixels on each side: a 100 by
        // 30 button gives a 92 by 22 area.
        const QRect area = QRect(w->mapTo(page, QPoint(0, 0)), w->size()).adjusted(4, 4, -4, -4);
        const double share = ShareInColour(shot, area, pageColour, 6);
        // A share of 0.357 is reported as 35%, since int() truncates.
        if (share > 0.2)
            found.push_back(nameOf(w) + " shows the page's " + pageColour.name().toStdString() + " over " +
                            std::to_string(int(share * 100)) + "% of it");
    }
    return found;
}

}  // namespace skmtest
