// The "  設定  " menu's switches for clearing a copied password and for
// locking the list when idle, and the set-up of those two features, find
// as you type and the expiry marks of the site lists.
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>

#include "app/main_window.h"
#include "input/input_tab.h"
#include "platform/files.h"
#include "sites/expiry_marks.h"
#include "sites/register_tab.h"

namespace bm {

namespace {

QString ClipboardClearCaption(int seconds) {
    return QStringLiteral("コピーしたパスワードを%1秒後に消去").arg(seconds);
}

QString IdleLockCaption(int seconds) {
    if (seconds % 60 == 0)
        return QStringLiteral("操作がないときは%1分で一覧を隠す").arg(seconds / 60);
    return QStringLiteral("操作がないときは%1秒で一覧を隠す").arg(seconds);
}

}  // namespace

void TAMainForm::SetUpSafetyFeatures() {
    TimerSource* timers = platform_.timers;
    if (!timers) {
        ownTimers_ = std::make_unique<QtTimerSource>();
        timers = ownTimers_.get();
    }
    clipboardTimer_ = timers->MakeTimer(true, [this] { ClipboardClearTick(); });
    idleTimer_ = timers->MakeTimer(false, [this] { IdleLockTimeout(); });
    findTimer_ = timers->MakeTimer(false, [this] { ResetFindAsYouType(); });

    // Two switches after the settings-save command, before the reset.
    QAction* before = nullptr;
    for (QAction* a : MenuEditTop->actions())
        if (a->objectName() == QLatin1String("N6")) before = a;
    QAction* separator = new QAction(MenuEditTop);
    separator->setSeparator(true);
    separator->setObjectName(QStringLiteral("N7"));
    MenuEditClipboardClear = new QAction(MenuEditTop);
    MenuEditClipboardClear->setObjectName(QStringLiteral("MenuEditClipboardClear"));
    MenuEditClipboardClear->setCheckable(true);
    MenuEditIdleLock = new QAction(MenuEditTop);
    MenuEditIdleLock->setObjectName(QStringLiteral("MenuEditIdleLock"));
    MenuEditIdleLock->setCheckable(true);
    MenuEditTop->insertActions(before, {separator, MenuEditClipboardClear, MenuEditIdleLock});
    connect(MenuEditClipboardClear, &QAction::triggered, this,
            [this] { MenuEditClipboardClearClick(); });
    connect(MenuEditIdleLock, &QAction::triggered, this, [this] { MenuEditIdleLockClick(); });

    // The count-down sits at the right end of the menu bar: no control of
    // the tabs moves when it appears. It is always there (empty while no
    // password waits), so the menu bar keeps its height.
    LabelClipboardClear = new QLabel(MainMenu1);
    LabelClipboardClear->setObjectName(QStringLiteral("LabelClipboardClear"));
    LabelClipboardClear->setAccessibleName(QStringLiteral("パスワード消去までの秒数"));
    LabelClipboardClear->setContentsMargins(0, 0, 8, 0);
    // Room for the longest count-down, taken once: the menu bar lays out its
    // corner by the width it had when it was put there.
    LabelClipboardClear->setMinimumWidth(
        LabelClipboardClear->fontMetrics().horizontalAdvance(
            QStringLiteral("パスワード消去まで %1 秒").arg(store::kClipboardClearMaxSeconds)) +
        12);
    MainMenu1->setCornerWidget(LabelClipboardClear, Qt::TopRightCorner);

    // Find as you type; Japanese text comes committed by the input method.
    input->ListBoxTargetSite->setAttribute(Qt::WA_InputMethodEnabled, true);
    input->ListBoxTargetSite->installEventFilter(this);

    const std::string mark = TextBytes(TextId::EmptyFieldMark);
    const auto today = [this] {
        const LocalDateTime now = platform_.clock->Now();
        return CivilDate{now.year, now.month, now.day};
    };
    MarkExpiringLines(input->ListBoxTargetSite, today, mark);
    MarkExpiringLines(reg->ListBoxRegisterSite, today, mark);

    SetUpInputWatcher();
    ShowSafetySettings();
    ShowClipboardCountdown();
}

void TAMainForm::SetSafetySettings(int clipboardClearSeconds, int idleLockSeconds) {
    clipboardClearSeconds_ = clipboardClearSeconds;
    idleLockSeconds_ = idleLockSeconds;
    // Switched off: a password waiting now stays where it is.
    if (clipboardClearSeconds_ == 0 && clipboardTimer_) {
        clipboardTimer_->Stop();
        clipboardPending_.clear();
        clipboardSecondsLeft_ = 0;
        ShowClipboardCountdown();
    }
    RearmIdleLock();
    ShowSafetySettings();
}

void TAMainForm::ShowSafetySettings() {
    if (!MenuEditClipboardClear) return;
    // An unchecked item names what checking it would set.
    MenuEditClipboardClear->setChecked(clipboardClearSeconds_ > 0);
    MenuEditClipboardClear->setText(
        ClipboardClearCaption(clipboardClearSeconds_ > 0 ? clipboardClearSeconds_
                                                         : store::kClipboardClearDefaultSeconds));
    MenuEditIdleLock->setChecked(idleLockSeconds_ > 0);
    MenuEditIdleLock->setText(
        IdleLockCaption(idleLockSeconds_ > 0 ? idleLockSeconds_ : store::kIdleLockMenuSeconds));
}

namespace {

// Writes one key of "Settings"; false (the user told) on failure.
bool StoreSetting(TAMainForm& form, const std::string& path, std::string_view key, int value) {
    if (path.empty() || !files::IsRegularFile(path)) return true;
    const auto r = store::SaveSettingsValue(path, key, value);
    if (r) return true;
    form.NormalMessage(
        form.Text(TextId::MsgSettingsWriteFailed).arg(QString::fromLocal8Bit(r.message.c_str())));
    return false;
}

}  // namespace

void TAMainForm::MenuEditClipboardClearClick() {
    if (!listUnlocked_) {
        NormalMessage(Text(TextId::MsgListLocked));
        ShowSafetySettings();
        return;
    }
    const int seconds =
        MenuEditClipboardClear->isChecked() ? store::kClipboardClearDefaultSeconds : 0;
    if (!StoreSetting(*this, dataFilePath_, store::kKeyClipboardClearSeconds, seconds)) {
        ShowSafetySettings();
        return;
    }
    SetSafetySettings(seconds, idleLockSeconds_);
}

void TAMainForm::MenuEditIdleLockClick() {
    // While locked nobody may switch the lock off.
    if (!listUnlocked_) {
        NormalMessage(Text(TextId::MsgListLocked));
        ShowSafetySettings();
        return;
    }
    const int seconds = MenuEditIdleLock->isChecked() ? store::kIdleLockMenuSeconds : 0;
    if (!StoreSetting(*this, dataFilePath_, store::kKeyIdleLockSeconds, seconds)) {
        ShowSafetySettings();
        return;
    }
    SetSafetySettings(clipboardClearSeconds_, seconds);
}

}  // namespace bm
