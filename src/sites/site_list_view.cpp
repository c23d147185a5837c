// The listing of the stored entries and the save of the register list.
#include <QListWidget>

#include "app/main_window.h"
#include "input/input_tab.h"
#include "platform/files.h"
#include "platform/qt_text.h"
#include "sites/entry_rules.h"
#include "sites/quiet_lists.h"
#include "sites/register_tab.h"
#include "sites/site_list.h"
#include "sites/site_list_box.h"
#include "store/data_file.h"
#include "transfer/backup.h"

namespace bm {

// Refills both list boxes from storedList_. ViewSiteListRules turns the stored values into display
// lines with the record key and file stamp, and it may ask for the data file to be recreated; that
// request is only flagged here.
void TAMainForm::ViewSiteList() {
    ListBoxAllClear();
    const ListingResult listed = ViewSiteListRules(storedList_, recordKey_, fileStamp_);
    // recreate_ is only ever set here, never cleared, so an earlier request survives a later
    // listing that makes none.
    if (listed.recreate) recreate_ = true;
    // The QuietLists guard lives for the whole loop and covers every append to both boxes.
    QuietLists quiet(*this);
    // Both boxes get the same lines in the same order, so row i stands for the same entry in each.
    for (const std::string& line : listed.displayLines) {
        AppendSiteLine(input->ListBoxTargetSite, line);
        AppendSiteLine(reg->ListBoxRegisterSite, line);
    }
}

// Returns false when the user declines or a write fails, and true otherwise, including when there
// was nothing to remove.
bool TAMainForm::SaveEmptyList() {
    // Nothing shown and nothing stored: there is nothing to save.
    if (dataFilePath_.empty() || !files::IsRegularFile(dataFilePath_) ||
        !store::HasSiteEntries(dataFilePath_))
        return true;
    // Every entry was deleted: say what a save means before removing them.
    if (!ConfirmMessage(Text(TextId::MsgRemoveAllQuestion))) return false;
    // Shared by the writability check and the erase: it records the reason in lastWriteError_,
    // shows the message and returns false, so a caller can return its result directly.
    const auto reportSaveFailure = [this](const files::IoResult& io) {
        lastWriteError_ = WriteFailureReason(io);
        NormalMessage(Text(TextId::MsgSaveFailed).arg(WriteFailureText(dataFilePath_, io)));
        return false;
    };
    // No safety copy for a file that is not going to be written.
    if (const files::IoResult writable = files::CheckWritable(dataFilePath_); !writable)
        return reportSaveFailure(writable);
    // The copy is made before the section is erased, so if the copy fails nothing has been removed
    // yet and the save stops.
    const files::IoResult copied = MakeSafetyCopy(dataFilePath_);
    if (!copied) {
        ReportWriteFailure(SafetyCopyName(dataFilePath_), copied);
        return false;
    }
    const files::IoResult erased = store::EraseSectionIni(dataFilePath_, store::kSectionSite);
    if (!erased) return reportSaveFailure(erased);
    {
        QuietLists quiet(*this);
        // Only the input tab's box is set here; the register box is left as it stands.
        SetSiteLines(input->ListBoxTargetSite, {});
    }
    NormalMessage(Text(TextId::MsgListSaved));
    listChanged_ = false;
    return true;
}

bool TAMainForm::btnRegsisterSaveClick() {
    const std::vector<std::string> lines = RegisterLines();
    // An empty register list takes the path that erases the whole site section instead of writing
    // records.
    if (lines.empty()) return SaveEmptyList();
    // Entries beyond the hundredth would not be read back at the next start.
    if (!WithinEntryLimit(lines.size())) {
        NormalMessage(Text(TextId::MsgTooManyEntries).arg(static_cast<qulonglong>(kMaxEntries)));
        return false;
    }
    SaveComposition composed =
        ComposeSaveList(lines, recordKey_, fileStamp_, TextBytes(TextId::EmptyFieldMark));
    if (composed.badLine) {
        NormalMessage(Text(TextId::MsgSaveLineUnreadable)
                          .arg(static_cast<qulonglong>(*composed.badLine + 1)));
        return false;
    }
    // saveList_ keeps the composed values whatever SaveRegsiter returns.
    saveList_ = std::move(composed.storedValues);
    const SaveResult result = SaveRegsiter(dataFilePath_, saveList_);

    // Both lists are level again, saved or not.
    {
        QuietLists quiet(*this);
        // This runs before the status is checked, so even a failed save leaves the input box
        // showing the register lines.
        SetSiteLines(input->ListBoxTargetSite, lines);
    }

    // kNothingToSave falls through together with kSaved. Only the check after the switch keeps it
    // from showing the saved message and clearing listChanged_.
    switch (result.status) {
        case SaveStatus::kSaved:
        case SaveStatus::kNothingToSave:
            break;
        case SaveStatus::kNoDataFile:
            NormalMessage(Text(TextId::MsgDataFileMissing).arg(fromNativePath(dataFilePath_)));
            return false;
        case SaveStatus::kTooManyEntries:
            NormalMessage(
                Text(TextId::MsgTooManyEntries).arg(static_cast<qulonglong>(kMaxEntries)));
            return false;
        case SaveStatus::kWriteFailed:
            lastWriteError_ = WriteFailureReason(result.io);
            NormalMessage(
                Text(TextId::MsgSaveFailed).arg(WriteFailureText(dataFilePath_, result.io)));
            return false;
    }
    if (result.status == SaveStatus::kNothingToSave) return true;
    NormalMessage(Text(TextId::MsgListSaved));
    listChanged_ = false;
    return true;
}

}  // namespace bm
