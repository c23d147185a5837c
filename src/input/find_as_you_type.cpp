// Find as you type on the input list: typed characters (and text committed
// by an input method) select the next line whose site name contains them,
// as a click on that line would. Backspace shortens the text, Escape or a
// pause of 1.5 seconds starts over.
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QListWidget>

#include "app/main_window.h"
#include "input/find_rules.h"
#include "input/input_tab.h"
#include "platform/qt_text.h"
#include "sites/site_list_box.h"

namespace bm {

namespace {

constexpr int kFindPauseMilliseconds = 1500;

int SelectedRowOf(const QListWidget* box) {
    for (int i = 0; i < box->count(); ++i)
        if (box->item(i)->isSelected()) return i;
    return -1;
}

}  // namespace

bool TAMainForm::FindAsYouTypeFilter(QEvent* event) {
    if (event->type() == QEvent::InputMethod) {
        auto* im = static_cast<QInputMethodEvent*>(event);
        if (im->commitString().isEmpty()) return false;
        FindAsYouTypeAdd(im->commitString());
        im->accept();
        return true;
    }
    if (event->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    if (key->key() == Qt::Key_Escape) {
        if (findTyped_.isEmpty()) return false;
        ResetFindAsYouType();
        return true;
    }
    if (key->key() == Qt::Key_Backspace) {
        if (findTyped_.isEmpty()) return false;
        findTyped_.chop(findTyped_.size() > 1 && findTyped_.back().isLowSurrogate() ? 2 : 1);
        if (findTyped_.isEmpty()) {
            ResetFindAsYouType();
        } else {
            findTimer_->Start(kFindPauseMilliseconds);
            FindAsYouTypeSelect();
        }
        return true;
    }
    const QString text = key->text();
    // Blanks never occur in a site name; the list keeps them for itself.
    if (text.isEmpty() || !text.front().isPrint() || text.front().isSpace()) return false;
    FindAsYouTypeAdd(text);
    return true;
}

void TAMainForm::FindAsYouTypeAdd(const QString& text) {
    if (findTyped_.isEmpty()) {
        // A new search starts at the line after the chosen one.
        findAnchor_ = SelectedRowOf(input->ListBoxTargetSite) + 1;
    }
    findTyped_ += text;
    findTimer_->Start(kFindPauseMilliseconds);
    FindAsYouTypeSelect();
}

void TAMainForm::FindAsYouTypeSelect() {
    QListWidget* box = input->ListBoxTargetSite;
    const std::optional<std::string> typed = toCp932(findTyped_);
    if (!typed) return;  // a character no site name can hold
    const int row = FindSiteLine(SiteLines(box), *typed, findAnchor_);
    if (row < 0) return;
    // Selecting the line is the user's choice, as a click is: the copy
    // buttons take its values (ListBoxTargetSiteClick).
    if (SelectedRowOf(box) != row) box->setCurrentRow(row);
    box->scrollToItem(box->item(row));
}

void TAMainForm::ResetFindAsYouType() {
    findTyped_.clear();
    if (findTimer_) findTimer_->Stop();
}

}  // namespace bm
