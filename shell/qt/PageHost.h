#pragma once
// The client area that holds every page: pages lie on top of one another, each filling
// the area; bringing one to the front shows it above the others, hides those, and tells
// it so (Form_Activate). Which page is in front is readable at any time. A page behind
// the front one keeps its size; its controls follow that size when it is shown again.
#include <QWidget>
#include <vector>

namespace shell {

class Page;

class PageHost : public QWidget {
    Q_OBJECT
public:
    explicit PageHost(QWidget* parent = nullptr);
    ~PageHost() override;

    // Takes the page (as its child), loads it at its design size and sizes it to the area.
    void addPage(Page* page);
    const std::vector<Page*>& pages() const { return pages_; }
    Page* page(const QString& name) const;

    void bringToFront(Page* page);
    bool bringToFront(const QString& name);  // false when no page has that name
    Page* frontPage() const { return front_; }
    QString frontPageName() const;

    // Sizes every page to the area.
    void ResizeForms();
    // Runs every page's unload step (the main window closes with its pages). A step that
    // throws stops the round there and the exception goes to the caller; the pages after it
    // are unloaded by the next round.
    void UnloadPages();

signals:
    void frontPageChanged(shell::Page* page);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void forget(QObject* page);

    std::vector<Page*> pages_;
    Page* front_ = nullptr;
    bool activating_ = false;            // a page's Form_Activate is running
    Page* pendingActivation_ = nullptr;  // the page to activate when it has returned
};

}  // namespace shell
