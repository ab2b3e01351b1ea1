// Any bytes as a PDDX file: the reader's look-ups checked against the INI service's (cut to
// 254 bytes), then read in both modes into a fresh data set and written out again.
// Count errors are the reader's answer to absurd counts, and a refusal of a key given twice
// its answer to exactly the texts the one check finds one in; anything else escaping is a
// fault.
#include "calibdata/PDDXModel.h"
#include "calibdata/PDDXReader.h"
#include "calibdata/PDDXWriter.h"
#include "platform/IniFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // The reader answers as the INI service does, cut to the classic buffer unless the key
    // comes back whole.
    const plat::IniFile ini = plat::IniFile::view(text);
    {
        const calibdata::PDDXSource src = calibdata::PDDXSource::parse(text, "fuzz.ddx");
        for (const std::string& s : ini.sections())
            for (const std::string& k : ini.keys(s)) {
                const std::string want = calibdata::PDDXValueAsRead(k, ini.get(s, k, ""));
                if (src.get(s, k) != want) __builtin_trap();
            }
    }
    const bool twice = plat::FindKeyGivenTwice(ini).has_value();
    for (bool merge : {false, true}) {
        calibdata::PDDXFile f;
        if (merge) f.AddTestLocation(0);
        calibdata::CalibState st;
        try {
            ReadPDDXText(text, "fuzz.ddx", f, merge, st);
        } catch (const calibdata::PDDXKeyGivenTwiceError&) {
            if (!twice) __builtin_trap();
            continue;
        } catch (const calibdata::PDDXCountError&) {
            if (twice) __builtin_trap();
            continue;
        }
        if (twice) __builtin_trap();
        if (st.NumberOfDeflectionSensors < 0 || st.NumberOfDeflectionSensors > calibdata::kMaxDeflectionSensors)
            __builtin_trap();
        std::string out = PDDXText(f);
        // The written text never holds a bare CR or LF.
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (out[i] == '\r' && (i + 1 >= out.size() || out[i + 1] != '\n')) __builtin_trap();
            if (out[i] == '\n' && (i == 0 || out[i - 1] != '\r')) __builtin_trap();
        }
    }
    return 0;
}
