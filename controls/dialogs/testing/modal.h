#pragma once
// Driving modal windows from a test: `act` runs on the next modal window that shows while the
// code under test waits in its exec().
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace kb::controls::testing {

// Runs `act` once, on the first active modal widget of type T.
template <typename T = QWidget>
void WhenModalShows(std::function<void(T*)> act) {
  auto* timer = new QTimer(qApp);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, act = std::move(act), ticks = 0]() mutable {
    T* modal = qobject_cast<T*>(QApplication::activeModalWidget());
    if (modal == nullptr || !act) return;
    // Give the window a moment to become active (its focus is set then); a window the
    // platform never activates is acted on all the same.
    if (modal != QApplication::activeWindow() && ++ticks < 40) return;
    timer->stop();
    timer->deleteLater();
    auto run = std::move(act);
    act = nullptr;
    run(modal);
  });
  timer->start(5);
}

}  // namespace kb::controls::testing
