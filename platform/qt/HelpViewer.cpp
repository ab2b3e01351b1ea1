/*
 * Shows a program's help pages. QtHelpService finds a help file's folder under its roots and picks
 * the topic or contents page. It hands that page to a single HelpViewer window, made on first use,
 * which shows the page with an optional note above it. The service holds the viewer through a
 * QPointer, so a viewer deleted elsewhere leaves a null pointer and the next request makes a new
 * one. Before each showing, present() sets the viewer's modality to match any modal dialog that is
 * open.
 */
#include "platform/qt/HelpViewer.h"

#include "platform/qt/QtText.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace plat {

// Qt::Window makes this a top-level window even when it has a parent. The note starts hidden and
// shows plain text only, so a file name in it is never read as markup. The browser takes all the
// stretch.
HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("Help"));
    auto* box = new QVBoxLayout(this);
    lblNote_ = new QLabel(this);
    lblNote_->setObjectName(QStringLiteral("lblNote"));
    lblNote_->setWordWrap(true);
    lblNote_->setTextFormat(Qt::PlainText);
    lblNote_->hide();
    txtHelp_ = new QTextBrowser(this);
    txtHelp_->setObjectName(QStringLiteral("txtHelp"));
    // Links are followed by the browser itself and are not handed to the desktop.
    txtHelp_->setOpenExternalLinks(false);
    box->addWidget(lblNote_);
    box->addWidget(txtHelp_, 1);
    resize(640, 520);
}

void HelpViewer::showPage(const QString& path, const QString& note) {
    page_ = path;
    lblNote_->setText(note);
    lblNote_->setVisible(!note.isEmpty());
    // A resource path such as ":/help/X/3.html" becomes "qrc:/help/X/3.html", the scheme
    // QTextBrowser loads resources from; any other path becomes a local file URL.
    const QUrl url = path.startsWith(QLatin1String(":/")) ? QUrl(QStringLiteral("qrc") + path)
                                                          : QUrl::fromLocalFile(path);
    txtHelp_->setSource(url);
}

void HelpViewer::showNote(const QString& note) {
    // Clearing page_ makes currentPage() empty, which tells a caller that no page is shown.
    page_.clear();
    lblNote_->setText(note);
    lblNote_->setVisible(true);
    txtHelp_->clear();
}

// A hidden label counts as no note, although showPage() still sets its text.
QString HelpViewer::note() const { return lblNote_->isHidden() ? QString() : lblNote_->text(); }

QtHelpService::QtHelpService(std::string defaultHelpFile, QStringList roots)
    : defaultHelpFile_(std::move(defaultHelpFile)), roots_(std::move(roots)) {}

// The viewer has no parent, so the service deletes it; data() is null when the viewer is already
// gone, and deleting null does nothing.
QtHelpService::~QtHelpService() { delete viewer_.data(); }

// For example, "C:\Docs\Tools.hlp" becomes "C:/Docs/Tools.hlp" with the stem "Tools". Each root is
// searched in order for a subfolder of that name in any letter case, and the first match wins.
QString QtHelpService::helpSetFolder(const std::string& helpFile) const {
    QString name = pathToQString(helpFile.empty() ? defaultHelpFile_ : helpFile);
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString stem = QFileInfo(name).completeBaseName();
    // A name with no stem matches no folder, and the caller then shows the not-found note.
    if (stem.isEmpty()) return {};
    for (const QString& root : roots_) {
        const QDir dir(root);
        for (const QString& entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (entry.compare(stem, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    }
    return {};
}

HelpViewer& QtHelpService::ensureViewer() {
    if (!viewer_) viewer_ = new HelpViewer();
    return *viewer_;
}

// While a dialog waits for an answer (a message box whose Help button was pressed) the
// viewer is modal as well, so that the operator can read it and then go back to the box.
void QtHelpService::present() {
    HelpViewer& v = ensureViewer();
    QWidget* modal = QApplication::activeModalWidget();
    // The viewer as the active modal widget does not count, so once the dialog has closed, the
    // next request sets the viewer back to non-modal.
    const Qt::WindowModality wanted = (modal && modal != &v) ? Qt::ApplicationModal : Qt::NonModal;
    // Qt applies a change of modality only to a hidden window, so the viewer is hidden first;
    // skipping this when nothing changes avoids a flicker.
    if (v.windowModality() != wanted) {
        v.hide();
        v.setWindowModality(wanted);
    }
    v.show();
    v.raise();
    v.activateWindow();
}

void QtHelpService::showContext(const std::string& helpFile, int context) {
    const std::string file = helpFile.empty() ? defaultHelpFile_ : helpFile;
    const QString folder = helpSetFolder(file);
    HelpViewer& v = ensureViewer();
    if (folder.isEmpty()) {
        v.showNote(QStringLiteral("The help file %1 was not found.").arg(displayToQString(file)));
    } else {
        // Context 42 maps to "<folder>/42.html"; a missing topic falls back to index.html, with a
        // note that names the number.
        const QString topic = QDir(folder).filePath(QString::number(context) + QStringLiteral(".html"));
        if (QFileInfo::exists(topic))
            v.showPage(topic, QString());
        else
            v.showPage(QDir(folder).filePath(QStringLiteral("index.html")),
                       QStringLiteral("There is no help topic %1; the contents are shown.").arg(context));
    }
    present();
}

void QtHelpService::showContents(const std::string& helpFile) {
    const std::string file = helpFile.empty() ? defaultHelpFile_ : helpFile;
    const QString folder = helpSetFolder(file);
    HelpViewer& v = ensureViewer();
    if (folder.isEmpty())
        v.showNote(QStringLiteral("The help file %1 was not found.").arg(displayToQString(file)));
    else
        v.showPage(QDir(folder).filePath(QStringLiteral("index.html")), QString());
    present();
}

}  // namespace plat
