#pragma once
// What the files of the FWD information page (setup/qt/FWDInfoFrame*.cpp) share: the
// small conversions between its controls and the calibration's texts, and the scope flag
// that tells its handlers that the page itself is changing a control.
#include "platform/qt/QtText.h"

#include <QLineEdit>
#include <QString>
#include <QWidget>

#include <string>
#include <string_view>

namespace setup::fwdinfo {

// A tip of "" takes the tip away.
inline void setTip(QWidget* w, std::string_view tip) { w->setToolTip(tip.empty() ? QString() : plat::toQString(tip)); }

inline std::string textOf(const QLineEdit* box) { return plat::fromQString(box->text()); }

// Sets a flag of the page for as long as the scope lasts, an exception's way out included.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

}  // namespace setup::fwdinfo
