#include "platform/write_behind.h"

#include <utility>

namespace seq {

WriteBehind::WriteBehind(qsizetype room) : room_(room), thread_([this] { run(); }) {}

WriteBehind::~WriteBehind() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
    }
    given_.notify_one();
    thread_.join();
}

QByteArray WriteBehind::buffer() {
    std::lock_guard<std::mutex> hold(lock_);
    if (spare_.empty())
        return {};
    QByteArray b = std::move(spare_.back());
    spare_.pop_back();
    spareBytes_ -= b.capacity();
    return b;
}

void WriteBehind::post(Work work, QByteArray bytes) {
    std::unique_lock<std::mutex> hold(lock_);
    raiseFailure();
    // A job larger than the room waits only for the queue to empty.
    auto fits = [&] { return (failure_ && !goOn_) || jobs_.empty() || queuedBytes_ + bytes.size() <= room_; };
    if (!fits()) {
        given_.notify_one();
        ++waiting_;
        done_.wait(hold, fits);
        --waiting_;
    }
    raiseFailure();
    queuedBytes_ += bytes.size();
    jobs_.push_back({std::move(work), std::move(bytes)});
    // An idle thread is woken for a batch, not for every job: a wake is a system call.
    const bool wake = idle_ && (queuedBytes_ >= room_ / 4 || jobs_.size() >= kWakeJobs);
    hold.unlock();
    if (wake)
        given_.notify_one();
}

void WriteBehind::wait() {
    std::unique_lock<std::mutex> hold(lock_);
    given_.notify_one();
    ++waiting_;
    done_.wait(hold, [&] { return jobs_.empty() && !busy_; });
    --waiting_;
    raiseFailure();
}

void WriteBehind::check() {
    std::lock_guard<std::mutex> hold(lock_);
    raiseFailure();
}

void WriteBehind::goOnAfterFailure() {
    std::lock_guard<std::mutex> hold(lock_);
    goOn_ = true;
}

void WriteBehind::raiseFailure() {
    if (failure_ && !raised_) {
        raised_ = true;
        throw *failure_;
    }
}

void WriteBehind::run() {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        idle_ = true;
        given_.wait(hold, [&] { return stopping_ || !jobs_.empty(); });
        idle_ = false;
        if (jobs_.empty())
            return;  // stopping, and everything given is done
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        const bool skip = failure_.has_value() && !goOn_;
        const qsizetype size = job.bytes.size();
        hold.unlock();

        std::optional<AppError> failed;
        if (!skip) {
            try {
                job.work(job.bytes);
            } catch (const AppError& e) {
                failed = e;
            } catch (const std::bad_alloc&) {
                failed = AppError(7);  // out of memory
            } catch (const std::exception&) {
                failed = AppError(51);
            }
        }
        job.work = nullptr;  // what it holds (a handle to close) goes here, off the lock
        job.bytes.resize(0);  // keeps its room for a later job

        hold.lock();
        busy_ = false;
        queuedBytes_ -= size;
        if (failed && !failure_)
            failure_ = std::move(failed);  // the first: nothing after it was done, unless the work goes on
        if (job.bytes.capacity() > 0 && spareBytes_ + job.bytes.capacity() <= room_) {
            spareBytes_ += job.bytes.capacity();
            spare_.push_back(std::move(job.bytes));
        }
        // A giver waits for room or for the end: woken when half the room is free again,
        // not at every job.
        if (waiting_ > 0 && (jobs_.empty() || queuedBytes_ <= room_ / 2 || failure_))
            done_.notify_all();
    }
}

}  // namespace seq
