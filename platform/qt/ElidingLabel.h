#pragma once
// A one-line label for a text of any length, such as a folder path: what does not fit the
// label's width is left out in the middle ("/home/…/InterimCal20261215"), so both the start
// and the end of a path stay readable, and the whole text is the label's tooltip. The text is
// cut again whenever the label is resized.
#include <QLabel>
#include <QString>
#include <QStringList>

class QFontMetrics;

namespace plat {

// `line` cut in its middle so that it fits `room` pixels as it is drawn with `alignment`:
// Qt's cut can come out a pixel or two wider than the width it aimed for, so it is cut again,
// a pixel narrower, until it fits. A line that fits is returned whole.
QString ElideMiddleToFit(const QFontMetrics& fm, const QString& line, int room, int alignment);

class ElidingLabel : public QLabel {
public:
    explicit ElidingLabel(QWidget* parent = nullptr) : QLabel(parent) {}

    // The whole text; text() gives what is shown.
    void setFullText(const QString& text);
    const QString& fullText() const { return full_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;  // a new font cuts the text again

private:
    void elide();
    QString full_;
};

}  // namespace plat
