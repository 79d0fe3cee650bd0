#include "platform/outbox.h"

#include <atomic>

namespace outbox {

namespace {
std::atomic<long> nextSession{1};
}

void Session::signOn() {
    if (sessionId_ == 0)
        sessionId_ = nextSession++;
}

void Session::signOff() { sessionId_ = 0; }

}  // namespace outbox
