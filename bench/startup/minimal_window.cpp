// The yardstick: a minimal Qt Widgets program with the same widgets as the
// program's main window (as counted by startup_setup), in a main window of
// the same size with a menu bar and one tab page per page of the program
// (each list box holding 100 lines, as with 100 entries), started the same way
// and ended after its first paint (see first_paint_quit.cpp).
//
//   startup_minimal WIDTH HEIGHT "page:Class=n,Class=n;page:...;hidden:..."  [--census]
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>

namespace {

QWidget* Make(const QString& cls, QWidget* parent, int i) {
    const QString text = QStringLiteral("項目 %1").arg(i);
    if (cls == QLatin1String("QLabel")) return new QLabel(text, parent);
    if (cls == QLatin1String("QPushButton")) return new QPushButton(text, parent);
    if (cls == QLatin1String("QToolButton")) return new QToolButton(parent);
    if (cls == QLatin1String("QLineEdit")) return new QLineEdit(text, parent);
    if (cls == QLatin1String("QCheckBox")) return new QCheckBox(text, parent);
    if (cls == QLatin1String("QRadioButton")) return new QRadioButton(text, parent);
    if (cls == QLatin1String("QGroupBox")) return new QGroupBox(text, parent);
    if (cls == QLatin1String("QSpinBox")) return new QSpinBox(parent);
    if (cls == QLatin1String("QSplitter")) return new QSplitter(parent);
    if (cls == QLatin1String("QScrollArea")) return new QScrollArea(parent);
    if (cls == QLatin1String("QListWidget")) {
        auto* list = new QListWidget(parent);
        for (int k = 0; k < 100; ++k) {
            list->addItem(
                QStringLiteral("99/12/31\tサイト %1\thttps://example.com/%1\tuser%1").arg(k));
        }
        return list;
    }
    return new QWidget(parent);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s WIDTH HEIGHT SPEC [--census]\n", argv[0]);
        return 2;
    }
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("minimal"));
    for (const char* menu : {"ファイル", "設定", "その他"}) {
        window.menuBar()->addMenu(QString::fromUtf8(menu))->addAction(QStringLiteral("項目"));
    }
    auto* tabs = new QTabWidget(&window);
    window.setCentralWidget(tabs);
    int i = 0;
    for (const QString& pageSpec :
         QString::fromUtf8(argv[3]).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString name = pageSpec.section(QLatin1Char(':'), 0, 0);
        auto* page = new QWidget;
        if (name == QLatin1String("hidden")) {
            // What the program keeps out of sight: a status bar, hidden windows.
            page->setParent(&window);
            page->hide();
        } else {
            tabs->addTab(page, name);
        }
        for (const QString& item :
             pageSpec.section(QLatin1Char(':'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString cls = item.section(QLatin1Char('='), 0, 0);
            const int n = item.section(QLatin1Char('='), 1).toInt();
            for (int k = 0; k < n; ++k) {
                // Placed at fixed positions like the program's panels; what
                // falls outside the window is clipped, as there.
                QWidget* w = Make(cls, page, ++i);
                w->setGeometry((i % 4) * 120, (i / 4 % 12) * 26, 112, 24);
            }
        }
    }
    window.resize(std::atoi(argv[1]), std::atoi(argv[2]));
    window.show();
    if (argc > 4) {
        std::printf("%lld\n", static_cast<long long>(window.findChildren<QWidget*>().size() + 1));
        return 0;
    }
    return QApplication::exec();
}
