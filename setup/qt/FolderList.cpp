#include "setup/qt/FolderList.h"

#include "platform/FileSystem.h"
#include "platform/qt/QtText.h"
#include "shell/qt/ExceptionBarrier.h"

#include <QMouseEvent>

#include <algorithm>
#include <system_error>
#include <vector>

namespace setup {

namespace fs = std::filesystem;

FolderList::FolderList(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::itemActivated, this, shell::Guarded([this](QListWidgetItem* item) {
                if (item) setPath(entryPath(item));
            }));
}

fs::path FolderList::entryPath(const QListWidgetItem* item) {
    return fs::path(plat::pathFromQString(item->data(Qt::UserRole).toString()));
}

void FolderList::setPath(const fs::path& folder) {
    fs::path f = folder.lexically_normal();
    if (!f.has_filename() && f != f.root_path()) f = f.parent_path();
    std::error_code ec;
    if (!fs::is_directory(f, ec)) throw plat::FileError(f, ec ? ec.message() : "the folder cannot be opened");

    std::vector<std::string> below;
    for (fs::directory_iterator it(f, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code e2;
        if (it->is_directory(e2)) below.push_back(it->path().filename().string());
    }
    std::sort(below.begin(), below.end());

    std::vector<fs::path> chain;
    for (fs::path p = f;; p = p.parent_path()) {
        chain.insert(chain.begin(), p);
        if (p == p.root_path() || p.parent_path() == p || p.parent_path().empty()) break;
    }

    clear();
    int depth = 0;
    auto add = [this](const fs::path& p, const std::string& name, int indent) {
        auto* item = new QListWidgetItem(QString(indent * 2, QLatin1Char(' ')) + plat::pathToQString(name), this);
        item->setData(Qt::UserRole, plat::pathToQString(p.string()));
    };
    for (const fs::path& p : chain) add(p, p.has_filename() ? p.filename().string() : p.string(), depth++);
    setCurrentRow(count() - 1);
    for (const std::string& name : below) add(f / name, name, depth);
    path_ = f;
    showCurrentFolder();
    emit pathChanged();
}

// The folders above the chosen one may leave the view, the chosen folder and its subfolders
// must not: the list is scrolled to show the chosen folder at its top, however deep it lies.
void FolderList::showCurrentFolder() {
    if (QListWidgetItem* current = currentItem()) scrollToItem(current, QAbstractItemView::PositionAtTop);
}

// A list filled while hidden has no room to scroll in yet: it scrolls once it shows, and
// again whenever the page's layout gives it another size.
void FolderList::showEvent(QShowEvent* event) {
    QListWidget::showEvent(event);
    showCurrentFolder();
}

void FolderList::resizeEvent(QResizeEvent* event) {
    QListWidget::resizeEvent(event);
    showCurrentFolder();
}

void FolderList::mouseReleaseEvent(QMouseEvent* event) {
    QListWidget::mouseReleaseEvent(event);
    emit released();
}

}  // namespace setup
