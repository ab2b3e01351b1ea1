#pragma once
// A folder list: the chosen folder with the folders above it and, below it, its subfolders
// (folders only), scrolled to show the chosen folder at its top, so that a deep folder keeps
// itself and its subfolders in view. Its path is the chosen folder; activating an entry (double click or
// Enter) makes that folder the path. Every path set, by the operator or by code, is
// reported through pathChanged; a mouse release over the list through released.
#include <QListWidget>

#include <filesystem>

namespace setup {

class FolderList : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent = nullptr);

    const std::filesystem::path& path() const { return path_; }
    // Shows `folder` and reports the change. A folder that cannot be opened throws
    // plat::FileError naming it; the list keeps what it showed.
    void setPath(const std::filesystem::path& folder);
    // The full path an entry stands for.
    static std::filesystem::path entryPath(const QListWidgetItem* item);

signals:
    void pathChanged();
    void released();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showCurrentFolder();

    std::filesystem::path path_;
};

}  // namespace setup
