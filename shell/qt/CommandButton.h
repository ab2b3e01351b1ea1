#pragma once
// A command button whose caption wraps onto further lines when it is wider than the
// button, as the pages' buttons were drawn: a two-word caption in a narrow, tall button
// reads on two lines instead of being cut at both ends. Everything else is QPushButton's.
#include <QPushButton>

namespace shell {

class CommandButton : public QPushButton {
    Q_OBJECT
public:
    explicit CommandButton(QWidget* parent = nullptr) : QPushButton(parent) {}
    explicit CommandButton(const QString& text, QWidget* parent = nullptr) : QPushButton(text, parent) {}

    // The rectangle the caption is drawn in, and the flags it is drawn with.
    QRect captionRect() const;
    int captionFlags() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace shell
