#pragma once
// A read-only one-line box for a folder path of any length. Its text is the whole path, as a
// line edit's; where the path does not fit the box, the box shows it cut in its middle
// ("/home/operator/…/8002-241/Calibrations"), so that both the start and the end stay
// readable, and the whole path is its tooltip. While part of the path is selected (to copy
// it) the box shows it as a line edit does.
#include <QLineEdit>
#include <QString>

namespace plat {

class PathBox : public QLineEdit {
    Q_OBJECT
public:
    explicit PathBox(QWidget* parent = nullptr);

    // What the box shows: the whole text, or the text cut in its middle where it does not fit.
    QString shownText() const;
    // The room inside the frame that the text is drawn in.
    QRect textRoom() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace plat
