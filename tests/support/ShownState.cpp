/*
 * Builds a map from each named child widget of a page to a text of what it shows, so that two
 * snapshots of one page can be compared key by key.
 */
#include "tests/support/ShownState.h"

namespace skmtest {

std::map<std::string, std::string> shownState(const QWidget* page) {
    std::map<std::string, std::string> shown;
    for (const QWidget* w : page->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty()) continue;
        std::string key = w->objectName().toStdString();
        // Each named ancestor below the page is put in front, so "grid" inside "frame" becomes
        // "frame/grid"; unnamed ancestors add nothing, and two controls with one path share an
        // entry, the later one overwriting it.
        for (const QWidget* p = w->parentWidget(); p && p != page; p = p->parentWidget())
            if (!p->objectName().isEmpty()) key = p->objectName().toStdString() + "/" + key;
        std::string& v = shown[key];
        v = std::string(w->isHidden() ? "hidden" : "shown") + ", colour " + std::to_string(plat::backColor(w));
        if (const auto* box = qobject_cast<const QLineEdit*>(w)) v += ", \"" + box->text().toStdString() + "\"";
        if (const auto* label = qobject_cast<const QLabel*>(w)) v += ", \"" + label->text().toStdString() + "\"";
        if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            v += ", \"" + button->text().toStdString() + "\"" + (button->isChecked() ? " checked" : "");
        if (const auto* group = qobject_cast<const QGroupBox*>(w)) v += ", \"" + group->title().toStdString() + "\"";
        if (const auto* grid = qobject_cast<const QTableWidget*>(w))
            for (int r = 0; r < grid->rowCount(); ++r)
                for (int c = 0; c < grid->columnCount(); ++c)
                    v += (c == 0 ? "\n" : " | ") + (grid->item(r, c) ? grid->item(r, c)->text().toStdString() : "");
    }
    return shown;
}

}  // namespace skmtest
