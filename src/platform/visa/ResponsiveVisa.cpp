#include "platform/visa/ResponsiveVisa.h"

namespace hm::visa {

namespace {

// The longest sleep between two looks at the worker, should a wake be lost.
constexpr uint32_t kLongestSleepMs = 1000;

}  // namespace

ResponsiveVisa::ResponsiveVisa(Visa& backend, panel::Runtime& runtime) : ForwardingVisa(backend), runtime_(runtime) {}

ResponsiveVisa::~ResponsiveVisa() {
    if (!worker_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wakeWorker_.notify_one();
    worker_.join();
}

ViStatus ResponsiveVisa::read(ViSession session, uint32_t count, std::string& out) {
    if (!runtime_.waitsInPlatform()) return backend().read(session, count, out);
    if (!worker_.joinable()) worker_ = std::thread([this] { work(); });
    {
        std::lock_guard lock(mutex_);
        job_ = ReadJob{session, count, &out};
        finished_ = false;
        pending_ = true;
    }
    wakeWorker_.notify_one();
    // The read ends at the instrument's answer or at the session's time-out;
    // a window closed meanwhile is seen by the main loop once it has.
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // Once the application stops, a pump no longer sleeps: the rest of
            // the read is waited for here instead of in a loop of pumps.
            if (runtime_.stopRequested()) readDone_.wait(lock, [this] { return finished_; });
            if (finished_) return job_.status;
        }
        runtime_.pumpAndWait(kLongestSleepMs);
    }
}

void ResponsiveVisa::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wakeWorker_.wait(lock, [this] { return pending_ || quit_; });
        if (quit_) return;
        pending_ = false;
        ReadJob job = job_;
        lock.unlock();
        job.status = backend().read(job.session, job.count, *job.out);
        lock.lock();
        job_.status = job.status;
        finished_ = true;
        lock.unlock();
        readDone_.notify_one();
        runtime_.wake();
        lock.lock();
    }
}

}  // namespace hm::visa
