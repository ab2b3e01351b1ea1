// The converter's PDDX reader over arbitrary bytes, and the writer over what it read. Every
// value the reader took is what the INI service reads of the same bytes: the two read the
// lines alike (platform/IniLines.h), and a file it reads gives no key twice with two values.
#include "calibdata/PDDXReader.h"
#include "converter/ConverterPDDX.h"
#include "converter/ConverterReader.h"
#include "converter/readers/PDDXFileReader.h"
#include "platform/IniFile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    velkorn::ConverterRunState state;
    calibdata::PDDXFile pddx(velkorn::VelkornPDDXSchema());
    try {
        velkorn::PDDXFileReader().ReadText(bytes, "fuzz.DDX", pddx, state);
    } catch (const velkorn::ConversionError&) {
        return 0;
    }
    const plat::IniFile ini = plat::IniFile::view(bytes);
    // A file read holds no key given twice with two values, whichever way it was read.
    if (plat::FindKeyGivenTwice(ini)) __builtin_trap();
    for (const calibdata::PDDXSection& section : pddx.Sections())
        for (const calibdata::PDDXElement& element : section.Elements()) {
            std::string_view found;
            const std::string want = ini.find(section.Handle(), element.Handle(), found)
                                         ? calibdata::PDDXValueAsRead(element.Handle(), found)
                                         : std::string();
            if (element.Value() != want) __builtin_trap();
        }
    (void)velkorn::PDDXOutput(pddx);
    return 0;
}
