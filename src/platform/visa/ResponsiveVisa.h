#pragma once
// A Visa that keeps the windows responsive while a read waits for the
// instrument. A fetch waits until the probe has finished its block, which can
// take seconds; the read then runs on a worker thread of its own while the
// calling thread keeps pumping the windows (painting, input held for the main
// loop, a window closed), until the read returns. Every other call, and every
// call on a run-time that does not wait inside the platform (virtual time in
// tests), goes straight to the wrapped backend on the calling thread.
//
// One call runs at a time, as before: the calling thread does nothing else
// with the backend until the read has returned, so the backend needs no locks.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/panel/Runtime.h"
#include "platform/visa/ForwardingVisa.h"

namespace hm::visa {

class ResponsiveVisa final : public ForwardingVisa {
  public:
    ResponsiveVisa(Visa& backend, panel::Runtime& runtime);
    ~ResponsiveVisa() override;
    ResponsiveVisa(const ResponsiveVisa&) = delete;
    ResponsiveVisa& operator=(const ResponsiveVisa&) = delete;

    ViStatus read(ViSession session, uint32_t count, std::string& out) override;

  private:
    // The read the worker is asked to do, and its result.
    struct ReadJob {
        ViSession session = 0;
        uint32_t count = 0;
        std::string* out = nullptr;
        ViStatus status = kSuccess;
    };
    void work();

    panel::Runtime& runtime_;
    std::mutex mutex_;
    std::condition_variable wakeWorker_;
    std::condition_variable readDone_;  // the worker has finished a job
    ReadJob job_;
    bool pending_ = false;   // a job waits for the worker
    bool finished_ = false;  // the worker has done the job
    bool quit_ = false;
    std::thread worker_;  // started at the first read that needs it
};

}  // namespace hm::visa
