// Linked into each start-up probe: ends the process as soon as its main
// window has painted for the first time, so that the run time of the
// process is the time from its start to the main window shown.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QWidget>

namespace {

class FirstPaintQuit : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint) {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && qobject_cast<QMainWindow*>(w->window())) {
                seen_ = true;
                // Queued: the paint in progress and its flush to the screen finish first.
                QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
            }
        }
        return false;
    }

  private:
    bool seen_ = false;
};

void InstallFirstPaintQuit() {
    qApp->installEventFilter(new FirstPaintQuit(qApp));
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallFirstPaintQuit)
