#pragma once
// The four values that every page header shows (board, procedure, FWD owner, FWD name),
// kept once for the whole program, and the list of headers they are pushed into. A
// setter stores its value and then writes it into every registered header, in order of
// registration.
#include <string>
#include <vector>

namespace shell {

// What Clone needs of a header: a write of each shared property.
class CloneHeader {
public:
    virtual ~CloneHeader() = default;
    virtual void setBoardName(const std::string& text) = 0;
    virtual void setProcedureName(const std::string& text) = 0;
    virtual void setFWDOwnerName(const std::string& text) = 0;
    virtual void setFWDNameCtrl(const std::string& text) = 0;
};

class Clone {
public:
    // Registration pushes nothing into the new header.
    void RegisterHeader(CloneHeader* header);
    // Headers live as long as their pages; a header that is destroyed all the same takes
    // itself off the list so that no setter reaches a dead one.
    void UnregisterHeader(CloneHeader* header);
    const std::vector<CloneHeader*>& Headers() const { return headers_; }

    void SetBoardName(std::string text);
    void SetProcedureName(std::string text);
    void SetFWDOwnerName(std::string text);
    void SetFWDName(std::string text);

    std::string GetBoardName() const { return boardName_; }
    std::string GetProcedureName() const { return procedureName_; }
    std::string GetFWDOwnerName() const { return ownerName_; }
    std::string GetFWDName() const { return fwdName_; }

private:
    template <class F>
    void broadcast(F f);

    std::vector<CloneHeader*> headers_;
    std::string boardName_;
    std::string procedureName_;
    std::string ownerName_;
    std::string fwdName_;
};

}  // namespace shell
