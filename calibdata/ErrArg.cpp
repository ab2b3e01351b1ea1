/*
 * Reads an argument back as a blank test, message text or number; the empty text counts as blank
 * and converts to 0 without being parsed.
 */
#include "calibdata/ErrArg.h"

#include "platform/Format.h"

namespace calibdata {

bool ErrArg::isBlank() const {
    if (isEmpty()) return true;
    if (const auto* s = std::get_if<std::string>(&value_)) return s->empty();
    return false;
}

std::string ErrArg::text() const {
    if (const auto* s = std::get_if<std::string>(&value_)) return *s;
    if (const auto* d = std::get_if<double>(&value_)) return plat::CStr(*d);
    return {};
}

double ErrArg::number() const {
    if (const auto* d = std::get_if<double>(&value_)) return *d;
    // An empty text gives 0 instead of reaching plat::CDbl.
    if (const auto* s = std::get_if<std::string>(&value_)) return s->empty() ? 0.0 : plat::CDbl(*s);
    return 0.0;
}

}  // namespace calibdata
