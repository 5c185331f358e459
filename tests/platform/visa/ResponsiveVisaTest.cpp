// The responsive wrapper: a read that waits for the instrument runs on a worker
// thread while the calling thread keeps pumping the windows, and hands back the
// backend's status and bytes; without a pump that waits in the platform (virtual
// time) it reads on the calling thread as before.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/panel/Runtime.h"
#include "platform/visa/ResponsiveVisa.h"

namespace hm::visa {
namespace {

// A backend whose read waits until the test lets it answer.
class HeldReadVisa final : public Visa {
  public:
    std::atomic<bool> answer{false};
    std::thread::id readThread;

    ViStatus read(ViSession session, uint32_t count, std::string& out) override {
        readThread = std::this_thread::get_id();
        while (!answer) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        out += "#13" + std::to_string(session) + "," + std::to_string(count);
        return kSuccessMaxCount;
    }
    ViStatus findResources(const std::string&, std::vector<std::string>&) override { return kSuccess; }
    ViStatus open(const std::string&, ViSession&) override { return kSuccess; }
    ViStatus close(ViSession) override { return kSuccess; }
    ViStatus write(ViSession, const std::string&, uint32_t&) override { return kSuccess; }
    ViStatus readSTB(ViSession, uint16_t&) override { return kSuccess; }
    ViStatus clear(ViSession) override { return kSuccess; }
    ViStatus assertTrigger(ViSession) override { return kSuccess; }
    ViStatus lock(ViSession) override { return kSuccess; }
    ViStatus unlock(ViSession) override { return kSuccess; }
    ViStatus setTimeout(ViSession, uint32_t) override { return kSuccess; }
    ViStatus getTimeout(ViSession, uint32_t&) override { return kSuccess; }
    ViStatus sessionFor(const std::string&, ViSession&) override { return kSuccess; }
};

// A view's pump: each call sleeps until woken or until its deadline, and
// counts itself; the third one lets the held read answer.
struct SleepingPump {
    explicit SleepingPump(HeldReadVisa& b) : backend(b) {}
    HeldReadVisa& backend;
    std::mutex mutex;
    std::condition_variable woken;
    bool wake = false;
    int pumps = 0, wakes = 0;

    void pump(uint32_t waitMs) {
        if (++pumps == 3) backend.answer = true;
        std::unique_lock lock(mutex);
        woken.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return wake; });
        wake = false;
    }
    void wakeUp() {
        {
            std::lock_guard lock(mutex);
            wake = true;
            ++wakes;
        }
        woken.notify_one();
    }
};

TEST(ResponsiveVisa, AWaitingReadRunsOnAWorkerWhileTheWindowsArePumped) {
    sys::SystemClock clock;
    sys::HeadlessServices services;
    panel::Runtime runtime(clock, services);
    HeldReadVisa backend;
    SleepingPump pump(backend);
    runtime.setWaitingPumpHook([&](uint32_t waitMs) { pump.pump(waitMs); });
    runtime.setWakeHook([&] { pump.wakeUp(); });
    {
        ResponsiveVisa visa(backend, runtime);
        for (ViSession session : {7u, 8u}) {  // the worker serves one read after the other
            pump.pumps = 0;
            backend.answer = false;
            std::string out = "x";
            EXPECT_EQ(visa.read(session, 64, out), kSuccessMaxCount);
            EXPECT_EQ(out, "x#13" + std::to_string(session) + ",64");
            EXPECT_GE(pump.pumps, 3);  // the windows were pumped until the answer came
            EXPECT_NE(backend.readThread, std::this_thread::get_id());
        }
    }  // the worker has ended
    std::lock_guard lock(pump.mutex);
    EXPECT_EQ(pump.wakes, 2);  // each finished read woke the pump
}

// A window closed while a read waits: the view's pump returns at once from
// then on, so the read must wait for the worker without pumping in a loop.
TEST(ResponsiveVisa, AfterAStopTheReadWaitsWithoutSpinning) {
    sys::SystemClock clock;
    sys::HeadlessServices services;
    panel::Runtime runtime(clock, services);
    HeldReadVisa backend;
    int pumps = 0;
    runtime.setWaitingPumpHook([&](uint32_t) {
        ++pumps;
        runtime.requestStop();  // the window is closed during the first pump
    });
    std::thread answer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        backend.answer = true;
    });
    {
        ResponsiveVisa visa(backend, runtime);
        std::string out;
        EXPECT_EQ(visa.read(5, 10, out), kSuccessMaxCount);
        EXPECT_EQ(out, "#135,10");
    }
    answer.join();
    EXPECT_EQ(pumps, 1) << "the read pumped in a loop after the stop";
}

TEST(ResponsiveVisa, OnVirtualTimeTheReadStaysOnTheCallingThread) {
    sys::VirtualClock clock;
    sys::HeadlessServices services;
    panel::Runtime runtime(clock, services);
    int pumps = 0;
    runtime.setWaitingPumpHook([&](uint32_t) { ++pumps; });
    HeldReadVisa backend;
    backend.answer = true;
    ResponsiveVisa visa(backend, runtime);
    std::string out;
    EXPECT_EQ(visa.read(3, 10, out), kSuccessMaxCount);
    EXPECT_EQ(out, "#133,10");
    EXPECT_EQ(backend.readThread, std::this_thread::get_id());
    EXPECT_EQ(pumps, 0);
}

}  // namespace
}  // namespace hm::visa
