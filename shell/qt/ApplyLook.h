#pragma once
// applyLook: a label shows its look (text, back colour, shown or not), for the page
// header's and the Main Menu's labels of the board, the FWD owner and the FWD name.
#include "platform/qt/Colors.h"
#include "platform/qt/QtText.h"
#include "shell/Header.h"

#include <QLabel>

namespace shell {

inline void applyLook(QLabel* label, const LabelLook& look) {
    label->setText(plat::toQString(look.text));
    plat::setBackColor(label, look.backColor);
    label->setVisible(look.visible);
}

}  // namespace shell
