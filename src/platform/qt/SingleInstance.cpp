#include "platform/qt/SingleInstance.h"

#include <QLocalSocket>

#include <string>

#include <unistd.h>

namespace hm::qt {

namespace {
constexpr int kConnectMs = 500;
const QByteArray kRaise = "raise\n";
}  // namespace

QString SingleInstance::DefaultKey() {
    return QString::fromStdString("handheld_meter-" + std::to_string(static_cast<unsigned long>(::getuid())));
}

SingleInstance::SingleInstance(QString key) : key_(std::move(key)) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] {
        while (QLocalSocket* s = server_.nextPendingConnection()) {
            QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            QObject::connect(s, &QLocalSocket::readyRead, s, [this, s] {
                if (s->readAll().contains("raise") && raise_) raise_();
            });
        }
    });
}

SingleInstance::~SingleInstance() { server_.close(); }

bool SingleInstance::askRunningInstance() {
    QLocalSocket socket;
    socket.connectToServer(key_);
    if (!socket.waitForConnected(kConnectMs)) return false;
    socket.write(kRaise);
    socket.waitForBytesWritten(kConnectMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen() { return server_.listen(key_); }

bool SingleInstance::claim() {
    if (askRunningInstance()) return false;
    if (listen()) return true;
    // Another start may have begun listening in between; else the socket is a
    // leftover of a process that ended without closing it.
    if (askRunningInstance()) return false;
    QLocalServer::removeServer(key_);
    listen();  // without the socket the application still runs, just not alone
    return true;
}

}  // namespace hm::qt
