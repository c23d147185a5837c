// main() of the widget tests: a QApplication on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QtGlobal>
#include <cstdlib>

namespace {
// The offscreen platform warns on every window that sets size hints; the
// warning says nothing about the program.
void FilterMessages(QtMsgType type, const QMessageLogContext& ctx, const QString& msg) {
    if (msg.contains(QLatin1String("propagateSizeHints"))) return;
    qt_message_output(type, ctx, msg);
}
}  // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(FilterMessages);
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
