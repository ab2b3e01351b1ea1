/*
 * Defines CalibState's out-of-line special members and its defaulted member-by-member equality.
 */
#include "calibdata/CalibState.h"

namespace calibdata {

SKM_DEFAULT_OUT_OF_LINE_MEMBERS(CalibState)

bool CalibState::operator==(const CalibState&) const = default;

}  // namespace calibdata
