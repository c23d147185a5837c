// The File menu's transfer commands: CSV export and import (the program's own
// CSV and other programs' CSV), all guarded by the take-out password, and the
// backup of the data file.
#include <QLabel>
#include <QListWidget>
#include <QStringList>
#include <QTabWidget>

#include "access/password_rules.h"
#include "app/main_window.h"
#include "input/input_tab.h"
#include "platform/files.h"
#include "platform/qt_text.h"
#include "sites/entry_rules.h"
#include "sites/quiet_lists.h"
#include "sites/register_tab.h"
#include "sites/site_list.h"
#include "sites/site_list_box.h"
#include "sites/site_record.h"
#include "transfer/backup.h"
#include "transfer/csv.h"
#include "transfer/foreign_csv.h"
#include "transfer/save_name.h"

namespace bm {

namespace {

const QString kCsvFilter = QStringLiteral("ﾊﾟｽﾜｰﾄﾞ・ﾌｧｲﾙ（*.csv）|*.csv");
const QString kTakeOutCaption = QStringLiteral("持ち出しパスワード");
// A blank line between message parts: two CR LF pairs.
const QString kBreak = QStringLiteral("\r\n\r\n");


// What is wrong with a refused line of an import file.
QString ImportProblemText(const TAMainForm& form, const ImportProblem& p) {
    // kFieldCount and kTooManyEntries are described without an entry; only kEntry reads p.entry,
    // and an empty text comes back when it is missing.
    switch (p.fault) {
        case ImportFault::kFieldCount:
            return form.Text(TextId::ImportWhatFieldCount).arg(p.fieldCount).arg(kCsvFieldCount);
        case ImportFault::kTooManyEntries:
            return form.Text(TextId::ImportWhatTooManyEntries).arg(kMaxEntries);
        case ImportFault::kEntry:
            break;
    }
    if (!p.entry) return {};
    const EntryProblem& e = *p.entry;
    const QString field = e.field ? EntryFieldName(*e.field) : QString();
    // kTooLong shows the excess byte count instead of the field name, which only the other four
    // kinds use.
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

}  // namespace

// ---------------------------------------------------------------------------
// Take-out password prompt

std::optional<std::string> TAMainForm::AskTakeOutPassword() {
    // The label is shown here and not hidden by this method; it repeats each answer typed, between
    // the markers.
    QLabel* label = input->LabelTakeOutPassword;
    label->show();
    QString initial;
    for (;;) {
        // initial brings a refused answer back into the dialog, so the user can correct it instead
        // of typing it again.
        const auto typed = platform_.dialogs->InputText(this, kTakeOutCaption, QString(), initial);
        // Cancelling gives no answer; TakeOutPasswordAccepted then refuses without a message.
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
        // Control bytes and blanks at both ends go before any check, so an answer of blanks alone
        // ends the prompt as a cancel would, and the comparison later sees the trimmed bytes.
        std::string answer = access::TrimControlAndBlanks(*bytes);
        if (answer.empty()) return std::nullopt;
        if (!access::LongEnoughAnswer(answer)) {
            PlainMessage(Text(TextId::MsgPasswordTooShort));
            // The trimmed answer, not the text typed, goes back into the dialog.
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
    // The answer is asked first; a data file that is not a regular file then refuses with no
    // message.
    if (!files::IsRegularFile(dataFilePath_)) return false;
    // Both sides are code page 932 bytes, compared exactly, letter case included.
    if (*answer != takeOutPassword_) {
        NormalMessage(Text(TextId::MsgTakeOutPasswordWrong));
        return false;
    }
    return true;
}

void TAMainForm::MenuFileSavePasswordClick() {
    // Every transfer command works only while the register tab is showing.
    if (PageControlLeft->currentWidget() != PageControlLeftTab02Regster) {
        NormalMessage(Text(TextId::MsgRegisterTabOnly));
        return;
    }
    // The register list as shown, changes not yet saved included.
    const std::vector<std::string> lines = SiteLines(reg->ListBoxRegisterSite);
    // An empty list returns silently, before any password is asked.
    if (lines.empty()) return;
    if (takeOutPassword_.empty()) {
        NormalMessage(Text(TextId::MsgTakeOutPasswordNotSet));
        return;
    }
    if (!TakeOutPasswordAccepted()) return;
    // The password is checked before the file dialog opens, so a wrong one never reaches the
    // choice of a file.
    const auto chosen = platform_.dialogs->SaveFileName(this, kCsvFilter);
    if (!chosen) return;
    SaveExportText(BuildCsvText(lines), ForceCsvExtension(toNativePath(*chosen)));
}

void TAMainForm::SaveExportText(const std::string& text, const std::string& target) {
    const SaveTextResult result = SaveTextToFile(text, target);
    // Set even on a refusal once the folder preparation began, so the clipboard may hold the
    // folder text rather than the file name.
    if (result.clipboardText) platform_.clipboard->SetText(fromNativePath(*result.clipboardText));
    // writeName stays empty for an empty text and for the three early name refusals; the chosen
    // path is shown then.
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
            // io tests false when the folder creation failed, so its reason goes on a second line.
            if (!result.io) reason += QStringLiteral("\r\n") + WriteFailureReason(result.io);
        } else {
            reason = Text(TextId::SaveNameRefused);
        }
    } else {
        // kWriteFailed: the folder was ready and the write itself failed.
        reason = WriteFailureReason(result.io);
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
    // Unlike the export, an empty register list does not stop this import: the file may fill it.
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
    // The expected header text goes in for comparison; an unexpected header is only reported, and
    // the import goes on.
    const ImportPlan plan =
        PlanImport(*bytes, TextBytes(TextId::CsvHeaderText), recordKey_, fileStamp_);
    if (plan.headerUnexpected) NormalMessage(Text(TextId::MsgCsvHeaderUnexpected));
    // A refused plan names its first bad line, and the lists and the data file stay as they were.
    if (plan.status == ImportStatus::kRefused) {
        const ImportProblem& p = *plan.problem;
        NormalMessage(Text(TextId::MsgImportBadLine)
                          .arg(QString::number(p.lineNumber), ImportProblemText(*this, p)));
        return;
    }

    // A read-only data file is not going to be rewritten: no safety copy.
    if (const files::IoResult writable = files::CheckWritable(dataFilePath_);
        !writable && plan.status != ImportStatus::kNothingToImport) {
        // A failed write check is ignored for a plan with nothing to import, since the data file
        // is not rewritten then.
        ReportWriteFailure(dataFilePath_, writable);
        return;
    }
    // The list is about to be replaced: keep the data file as it is now.
    if (reg->ListBoxRegisterSite->count() > 0) {
        // Named before MakeSafetyCopy so a failure can name it; the copy is made whenever the list
        // has entries, even for an empty file.
        const std::string copy = SafetyCopyName(dataFilePath_);
        const files::IoResult made = MakeSafetyCopy(dataFilePath_);
        if (!made) {
            NormalMessage(Text(TextId::MsgFileWriteFailed)
                              .arg(fromNativePath(copy), WriteFailureReason(made)));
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
                                   .arg(DisplayLineTokens(plan.displayLines[bad]).size())
                                   .arg(kCsvFieldCount)));
        return;
    }
    // Written before saveList_ and the lists change; only success updates them below.
    const SaveResult saved = SaveRegsiter(dataFilePath_, composed.storedValues);
    if (!saved.saved()) {
        // The lists stay as they were, so they still match the data file.
        const QString reason = saved.status == SaveStatus::kWriteFailed
                                   ? WriteFailureReason(saved.io)
                                   : Text(TextId::MsgDataFileMissing).arg(QString());
        // Any status other than kWriteFailed gets the missing-data-file text with an empty
        // argument; trimmed() removes surrounding whitespace from either reason.
        NormalMessage(
            Text(TextId::MsgFileWriteFailed).arg(fromNativePath(dataFilePath_), reason.trimmed()));
        return;
    }
    // saveList_ takes the composed values just written, then both lists show the imported lines in
    // file order.
    saveList_ = composed.storedValues;
    SetSiteLines(input->ListBoxTargetSite, plan.displayLines);
    SetSiteLines(reg->ListBoxRegisterSite, plan.displayLines);
}

// ---------------------------------------------------------------------------
// Other programs' CSV files

namespace {

// Groups of skipped rows shown in the box; the rest are counted in one line.
constexpr std::size_t kShownSkipGroups = 4;

QString ForeignReason(const TAMainForm& form, ForeignSkipReason reason,
                      const std::optional<EntryField>& field) {
    // kNotLogin, kTooLong and kDuplicate use no field name; kDuplicate leaves the switch and takes
    // the text after it.
    const QString name = field ? EntryFieldName(*field) : QString();
    switch (reason) {
        case ForeignSkipReason::kNotLogin:
            return form.Text(TextId::ForeignWhyNotLogin);
        case ForeignSkipReason::kEmpty:
            return form.Text(TextId::ForeignWhyEmpty).arg(name);
        case ForeignSkipReason::kSeparator:
            return form.Text(TextId::ForeignWhySeparator).arg(name);
        case ForeignSkipReason::kLeadingQuote:
            return form.Text(TextId::ForeignWhyLeadingQuote).arg(name);
        case ForeignSkipReason::kInvalidText:
            return form.Text(TextId::ForeignWhyInvalidText).arg(name);
        case ForeignSkipReason::kTooLong:
            return form.Text(TextId::ForeignWhyTooLong);
        case ForeignSkipReason::kDuplicate:
            break;
    }
    return form.Text(TextId::ForeignWhyDuplicate);
}

QString FromUtf8(const std::string& text) {
    // The explicit byte count makes the conversion read the whole string, zero bytes included.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The rows left out, for the box: a count per reason, and where the full
// list was written beside the source file (row numbers, site names and IDs;
// never a password). Empty when no row was left out.
QString SkippedRowsPart(const TAMainForm& form, const std::vector<ForeignSkip>& skipped,
                        const std::string& source) {
    if (skipped.empty()) return {};
    // The head counts the rows left out, not the groups.
    QString part = form.Text(TextId::ForeignSkippedHead).arg(skipped.size());
    const std::vector<ForeignSkipGroup> groups = GroupForeignSkips(skipped);
    std::size_t rest = 0;
    // Groups come in first-met order; from the fifth on only their counts are summed, e.g. counts
    // 3, 2, 1, 1, 4, 2 show four groups and one line counting 6.
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const ForeignSkipGroup& g = groups[i];
        if (i < kShownSkipGroups) {
            part += form.Text(TextId::ForeignSkippedGroup)
                        .arg(ForeignReason(form, g.reason, g.field), QString::number(g.count));
        } else {
            rest += g.count;
        }
    }
    if (rest > 0) part += form.Text(TextId::ForeignSkippedMore).arg(rest);

    QString list = form.Text(TextId::ForeignSkippedFileHead).arg(fromNativePath(source));
    // One CR LF-ended line per skipped row: row, reason, site name and ID; ForeignSkip holds no
    // password to write.
    for (const ForeignSkip& s : skipped) {
        list += form.Text(TextId::ForeignSkippedFileLine)
                    .arg(QString::number(s.line), ForeignReason(form, s.reason, s.field),
                         FromUtf8(s.siteName), FromUtf8(s.id));
        list += QStringLiteral("\r\n");
    }
    const std::string name = SkippedListName(source);
    const QByteArray bytes = list.toUtf8();
    // Written for every import that skips a row, before the user confirms and even when nothing is
    // added.
    const files::IoResult written = files::WriteFileAtomic(
        name, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    // A failed list write does not stop the import; the box says where the list could not be
    // written and why.
    if (written) return part + form.Text(TextId::ForeignSkippedListAt).arg(fromNativePath(name));
    return part + form.Text(TextId::ForeignSkippedListFailed)
                      .arg(fromNativePath(name), form.WriteFailureReason(written));
}

}  // namespace

void TAMainForm::MenuFileOpenForeignClick() {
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

    // The whole file is read and sorted before anything changes.
    const std::string source = toNativePath(*chosen);
    // Unlike the own-CSV import, no data file is written and no safety copy is made: the entries
    // only join the lists.
    const auto bytes = files::ReadFile(source);
    if (!bytes) {
        NormalMessage(Text(TextId::MsgImportFileUnreadable).arg(*chosen));
        return;
    }
    // Passed so the plan can leave out rows whose display line is already listed.
    const std::vector<std::string> existing = RegisterLines();
    const ForeignImportPlan plan = PlanForeignImport(*bytes, existing, recordKey_, fileStamp_,
                                                     TextBytes(TextId::EmptyFieldMark));
    if (plan.status == ForeignReadStatus::kNoPasswordColumn) {
        QStringList names;
        // Header names are shown as read, joined with "、", so the user sees which columns exist; a
        // file with no header shows the no-columns text.
        for (const std::string& h : plan.headerNames) names << FromUtf8(h);
        NormalMessage(Text(TextId::MsgForeignNoPasswordColumn)
                          .arg(names.isEmpty() ? Text(TextId::ForeignNoColumns)
                                               : names.join(QStringLiteral("、"))));
        return;
    }
    const std::size_t adding = plan.displayLines.size();
    // The limit counts the list after the append, e.g. 990 existing and 20 adding are checked as
    // 1010; this refusal comes before SkippedRowsPart, so no skipped list is written.
    if (adding > 0 && !WithinEntryLimit(existing.size() + adding)) {
        NormalMessage(Text(TextId::MsgForeignTooMany)
                          .arg(adding)
                          .arg(existing.size() + adding)
                          .arg(kMaxEntries));
        return;
    }
    // Built before the nothing-to-add check and the confirmation, so the skipped list file is
    // written even if the user then declines.
    const QString skippedPart = SkippedRowsPart(*this, plan.skipped, source);
    if (adding == 0) {
        NormalMessage(Text(TextId::MsgForeignNothingToAdd).arg(skippedPart));
        return;
    }
    if (!ConfirmMessage(Text(TextId::MsgForeignConfirm).arg(QString::number(adding), skippedPart)))
        return;

    // Appended, never replacing: the user looks them over and saves.
    QuietLists quiet(*this);
    // Each line goes to both lists in file order, keeping them the same.
    for (const std::string& line : plan.displayLines) {
        AppendSiteLine(reg->ListBoxRegisterSite, line);
        AppendSiteLine(input->ListBoxTargetSite, line);
    }
    // Only flags the change; nothing is written to the data file here.
    listChanged_ = true;
}

void TAMainForm::MenuFileSaveForeignClick() {
    if (PageControlLeft->currentWidget() != PageControlLeftTab02Regster) {
        NormalMessage(Text(TextId::MsgRegisterTabOnly));
        return;
    }
    // The register list as shown, changes not yet saved included.
    const std::vector<std::string> lines = SiteLines(reg->ListBoxRegisterSite);
    // An empty list returns before the password is asked.
    if (lines.empty()) return;
    if (takeOutPassword_.empty()) {
        NormalMessage(Text(TextId::MsgTakeOutPasswordNotSet));
        return;
    }
    if (!TakeOutPasswordAccepted()) return;
    // Built and checked before the file dialog, so an unreadable line stops the export before a
    // name is chosen.
    const ForeignExport csv = WriteForeignCsv(lines, TextBytes(TextId::EmptyFieldMark));
    if (csv.badLine) {
        NormalMessage(Text(TextId::MsgForeignLineUnreadable).arg(*csv.badLine + 1));
        return;
    }
    const auto chosen = platform_.dialogs->SaveFileName(this, kCsvFilter);
    if (!chosen) return;
    SaveExportText(csv.text, ForceCsvExtension(toNativePath(*chosen)));
}

// ---------------------------------------------------------------------------
// Backup

void TAMainForm::FileBackupMessage(const QString& fileName) {
    // The backup leaves the clipboard alone, so the export's note about the
    // file name on the clipboard does not belong here.
    const QString lead = fromCp932(TextTable::DecipherNow(TextId::MsgBackupLead));
    NormalMessage(lead + kBreak + fileName);
}

void TAMainForm::MenuFileBackupClick() {
    if (PageControlLeft->currentWidget() != PageControlLeftTab02Regster) {
        NormalMessage(Text(TextId::MsgRegisterTabOnly));
        return;
    }
    // An empty list or a missing data file ends the command silently; no take-out password is
    // asked for a backup.
    if (reg->ListBoxRegisterSite->count() == 0) return;
    if (!files::IsRegularFile(dataFilePath_)) return;
    // The name comes from the same path and date stamp as MakeBackup, so a failed copy can be
    // reported by name.
    const std::string name = BackupFileName(dataFilePath_, dateStamp_);
    const files::IoResult copied = MakeBackup(dataFilePath_, dateStamp_);
    if (!copied) {
        NormalMessage(
            Text(TextId::MsgFileWriteFailed).arg(fromNativePath(name), WriteFailureReason(copied)));
        return;
    }
    FileBackupMessage(fromNativePath(name));
}

}  // namespace bm
