// One running copy per user: a second start asks the first to come forward and ends at once.
#include "shell/instance.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include "shell/tests/programfixture.h"

namespace kb::shell {
namespace {

// The instance socket lives in the temporary folder, so a test gives itself one of its own and
// never meets a copy of the program that the user runs.
class InstanceTest : public testing::ProgramFolderTest {
 protected:
  // Points TMPDIR at the test's own folder for guards made in this process. qgetenv gives an empty
  // value both for an unset and for an empty variable, so hadTemp_ records which it was and
  // TearDown can restore it exactly.
  void SetUp() override {
    ProgramFolderTest::SetUp();
    ASSERT_TRUE(sockets_.isValid());
    hadTemp_ = qEnvironmentVariableIsSet("TMPDIR");
    previousTemp_ = qgetenv("TMPDIR");
    qputenv("TMPDIR", sockets_.path().toLocal8Bit());
  }
  void TearDown() override {
    if (hadTemp_)
      qputenv("TMPDIR", previousTemp_);
    else
      qunsetenv("TMPDIR");
    ProgramFolderTest::TearDown();
  }

  // The environment for a started copy of the program: the test's program folder and socket
  // folder, no display needed, and leak detection off so that a leak report can't change the exit
  // status under test.
  QProcessEnvironment ProgramEnvironment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("KETLBARD_HOME", QString::fromStdString(folder_.string()));
    environment.insert("TMPDIR", sockets_.path());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("ASAN_OPTIONS", "detect_leaks=0");
    return environment;
  }

  // Waits (generously: this is no timing test) until `done` holds.
  static bool WaitFor(const std::function<bool()>& done) {
    // 2000 rounds of 10 ms give at least 20 seconds. Events are processed in each round because
    // the guard in this process is notified through the event loop.
    for (int i = 0; i < 2000; ++i) {
      if (done()) return true;
      QCoreApplication::processEvents();
      QThread::msleep(10);
    }
    return done();
  }

  QTemporaryDir sockets_;
  QByteArray previousTemp_;
  bool hadTemp_ = false;
};

TEST_F(InstanceTest, ALaterGuardFindsTheFirstAndAsksItForward) {
  int activations = 0;
  TInstanceGuard first;
  EXPECT_FALSE(first.ActivatePreviousInstance());
  ASSERT_TRUE(first.Listen([&activations] { ++activations; }));
  TInstanceGuard second;
  EXPECT_TRUE(second.ActivatePreviousInstance());
  // The callback may need a turn of the event loop, so the count is awaited, not read at once.
  EXPECT_TRUE(WaitFor([&activations] { return activations == 1; }));
}

TEST_F(InstanceTest, ASocketLeftBehindIsTakenOver) {
  // An ordinary file under the socket's name, with nobody listening behind it, stands for what a
  // crashed copy leaves.
  QFile stale(QDir(sockets_.path()).filePath(InstanceServerName()));
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.close();
  TInstanceGuard guard;
  EXPECT_FALSE(guard.ActivatePreviousInstance());
  EXPECT_TRUE(guard.Listen([] {}));
}

TEST_F(InstanceTest, SecondStartOfTheProgramEndsAtOnceWithStatusZero) {
  QProcess first;
  first.setProcessEnvironment(ProgramEnvironment());
  first.start(KB_KETLBARD, {});
  ASSERT_TRUE(first.waitForStarted());
  const QString socket = QDir(sockets_.path()).filePath(InstanceServerName());
  // Also stops when the program has ended, so a failed start is reported at once with its error
  // output instead of after the full wait.
  ASSERT_TRUE(WaitFor([&] { return QFile::exists(socket) || first.state() == QProcess::NotRunning; }));
  ASSERT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString();
  const auto before = Snapshot();

  QProcess second;
  second.setProcessEnvironment(ProgramEnvironment());
  second.start(KB_KETLBARD, {"SOUPS.KWB"});
  ASSERT_TRUE(second.waitForFinished(20000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(first.state(), QProcess::Running);
  // The second start was given a document, yet it must leave the program folder as it was.
  EXPECT_EQ(Snapshot(), before);

  first.kill();
  first.waitForFinished();
}

}  // namespace
}  // namespace kb::shell
