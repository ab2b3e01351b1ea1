#pragma once
// The folder a test writes its screenshots into: $SKM_SCREENSHOT_DIR when the test run
// names one, else <build>/screenshots/<suite>.<test> of the running test. Created on demand.
// Compiled once, in Screenshots.cpp (the page test support library).
#include <QString>

namespace skmtest {

QString ScreenshotFolder();

}  // namespace skmtest
