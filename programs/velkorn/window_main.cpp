// The converter's window (started by Velkorn without arguments).
#include "converter/CommandLine.h"
#include "converter/ConverterSettings.h"
#include "converter/ProcessSetup.h"
#include "converter/qt/ExceptionBarrier.h"
#include "converter/qt/frmMain.h"
#include "platform/FileSystem.h"
#include "platform/LineEnd.h"
#include "platform/Seams.h"
#include "platform/qt/ExceptionBarrier.h"
#include "platform/qt/QtSeams.h"

#include <cstdlib>
#include <iostream>
#include <string>

#include <unistd.h>

namespace {

// What the window system said while the application started, kept back: when no window can
// be shown the program ends with one line and status 2 (as for a bad argument), instead of
// the toolkit's several lines and an abort.
std::string firstStartMessage;
QtMessageHandler previousHandler = nullptr;

void startHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const std::string line = text.toLocal8Bit().toStdString();
    if (type != QtFatalMsg) {
        if (firstStartMessage.empty()) firstStartMessage = line.substr(0, line.find('\n'));
        return;
    }
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::string why;
    if ((!display || !*display) && (!wayland || !*wayland))
        why = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
    else
        why = firstStartMessage.empty() ? line.substr(0, line.find('\n')) : firstStartMessage;
    std::cerr << "Velkorn: the window cannot be opened: " << velkorn::PrintableLine(why)
              << "; give a file and its type code (\"<path>,<code>\") to convert without a window\n";
    std::cerr.flush();
    (void)context;
    ::_exit(velkorn::ExitBadArgument);
}

}  // namespace

int main(int argc, char** argv) {
    // A write beyond the file-size limit fails and is reported; it never ends the program.
    plat::ignoreFileSizeSignal();
    plat::setAppTitle("Velkorn");
    velkorn::TuneAllocator();
    previousHandler = qInstallMessageHandler(startHandler);
    // No exception ends the program: the application shows any that reaches the event loop.
    plat::GuardedApplication app(argc, argv, velkorn::kUnhandledErrorWording);
    qInstallMessageHandler(previousHandler);
    plat::installQtSeams(std::string(velkorn::kVelkornHelpFile));
    velkorn::ConverterRunState& state = velkorn::runState();
    velkorn::LoadSettings(state);
    velkorn::frmMain main(state);
    main.setOnClose([&state] {
        try {
            velkorn::SaveSettings(state);
        } catch (const std::exception& e) {
            plat::MsgBox("The settings were not saved:" + plat::kCrLf + e.what(), plat::vbOKOnly + plat::vbExclamation);
        }
    });
    main.StartInteractive();
    return app.exec();
}
