// Brindlemoor: a password keeper for one user on one computer.
#include <QApplication>
#include <QLockFile>
#include <cstdio>
#include <memory>

#include "app/main_window.h"
#include "app/single_instance.h"
#include "app/text_table.h"
#include "app/window_font.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/qt_text.h"
#include "platform/qt_translation.h"
#include "store/data_file.h"

int main(int argc, char** argv) {
    bm::PrepareJapaneseDates();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(bm::kApplicationTitle));
    bm::InstallQtJapanese();
    // Every box, the first one included, in the windows' Japanese font.
    QApplication::setFont(bm::WindowFont(QApplication::font()));

    bm::DesktopPlatform desktop;
    bm::Platform& platform = desktop.platform();

    // One running copy per program folder: a second copy would overwrite
    // what the first one saves.
    std::unique_ptr<QLockFile> lock;
    if (!bm::AcquireProgramLock(bm::fromNativePath(platform.programFolder), lock)) {
        const QString message =
            bm::fromCp932(bm::TextTable::DecipherNow(bm::TextId::MsgAlreadyRunning));
        // Said on the terminal too, for a start from a terminal or a script.
        std::fprintf(stderr, "%s\n", message.toUtf8().constData());
        std::fflush(stderr);
        platform.dialogs->Information(nullptr, message);
        return 0;
    }

    // Holding the lock, no other copy writes here: what a killed write left
    // behind can go.
    bm::files::RemoveLeftoverTemporaries(platform.programFolder, "Korvanblik");
    // A data file kept in another folder through a link has its temporary
    // files beside it there.
    if (const std::string inf = bm::store::GetInf(platform.programFolder); !inf.empty()) {
        const std::string target = bm::files::ResolveWriteTarget(platform.programFolder + inf);
        if (target != platform.programFolder + inf)
            bm::files::RemoveLeftoverTemporaries(bm::files::FolderOf(target),
                                                 bm::files::FileNameOf(target));
    }

    bm::TAMainForm form(platform);
    form.show();
    return QApplication::exec();
}
