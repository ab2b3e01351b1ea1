#pragma once
// The help viewer: a window that shows the topic of a help context, or the contents, of a
// program's help. A help file name ("...\SkellmarHelp.hlp") names a help set by its stem:
// a folder "SkellmarHelp" of HTML pages under one of the viewer's roots (the programs build
// theirs in as resources under ":/help"). Topic n is the page "n.html", the contents are
// "index.html".
// The meta-object compiler does not read the C++20 library headers these bring in.
#ifndef Q_MOC_RUN
#include "platform/Seams.h"
#endif

#include <QStringList>
#include <QWidget>
#include <QPointer>
#include <string>

class QLabel;
class QTextBrowser;

namespace plat {

class HelpViewer : public QWidget {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);
    // Shows a page (a file or resource path), with a note above it (empty: none).
    void showPage(const QString& path, const QString& note);
    // Shows only a note (a help set that is not there).
    void showNote(const QString& note);
    QString currentPage() const { return page_; }
    QString note() const;

private:
    QLabel* lblNote_;
    QTextBrowser* txtHelp_;
    QString page_;
};

class QtHelpService : public HelpService {
public:
    explicit QtHelpService(std::string defaultHelpFile = {}, QStringList roots = {QStringLiteral(":/help")});
    ~QtHelpService() override;

    // helpFile empty: the default help file.
    void showContext(const std::string& helpFile, int context) override;
    void showContents(const std::string& helpFile) override;

    // The folder of a help file's pages, or an empty text when no root has it.
    QString helpSetFolder(const std::string& helpFile) const;
    // The viewer, once help has been shown.
    HelpViewer* viewer() const { return viewer_; }

private:
    HelpViewer& ensureViewer();
    void present();

    std::string defaultHelpFile_;
    QStringList roots_;
    QPointer<HelpViewer> viewer_;
};

}  // namespace plat
