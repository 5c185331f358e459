// Program entry: the Qt application, the single-instance check, the VISA
// backend, the view of the panel run-time, and the main routine.
#include <QApplication>
#include <QStyleFactory>

#include <memory>

#include "controller/MainLoop.h"
#include "platform/panel/Runtime.h"
#include "platform/qt/MainPanelPaint.h"
#include "platform/qt/QtServices.h"
#include "platform/qt/QtView.h"
#include "platform/qt/SingleInstance.h"
#include "platform/system/Clock.h"

#if __has_include("platform/visa/VisaFactory.h")
#include "platform/visa/VisaFactory.h"
#define HM_HAVE_VISA_FACTORY 1
#endif

namespace {

#ifndef HM_HAVE_VISA_FACTORY
// STAND-IN until the VISA backends (system library, simulator) are merged:
// every call reports that no VISA library is there, which the application
// shows like any I/O error. Goes away by itself once VisaFactory.h exists.
class NoVisaLibrary final : public hm::visa::Visa {
    using ViStatus = hm::visa::ViStatus;
    using ViSession = hm::visa::ViSession;
    static constexpr ViStatus kMissing = hm::visa::kErrorLibraryNotFound;

public:
    ViStatus findResources(const std::string&, std::vector<std::string>& found) override {
        found.clear();
        return kMissing;
    }
    ViStatus open(const std::string&, ViSession&) override { return kMissing; }
    ViStatus close(ViSession) override { return kMissing; }
    ViStatus write(ViSession, const std::string&, uint32_t&) override { return kMissing; }
    ViStatus read(ViSession, uint32_t, std::string&) override { return kMissing; }
    ViStatus readSTB(ViSession, uint16_t&) override { return kMissing; }
    ViStatus clear(ViSession) override { return kMissing; }
    ViStatus assertTrigger(ViSession) override { return kMissing; }
    ViStatus lock(ViSession) override { return kMissing; }
    ViStatus unlock(ViSession) override { return kMissing; }
    ViStatus setTimeout(ViSession, uint32_t) override { return kMissing; }
    ViStatus getTimeout(ViSession, uint32_t&) override { return kMissing; }
};
#endif

std::unique_ptr<hm::visa::Visa> ChooseVisa(hm::sys::Clock& clock) {
#ifdef HM_HAVE_VISA_FACTORY
    return hm::visa::MakeVisa(clock);  // by HM_VISA
#else
    (void)clock;
    return std::make_unique<NoVisaLibrary>();
#endif
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("handheld_meter"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    hm::qt::SingleInstance instance;
    if (!instance.claim()) return 0;  // the running instance has been asked to come to the front

    hm::sys::SystemClock clock;
    hm::qt::QtServices services;
    hm::panel::Runtime runtime(clock, services);
    hm::qt::QtView view(runtime);
    services.attach(&view);
    hm::qt::InstallMainPanelPaint(view);
    instance.onRaiseRequest([&view] { view.raiseMainWindow(); });

    std::unique_ptr<hm::visa::Visa> visa = ChooseVisa(clock);
    const hm::sys::ErrorRecord error = hm::controller::Zorvix(runtime, *visa);

    if (const auto& failure = runtime.internalFailure()) {
        services.fatalError(*failure);
        return 1;
    }
    if (error.status) {
        services.fatalError(error.source);
        return 1;
    }
    return 0;
}
