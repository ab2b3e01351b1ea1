// Parses arbitrary bytes as an INI file, looks keys up, sets one and checks that the text
// round-trips: parsing the written text gives the same text again; the same bytes after a
// byte-order mark read as the bytes alone.
#include "platform/IniFile.h"
#include "platform/IniLines.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    plat::IniFile ini = plat::IniFile::parse(bytes);
    if (plat::ini::ByteOrderMarkSize(bytes) == 0) {
        const plat::IniFile marked = plat::IniFile::parse(std::string(plat::ini::kByteOrderMark) + std::string(bytes));
        if (marked.sections() != ini.sections()) std::abort();
        for (const auto& section : ini.sections())
            for (const auto& key : ini.keys(section))
                if (marked.get(section, key, "<none>") != ini.get(section, key)) std::abort();
    }
    for (const auto& section : ini.sections()) {
        if (!ini.hasSection(section)) std::abort();
        for (const auto& key : ini.keys(section)) {
            if (!ini.hasKey(section, key)) std::abort();
            (void)ini.get(section, key);
        }
    }
    // Section and key names taken from the input's first bytes.
    const std::string_view sec = bytes.substr(0, std::min<std::size_t>(size, 6));
    const std::string_view key = bytes.substr(std::min<std::size_t>(size, 6), 4);
    (void)ini.get(sec, key, "default");
    try {
        ini.set(sec, key, "fuzz value");
        if (ini.get(sec, key) != "fuzz value") std::abort();
    } catch (const std::invalid_argument&) {
        // Names that cannot be written are refused.
    }
    ini.set("Fuzz Section", "FuzzKey", "\"quoted\"");
    if (ini.get("fuzz section", "fuzzkey") != "quoted") std::abort();
    const std::string text = ini.text();
    if (plat::IniFile::parse(text).text() != text) std::abort();
    return 0;
}
