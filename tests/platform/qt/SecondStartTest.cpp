// The program started twice (headless, on the simulated probe, with a folder
// of its own for the single-instance socket): the second start ends at once
// and says in one line on standard error that the program is already running
// and that its window was brought to the front; the first runs on.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QProcess>
#include <QString>
#include <QThread>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/qt/QtApp.h"
#include "platform/qt/SingleInstance.h"

namespace hm::qt {
namespace {

constexpr int kStartMs = 60'000;  // a sanitized build starts slowly

// Stops the program when the test ends, however it ends.
struct RunningProgram {
    QProcess process;
    ~RunningProgram() {
        if (process.state() == QProcess::NotRunning) return;
        process.terminate();
        if (!process.waitForFinished(10'000)) {
            process.kill();
            process.waitForFinished(10'000);
        }
    }
};

bool Listening(const QString& socketPath) {
    QLocalSocket probe;
    probe.connectToServer(socketPath);
    const bool connected = probe.waitForConnected(500);
    probe.abort();
    return connected;
}

TEST(SecondStart, SaysOnStandardErrorThatTheRunningWindowCameToTheFront) {
    test::App();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("hm-second-start-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HM_VISA", "sim");
    env.insert("TMPDIR", QString::fromStdString(folder.string()));  // where the socket is made
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(folder.string()));
    const QString socketPath = QString::fromStdString(folder.string()) + "/" + SingleInstance::DefaultKey();

    {
        RunningProgram first;
        first.process.setProcessEnvironment(env);
        first.process.start(HM_PROGRAM, {});
        ASSERT_TRUE(first.process.waitForStarted(kStartMs));
        QElapsedTimer waited;
        waited.start();
        while (!Listening(socketPath) && first.process.state() == QProcess::Running && waited.elapsed() < kStartMs)
            QThread::msleep(50);
        ASSERT_TRUE(Listening(socketPath)) << "the first start listens";

        QProcess second;
        second.setProcessEnvironment(env);
        second.start(HM_PROGRAM, {});
        ASSERT_TRUE(second.waitForFinished(kStartMs));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(second.readAllStandardOutput(), QByteArray());
        const QByteArray said = second.readAllStandardError();
        EXPECT_EQ(said.toStdString(), "handheld_meter: already running; its window was brought to the front\n");

        EXPECT_EQ(first.process.state(), QProcess::Running) << "the first start runs on";
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

}  // namespace
}  // namespace hm::qt
