#pragma once
// What the benchmark programs share: a scripted UI that keeps only the last status text (the
// record of every text would grow with the output), and the process's memory figures.
#include "support/scripted_ui.h"

#include <QFile>

namespace bench {

class BenchUi : public ScriptedUi {
public:
    void setStatus(const QString& text) override { last_ = text; }
    QString status() const override { return last_; }

private:
    QString last_;
};

// A figure of /proc/self/status in kB ("VmRSS:", "VmHWM:"), -1 when it cannot be read.
inline long procStatusKb(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(key))
            return l.mid(qstrlen(key)).trimmed().split(' ').value(0).toLong();
    return -1;
}

}  // namespace bench
