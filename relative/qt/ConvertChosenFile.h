#pragma once
// The conversion of an FWD file the operator chose for the field relative page:
// the hourglass while the converter runs, and a failure shown with the converter's reason.
#include "calibdata/ConverterLink.h"
#include "platform/Seams.h"
#include "platform/qt/WaitCursor.h"

#include <optional>
#include <string>

namespace relative {

// The conversion's result, or nothing when it failed (the operator has been told why).
// `path` is what ConvertFWDFile leaves in it: the file to read.
inline std::optional<calibdata::ConversionResult> ConvertChosenFile(calibdata::CalibState& state, std::string& path,
                                                                    const std::string& chosen) {
    const calibdata::ConversionResult conversion = [&] {
        const plat::WaitCursor wait;
        return ConvertFWDFile(state, path);
    }();
    if (conversion.outcome == calibdata::ConversionOutcome::Failed) {
        plat::MsgBox(calibdata::ConversionFailureText(chosen, conversion.reason), plat::vbOKOnly + plat::vbExclamation,
                     plat::appTitle());
        return std::nullopt;
    }
    return conversion;
}

}  // namespace relative
