#pragma once
// Resuming a procedure at its step: when a page hands control on, the dispatcher looks at
// the procedure it is given and at CalibState::CurrentProcStep and starts the page and
// operation that continue the work. It keeps no state of its own.
#include <cstdint>

namespace calibdata {

struct CalibState;
namespace pages { struct Pages; }

// `procedure` is only read (callers pass CurrentProcedure or a copy); procedures outside
// 1 to 9 and steps without an action do nothing. Changes CurrentProcStep only for
// procedures 8 and 9. Errors of the started operations reach the caller.
void ResumeProcedure(CalibState& state, pages::Pages& pages, const std::int32_t& procedure);

}  // namespace calibdata
