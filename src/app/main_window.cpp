/*
 * Builds the main window's menus and three tabs, then runs the start that reads or creates the
 * data file and decides whether the list opens at once or waits for the logon password.
 * Construction runs in a fixed order: font, menus, tabs, then FormCreate, which already uses the
 * input tab's controls; the rest of the start runs from FormShow on the first show, after the
 * machine identity is read. The register and password tabs are built on first showing, and page
 * changes made by the program go through ShowPage, so that only the user's changes run
 * PageControlLeftChange. Closing asks about unsaved changes and can keep the window open.
 */
#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

#include "access/password_tab.h"
#include "app/window_font.h"
#include "dialogs/about_box.h"
#include "input/input_tab.h"
#include "platform/files.h"
#include "platform/qt_text.h"
#include "sites/register_tab.h"
#include "store/machine_identity.h"

namespace bm {

namespace {

// Adds a menu action and gives it an object name, so each action can be looked up by name the same
// way as the widgets.
QAction* AddItem(QMenu* menu, const char* name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// Separators are actions too, and are named just as items are.
QAction* AddSeparator(QMenu* menu, const char* name) {
    QAction* a = menu->addSeparator();
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// An advice line of a menu: shown, chosen, does nothing.
QAction* AddAdvice(QMenu* menu, const char* name, const QString& caption) {
    QAction* a = AddItem(menu, name, caption);
    return a;
}

}  // namespace

// The font is applied first so that everything built after takes it. BuildTabs must come before
// FormCreate, which hides the input tab's logon group and sets its panel width. FormShow runs
// later, on the first show.
TAMainForm::TAMainForm(Platform& platform, QWidget* parent) : QMainWindow(parent), platform_(platform) {
    setObjectName(QStringLiteral("TAMainForm"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // The window takes the sizes the program gives it (450 x 450 while
    // locked, the stored input-tab size); the tabs' designed panels are
    // clipped rather than forcing the window larger.
    setMinimumSize(200, 150);
    ApplyWindowFont();
    BuildMenus();
    BuildTabs();
    FormCreate();
    SetUpSafetyFeatures();
    // The two small windows of the program follow the main window; they are
    // made when a command first needs them (EnsureSmallWindows), as the
    // start does not show them.
}

// Clears a copied password from the clipboard once more at destruction, then empties the three
// string lists.
TAMainForm::~TAMainForm() {
    ClearCopiedPassword();
    FormDestroy();
}

void TAMainForm::ApplyWindowFont() {
    const QFont f = WindowFont(font());
    setFont(f);
    // The menus and Qt's own boxes are windows of their own and take the
    // application's font, not this window's.
    QApplication::setFont(f);
}

// The File menu's aboutToShow runs MenuFileTopClick each time the menu is about to open, before it
// is drawn.
void TAMainForm::BuildMenus() {
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));

    MenuFileTop = MainMenu1->addMenu(QStringLiteral("  ファイル  "));
    MenuFileTop->setObjectName(QStringLiteral("MenuFileTop"));
    connect(MenuFileTop, &QMenu::aboutToShow, this, [this] { MenuFileTopClick(); });
    // The menu opens with a separator line above its first item.
    MenuFileTop->setSeparatorsCollapsible(false);
    // Room above it, or the menu's own border covers that line.
    MenuFileTop->setContentsMargins(0, 4, 0, 0);
    AddSeparator(MenuFileTop, "MenuLSP");
    MenuFileBackup = AddItem(MenuFileTop, "MenuFileBackup",
                             QStringLiteral("サイト一覧（ ﾊﾟｽﾜｰﾄﾞ・ﾌｧｲﾙ ）の バックアップ・ファイル （ ＊．ibu ）を作成する"));
    AddAdvice(MenuFileTop, "N3",
              QStringLiteral("   （ 誤って 削除・変更 してしまうことへの「 保険 」には、バックアップ を行ってください　）"));
    AddSeparator(MenuFileTop, "N2");
    MenuFileOpenPassword =
        AddItem(MenuFileTop, "MenuFileOpenPassword",
                QStringLiteral("サイト一覧（ ﾊﾟｽﾜｰﾄﾞ・ﾌｧｲﾙ「 CSV形式 」 ）を読み込む（ インポート ）"));
    MenuFileOpenForeign =
        AddItem(MenuFileTop, "MenuFileOpenForeign", QStringLiteral("他のソフトのCSVから追加..."));
    MenuFileSavePassword =
        AddItem(MenuFileTop, "MenuFileSavePassword",
                QStringLiteral("サイト一覧（ ﾊﾟｽﾜｰﾄﾞ・ﾌｧｲﾙ「 CSV形式 」　）を保存する（ エクスポート ）"));
    MenuFileSaveForeign = AddItem(MenuFileTop, "MenuFileSaveForeign",
                                  QStringLiteral("他のソフト用にCSVで書き出す..."));
    AddAdvice(MenuFileTop, "MenuFileSaveDummyCommnent",
              QStringLiteral("    （ 安全のため、 ＵＳＢメモリ に保存・保管し、ハードディスク には残さないでください  ）"));
    AddSeparator(MenuFileTop, "MenuFileSpacer2");
    MenuFileClose = AddItem(MenuFileTop, "MenuFileClose", QStringLiteral("終了"));

    MenuEditTop = MainMenu1->addMenu(QStringLiteral("  設定  "));
    MenuEditTop->setObjectName(QStringLiteral("MenuEditTop"));
    MeneEditThisPosition =
        AddItem(MenuEditTop, "MeneEditThisPosition", QStringLiteral("この位置に、このこサイズで出現させる"));
    AddSeparator(MenuEditTop, "N5");
    MenuEditCheckBox = AddItem(MenuEditTop, "MenuEditCheckBox", QStringLiteral("パスワード表示・小文字比較の設定保存"));
    AddSeparator(MenuEditTop, "N6");
    MenuEditInitiakize = AddItem(MenuEditTop, "MenuEditInitiakize", QStringLiteral("初期状態に戻す"));

    MenuOthetTop = MainMenu1->addMenu(QStringLiteral("  その他  "));
    MenuOthetTop->setObjectName(QStringLiteral("MenuOthetTop"));
    MenuOptherThisProgram = AddItem(MenuOthetTop, "MenuOptherThisProgram", QStringLiteral("このプログラムについて"));
    MenuOtherVersion = AddItem(MenuOthetTop, "MenuOtherVersion", QStringLiteral("バージョン"));
    AddSeparator(MenuOthetTop, "N4");
    MenuOtherExample = AddItem(MenuOthetTop, "MenuOtherExample", QStringLiteral("見本データの項目挿入"));

    // Every item calls its handler through a lambda. The advice lines and separators get no
    // connection, so choosing one runs nothing.
    connect(MenuFileBackup, &QAction::triggered, this, [this] { MenuFileBackupClick(); });
    connect(MenuFileOpenPassword, &QAction::triggered, this, [this] { MenuFileOpenPasswordClick(); });
    connect(MenuFileSavePassword, &QAction::triggered, this, [this] { MenuFileSavePasswordClick(); });
    connect(MenuFileOpenForeign, &QAction::triggered, this, [this] { MenuFileOpenForeignClick(); });
    connect(MenuFileSaveForeign, &QAction::triggered, this, [this] { MenuFileSaveForeignClick(); });
    connect(MenuFileClose, &QAction::triggered, this, [this] { MenuFileCloseClick(); });
    connect(MeneEditThisPosition, &QAction::triggered, this, [this] { MeneEditThisPositionClick(); });
    connect(MenuEditCheckBox, &QAction::triggered, this, [this] { MenuEditCheckBoxClick(); });
    connect(MenuEditInitiakize, &QAction::triggered, this, [this] { MenuEditInitiakizeClick(); });
    connect(MenuOptherThisProgram, &QAction::triggered, this, [this] { MenuOptherThisProgramClick(); });
    connect(MenuOtherVersion, &QAction::triggered, this, [this] { MenuOtherVersionClick(); });
    connect(MenuOtherExample, &QAction::triggered, this, [this] { MenuOtherExampleClick(); });
}

void TAMainForm::BuildTabs() {
    PageControlLeft = new QTabWidget(this);
    PageControlLeft->setObjectName(QStringLiteral("PageControlLeft"));
    setCentralWidget(PageControlLeft);

    PageControlLeftTab01Input = new QWidget;
    PageControlLeftTab01Input->setObjectName(QStringLiteral("PageControlLeftTab01Input"));
    PageControlLeftTab02Regster = new QWidget;
    PageControlLeftTab02Regster->setObjectName(QStringLiteral("PageControlLeftTab02Regster"));
    PanelPageControlLeftTab03OwnPassword = new QWidget;
    PanelPageControlLeftTab03OwnPassword->setObjectName(QStringLiteral("PanelPageControlLeftTab03OwnPassword"));
    PageControlLeft->addTab(PageControlLeftTab01Input, QStringLiteral(" 入力 "));
    PageControlLeft->addTab(PageControlLeftTab02Regster, QStringLiteral(" サイト/ID/パスワードの登録・変更 "));
    PageControlLeft->addTab(PanelPageControlLeftTab03OwnPassword, QStringLiteral("  本ソフトのパスワード設定  "));

    // The input tab is built now; the other two when first shown.
    BuildInputTab(PageControlLeftTab01Input);
    ConnectLogonGroup();
    // Runs at start, so reg can exist before its tab is built. This is why PageBuilt checks
    // reg->PanelRegisterLeft rather than reg alone.
    PrepareRegisterList(PageControlLeftTab02Regster);

    // PageControlLeftChange reads reg and pwd controls directly. It can do so because the page is
    // built in this same call just before.
    connect(PageControlLeft, &QTabWidget::currentChanged, this, [this](int) {
        // Emitted before the new page is painted: its controls are built
        // in time, whoever changed the page.
        EnsurePageBuilt(PageControlLeft->currentWidget());
        // Only a change the user makes runs the tab-change handler.
        if (!switchingPage_) PageControlLeftChange();
    });

    // Kept hidden: they take no part in any operation.
    StatusBarMain = new QStatusBar(this);
    StatusBarMain->setObjectName(QStringLiteral("StatusBarMain"));
    setStatusBar(StatusBarMain);
    const int panelWidths[] = {80, 100, 100, 50};
    for (int w : panelWidths) {
        auto* panel = new QLabel(StatusBarMain);
        panel->setMinimumWidth(w);
        StatusBarMain->addWidget(panel);
    }
    StatusBarMain->hide();
    Label11 = new QLabel(QStringLiteral("Label11"), this);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label11->hide();
}

// Returns at once for a page already built, or for the input page. Only the register and password
// pages are built here, once each. For example, the first selection of the password tab builds
// pwd; later selections find pwd set and return.
void TAMainForm::EnsurePageBuilt(QWidget* page) {
    if (PageBuilt(page)) return;
    if (page == PageControlLeftTab02Regster) {
        BuildRegisterTab(page);
    } else if (page == PanelPageControlLeftTab03OwnPassword) {
        BuildPasswordTab(page);
    } else {
        return;
    }
    // Children made while the page is already on screen stay hidden unless
    // shown; those made while it is off screen come up with it anyway.
    for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Windows, and children whose visibility was set explicitly by a show or hide call, are
        // left as they are.
        if (!child->isWindow() && !child->testAttribute(Qt::WA_WState_ExplicitShowHide))
            child->show();
    }
    // Laid out now, as it would have been had it been built at start.
    if (page->layout()) page->layout()->activate();
}

// The register tab counts as built once its left panel exists, the password tab once pwd exists.
// The input tab is always built; any other page counts as not built.
bool TAMainForm::PageBuilt(QWidget* page) const {
    if (page == PageControlLeftTab02Regster) return reg && reg->PanelRegisterLeft;
    if (page == PanelPageControlLeftTab03OwnPassword) return pwd != nullptr;
    return page == PageControlLeftTab01Input;
}

// setCurrentWidget emits currentChanged before returning, while the flag is still set, so the
// handler builds the page but skips PageControlLeftChange. If the page is already current, Qt
// emits nothing.
void TAMainForm::ShowPage(QWidget* page) {
    switchingPage_ = true;
    PageControlLeft->setCurrentWidget(page);
    switchingPage_ = false;
}

// ---------------------------------------------------------------------------
// Create, show, close

void TAMainForm::FormCreate() {
    startComplete_ = false;
    programFolder_ = platform_.programFolder;
    // The trailing slash lets file names be appended directly, as in programFolder_ + name; an
    // empty folder stays empty.
    if (!programFolder_.empty() && programFolder_.back() != '/') programFolder_ += '/';

    // Both stamps come from the same clock reading, so they agree.
    const LocalDateTime now = platform_.clock->Now();
    startStamp_ = store::MakeStamp(now);
    dateStamp_ = store::MakeDateStamp(now);
    fileStamp_.clear();

    setWindowTitle(QStringLiteral("Brindlemoor（ MOLTK ）"));
    SetPanelWidth(300);
    input->GroupBoxLogonPassword->hide();

    readList_.clear();  // CreateStringList
    storedList_.clear();
    saveList_.clear();

    // Initialize must come before TextInitialize, which passes on the captionPrefix_ that
    // Initialize sets.
    Initialize();
    TextInitialize();
    DecodedTextInitialize();
    ListBoxInitialize();
    RadioGroupInitialize();
}

void TAMainForm::Initialize() {
    listUnlocked_ = false;
    listChanged_ = false;
    recreate_ = false;
    logonPassword_.clear();
    takeOutPassword_.clear();
    waitingLogonPassword_.clear();
    waitingTakeOutPassword_.clear();
    loggedOnUser_.clear();
    captionPrefix_ = QStringLiteral(" ");
    input->LabelTakeOutPassword->hide();
    geometry_.top = 200;
    geometry_.left = 700;
    geometry_.width = 500;
    geometry_.height = 300;
}

void TAMainForm::TextInitialize() {
    // If the prefix cannot be converted to CP932, a single space is passed instead, the same as
    // the default prefix.
    texts_.TextInitialize(toCp932(captionPrefix_).value_or(" "));
}

void TAMainForm::DecodedTextInitialize() {
    texts_.DecodedTextInitialize();
}

void TAMainForm::ListBoxInitialize() {
    // The tab stops and the sideways scroll extent of both list boxes are set
    // by the tabs that own them (their item delegate draws the columns).
}

void TAMainForm::RadioGroupInitialize() {
    // The generator's type group starts on its first item; the register tab
    // selects it when it builds the group.
}

void TAMainForm::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Later show events do not run the start again.
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
    }
}

// Each window is made once, as a child of this window.
void TAMainForm::EnsureSmallWindows() {
    if (!InfoMessageForm) InfoMessageForm = new TInfoMessageForm(this);
    if (!AboutBox) AboutBox = new TAboutBox(this);
}

void TAMainForm::EndAtStart() {
    // The program ends without running the rest of the start; nothing has
    // changed, so no question is asked and nothing is written.
    endedAtStart_ = true;
    // Closing is queued rather than done at once, because the call comes from FormShow inside the
    // show event. The queued close finds endedAtStart_ set and is accepted without FormClose.
    QTimer::singleShot(0, this, [this] { close(); });
}

void TAMainForm::FormShow() {
    IdentitySource& source = *platform_.identity;
    // The identity is read first: the labels, the record key and the identity check below all need
    // it.
    identity_ = store::ReadMachineIdentity(source);
    input->LabelLoginname->setText(fromCp932(identity_.loginName));

    const std::string name = GetInf();
    if (!name.empty()) {
        dataFilePath_ = programFolder_ + name;
        LoadIniSettings(dataFilePath_);
        GetIni(dataFilePath_);
        input->LabelPCName->setText(fromCp932(identity_.computerName));
        // After GetIni, an empty first binding entry ends the program without a message and
        // without writing.
        if (rawBinding_[0].empty()) {
            EndAtStart();
            return;
        }
        // The host address is read only once the binding check has passed.
        identity_.hostAddress = source.HostAddress();
        input->LabelIPAddress->setText(fromCp932(identity_.hostAddress));
        input->LabelLoginname->setText(fromCp932(identity_.loginName));
        loggedOnUser_ = identity_.loginName;
        input->LabelThisPC->setText(fromCp932(loggedOnUser_));
        recordKey_ = store::MakeRecordKey(identity_.computerName, identity_.loginName);

        const store::IdentityCheck check = store::CheckIdentity(identity_, stored_);
        // A different login ends the start after its message. A report, when there is one, is
        // shown and the start goes on.
        if (check.otherLogin) {
            NormalMessage(Text(TextId::MsgOtherLogin));
            EndAtStart();
            return;
        }
        if (check.showReport) PlainMessage(fromCp932(check.report));

        BtnCaption();
        if (!takeOutPassword_.empty()) input->LabelTakeOutPassword->show();
    } else {
        dataFilePath_ = programFolder_ + std::string(store::kDataFileName);
        // A new file is made under the default name in the program folder. A failed write has
        // already been reported by CreateIni, and the start continues.
        CreateIni(dataFilePath_);
        recordKey_ = store::MakeRecordKey(identity_.computerName, identity_.loginName);
    }

    move(geometry_.left, geometry_.top);
    ShowPage(PageControlLeftTab01Input);

    // With a logon password the window opens locked at kLockedSize, with the password box focused.
    // The echo mode follows the check box: checked masks the entry, unchecked shows it.
    if (!logonPassword_.empty()) {
        input->EditLogoOnPassword->setEchoMode(input->CheckBoxLogOnPasswordVisible->isChecked()
                                                   ? QLineEdit::Password
                                                   : QLineEdit::Normal);
        SizeWindow(kLockedSize, kLockedSize);
        SetPanelWidth(300);
        input->GroupBoxLogonPassword->show();
        input->EditLogoOnPassword->setFocus();
        listUnlocked_ = false;
    } else {
        SizeWindow(geometry_.width, geometry_.height);
        SetPanelWidth(geometry_.panelWidth);
        input->ListBoxTargetSite->setFocus();
        listUnlocked_ = true;
    }

    // The list is filled only when it is unlocked and a recorded user matches this login. A new
    // file leaves loggedOnUser_ empty, so nothing is filled in that case.
    if (listUnlocked_ && loggedOnUser_ == identity_.loginName && !loggedOnUser_.empty()) ViewSiteList();

    if (recreate_) ReCreateSection();

    // With no logon password and an empty list, the start goes to the register tab. ShowPage skips
    // PageControlLeftChange, so the size and focus are set here instead.
    if (logonPassword_.empty() && listUnlocked_ && input->ListBoxTargetSite->count() == 0) {
        ShowPage(PageControlLeftTab02Regster);
        SizeWindow(kRegisterTabWidth, kRegisterTabHeight);
        reg->EditRegisterSiteName->setFocus();  // where a new user starts typing
    }
    // startComplete_ is set last, so IdleLockTimeout ignores the start; the idle timer is armed
    // only now.
    startComplete_ = true;
    RearmIdleLock();
}

void TAMainForm::closeEvent(QCloseEvent* e) {
    // While FormClose runs, closing_ is set, so a close event arriving meanwhile is accepted at
    // once. IdleLockTimeout also checks closing_, so no lock falls during the question.
    if (endedAtStart_ || closing_) {
        e->accept();
        return;
    }
    closing_ = true;
    const bool stay = !FormClose();
    closing_ = false;
    if (stay) {
        e->ignore();
        return;
    }
    // The clipboard is cleared only once the close is really accepted.
    ClearCopiedPassword();
    e->accept();
}

bool TAMainForm::FormClose() {
    // The question is asked only when a data file exists and the list has changed. Answering no
    // closes without saving.
    if (!dataFilePath_.empty() && files::IsRegularFile(dataFilePath_) && listChanged_) {
        if (ConfirmMessage(Text(TextId::MsgCloseQuestion))) {
            // A save that fails keeps the window open so nothing typed is lost;
            // the user has been told why.
            if (!btnRegsisterSaveClick()) return false;
        }
    }
    return true;
}

void TAMainForm::FormDestroy() {
    readList_.clear();  // FreeStringList
    storedList_.clear();
    saveList_.clear();
}

// All four close commands go through close(), so each runs closeEvent and its save question.
void TAMainForm::MenuFileCloseClick() { close(); }
void TAMainForm::btnCloseClick() { close(); }
void TAMainForm::btnRegisterCloseClick() { close(); }
void TAMainForm::LabelTab03Close2Click() { close(); }

// ---------------------------------------------------------------------------
// Messages

void TAMainForm::NormalMessage(const QString& text, int) {
    // All three message kinds go through platform_.dialogs, with this window as parent.
    platform_.dialogs->Information(this, text);
}

void TAMainForm::PlainMessage(const QString& text) {
    platform_.dialogs->Plain(this, text);
}

bool TAMainForm::ConfirmMessage(const QString& text) {
    return platform_.dialogs->Confirm(this, text);
}

void TAMainForm::MenuOptherThisProgramClick() {
    // The About box is made on first need. Its version text is set again before each modal
    // showing.
    EnsureSmallWindows();
    AboutBox->LabelVersion->setText(QString::fromLatin1(kVersionDate));
    platform_.dialogs->ExecModal(AboutBox);
}

void TAMainForm::MenuOtherVersionClick() {
    AppTitleCaption();
}

void TAMainForm::AppTitleCaption() {
    // The version goes into the window title, not a box, and stays there until something else sets
    // the title.
    setWindowTitle(QStringLiteral("Brindlemoor（ MOLTK ） - [ ") + QString::fromLatin1(kVersionDate) +
                   QStringLiteral(" ]"));
}

// ---------------------------------------------------------------------------
// Tabs and window geometry

void TAMainForm::SizeWindow(int width, int height) {
    // Qt keeps the size at or above the 200 x 150 minimum set in the constructor.
    resize(width, height);
}

void TAMainForm::SetPanelWidth(int width) {
    input->SetPanelWidth(width);
}

int TAMainForm::PanelWidth() const {
    return input->PanelWidth();
}

void TAMainForm::ApplyInputTabGeometry() {
    // geometry_ holds the input-tab size and panel width read from the file, or the defaults of
    // Initialize or ResetForNewFile.
    SizeWindow(geometry_.width, geometry_.height);
    SetPanelWidth(geometry_.panelWidth);
}

void TAMainForm::PageControlLeftChange() {
    QWidget* page = PageControlLeft->currentWidget();
    // While locked, any tab change is undone by returning to the input tab. This goes through
    // ShowPage, so this handler does not run again.
    if (!listUnlocked_) {
        // While the logon password is awaited the user stays on the input tab.
        ShowPage(PageControlLeftTab01Input);
        return;
    }
    if (page == PageControlLeftTab02Regster) {
        SizeWindow(kRegisterTabWidth, kRegisterTabHeight);
        // The register edit boxes are cleared only when the list has entries.
        if (reg->ListBoxRegisterSite->count() > 0) RegisterEditClear();
        reg->EditRegisterSiteName->setFocus();
    } else if (page == PageControlLeftTab01Input) {
        ApplyInputTabGeometry();
    } else if (page == PanelPageControlLeftTab03OwnPassword) {
        SizeWindow(kPasswordTabWidth, kPasswordTabHeight);
        pwd->EditSettingLogOnPssword1->setFocus();
    }
}

bool TAMainForm::eventFilter(QObject* watched, QEvent* event) {
    // The input list's find-as-you-type sees each of that list's events first. Key presses then go
    // to the three tab filters in order, and the first that takes the key stops it. The input
    // check covers events that arrive before the input tab exists.
    if (input && watched == input->ListBoxTargetSite && FindAsYouTypeFilter(event)) return true;
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (InputTabKeyFilter(watched, key) || RegisterTabKeyFilter(watched, key) ||
            PasswordTabKeyFilter(watched, key))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace bm
