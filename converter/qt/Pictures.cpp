/*
 * Paints the pictures of the about and instructions windows into fixed-size pixmaps with QPainter,
 * taking every colour except plain white from the calibdata palette through pictureColour. Each
 * picture is drawn back to front, so a later shape covers an earlier one where they overlap.
 * Coordinates are pixels of the pixmap.
 */
#include "converter/qt/Pictures.h"

#include "calibdata/Palette.h"
#include "platform/qt/Colors.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

namespace velkorn {

namespace {

// The pictures' colours are named in the palette, with the pages' own.
QColor pictureColour(calibdata::pages::Colour c) { return plat::basicColor(c); }

}  // namespace

QPixmap deflectometerPicture() {
    using namespace calibdata::pages;
    // This pixmap is never filled: the sky (rows 0 to 80) and the road (80 to 130) together cover
    // all of its 200 x 130 pixels.
    QPixmap pic(200, 130);
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 80);
    sky.setColorAt(0, pictureColour(ColourSkyHigh));
    sky.setColorAt(1, pictureColour(ColourSkyLow));
    p.fillRect(0, 0, 200, 80, sky);
    // The verge band spans rows 70 to 82; the road painted next from row 80 covers its last two
    // rows.
    p.fillRect(0, 70, 200, 12, pictureColour(ColourVerge));
    QLinearGradient road(0, 80, 0, 130);
    road.setColorAt(0, pictureColour(ColourRoadNear));
    road.setColorAt(1, pictureColour(ColourRoadFar));
    p.fillRect(0, 80, 200, 50, road);
    // With no pen, the shapes below are filled without an outline until a pen is set again for the
    // drawbar.
    p.setPen(Qt::NoPen);
    p.setBrush(pictureColour(ColourRoadMarking));
    // Dashes start at x = 4, 40, 76, 112, 148 and 184; the last one runs to 204 and is clipped at
    // the right edge.
    for (int x = 4; x < 200; x += 36) p.drawRect(x, 112, 20, 3);  // centre line
    // The trailer: its body, the drawbar, the wheel, the raised sensor beam and the weight.
    p.setBrush(pictureColour(ColourTrailer));
    // Still drawn without a pen, so the body has no outline.
    p.drawRoundedRect(QRectF(46, 62, 104, 26), 3, 3);
    p.setPen(QPen(pictureColour(ColourDrawbar), 3));
    // The drawbar starts at the body's right edge (46 + 104 = 150).
    p.drawLine(150, 80, 182, 88);
    p.setPen(QPen(pictureColour(ColourWeightFrame), 2));
    p.setBrush(pictureColour(ColourWeight));
    // The frame posts at x = 88 and 102 rise from the weight's top (y = 40) to the crossbar at y =
    // 30.
    p.drawRect(QRectF(84, 40, 22, 22));  // the falling weight in its frame
    p.drawLine(88, 40, 88, 30);
    p.drawLine(102, 40, 102, 30);
    p.drawLine(86, 30, 104, 30);
    p.setBrush(pictureColour(ColourTyre));
    // The tyre, radius 11 about (70, 92), reaches below the body's bottom edge at y = 88.
    p.drawEllipse(QPointF(70, 92), 11, 11);
    p.setBrush(pictureColour(ColourWheelHub));
    p.drawEllipse(QPointF(70, 92), 4, 4);
    // From here the plate, beam and sensor shapes are outlined with this 2-pixel pen.
    p.setPen(QPen(pictureColour(ColourPlateAndBeam), 2));
    p.drawLine(95, 88, 95, 100);        // load plate
    p.drawRect(QRectF(88, 100, 14, 3));
    p.drawLine(20, 96, 140, 96);        // sensor beam
    p.setBrush(pictureColour(ColourSensorMark));
    // Sensors are centred on x = 24, 40, ... 136: eight of them, each 4 pixels wide.
    for (int x = 24; x <= 136; x += 16) p.drawRect(QRectF(x - 2, 96, 4, 6));  // deflection sensors
    return pic;
}

QPixmap conversionPicture() {
    using namespace calibdata::pages;
    QPixmap pic(150, 210);
    // Filled first because the shapes below leave most of the pixmap bare.
    pic.fill(pictureColour(ColourDrawingPaper));
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen outline(pictureColour(ColourSheetOutline), 1.5);

    // The FWD's file: a sheet of drop lines, the corner folded, one line marked yellow.
    const QRectF data(12, 10, 84, 92);
    p.setPen(outline);
    p.setBrush(Qt::white);
    // The polygon cuts 16 pixels off the top-right corner, and the two lines below draw the fold
    // across the gap.
    p.drawPolygon(QPolygonF({data.topLeft(), data.topRight() - QPointF(16, 0), data.topRight() + QPointF(0, 16),
                             data.bottomRight(), data.bottomLeft()}));
    p.drawLine(data.topRight() - QPointF(16, 0), data.topRight() + QPointF(-16, 16));
    p.drawLine(data.topRight() + QPointF(-16, 16), data.topRight() + QPointF(0, 16));
    p.setPen(Qt::NoPen);
    p.setBrush(pictureColour(ColourMarkedLine));
    // The marked band spans top + 56 to top + 64 and lies behind the fifth row of drops, which the
    // loop below draws at top + 22 + 4 * 9 = top + 58.
    p.drawRect(QRectF(data.left() + 5, data.top() + 56, data.width() - 10, 8));
    p.setBrush(pictureColour(ColourDropLine));
    for (int row = 0; row < 8; ++row) {
        const qreal y = data.top() + 22 + row * 9;
        for (int column = 0; column < 4; ++column)
            p.drawRect(QRectF(data.left() + 8 + column * 18, y, column == 0 ? 10 : 14, 3));
    }

    // The conversion: an arrow down to the PDDX file.
    p.setBrush(pictureColour(ColourConversion));
    // The arrow runs from y = 106 to its tip at 127, between the sheet's bottom at 102 and the
    // PDDX sheet's top at 131.
    p.drawPolygon(QPolygonF({QPointF(68, 106), QPointF(80, 106), QPointF(80, 114), QPointF(90, 114), QPointF(74, 127),
                             QPointF(58, 114), QPointF(68, 114)}));

    // The PDDX file: sections in brackets, each with its keys and values.
    const QRectF pddx(52, 131, 86, 72);
    p.setPen(outline);
    p.setBrush(Qt::white);
    p.drawRect(pddx);
    QFont f = p.font();
    // A pixel size, not a point size, keeps the headings at the same size inside the fixed pixmap
    // whatever the screen's resolution.
    f.setPixelSize(8);
    f.setBold(true);
    p.setFont(f);
    p.setPen(pictureColour(ColourConversion));
    p.drawText(QRectF(pddx.left() + 5, pddx.top() + 4, pddx.width() - 8, 10), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("[Device]"));
    p.drawText(QRectF(pddx.left() + 5, pddx.top() + 37, pddx.width() - 8, 10), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("[DropData]"));
    p.setPen(Qt::NoPen);
    // Two blocks of three rows, 16 and 49 pixels below the top, each just under its heading (drawn
    // at 4 and 37, 10 high).
    for (const qreal top : {pddx.top() + 16, pddx.top() + 49}) {
        for (int row = 0; row < 3; ++row) {
            const qreal y = top + row * 8;
            p.setBrush(pictureColour(ColourPDDXKey));
            p.drawRect(QRectF(pddx.left() + 8, y, 26, 3));
            p.setBrush(pictureColour(ColourPDDXValue));
            // The value bars shorten row by row: 34, 28, then 22 pixels.
            p.drawRect(QRectF(pddx.left() + 38, y, 34 - row * 6, 3));
        }
    }
    return pic;
}

}  // namespace velkorn
