// The converter's window (started by Velkorn without arguments).
#include "converter/ConverterSettings.h"
#include "converter/ProcessSetup.h"
#include "converter/qt/frmMain.h"
#include "platform/Seams.h"
#include "platform/qt/QtSeams.h"

#include <QApplication>

#include <iostream>

int main(int argc, char** argv) {
    plat::setAppTitle("Velkorn");
    velkorn::TuneAllocator();
    QApplication app(argc, argv);
    plat::installQtSeams(std::string(velkorn::kVelkornHelpFile));
    velkorn::ConverterRunState& state = velkorn::runState();
    velkorn::LoadSettings(state);
    velkorn::frmMain main(state);
    main.setOnClose([&state] {
        try {
            velkorn::SaveSettings(state);
        } catch (const std::exception& e) {
            plat::MsgBox(std::string("The settings were not saved:\r\n") + e.what(), plat::vbOKOnly + plat::vbExclamation);
        }
    });
    main.StartInteractive();
    return app.exec();
}
