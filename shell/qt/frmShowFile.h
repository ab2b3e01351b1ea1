#pragma once
// The important message page: a short message and the contents of a rich-text file, with
// Next to continue the current procedure and Main Menu to go back.
#include "shell/qt/Page.h"

class QPlainTextEdit;
class QPushButton;
class QTextEdit;

namespace shell {

class frmShowFile : public PageOf<calibdata::pages::ShowFilePage> {
    Q_OBJECT
public:
    static constexpr int kDesignWidth = 12000;
    static constexpr int kDesignHeight = 8400;

    explicit frmShowFile(ShellContext& ctx, QWidget* parent = nullptr);
    ~frmShowFile() override;

    // pages::ShowFilePage. Sets the title and the message and loads the file as rich
    // text; a file that cannot be loaded shows why in the text box instead. The caller
    // brings the page to the front.
    void ShowFile(const std::string& filePath, const std::string& title, const std::string& message) override;

public slots:
    void cmdMainMenu_Click();
    void cmdNext_Click();

protected:
    void Form_Load() override;

private:
    QPlainTextEdit* txtMessage_;
    QTextEdit* rtbMessage_;
    QPushButton* cmdNext_;
    QPushButton* cmdMainMenu_;
};

}  // namespace shell
