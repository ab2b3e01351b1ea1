#include "shell/qt/PageHost.h"

#include "shell/qt/Page.h"

#include <QResizeEvent>
#include <algorithm>

namespace shell {

PageHost::PageHost(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("PageHost")); }

// The pages go with the host; they need not tell a host that is itself going.
PageHost::~PageHost() {
    for (Page* p : pages_) {
        disconnect(p, nullptr, this, nullptr);
        p->host_ = nullptr;
    }
}

void PageHost::addPage(Page* page) {
    if (!page || std::find(pages_.begin(), pages_.end(), page) != pages_.end()) return;
    page->setParent(this);
    page->host_ = this;
    page->load();
    pages_.push_back(page);
    connect(page, &QObject::destroyed, this, &PageHost::forget);
    page->setGeometry(0, 0, width(), height());
    page->show();
    // A new page lies under the front page until it is brought forward itself.
    if (front_) front_->raise();
}

Page* PageHost::page(const QString& name) const {
    for (Page* p : pages_)
        if (p->objectName() == name) return p;
    return nullptr;
}

void PageHost::bringToFront(Page* page) {
    if (!page || page->host_ != this) return;
    page->show();
    page->raise();
    if (front_ == page) return;
    front_ = page;
    page->takeFocus();
    page->activate();
    emit frontPageChanged(page);
}

bool PageHost::bringToFront(const QString& name) {
    Page* p = page(name);
    if (!p) return false;
    bringToFront(p);
    return true;
}

QString PageHost::frontPageName() const { return front_ ? front_->objectName() : QString(); }

void PageHost::ResizeForms() {
    for (Page* p : pages_) p->setGeometry(0, 0, width(), height());
}

void PageHost::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ResizeForms();
}

// A page being destroyed is only a QObject by now: compare addresses as QObjects.
void PageHost::forget(QObject* page) {
    pages_.erase(std::remove_if(pages_.begin(), pages_.end(),
                                [page](Page* p) { return static_cast<QObject*>(p) == page; }),
                 pages_.end());
    if (front_ && static_cast<QObject*>(front_) == page) front_ = nullptr;
}

}  // namespace shell
