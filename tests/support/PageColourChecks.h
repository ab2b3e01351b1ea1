#pragma once
// A page's colour is its background's: the boxes (text boxes, lists, tables) and the
// buttons on a coloured page that were given no colour of their own keep the colours every
// box and button has, in their palette and on the screen.
#include "tests/support/PageChecks.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include <string>
#include <vector>

namespace skmtest {

// One line for every shown box or button of `page` that takes on the page's colour.
std::vector<std::string> PageColourInControls(QWidget* page);

}  // namespace skmtest
