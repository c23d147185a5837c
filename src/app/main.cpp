// Brindlemoor: a password keeper for one user on one computer.
#include <QApplication>

#include "app/main_window.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(bm::kApplicationTitle));

    bm::DesktopPlatform desktop;
    bm::TAMainForm form(desktop.platform());
    form.show();
    return QApplication::exec();
}
