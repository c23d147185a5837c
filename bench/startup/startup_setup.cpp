// Prepares the start-up benchmark:
//  1. writes a data file with 100 entries and no logon password into a
//     folder, bound to this machine and login exactly as the program binds
//     it (the same identity source, record key, stamps, text table and
//     store code), so that the program lists the entries at start;
//  2. starts the program's main window on that folder (offscreen) and
//     prints the widgets it made, page by page, as "page:Class=n,...;...",
//     and last those outside the pages as "hidden:...", for the minimal
//     window to copy; then, on standard error, the total number of widgets
//     and the number of entries listed.
//
//   startup_setup FOLDER
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/text_table.h"
#include "input/input_tab.h"
#include "platform/platform.h"
#include "sites/site_list.h"
#include "sites/site_record.h"
#include "store/data_file.h"
#include "store/machine_identity.h"

namespace {

constexpr int kEntries = 100;

int WriteDataFile(bm::Platform& platform, const std::string& folder) {
    bm::TextTable texts;
    texts.TextInitialize(" ");
    texts.DecodedTextInitialize();
    const bm::store::MachineIdentity identity = bm::store::ReadMachineIdentity(*platform.identity);
    const std::string recordKey =
        bm::store::MakeRecordKey(identity.computerName, identity.loginName);
    const std::string stamp = bm::store::MakeStamp(platform.clock->Now());
    bm::store::BindingMarks marks;
    marks.noPasswordMarker = texts.Bytes(bm::TextId::NoPasswordMarker);
    const std::string emptyMark = texts.Bytes(bm::TextId::EmptyFieldMark);

    const std::string path = folder + std::string(bm::store::kDataFileName);
    std::remove(path.c_str());
    if (!bm::store::CreateIni(path,
                              bm::store::ComposeBindingEntries("", "", stamp, identity, marks))) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }
    std::vector<std::string> lines;
    for (int i = 0; i < kEntries; ++i) {
        bm::SiteRecord r;
        const std::string n = std::to_string(i + 1);
        r.siteName = "Site" + n;
        r.url = "https://www" + n + ".example.com/login";
        r.id = "user" + n + "@example.com";
        r.password = "Pw" + n + "-x7Qk2mZr";
        r.expiration = i % 3 ? "27/12/31" : "";
        r.aux = i % 4 ? "memo" + n : emptyMark;
        lines.push_back(bm::ComposeDisplayLine(r, emptyMark));
    }
    const auto composed = bm::ComposeSaveList(lines, recordKey, stamp, emptyMark);
    if (composed.badLine || !bm::SaveRegsiter(path, composed.storedValues).saved()) {
        std::fprintf(stderr, "cannot save the entries into %s\n", path.c_str());
        return 1;
    }
    return 0;
}

// The nearest class the minimal window knows how to make.
QString KnownClass(const QWidget* w) {
    static const char* const known[] = {"QLabel",      "QPushButton", "QToolButton",  "QLineEdit",
                                        "QListWidget", "QCheckBox",   "QRadioButton", "QGroupBox",
                                        "QSpinBox",    "QSplitter",   "QScrollArea"};
    for (const QMetaObject* m = w->metaObject(); m; m = m->superClass()) {
        for (const char* k : known) {
            if (qstrcmp(m->className(), k) == 0) return QString::fromLatin1(k);
        }
    }
    return QStringLiteral("QWidget");
}

// Widgets the program made itself: Qt's own parts of composite widgets
// (viewports, scroll bars, the tab bar, the spin box's line edit ...) are
// made again by the same composites in the minimal window.
bool MadeByProgram(const QWidget* w) {
    if (w->objectName().startsWith(QLatin1String("qt_"))) return false;
    for (const QObject* p = w->parent(); p; p = p->parent()) {
        if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QSpinBox*>(p) ||
            qobject_cast<const QTabBar*>(p)) {
            return false;
        }
    }
    if (qobject_cast<const QTabBar*>(w) || qobject_cast<const QScrollBar*>(w)) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    std::string folder = argv[1];
    if (folder.back() != '/') folder += '/';
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(bm::kApplicationTitle));
    bm::DesktopPlatform desktop;
    bm::Platform platform = desktop.platform();
    platform.programFolder = folder;
    if (int rc = WriteDataFile(platform, folder)) return rc;

    bm::TAMainForm form(platform);
    form.show();
    QApplication::processEvents();
    const int listed = form.input->ListBoxTargetSite->count();
    const QSize size = form.size();
    // Pages not shown at start are built when first shown; the minimal
    // window builds them all, so show each once to count its widgets.
    const int shown = form.PageControlLeft->currentIndex();
    for (int p = 0; p < form.PageControlLeft->count(); ++p) {
        form.PageControlLeft->setCurrentIndex(p);
        QApplication::processEvents();
    }
    form.PageControlLeft->setCurrentIndex(shown);
    form.EnsureSmallWindows();

    QStringList pages;
    for (int p = 0; p < form.PageControlLeft->count(); ++p) {
        QWidget* page = form.PageControlLeft->widget(p);
        QMap<QString, int> counts;
        for (QWidget* w : page->findChildren<QWidget*>()) {
            if (MadeByProgram(w)) ++counts[KnownClass(w)];
        }
        QStringList items;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            items << it.key() + QLatin1Char('=') + QString::number(it.value());
        }
        pages << QStringLiteral("page%1:").arg(p + 1) + items.join(QLatin1Char(','));
    }
    // Widgets outside the pages: the status bar and the hidden notification
    // window and About box. The menu bar with its three menus and the tab
    // widget the minimal window has of its own.
    QMap<QString, int> outside;
    for (QWidget* w : form.findChildren<QWidget*>()) {
        bool inPage = false;
        for (int p = 0; p < form.PageControlLeft->count(); ++p) {
            QWidget* page = form.PageControlLeft->widget(p);
            inPage = inPage || page == w || page->isAncestorOf(w);
        }
        if (inPage || !MadeByProgram(w) || w == form.PageControlLeft || w == form.MainMenu1)
            continue;
        if (qobject_cast<QMenu*>(w) && !w->objectName().isEmpty()) continue;
        ++outside[KnownClass(w)];
    }
    QStringList items;
    for (auto it = outside.cbegin(); it != outside.cend(); ++it) {
        items << it.key() + QLatin1Char('=') + QString::number(it.value());
    }
    pages << QStringLiteral("hidden:") + items.join(QLatin1Char(','));
    std::printf("%s\n", pages.join(QLatin1Char(';')).toUtf8().constData());
    std::fprintf(stderr, "widgets %lld, window %dx%d, entries listed %d\n",
                 static_cast<long long>(form.findChildren<QWidget*>().size() + 1), size.width(),
                 size.height(), listed);
    return listed == kEntries ? 0 : 1;
}
