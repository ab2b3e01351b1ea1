// The RTF reader over any bytes: it must not crash, and what it read must survive being
// written and read again unchanged. The first bytes also drive a find and a replace.
#include "platform/Rtf.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    plat::RtfDocument doc = plat::parseRtf(in);

    const std::string text = plat::plainText(doc);
    if (text.size() != plat::plainLength(doc)) std::abort();

    plat::RtfDocument again = plat::parseRtf(plat::writeRtf(doc));
    again.wasRtf = doc.wasRtf;
    if (!(again == doc)) std::abort();

    if (size >= 4) {
        const std::size_t pos = data[0] * 7u;
        const std::size_t len = data[1] % 16u;
        const std::string_view needle = in.substr(2, data[2] % 8u);
        (void)plat::findText(doc, needle, data[3] % 4u);
        plat::replaceRange(doc, pos, len, in.substr(4, 24));
        plat::RtfDocument edited = plat::parseRtf(plat::writeRtf(doc));
        if (plat::plainLength(edited) != plat::plainLength(doc)) std::abort();
    }
    return 0;
}
