#include "shell/Clone.h"

#include <algorithm>

namespace shell {

void Clone::RegisterHeader(CloneHeader* header) {
    if (header) headers_.push_back(header);
}

void Clone::UnregisterHeader(CloneHeader* header) {
    headers_.erase(std::remove(headers_.begin(), headers_.end(), header), headers_.end());
}

template <class F>
void Clone::broadcast(F f) {
    // A copy: a header written here may not change the list, but a page created while a
    // setter runs must not invalidate the walk either.
    const std::vector<CloneHeader*> headers = headers_;
    for (CloneHeader* h : headers)
        if (std::find(headers_.begin(), headers_.end(), h) != headers_.end()) f(*h);
}

void Clone::SetBoardName(std::string text) {
    boardName_ = std::move(text);
    broadcast([v = boardName_](CloneHeader& h) { h.setBoardName(v); });
}

void Clone::SetProcedureName(std::string text) {
    procedureName_ = std::move(text);
    broadcast([v = procedureName_](CloneHeader& h) { h.setProcedureName(v); });
}

void Clone::SetFWDOwnerName(std::string text) {
    ownerName_ = std::move(text);
    broadcast([v = ownerName_](CloneHeader& h) { h.setFWDOwnerName(v); });
}

void Clone::SetFWDName(std::string text) {
    fwdName_ = std::move(text);
    broadcast([v = fwdName_](CloneHeader& h) { h.setFWDNameCtrl(v); });
}

}  // namespace shell
