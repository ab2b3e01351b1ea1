#pragma once
// The review window: one data set that was read (or a blank one) in the grid, where it
// came from, whether it is saved, Add Tests for a blank data set, and Write PDDX File.
// Closing with unsaved data asks first; nothing is lost without an answer.
#include <QWidget>

#include <memory>
#include <string>

namespace calibdata {
class PDDXFile;
class PDDXElement;
}
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace velkorn {

class pdxGrid;

class frmReview : public QWidget {
    Q_OBJECT
public:
    explicit frmReview(QWidget* parent = nullptr);
    ~frmReview() override;

    // The size the window opens with, pixels.
    static QSize DesignSize();

    // Takes the data set, attaches it to the grid and marks it unsaved.
    void setPDDXDataSet(std::unique_ptr<calibdata::PDDXFile> dataSet);
    calibdata::PDDXFile* PDDXDataSet() const { return pdxf_.get(); }
    // Takes the file as the window's source: the source list, the caption (the file name)
    // and the name proposed for writing.
    void setSourceFile(const std::string& path);
    const std::string& SourceFile() const { return sourcePath_; }
    const std::string& DefaultOutputName() const { return defaultOutputName_; }

    // Gives the last test location `count` empty drops and shows them.
    void AddBlankDropData(std::int16_t count);

    bool Dirty() const { return dirty_; }
    // The window has closed: it has let go of its data set.
    bool Closed() const { return closed_; }
    void setDirty(bool dirty);

    // Asks for a file and writes the data set there. True when it was written.
    bool WritePDDXFile();

    QLabel* Label1 = nullptr;
    QPlainTextEdit* txtSource = nullptr;
    QPushButton* cmdWrite = nullptr;
    QPushButton* cmdAddSection = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* Label2 = nullptr;
    pdxGrid* pdxDataGrid = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void attach();
    void cmdAddSection_Click();
    void closeUnlessKept(QCloseEvent* event);
    void onElementChange(calibdata::PDDXElement& element);

    std::unique_ptr<calibdata::PDDXFile> pdxf_;
    std::string sourcePath_;
    std::string defaultOutputName_;
    bool dirty_ = false;
    bool closed_ = false;
};

}  // namespace velkorn
