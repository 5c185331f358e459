// Program entry: the Qt application, the single-instance check, the VISA
// backend, the view of the panel run-time with the application's title image,
// and the main routine. The one place that ties Qt to the application.
#include <QApplication>
#include <QStyleFactory>

#include <iostream>
#include <memory>

#include "TitleImage.h"
#include "controller/MainLoop.h"
#include "platform/panel/Runtime.h"
#include "platform/qt/QtServices.h"
#include "platform/qt/QtView.h"
#include "platform/qt/SingleInstance.h"
#include "platform/system/Clock.h"

#include "platform/visa/ResponsiveVisa.h"
#include "platform/visabackend/VisaFactory.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("handheld_meter"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    hm::qt::SingleInstance instance;
    if (!instance.claim()) {
        // The running instance has been asked to come to the front; a start
        // from a desktop shows nothing else, so the terminal is told why.
        std::cerr << "handheld_meter: already running; its window was brought to the front" << std::endl;
        return 0;
    }

    hm::sys::SystemClock clock;
    hm::qt::QtServices services;
    hm::panel::Runtime runtime(clock, services);
    hm::qt::QtView view(runtime);
    services.attach(&view);
    view.setDecorationImage(hm::kTitleDecoration, hm::MakeTitleImage());
    instance.onRaiseRequest([&view] { view.raiseMainWindow(); });

    // The backend by HM_VISA: the system VISA library, "sim", or a library's path.
    std::unique_ptr<hm::visa::Visa> visa = hm::visa::MakeVisa(clock);
    // The window stays painted and takes input while a fetch waits for a block.
    hm::visa::ResponsiveVisa responsiveVisa(*visa, runtime);
    const hm::sys::ErrorRecord error = hm::controller::Zorvix(runtime, responsiveVisa);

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
