// The converter's window (started by Velkorn without arguments).
#include "converter/ConverterSettings.h"
#include "converter/ProcessSetup.h"
#include "converter/qt/frmMain.h"
#include "platform/Seams.h"

#include <QApplication>

#include <iostream>

int main(int argc, char** argv) {
    plat::setAppTitle("Velkorn");
    velkorn::TuneAllocator();
    QApplication app(argc, argv);
    velkorn::ConverterRunState& state = velkorn::runState();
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
