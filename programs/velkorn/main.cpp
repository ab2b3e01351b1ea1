// Velkorn, the FWD file converter. With an argument ("<path>,<type code>") it converts one
// file and ends; this executable holds no windowing library, so a conversion starts fast and
// needs no display. Without an argument it hands over to the window program beside it.
#include "converter/CommandLine.h"
#include "converter/ConverterSettings.h"
#include "converter/ProcessSetup.h"
#include "platform/FileSystem.h"
#include "platform/Seams.h"
#include "platform/Text1252.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include <unistd.h>

int main(int argc, char** argv) {
    // A write beyond the file-size limit fails and is reported; it never ends the program.
    plat::ignoreFileSizeSignal();
    plat::setAppTitle("Velkorn");
    velkorn::TuneAllocator();

    // An empty argument text (no argument, or only empty ones) starts the window.
    const std::string argText = velkorn::ArgumentText(argc, argv);
    if (!plat::TrimSpaces(argText).empty()) {
        return velkorn::RunCommandLine(velkorn::runState(), argText, velkorn::ConverterDataFolder(), std::cerr);
    }

    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) self = std::filesystem::absolute(argv[0], ec);
    const std::string window = (self.parent_path() / "VelkornWindow").string();
    ::execv(window.c_str(), argv);
    std::cerr << "Velkorn: " << velkorn::PrintableLine(window + ": cannot start the window: " + std::strerror(errno))
              << '\n';
    return 1;
}
