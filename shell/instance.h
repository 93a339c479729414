#pragma once
// One running copy per user. The first copy listens on a local socket named after the user; a
// later start finds it there, asks it to come forward and ends without opening any window (its
// command line is not passed on).
#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

namespace kb::shell {

// The socket's name for this user.
QString InstanceServerName();

class TInstanceGuard : public QObject {
  Q_OBJECT

 public:
  explicit TInstanceGuard(QObject* parent = nullptr);
  ~TInstanceGuard() override;

  // True when another copy runs; it has then been asked to come forward.
  bool ActivatePreviousInstance();
  // Starts listening for later starts, which run `activate`. A socket left behind by a copy
  // that ended without cleaning up is taken over.
  bool Listen(std::function<void()> activate);

 private:
  QLocalServer* server_ = nullptr;
  std::function<void()> activate_;
};

// Brings the main window forward: restored when minimised, else raised and activated.
void BringForward(QWidget* window);

}  // namespace kb::shell
