// Velkorn, the FWD file converter. With an argument ("<path>,<type code>") it converts one
// file without any window and ends; without one it opens its main window.
#include "converter/CommandLine.h"
#include "converter/ConverterSettings.h"
#include "converter/qt/frmMain.h"
#include "platform/Seams.h"

#include <QApplication>

#include <iostream>

int main(int argc, char** argv) {
    plat::setAppTitle("Velkorn");
    velkorn::ConverterRunState& state = velkorn::runState();

    if (argc > 1) {
        // Command-line mode needs no display: no widget is ever created.
        return velkorn::RunCommandLine(state, velkorn::ArgumentText(argc, argv), velkorn::ConverterDataFolder(),
                                       std::cerr);
    }

    QApplication app(argc, argv);
    velkorn::LoadSettings(state);
    state.DirectOutput = false;
    velkorn::frmMain main;
    main.setOnClose([&state] {
        try {
            velkorn::SaveSettings(state);
        } catch (const std::exception& e) {
            std::cerr << "Velkorn: warning: the settings were not saved: " << e.what() << '\n';
        }
    });
    main.show();
    return app.exec();
}
