#pragma once
// The mail outbox that stands in for the mail program's messaging interface: a session is
// signed on before messages are handed over and signed off when the program closes.
#include <QString>

namespace outbox {

class Session {
public:
    Session() = default;
    virtual ~Session() = default;

    virtual void signOn();
    virtual void signOff();
    // 0 while no session is open.
    long SessionID() const { return sessionId_; }

protected:
    long sessionId_ = 0;
};

}  // namespace outbox
