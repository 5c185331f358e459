#pragma once
// One QApplication for the whole test program, made on first use (tests run
// with QT_QPA_PLATFORM=offscreen).
#include <QApplication>
#include <QStyleFactory>

namespace hm::qt::test {

inline QApplication& App() {
    static int argc = 1;
    static char name[] = "test_qt";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* a = new QApplication(argc, argv);
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        return a;
    }();
    return *app;
}

}  // namespace hm::qt::test
