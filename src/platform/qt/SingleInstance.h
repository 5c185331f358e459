#pragma once
// One running instance per user: the first start listens on a local socket;
// a later start finds it, asks it to raise its window, and ends.
#include <QLocalServer>
#include <QString>

#include <functional>

namespace hm::qt {

class SingleInstance {
  public:
    // The per-user socket name of the application.
    static QString DefaultKey();

    explicit SingleInstance(QString key = DefaultKey());
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process is the one running instance (it now listens);
    // false when another one answered, which has been asked to raise its window.
    bool claim();
    // Called in the running instance when a later start asks for the window.
    void onRaiseRequest(std::function<void()> raise) { raise_ = std::move(raise); }

  private:
    bool askRunningInstance();
    bool listen();
    QString key_;
    QLocalServer server_;
    std::function<void()> raise_;
};

}  // namespace hm::qt
