/*
 * Holds the single definition of DropRecord's special members.
 */
#include "drops/DropRecord.h"

namespace drops {

SKM_DEFAULT_OUT_OF_LINE_MEMBERS(DropRecord)

}  // namespace drops
