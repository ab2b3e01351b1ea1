#pragma once
// The one barrier between the program's code and the event loop. Every slot, timer and
// event handler runs inside QApplication::notify; an exception that leaves one of them is
// caught there and shown to the operator through the message-box seam (error icon, OK,
// the exception's own text, which names the file and key where it has them). The event
// that raised it is dropped and the program goes on; nothing is written on the way.
#include <QApplication>
#include <exception>
#include <string>

namespace shell {

// The text the operator reads for an exception that reached the event loop.
std::string UnhandledErrorText(const std::exception_ptr& error);

// Shows the exception through the message-box seam. Never throws.
void ReportUnhandledError(const std::exception_ptr& error) noexcept;

class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace shell
