#pragma once
// Everything a driver routine needs, on a virtual clock, against the simulated
// instrument: either directly (the simulator backend) or through the
// system-library backend loading a test VISA library whose C functions forward
// to the same simulator. A logging layer in front of the simulator records each
// VISA call, so tests see polls, reads and clears as well as the messages.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "driver/VisaResource.h"
#include "platform/panel/Runtime.h"
#include "platform/sim/SimulatedVisa.h"
#include "platform/system/Clock.h"
#include "platform/system/UserServices.h"
#include "platform/visa/ForwardingVisa.h"
#include "platform/visa/NamedSemaphore.h"
#include "platform/visabackend/VisaFactory.h"

namespace hm::test {

enum class Backend { Simulator, SystemLibrary };

inline std::string BackendName(const testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Simulator ? "Simulator" : "SystemLibrary";
}

// Forwards to the simulator and logs every call. As the target of the test
// library it opens a new session on every open (a library's viOpen does);
// the system-library backend's own registry does the reusing.
class LoggingVisa final : public visa::Visa {
  public:
    LoggingVisa(sim::SimulatedVisa& sim, bool reuseSessions) : sim_(sim), reuse_(reuseSessions) {}
    std::vector<std::string> calls;

    visa::ViStatus findResources(const std::string& e, std::vector<std::string>& f) override {
        calls.push_back("find " + e);
        return sim_.findResources(e, f);
    }
    visa::ViStatus open(const std::string& n, visa::ViSession& s) override {
        calls.push_back("open " + n);
        return reuse_ ? sim_.open(n, s) : sim_.openNewSession(n, s);
    }
    visa::ViStatus close(visa::ViSession s) override {
        calls.push_back("close");
        return sim_.close(s);
    }
    visa::ViStatus write(visa::ViSession s, const std::string& b, uint32_t& w) override {
        calls.push_back("write " + b);
        return sim_.write(s, b, w);
    }
    visa::ViStatus read(visa::ViSession s, uint32_t c, std::string& o) override {
        calls.push_back("read " + std::to_string(c));
        return sim_.read(s, c, o);
    }
    visa::ViStatus readSTB(visa::ViSession s, uint16_t& b) override {
        calls.push_back("readSTB");
        return sim_.readSTB(s, b);
    }
    visa::ViStatus clear(visa::ViSession s) override {
        calls.push_back("clear");
        return sim_.clear(s);
    }
    visa::ViStatus assertTrigger(visa::ViSession s) override {
        calls.push_back("trigger");
        return sim_.assertTrigger(s);
    }
    visa::ViStatus lock(visa::ViSession s) override {
        calls.push_back("lock");
        return sim_.lock(s);
    }
    visa::ViStatus unlock(visa::ViSession s) override {
        calls.push_back("unlock");
        return sim_.unlock(s);
    }
    visa::ViStatus setTimeout(visa::ViSession s, uint32_t ms) override {
        calls.push_back("setTimeout " + std::to_string(ms));
        return sim_.setTimeout(s, ms);
    }
    visa::ViStatus getTimeout(visa::ViSession s, uint32_t& ms) override {
        calls.push_back("getTimeout");
        return sim_.getTimeout(s, ms);
    }
    visa::ViStatus sessionFor(const std::string& n, visa::ViSession& s) override { return sim_.sessionFor(n, s); }

  private:
    sim::SimulatedVisa& sim_;
    bool reuse_;
};

// A test VISA library opened by the test itself, so that the forwarding target
// can be installed before the backend loads the same library.
class FakeLibrary {
  public:
    explicit FakeLibrary(const char* path) : handle_(path ? dlopen(path, RTLD_NOW | RTLD_LOCAL) : nullptr) {}
    ~FakeLibrary() {
        if (!handle_) return;
        install(nullptr);
        dlclose(handle_);
    }
    FakeLibrary(const FakeLibrary&) = delete;
    FakeLibrary& operator=(const FakeLibrary&) = delete;
    bool loaded() const { return handle_ != nullptr; }
    void install(visa::Visa* target) {
        using InstallFn = void (*)(visa::Visa*);
        if (auto fn = reinterpret_cast<InstallFn>(dlsym(handle_, "hmFakeVisaInstall"))) fn(target);
    }
    bool resourceManagerOpen() {
        using QueryFn = int (*)();
        auto fn = reinterpret_cast<QueryFn>(dlsym(handle_, "hmFakeVisaResourceManagerOpen"));
        return fn && fn() != 0;
    }

  private:
    void* handle_;
};

// Sets HM_VISA for the life of the object.
class ScopedVisaVariable {
  public:
    explicit ScopedVisaVariable(const char* value) {
        if (const char* old = std::getenv(visa::kVisaBackendVariable)) old_ = old;
        if (value)
            setenv(visa::kVisaBackendVariable, value, 1);
        else
            unsetenv(visa::kVisaBackendVariable);
    }
    ~ScopedVisaVariable() {
        if (old_.empty())
            unsetenv(visa::kVisaBackendVariable);
        else
            setenv(visa::kVisaBackendVariable, old_.c_str(), 1);
    }

  private:
    std::string old_;
};

class TransferBench {
  public:
    explicit TransferBench(Backend backend, std::vector<sim::InstrumentConfig> instruments = {sim::InstrumentConfig{}})
        : sim(clock, std::move(instruments)),
          logged(sim, backend == Backend::Simulator),
          library(backend == Backend::SystemLibrary ? HM_FAKE_VISA_FULL : nullptr),
          visa(MakeBackend(backend)),
          io{*visa, semaphores, runtime} {}
    ~TransferBench() { visa.reset(); }  // the backend closes its sessions while the simulator still lives

    // The resource name of the first instrument.
    std::string resource(size_t index = 0) { return sim.instrument(index).resourceName(); }
    sim::SimulatedInstrument& instrument(size_t index = 0) { return sim.instrument(index); }

    sys::VirtualClock clock;
    sys::HeadlessServices services;
    panel::Runtime runtime{clock, services};
    visa::SemaphoreRegistry semaphores{runtime};
    sim::SimulatedVisa sim;
    LoggingVisa logged;
    FakeLibrary library;
    std::unique_ptr<visa::Visa> visa;
    driver::DriverIo io;

  private:
    std::unique_ptr<visa::Visa> MakeBackend(Backend backend) {
        if (backend == Backend::Simulator) return std::make_unique<Forwarder>(logged);
        library.install(&logged);
        ScopedVisaVariable variable(HM_FAKE_VISA_FULL);
        return visa::MakeVisa(clock);
    }

    // The simulator backend as the application sees it: the logging layer with
    // the simulator's own registry behind it.
    class Forwarder final : public visa::ForwardingVisa {
      public:
        explicit Forwarder(LoggingVisa& to) : ForwardingVisa(to) {}
    };
};

}  // namespace hm::test
