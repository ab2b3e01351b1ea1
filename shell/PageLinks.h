#pragma once
// What the page framework reaches outside the pages of calibdata/PageServices.h: the
// acquisition board window. The program wires the real one at start-up; tests wire a
// recording fake. A link left empty is a part that is not in this build: the operations
// on it are skipped.
namespace shell {

// The acquisition board window frmKUSB: stop a running capture.
class BoardLink {
public:
    virtual ~BoardLink() = default;
    virtual void StopAcq() = 0;
};

}  // namespace shell
