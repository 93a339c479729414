/*
 * Keeps the program to one copy per user through a local socket. ActivatePreviousInstance has to
 * run before Listen: a connection that succeeds means another copy is there, and after a failed
 * one this process can become the server. The connection itself is the request, since the
 * listening side does not read the bytes sent.
 */
#include "instance.h"

#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

namespace kb::shell {
namespace {

constexpr int kConnectWaitMs = 1000;
constexpr char kActivateRequest[] = "activate\n";

}  // namespace

QString InstanceServerName() { return QStringLiteral("kettlebard-%1").arg(::getuid()); }

TInstanceGuard::TInstanceGuard(QObject* parent) : QObject(parent) {}

TInstanceGuard::~TInstanceGuard() {
  if (server_ != nullptr) server_->close();
}

bool TInstanceGuard::ActivatePreviousInstance() {
  QLocalSocket socket;
  socket.connectToServer(InstanceServerName());
  if (!socket.waitForConnected(kConnectWaitMs)) return false;
  socket.write(kActivateRequest);
  socket.waitForBytesWritten(kConnectWaitMs);
  socket.disconnectFromServer();
  return true;
}

bool TInstanceGuard::Listen(std::function<void()> activate) {
  activate_ = std::move(activate);
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(InstanceServerName())) {
    QLocalServer::removeServer(InstanceServerName());
    if (!server_->listen(InstanceServerName())) return false;
  }
  connect(server_, &QLocalServer::newConnection, this, [this] {
    // One signal can stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      if (activate_) activate_();
    }
  });
  return true;
}

void BringForward(QWidget* window) {
  if (window->isMinimized()) {
    // Only the minimised bit is cleared, so a window minimised from the maximised state comes back
    // maximised.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
  } else {
    window->raise();
  }
  window->activateWindow();
}

}  // namespace kb::shell
