/*
 * Builds the text of the instructions window once, from a list of lines joined by CR LF through
 * plat::joinLinesCrLf, and hands every caller a reference to that one string.
 */
#include "converter/Instructions.h"

#include "platform/Text1252.h"

namespace velkorn {

const std::string& InstructionsText() {
    // The function-local static is built on the first call only, and C++ makes that first build
    // run once even when calls race, so later calls cost nothing. Each "" entry is an empty line
    // of its own and keeps the sections apart.
    static const std::string text = plat::joinLinesCrLf({
        "File ==> Open",
        "The Open command of the File menu opens a browse form from which files of various formats "
        "can be read.",
        "",
        "Data formats:",
        "  - Dynatest F20 files (R32-20 and R80-20 formats)",
        "  - Dynatest F25 files written by the maker's field programs",
        "  - Carl Bro FWD files",
        "  - JILS DAT files",
        "  - KUAB FWD output files",
        "  - PDDX files, to check a file for missing data",
        "",
        "Configuration formats, read to carry the FWD's gain settings into Skellmar:",
        "  - KUAB INI files",
        "  - Carl Bro configuration exported as text by the maker's software",
        "  - JILS Setup.Par and CFG files (a Set.Par, a CFG and a DAT file are imported during the "
        "calibration setup)",
        "",
        "Procedure:",
        "  1. Choose the file type.",
        "  2. Browse for a file.",
        "  3. Review the data in the PDDX window. Fields highlighted in yellow need validation or input "
        "before the data can be used in Skellmar.",
        "  4. Use the Blank PDDX button to enter data by hand.",
        "  5. Write the file with \"Write PDDX File\"; it suggests the same root name with the DDX "
        "extension in the folder of the first file.",
        "",
        "From a command line: Velkorn \"<path>,<type code>\" writes <name>cvt.DDX beside the file.",
    });
    // The reference is to the static, so it stays valid for the rest of the program.
    return text;
}

}  // namespace velkorn
