#pragma once
// Two screens for the headless platform, the sizes the windows are looked at on: 1280 x 1024
// and, beside it, 1024 x 768. A test program that includes this header starts its
// QApplication on them (unless the run chose another platform than the headless one);
// OffscreenScreen(size) finds one.
#include <QByteArray>
#include <QGuiApplication>
#include <QScreen>
#include <QSize>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace skmtest {

inline const bool kOffscreenScreens = [] {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen") return false;
    // Written whole under a name of its own and renamed, so that programs starting side by
    // side never read it half-written.
    const std::string file = std::string(SKM_BINARY_DIR) + "/offscreen_screens.json";
    const std::string partial = file + "." + std::to_string(::getpid());
    std::ofstream(partial, std::ios::trunc)
        << R"({"screens": [)"
        << R"({"name": "1280x1024", "x": 0, "y": 0, "width": 1280, "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},)"
        << R"({"name": "1024x768", "x": 1280, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    std::error_code ec;
    std::filesystem::rename(partial, file, ec);
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QByteArray::fromStdString(file));
    return true;
}();

inline QScreen* OffscreenScreen(QSize size) {
    for (QScreen* s : QGuiApplication::screens())
        if (s->geometry().size() == size) return s;
    ADD_FAILURE() << "no " << size.width() << "x" << size.height() << " screen (QT_QPA_PLATFORM "
                  << qgetenv("QT_QPA_PLATFORM").toStdString() << ")";
    return QGuiApplication::primaryScreen();
}

}  // namespace skmtest
