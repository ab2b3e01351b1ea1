#include "drops/DropRecord.h"

namespace drops {

DropRecord::DropRecord() noexcept = default;
DropRecord::DropRecord(const DropRecord&) = default;
DropRecord::DropRecord(DropRecord&&) noexcept = default;
DropRecord& DropRecord::operator=(const DropRecord&) = default;
DropRecord& DropRecord::operator=(DropRecord&&) noexcept = default;
DropRecord::~DropRecord() = default;

}  // namespace drops
