#pragma once
// An open mail session that counts its sign-offs and signs off as the real one does.
#include "platform/outbox.h"

class CountingSession : public outbox::Session {
public:
    explicit CountingSession(long id) { sessionId_ = id; }
    int signOffs = 0;
    void signOff() override {
        ++signOffs;
        outbox::Session::signOff();
    }
};
