// The File menu's transfer commands: CSV export and import, both guarded by
// the take-out password, and the backup of the data file.
#include <QLabel>
#include <QListWidget>
#include <QTabWidget>

#include "access/password_rules.h"
#include "app/main_window.h"
#include "input/input_tab.h"
#include "platform/files.h"
#include "platform/qt_text.h"
#include "sites/entry_rules.h"
#include "sites/register_tab.h"
#include "sites/site_list.h"
#include "sites/site_list_box.h"
#include "sites/site_record.h"
#include "transfer/backup.h"
#include "transfer/csv.h"
#include "transfer/save_name.h"

namespace bm {

namespace {

const QString kCsvFilter = QStringLiteral("ﾊﾟｽﾜｰﾄﾞ・ﾌｧｲﾙ（*.csv）|*.csv");
const QString kTakeOutCaption = QStringLiteral("持ち出しパスワード");
const QString kBreak = QStringLiteral("\r\n\r\n");


// What is wrong with a refused line of an import file.
QString ImportProblemText(const TAMainForm& form, const ImportProblem& p) {
    switch (p.fault) {
        case ImportFault::kFieldCount:
            return form.Text(TextId::ImportWhatFieldCount).arg(p.fieldCount);
        case ImportFault::kTooManyEntries:
            return form.Text(TextId::ImportWhatTooManyEntries).arg(kMaxEntries);
        case ImportFault::kEntry:
            break;
    }
    if (!p.entry) return {};
    const EntryProblem& e = *p.entry;
    const QString field = e.field ? EntryFieldName(*e.field) : QString();
    switch (e.kind) {
        case EntryProblemKind::kEmpty:
            return form.Text(TextId::ImportWhatEmpty).arg(field);
        case EntryProblemKind::kInvalidText:
            return form.Text(TextId::ImportWhatInvalidText).arg(field);
        case EntryProblemKind::kSeparator:
            return form.Text(TextId::ImportWhatSeparator).arg(field);
        case EntryProblemKind::kLeadingQuote:
            return form.Text(TextId::ImportWhatLeadingQuote).arg(field);
        case EntryProblemKind::kTooLong:
            return form.Text(TextId::ImportWhatTooLong).arg(e.excessBytes);
    }
    return {};
}

QString IoReason(const files::IoResult& io) {
    return QString::fromLocal8Bit(io.message.c_str());
}

}  // namespace

// ---------------------------------------------------------------------------
// Take-out password prompt

std::optional<std::string> TAMainForm::AskTakeOutPassword() {
    QLabel* label = input->LabelTakeOutPassword;
    label->show();
    QString initial;
    for (;;) {
        const auto typed = platform_.dialogs->InputText(this, kTakeOutCaption, QString(), initial);
        if (!typed) return std::nullopt;
        label->setText(QStringLiteral("持ち出しパスワード＞＞") + *typed + QStringLiteral("＜＜"));
        QString bad;
        const auto bytes = toCp932(*typed, &bad);
        if (!bytes) {
            // No stored password can hold such a character; ask again.
            PlainMessage(Text(TextId::MsgFieldNotCp932).arg(kTakeOutCaption, bad));
            initial = *typed;
            continue;
        }
        std::string answer = access::TrimControlAndBlanks(*bytes);
        if (answer.empty()) return std::nullopt;
        if (!access::LongEnoughAnswer(answer)) {
            PlainMessage(Text(TextId::MsgPasswordTooShort));
            initial = fromCp932(answer);
            continue;
        }
        return answer;
    }
}

// ---------------------------------------------------------------------------
// Export

void TAMainForm::FileSaveMessage(const QString& fileName) {
    NormalMessage(Text(TextId::MsgFileSavedLead) + kBreak + fileName + kBreak +
                  Text(TextId::MsgFileNoteTrailer));
}

bool TAMainForm::TakeOutPasswordAccepted() {
    const auto answer = AskTakeOutPassword();
    if (!answer) return false;
    if (!files::IsRegularFile(dataFilePath_)) return false;
    if (*answer != takeOutPassword_) {
        NormalMessage(Text(TextId::MsgTakeOutPasswordWrong));
        return false;
    }
    return true;
}

void TAMainForm::MenuFileSavePasswordClick() {
    if (PageControlLeft->currentWidget() != PageControlLeftTab02Regster) {
        NormalMessage(Text(TextId::MsgRegisterTabOnly));
        return;
    }
    // The register list as shown, changes not yet saved included.
    const std::vector<std::string> lines = SiteLines(reg->ListBoxRegisterSite);
    if (lines.empty()) return;
    if (takeOutPassword_.empty()) {
        NormalMessage(Text(TextId::MsgTakeOutPasswordNotSet));
        return;
    }
    if (!TakeOutPasswordAccepted()) return;
    const auto chosen = platform_.dialogs->SaveFileName(this, kCsvFilter);
    if (!chosen) return;
    const std::string target = ForceCsvExtension(toNativePath(*chosen));

    const SaveTextResult result = SaveTextToFile(BuildCsvText(lines), target);
    if (result.clipboardText) platform_.clipboard->SetText(fromNativePath(*result.clipboardText));
    const QString written = fromNativePath(result.writeName.empty() ? target : result.writeName);
    if (result.written()) {
        FileSaveMessage(written);
        return;
    }
    // A file that was not written is never reported as saved.
    QString reason;
    if (result.status == SaveTextStatus::kRefused) {
        if (result.refusal == SaveNameRefusal::kFolderNotCreated) {
            reason = Text(TextId::SaveFolderNotCreated);
            if (!result.io.message.empty()) reason += QStringLiteral("\n") + IoReason(result.io);
        } else {
            reason = Text(TextId::SaveNameRefused);
        }
    } else {
        reason = IoReason(result.io);
    }
    NormalMessage(Text(TextId::MsgFileWriteFailed).arg(written, reason));
}

// ---------------------------------------------------------------------------
// Import

void TAMainForm::MenuFileOpenPasswordClick() {
    if (PageControlLeft->currentWidget() != PageControlLeftTab02Regster) {
        NormalMessage(Text(TextId::MsgRegisterTabOnly));
        return;
    }
    if (takeOutPassword_.empty()) {
        NormalMessage(Text(TextId::MsgTakeOutPasswordNotSet));
        return;
    }
    if (!TakeOutPasswordAccepted()) return;
    const auto chosen = platform_.dialogs->OpenFileName(this, kCsvFilter);
    if (!chosen) return;

    // The whole file is read and checked before anything changes.
    const auto bytes = files::ReadFile(toNativePath(*chosen));
    if (!bytes) {
        NormalMessage(Text(TextId::MsgImportFileUnreadable).arg(*chosen));
        return;
    }
    const ImportPlan plan =
        PlanImport(*bytes, TextBytes(TextId::CsvHeaderText), recordKey_, fileStamp_);
    if (plan.headerUnexpected) NormalMessage(Text(TextId::MsgCsvHeaderUnexpected));
    if (plan.status == ImportStatus::kRefused) {
        const ImportProblem& p = *plan.problem;
        NormalMessage(Text(TextId::MsgImportBadLine)
                          .arg(QString::number(p.lineNumber), ImportProblemText(*this, p)));
        return;
    }

    // A read-only data file is not going to be rewritten: no safety copy.
    if (const files::IoResult writable = files::CheckWritable(dataFilePath_);
        !writable && plan.status != ImportStatus::kNothingToImport) {
        NormalMessage(Text(TextId::MsgFileWriteFailed)
                          .arg(fromNativePath(dataFilePath_), IoReason(writable)));
        return;
    }
    // The list is about to be replaced: keep the data file as it is now.
    if (reg->ListBoxRegisterSite->count() > 0) {
        const std::string copy = SafetyCopyName(dataFilePath_);
        const files::IoResult made = MakeSafetyCopy(dataFilePath_);
        if (!made) {
            NormalMessage(
                Text(TextId::MsgFileWriteFailed).arg(fromNativePath(copy), IoReason(made)));
            return;
        }
    }

    if (plan.status == ImportStatus::kNothingToImport) {
        // An empty file or a header alone empties the lists on screen; the
        // data file keeps its entries, which return at the next start.
        input->ListBoxTargetSite->clear();
        reg->ListBoxRegisterSite->clear();
        return;
    }

    const SaveComposition composed = ComposeSaveList(plan.displayLines, recordKey_, fileStamp_,
                                                     TextBytes(TextId::EmptyFieldMark));
    if (composed.badLine) {
        // Not reached for a checked plan; refuse rather than save a part.
        const std::size_t bad = *composed.badLine;
        NormalMessage(Text(TextId::MsgImportBadLine)
                          .arg(QString::number(bad + 2),
                               Text(TextId::ImportWhatFieldCount)
                                   .arg(DisplayLineTokens(plan.displayLines[bad]).size())));
        return;
    }
    const SaveResult saved = SaveRegsiter(dataFilePath_, composed.storedValues);
    if (!saved.saved()) {
        // The lists stay as they were, so they still match the data file.
        const QString reason = saved.status == SaveStatus::kWriteFailed
                                   ? IoReason(saved.io)
                                   : Text(TextId::MsgDataFileMissing).arg(QString());
        NormalMessage(
            Text(TextId::MsgFileWriteFailed).arg(fromNativePath(dataFilePath_), reason.trimmed()));
        return;
    }
    saveList_ = composed.storedValues;
    SetSiteLines(input->ListBoxTargetSite, plan.displayLines);
    SetSiteLines(reg->ListBoxRegisterSite, plan.displayLines);
}

// ---------------------------------------------------------------------------
// Backup

void TAMainForm::FileBackupMessage(const QString& fileName) {
    const QString lead = fromCp932(TextTable::DecipherNow(TextId::MsgBackupLead));
    NormalMessage(lead + kBreak + fileName + kBreak + Text(TextId::MsgFileNoteTrailer));
}

void TAMainForm::MenuFileBackupClick() {
    if (PageControlLeft->currentWidget() != PageControlLeftTab02Regster) {
        NormalMessage(Text(TextId::MsgRegisterTabOnly));
        return;
    }
    if (reg->ListBoxRegisterSite->count() == 0) return;
    if (!files::IsRegularFile(dataFilePath_)) return;
    const std::string name = BackupFileName(dataFilePath_, dateStamp_);
    const files::IoResult copied = MakeBackup(dataFilePath_, dateStamp_);
    if (!copied) {
        NormalMessage(Text(TextId::MsgFileWriteFailed).arg(fromNativePath(name), IoReason(copied)));
        return;
    }
    FileBackupMessage(fromNativePath(name));
}

}  // namespace bm
