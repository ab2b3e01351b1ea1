// Parses arbitrary bytes as an INI file, looks keys up, sets one and checks that the text
// round-trips: parsing the written text gives the same text again; the same bytes after a
// byte-order mark read as the bytes alone. Every key and section the reader gives is one the
// writer takes. A text not written into is given back byte for byte, and one given a new
// section keeps its bytes before it. A text that gives no key twice with two values
// gives none after a write of any of its keys (a key given again with its own value takes
// the value written on each of its lines), and reads back with the values written.
#include "platform/IniFile.h"
#include "platform/IniLines.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    plat::IniFile ini = plat::IniFile::parse(bytes);
    if (ini.text() != bytes) std::abort();
    if (!ini.hasSection("Fuzz Added")) {
        plat::IniFile added = ini;
        added.set("Fuzz Added", "Key", "v");
        const std::string text = added.text();
        if (text.substr(0, size) != bytes || plat::IniFile::parse(text).get("fuzz added", "key") != "v") std::abort();
    }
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
    const bool whole = !plat::FindKeyGivenTwice(ini).has_value();
    std::vector<std::pair<std::string, std::string>> written;
    for (const auto& section : ini.sections()) {
        const std::vector<std::string> keys = ini.keys(section);
        if (keys.empty()) continue;
        // Between brackets, so that the value neither starts nor ends with a blank or a quote.
        const std::string value = "written [" + section + "]";
        ini.set(section, keys.front(), value);
        if (ini.get(section, keys.front()) != value) std::abort();
        written.emplace_back(section, keys.front());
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
    const plat::IniFile back = plat::IniFile::parse(text);
    if (back.text() != text) std::abort();
    if (whole && plat::FindKeyGivenTwice(back)) std::abort();
    for (const auto& [section, key] : written)
        if (back.get(section, key) != ini.get(section, key)) std::abort();
    return 0;
}
