#pragma once
// What the FWD data page shows of one fit: the sensor (or "Load Cell"), its serial, the
// initial gain, the adjustment factor, the new gain and the standard error, in that order.
#include <QLineEdit>
#include <QWidget>

#include <string>
#include <vector>

namespace skmtest {

inline std::vector<std::string> shownFit(const QWidget* page) {
    std::vector<std::string> texts;
    for (const char* box : {"txtSensorNum", "txtSerial", "txtInitialGain", "txtAdjFactor", "txtGain", "txtStdError"}) {
        const auto* w = page->findChild<QLineEdit*>(box);
        texts.push_back(w ? w->text().toStdString() : std::string("<no ") + box + ">");
    }
    return texts;
}

}  // namespace skmtest
