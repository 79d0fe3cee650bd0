#pragma once
// File work done behind the reader: a run's writes (creating, appending, closing files) go to
// a thread of their own, in the order they were given, while the run reads on. Reading a
// report and writing its thousands of client files then overlap instead of taking turns.
#include <QByteArray>
#include <QByteArrayView>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/errors.h"

namespace seq {

class WriteBehind {
public:
    using Work = std::function<void(QByteArrayView bytes)>;

    // room: how many bytes the queued jobs may hold before the giver waits for them.
    explicit WriteBehind(qsizetype room = 2 * 1024 * 1024);
    // Does what is queued (a failure then is lost: call wait() to see it), then stops.
    ~WriteBehind();
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    // An empty buffer for a job's bytes, with the room of one that an earlier job is done with.
    QByteArray buffer();
    // Queues the work, to be done with these bytes. After a failure nothing more is done:
    // the failure is raised here (once) instead.
    void post(Work work, QByteArray bytes = {});
    // Waits until every queued job is done, and raises a failure not raised yet.
    void wait();
    // Raises a failure not raised yet, without waiting.
    void check();
    // From now on a failed job does not stop the ones after it (writes to files of their own,
    // each worth trying); the first failure is still the one raised, once.
    void goOnAfterFailure();

private:
    struct Job {
        Work work;
        QByteArray bytes;
    };
    void run();
    void raiseFailure();  // with the lock held

    const qsizetype room_;
    std::mutex lock_;
    std::condition_variable given_;  // a job was queued, or the end
    std::condition_variable done_;   // a job was done
    std::deque<Job> jobs_;
    qsizetype queuedBytes_ = 0;
    static constexpr size_t kWakeJobs = 256;
    bool busy_ = false;  // the thread is doing a job taken off the queue
    bool idle_ = false;  // the thread waits for jobs
    int waiting_ = 0;    // givers waiting for room or for the end
    bool stopping_ = false;
    std::vector<QByteArray> spare_;  // buffers of done jobs, for the next ones
    qsizetype spareBytes_ = 0;
    std::optional<AppError> failure_;  // the first one: it stops the work, nothing after it is done
    bool goOn_ = false;                // unless the work goes on after a failure
    bool raised_ = false;
    std::thread thread_;
};

}  // namespace seq
