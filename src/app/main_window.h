// The main window: one stay-on-top window with a menu and three tabs.
//
// TAMainForm owns all run-time state of the program (paths, stamps,
// identity, both access passwords, geometry, the lists and the flags). Each
// tab's controls are built by the tab's own folder (input/, sites/,
// access/) into a small struct of control pointers; the handlers are
// methods of this class, named after the control and the event, and are
// defined in the folder of the feature they belong to:
//   app/       life of the window, menus, data file, view settings, tabs
//   sites/     register tab, site list listing and save, example data
//   input/     input tab, open site in browser
//   access/    logon and take-out passwords
//   transfer/  CSV export and import, backup
#pragma once

#include <QMainWindow>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/text_table.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "store/data_file.h"

class QAction;
class QKeyEvent;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTabWidget;
class QWidget;

namespace bm {

using store::Geometry;
using store::MachineIdentity;
using store::StoredBinding;

struct InputTab;      // input/input_tab.h
struct RegisterTab;   // sites/register_tab.h
struct PasswordTab;   // access/password_tab.h
class TAboutBox;      // dialogs/about_box.h
class TInfoMessageForm;  // dialogs/info_message_form.h

// The four texts of the site last chosen on the input tab.
struct ChosenSite {
    std::string url;
    std::string id;
    std::string password;
    std::string aux;
};

class TAMainForm : public QMainWindow {
    Q_OBJECT

public:
    explicit TAMainForm(Platform& platform, QWidget* parent = nullptr);
    ~TAMainForm() override;

    // --- What tests and the program entry may look at -----------------------
    bool startComplete() const { return startComplete_; }
    bool listUnlocked() const { return listUnlocked_; }
    bool listChanged() const { return listChanged_; }
    bool recreateFlag() const { return recreate_; }
    // True when the start decided to end the program (other login, no binding).
    bool endedAtStart() const { return endedAtStart_; }
    const std::string& dataFilePath() const { return dataFilePath_; }
    const std::string& recordKey() const { return recordKey_; }
    const std::string& fileStamp() const { return fileStamp_; }
    const std::string& startStamp() const { return startStamp_; }
    const std::string& dateStamp() const { return dateStamp_; }
    const std::string& logonPassword() const { return logonPassword_; }
    const std::string& takeOutPassword() const { return takeOutPassword_; }
    const Geometry& geometry() const { return geometry_; }
    const ChosenSite& chosenSite() const { return chosen_; }
    const TextTable& texts() const { return texts_; }
    Platform& platform() { return platform_; }

    // ---- Life of the window (app/main_window.cpp) -------------------------
    void FormCreate();
    void FormShow();
    // Asks about unsaved changes; false when the window must stay open
    // (the save the user asked for failed).
    bool FormClose();
    void FormDestroy();
    void FormResize() {}

    // ---- Messages (app/main_window.cpp) ----------------------------------
    void NormalMessage(const QString& text, int ignored = 0);
    void PlainMessage(const QString& text);
    bool ConfirmMessage(const QString& text);
    QString Text(TextId id) const { return texts_.Text(id); }
    const std::string& TextBytes(TextId id) const { return texts_.Bytes(id); }

    // ---- Data file (app/data_file_ops.cpp) --------------------------------
    std::string GetInf();
    bool CreateIni(const std::string& path);
    void LoadIniSettings(const std::string& path);
    void GetIni(const std::string& path);
    // Writes fresh binding entries carrying the waiting passwords; false when
    // the data file could not be written (no message: the caller tells the
    // user, with LastWriteError() as the reason).
    bool PutIni(const std::string& path);
    bool SaveIniSettings(const std::string& path);
    bool EraseSectionIni(const std::string& section);
    void ReCreateSection();
    void IniAllClear();
    // Why the last write of the data file failed (for the caller's message).
    const QString& LastWriteError() const { return lastWriteError_; }
    // The binding-entry marks and the no-password marker of the text table.
    store::BindingMarks Marks() const;
    // Shows MsgFileWriteFailed for `path` and remembers the reason.
    void ReportWriteFailure(const std::string& path, const files::IoResult& result);
    // Why a write failed, in Japanese words (the cause of its errno).
    QString WriteFailureReason(const files::IoResult& result) const;
    // The file name, a line break and the reason: the middle of the messages
    // that tell of a failed write.
    QString WriteFailureText(const std::string& path, const files::IoResult& result) const;
    MachineIdentity& identity() { return identity_; }

    // ---- Menus of the window (app/main_window.cpp, app/view_settings.cpp) --
    void MenuFileTopClick() {}
    void MenuFileCloseClick();
    void btnCloseClick();
    void btnRegisterCloseClick();
    void LabelTab03Close2Click();
    void MeneEditThisPositionClick();
    void MenuEditCheckBoxClick();
    void MenuEditInitiakizeClick();
    void MenuOptherThisProgramClick();
    void MenuOtherVersionClick();
    void AppTitleCaption();
    void PageControlLeftChange();
    // Builds the controls of a tab page that are not built yet. Only the
    // page shown first is built at start; another is built when it first
    // becomes the current page (before it is painted) or when a command
    // needs its controls.
    void EnsurePageBuilt(QWidget* page);
    bool PageBuilt(QWidget* page) const;
    // The About box and the notification window; made when a command first
    // needs them (most sessions never open them).
    void EnsureSmallWindows();

    // ---- Site list and register tab (sites/) ------------------------------
    void ViewSiteList();
    // Save as the register tab's button does; false when nothing could be
    // written although there was something to save (the user was told).
    bool btnRegsisterSaveClick();
    // The save of an empty register list: with entries in the data file,
    // asks, keeps a safety copy and removes them; false when the user said
    // No or nothing could be written (the user was told).
    bool SaveEmptyList();
    void btnRegisterClick();
    void btnRegisterCorrectClick();
    void btnDeleteClick();
    void btnRegsiterMoveUpClick();
    void btnRegsiterMoveDownClick();
    void btnRegsistertemporallyChangeClick();
    void btnRegisterClearClick();
    void ListBoxRegisterSiteClick();
    void RegisterEditClear();
    void btnGeneratePasswordClick();
    void MenuOtherExampleClick();
    void SetExample();
    void ListBoxAllClear();
    void StringListAllClear();
    std::string ListBoxSelected(QListWidget* box) const;
    bool CheckListBoxSelected(QListWidget* box) const;
    // Register-tab lines in order (code page 932 bytes).
    std::vector<std::string> RegisterLines() const;
    void SetStoredList(std::vector<std::string> values) { storedList_ = std::move(values); }
    void SetListChanged(bool on) { listChanged_ = on; }

    // ---- Input tab (input/) -----------------------------------------------
    void ListBoxTargetSiteClick();
    void btnUserNameClick();
    void btnPasswordClick();
    void btntAuxClick();
    void btnURLClick();
    void btnInputClearClick();
    void BtnCaption();
    void btnInputIEClick();
    void OpenInDefaultBrowser(const QString& url);

    // ---- Access passwords (access/) ---------------------------------------
    void EditLogoOnPasswordKeyDown(QKeyEvent* event);
    QString CheckLogOnPassword(const std::string& stored, const std::string& entered) const;
    void CheckBoxLogOnPasswordVisibleClick();
    void btnSettingLogOnPsswordSetClick();
    void btnSettingLogOnPsswordResetClick();
    void btnSettingLogOnCSVPasswordSetClick();
    void LabelBacckdoorClick();
    void LabelHidennresertClick();

    // ---- Transfer (transfer/) ---------------------------------------------
    void MenuFileSavePasswordClick();
    std::optional<std::string> AskTakeOutPassword();
    void MenuFileOpenPasswordClick();
    void MenuFileBackupClick();
    // Rows of another program's CSV appended to the register list, and the
    // list written as a CSV other programs read.
    void MenuFileOpenForeignClick();
    void MenuFileSaveForeignClick();
    void FileSaveMessage(const QString& fileName);
    void FileBackupMessage(const QString& fileName);

    // ---- Clipboard clearing, idle lock, find as you type, expiry marks ------
    // (app/safety_settings.cpp, app/clipboard_clear.cpp, app/idle_lock.cpp,
    // input/find_as_you_type.cpp, sites/expiry_marks.cpp)
    void MenuEditClipboardClearClick();
    void MenuEditIdleLockClick();
    // "Settings" "ClipboardClearSeconds" and "IdleLockSeconds" in force.
    int clipboardClearSeconds() const { return clipboardClearSeconds_; }
    int idleLockSeconds() const { return idleLockSeconds_; }
    // Seconds until a copied password leaves the clipboard; 0 when none waits.
    int clipboardSecondsLeft() const { return clipboardSecondsLeft_; }
    // Takes a copied password off the clipboard now, if it is still there.
    void ClearCopiedPassword();
    // Returns to the locked state of a start with a logon password.
    void LockList();
    // True while the list is locked after a time without input.
    bool idleLocked() const { return idleLocked_; }
    // What find as you type has collected on the input list.
    const QString& findTyped() const { return findTyped_; }

    // ---- Controls ---------------------------------------------------------
    QTabWidget* PageControlLeft = nullptr;
    QWidget* PageControlLeftTab01Input = nullptr;
    QWidget* PageControlLeftTab02Regster = nullptr;
    QWidget* PanelPageControlLeftTab03OwnPassword = nullptr;
    QStatusBar* StatusBarMain = nullptr;
    QLabel* Label11 = nullptr;

    QMenuBar* MainMenu1 = nullptr;
    QMenu* MenuFileTop = nullptr;
    QMenu* MenuEditTop = nullptr;
    QMenu* MenuOthetTop = nullptr;
    QAction* MenuFileBackup = nullptr;
    QAction* MenuFileOpenPassword = nullptr;
    QAction* MenuFileSavePassword = nullptr;
    QAction* MenuFileOpenForeign = nullptr;
    QAction* MenuFileSaveForeign = nullptr;
    QAction* MenuFileClose = nullptr;
    QAction* MeneEditThisPosition = nullptr;
    QAction* MenuEditCheckBox = nullptr;
    QAction* MenuEditInitiakize = nullptr;
    QAction* MenuOptherThisProgram = nullptr;
    QAction* MenuOtherVersion = nullptr;
    QAction* MenuOtherExample = nullptr;
    QAction* MenuEditClipboardClear = nullptr;
    QAction* MenuEditIdleLock = nullptr;
    QLabel* LabelClipboardClear = nullptr;  // seconds until the copied password is cleared

    // The input tab also offers SetPanelWidth(int) / PanelWidth() for the
    // width of its left panel PanelTab01Input.
    std::unique_ptr<InputTab> input;
    std::unique_ptr<RegisterTab> reg;
    std::unique_ptr<PasswordTab> pwd;
    TAboutBox* AboutBox = nullptr;
    TInfoMessageForm* InfoMessageForm = nullptr;

    // Window sizes of the tabs.
    static constexpr int kRegisterTabWidth = 1000, kRegisterTabHeight = 700;
    static constexpr int kPasswordTabWidth = 700, kPasswordTabHeight = 680;
    static constexpr int kLockedSize = 450;

    // Sizes the window (outer frame excluded) and the input tab's left panel.
    void SizeWindow(int width, int height);
    void SetPanelWidth(int width);
    int PanelWidth() const;
    // Applies the stored input-tab size and panel width.
    void ApplyInputTabGeometry();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void BuildTabs();
    void Initialize();
    void TextInitialize();
    void DecodedTextInitialize();
    void ListBoxInitialize();
    void RadioGroupInitialize();
    void ApplyWindowFont();
    void EndAtStart();
    // Makes a page current without running the tab-change handler.
    void ShowPage(QWidget* page);
    bool CopyToResetFile();
    // The in-memory part of creating a data file: new stamp, default geometry and settings.
    void ResetForNewFile();
    // ResetForNewFile, then one atomic write that erases the sections (in
    // the order given) and writes a fresh skeleton; false (reported) on failure.
    bool RewriteAsNewFile(const std::vector<std::string>& eraseSections);

    // Defined in the folders that build each tab.
    void BuildInputTab(QWidget* page);
    void BuildRegisterTab(QWidget* page);
    // The register list, the working copy of the site list, exists from the
    // start; the rest of the register tab is built with the page.
    void PrepareRegisterList(QWidget* page);
    void BuildPasswordTab(QWidget* page);
    // Key handling of each tab's edit boxes; true when the event was used.
    bool InputTabKeyFilter(QObject* watched, QKeyEvent* event);
    bool RegisterTabKeyFilter(QObject* watched, QKeyEvent* event);
    bool PasswordTabKeyFilter(QObject* watched, QKeyEvent* event);

    // ---- transfer additions (transfer/transfer_commands.cpp) ----------------
    // True on the register tab; elsewhere the user is told that the command
    // works only there.
    bool OnRegisterTab();
    // Asks for the take-out password; true when one is set, the data file
    // exists and the answer matches (no password set, or a wrong answer, has
    // been reported).
    bool TakeOutPasswordAccepted();
    // Writes an export file the user named (atomic, 0600) and tells the
    // user: the saved message, or why nothing was written.
    void SaveExportText(const std::string& text, const std::string& target);

    // ---- access additions (access/logon.cpp) ------------------------------
    // Wires the logon entry group of the input tab to its handlers.
    void ConnectLogonGroup();
    // Stores both passwords through PutIni. On a failed write the user is
    // told (MsgPasswordStoreFailed) and false is returned; the caller then
    // leaves the passwords in memory as they were.
    bool StorePasswords(const std::string& logon, const std::string& takeOut);
    void ReleaseBothPasswords();

    // ---- safety additions (app/safety_settings.cpp and the files named above)
    void SetUpSafetyFeatures();
    void SetUpInputWatcher();
    void ShowSafetySettings();  // menu check marks and captions
    void SetSafetySettings(int clipboardClearSeconds, int idleLockSeconds);
    void StartClipboardClear(const QString& copied);
    void ClipboardClearTick();
    void ShowClipboardCountdown();
    void RearmIdleLock();
    void IdleLockTimeout();
    // Fills the lists when the logon password is accepted.
    void RefillListsAtUnlock();
    bool FindAsYouTypeFilter(QEvent* event);
    void FindAsYouTypeAdd(const QString& text);
    void FindAsYouTypeSelect();
    void ResetFindAsYouType();

    std::unique_ptr<Timer> clipboardTimer_;
    std::unique_ptr<Timer> idleTimer_;
    std::unique_ptr<Timer> findTimer_;
    std::unique_ptr<TimerSource> ownTimers_;  // when the platform brings none
    QObject* inputWatcher_ = nullptr;
    int clipboardClearSeconds_ = store::kClipboardClearDefaultSeconds;
    int idleLockSeconds_ = store::kIdleLockDefaultSeconds;
    QString clipboardPending_;
    int clipboardSecondsLeft_ = 0;
    bool idleLocked_ = false;
    std::vector<std::string> heldRegisterLines_;
    std::vector<std::string> heldInputLines_;
    QString findTyped_;
    int findAnchor_ = 0;

    Platform& platform_;
    TextTable texts_;

    // Paths and stamps.
    std::string programFolder_;
    std::string dataFilePath_;
    std::string startStamp_;
    std::string fileStamp_;
    std::string dateStamp_;

    // Identity.
    MachineIdentity identity_;
    StoredBinding stored_;
    std::array<std::string, 5> rawBinding_;
    std::string recordKey_;
    std::string loggedOnUser_;

    // Passwords: current ones and the ones waiting to be stored by PutIni.
    std::string logonPassword_;
    std::string takeOutPassword_;
    std::string waitingLogonPassword_;
    std::string waitingTakeOutPassword_;

    Geometry geometry_;
    QString captionPrefix_ = QStringLiteral(" ");

    // Working lists of stored values.
    std::vector<std::string> readList_;
    std::vector<std::string> storedList_;
    std::vector<std::string> saveList_;

    ChosenSite chosen_;

    bool startComplete_ = false;
    bool listUnlocked_ = false;
    bool listChanged_ = false;
    bool recreate_ = false;
    bool shownOnce_ = false;
    bool endedAtStart_ = false;
    bool closing_ = false;
    bool switchingPage_ = false;
    QString lastWriteError_;

    friend struct InputTab;
    friend struct RegisterTab;
    friend struct PasswordTab;
};

}  // namespace bm
