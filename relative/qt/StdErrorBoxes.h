#pragma once
// The two standard error boxes of a relative trial and their unit labels, in a frame of a
// page: txtStandardError_0 (the page's unit) and txtStandardError_1 (the other unit), each
// with UnitLabel_N to its right, the second pair `step` twips below the first. Until a
// trial fills them the labels name one unit each (`unitTexts`).
#include "shell/qt/Page.h"

#include <QByteArray>
#include <QLabel>
#include <QLineEdit>

namespace relative {

struct StdErrorBoxPlaces {
    int boxLeft, boxTop, boxWidth, boxHeight;
    int unitLeft, unitTop, unitWidth, unitHeight;
    int step;
};

inline void addStdErrorBoxes(shell::Page& page, QWidget* frame, const StdErrorBoxPlaces& at, QLineEdit* (&boxes)[2],
                             QLabel* (&units)[2], const QString (&unitTexts)[2]) {
    for (int k = 0; k < 2; ++k) {
        const QByteArray box = "txtStandardError_" + QByteArray::number(k);
        const QByteArray unit = "UnitLabel_" + QByteArray::number(k);
        boxes[k] = page.addControl<QLineEdit>(box.constData(), at.boxLeft, at.boxTop + at.step * k, at.boxWidth,
                                              at.boxHeight, shell::kTag, frame);
        boxes[k]->setReadOnly(true);
        boxes[k]->setAlignment(Qt::AlignRight);
        units[k] = page.addControl<QLabel>(unit.constData(), at.unitLeft, at.unitTop + at.step * k, at.unitWidth,
                                           at.unitHeight, shell::kTag, frame, unitTexts[k]);
    }
}

}  // namespace relative
