// The listing of the stored entries and the save of the register list.
#include <QListWidget>

#include "app/main_window.h"
#include "input/input_tab.h"
#include "platform/qt_text.h"
#include "sites/entry_rules.h"
#include "sites/quiet_lists.h"
#include "sites/register_tab.h"
#include "sites/site_list.h"
#include "sites/site_list_box.h"

namespace bm {

void TAMainForm::ViewSiteList() {
    ListBoxAllClear();
    const ListingResult listed = ViewSiteListRules(storedList_, recordKey_, fileStamp_);
    if (listed.recreate) recreate_ = true;
    QuietLists quiet(*this);
    for (const std::string& line : listed.displayLines) {
        AppendSiteLine(input->ListBoxTargetSite, line);
        AppendSiteLine(reg->ListBoxRegisterSite, line);
    }
}

bool TAMainForm::btnRegsisterSaveClick() {
    const std::vector<std::string> lines = RegisterLines();
    // An empty list writes nothing: the stored entries stay as they are.
    if (lines.empty()) return true;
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
    saveList_ = std::move(composed.storedValues);
    const SaveResult result = SaveRegsiter(dataFilePath_, saveList_);

    // Both lists are level again, saved or not.
    {
        QuietLists quiet(*this);
        SetSiteLines(input->ListBoxTargetSite, lines);
    }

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
