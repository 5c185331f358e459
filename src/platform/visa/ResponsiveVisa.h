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
#include "platform/visa/Visa.h"

namespace hm::visa {

class ResponsiveVisa final : public Visa {
  public:
    ResponsiveVisa(Visa& backend, panel::Runtime& runtime);
    ~ResponsiveVisa() override;
    ResponsiveVisa(const ResponsiveVisa&) = delete;
    ResponsiveVisa& operator=(const ResponsiveVisa&) = delete;

    ViStatus findResources(const std::string& expression, std::vector<std::string>& found) override {
        return backend_.findResources(expression, found);
    }
    ViStatus open(const std::string& resourceName, ViSession& session) override {
        return backend_.open(resourceName, session);
    }
    ViStatus close(ViSession session) override { return backend_.close(session); }
    ViStatus write(ViSession session, const std::string& bytes, uint32_t& written) override {
        return backend_.write(session, bytes, written);
    }
    ViStatus read(ViSession session, uint32_t count, std::string& out) override;
    ViStatus readSTB(ViSession session, uint16_t& statusByte) override { return backend_.readSTB(session, statusByte); }
    ViStatus clear(ViSession session) override { return backend_.clear(session); }
    ViStatus assertTrigger(ViSession session) override { return backend_.assertTrigger(session); }
    ViStatus lock(ViSession session) override { return backend_.lock(session); }
    ViStatus unlock(ViSession session) override { return backend_.unlock(session); }
    ViStatus setTimeout(ViSession session, uint32_t milliseconds) override {
        return backend_.setTimeout(session, milliseconds);
    }
    ViStatus getTimeout(ViSession session, uint32_t& milliseconds) override {
        return backend_.getTimeout(session, milliseconds);
    }
    ViStatus sessionFor(const std::string& resourceName, ViSession& session) override {
        return backend_.sessionFor(resourceName, session);
    }

  private:
    // The read the worker is asked to do, and its result.
    struct ReadJob {
        ViSession session = 0;
        uint32_t count = 0;
        std::string* out = nullptr;
        ViStatus status = kSuccess;
    };
    void work();

    Visa& backend_;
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
