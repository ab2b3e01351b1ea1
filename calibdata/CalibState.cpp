#include "calibdata/CalibState.h"

namespace calibdata {

CalibState::CalibState() noexcept = default;
CalibState::CalibState(const CalibState&) = default;
CalibState::CalibState(CalibState&&) noexcept = default;
CalibState& CalibState::operator=(const CalibState&) = default;
CalibState& CalibState::operator=(CalibState&&) noexcept = default;
CalibState::~CalibState() = default;

bool CalibState::operator==(const CalibState&) const = default;

}  // namespace calibdata
