// Opening the chosen site: web addresses in the browser registered for
// HTML files, ftp addresses in the file explorer.
#include <QListWidget>

#include "app/main_window.h"
#include "input/input_tab.h"
#include "input/url_rules.h"
#include "platform/qt_text.h"

namespace bm {

void TAMainForm::btnInputIEClick() {
    if (!CheckListBoxSelected(input->ListBoxTargetSite)) {
        NormalMessage(Text(TextId::MsgNoSiteSelected));
        return;
    }
    const OpenPlan plan = PlanOpenSite(chosen_.url);
    switch (plan.target) {
        case OpenTarget::Nothing:
            return;
        case OpenTarget::Browser:
            OpenInDefaultBrowser(fromCp932(plan.url));
            return;
        case OpenTarget::FileExplorer:
            platform_.launcher->ShellOpen(QStringLiteral("explorer.exe"), fromCp932(plan.url),
                                          /*maximized=*/false);
            return;
    }
}

void TAMainForm::OpenInDefaultBrowser(const QString& url) {
    const QString command = platform_.launcher->RegisteredHtmlCommand();
    if (command.isEmpty()) return;
    // Paths are native text; a double quote is the same byte in it.
    const QByteArray utf8 = command.toUtf8();
    const std::string program = ProgramPathFromCommand(
        std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
    // A command whose program path is not quoted names no program.
    if (program.empty()) return;
    platform_.launcher->ShellOpen(
        QString::fromUtf8(program.data(), static_cast<qsizetype>(program.size())), url,
        /*maximized=*/true);
    platform_.launcher->MaximizeFrame(QStringLiteral("IEFrame"));
}

}  // namespace bm
