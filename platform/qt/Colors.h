#pragma once
// Colours written as classic colour numbers (&HBBGGRR, red in the low byte) and the
// QColor a widget shows. A number with the high bit set names a system colour by its
// index in the low byte (&H80000005 the window background, &H8000000F the button face,
// ...); it follows the application's palette.
#include <QColor>
#include <cstdint>

class QWidget;

namespace plat {

QColor basicColor(std::uint32_t colour);

// The background colour of a widget as a colour number: the number last given to
// setBackColor (system colours included), else the number of the palette's colour.
std::uint32_t backColor(const QWidget* widget);
// Paints the widget's background (labels, frames, pages, option and check boxes), face
// (buttons, drop-down lists) or writing area (text boxes, lists, tables) in the colour and
// remembers the number. The controls on a coloured page or frame keep their own colours.
void setBackColor(QWidget* widget, std::uint32_t colour);

}  // namespace plat
