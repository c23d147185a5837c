/*
 * Builds the register tab and carries out its edits of the site list. PrepareRegisterList makes
 * the list early, and BuildRegisterTab lays out the buttons, the six edit boxes and the password
 * generator around it. The button handlers read the boxes through ReadRegisterFields and
 * EntryFitsStoredFormat before they touch any list. Add, change and delete apply the same line to
 * the register list and the input tab's list at the same position, inside QuietLists, so the lists
 * do not take their own selection changes for clicks. Moves change only the register list, and
 * LevelInputList copies it over before the next change or delete.
 */
#include "sites/register_tab.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

#include "app/edit_box.h"
#include "app/main_window.h"
#include "app/sentence_row.h"
#include "codec/random_words.h"
#include "input/input_tab.h"
#include "platform/qt_text.h"
#include "sites/cleaning.h"
#include "sites/entry_rules.h"
#include "sites/quiet_lists.h"
#include "sites/site_list_box.h"
#include "sites/site_record.h"
#include "sites/tab_stop_delegate.h"

namespace bm {

// checkedId is -1 while no type button is checked, and that reads as the first type; the ids 0 to
// 3 are the button positions given in BuildRegisterTab.
int RegisterTab::PasswordTypeIndex() const {
    const int id = rbgPwdTypeItems->checkedId();
    return id < 0 ? 0 : id;
}

namespace {

// ---------------------------------------------------------------------------
// Building

constexpr int kLeftPanelWidth = 500;
// The left panel's design size; the scroll area around it shows scroll bars when the tab is
// smaller than this.
constexpr int kLeftPanelHeight = 634;

// The panel's widgets have no layout, so the label is placed by hand and adjustSize gives it the
// size of its text; name, when given, becomes its object name.
QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y, const char* name = nullptr) {
    auto* l = new QLabel(text, parent);
    if (name) l->setObjectName(QString::fromLatin1(name));
    l->move(x, y);
    l->adjustSize();
    return l;
}

// The colour goes through the palette's window text role; only bold text changes the width, so
// only then is the size taken again.
QLabel* Red(QLabel* l, bool bold = false) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    l->setPalette(p);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->adjustSize();
    }
    return l;
}

QLabel* Bold(QLabel* l) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->adjustSize();
    return l;
}

// Buttons are placed at a fixed geometry; setAutoDefault(false) keeps a button from becoming the
// default button that Enter would press.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(geometry);
    b->setAutoDefault(false);
    return b;
}

enum class SmallKind { Copy, Paste, Clear };

// The accessible name and tool tip join the field name and the action, so the clear button of the
// URL box is named URL followed by を消去.
QToolButton* MakeSmallButton(QWidget* parent, const char* name, SmallKind kind,
                             const QString& fieldName, QRect geometry) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(geometry);
    QString caption, action;
    switch (kind) {
        case SmallKind::Copy:
            caption = QStringLiteral("ｺﾋﾟｰ");
            action = QStringLiteral("をクリップボードへコピー");
            break;
        case SmallKind::Paste:
            caption = QStringLiteral("貼付");
            action = QStringLiteral("にクリップボードから貼り付け");
            break;
        case SmallKind::Clear:
            caption = QStringLiteral("消去");
            action = QStringLiteral("を消去");
            break;
    }
    // Short captions rather than theme icons: they read the same on every
    // desktop, and looking icons up in the theme slows the start.
    b->setText(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAccessibleName(fieldName + action);
    b->setToolTip(fieldName + action);
    // Tab focus only: a mouse click on the button does not take the focus away from the edit box
    // the user is in.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

// ---------------------------------------------------------------------------
// Reading the edit boxes

enum class EditMode { Add, Change };

// Reads and cleans the six edit boxes as add or change does; nullopt (the
// user told) when a box holds a character the code page cannot hold or a
// required field is empty after cleaning. Empty optional fields get the
// empty-field marker.
std::optional<SiteRecord> ReadRegisterFields(TAMainForm& form, EditMode mode) {
    // Every box is converted first, in the order listed; the first box holding a character outside
    // code page 932 stops the read, and its field name and the offending text go into the message.
    const RegisterTab& r = *form.reg;
    struct Source {
        QLineEdit* edit;
        EntryField field;
        std::string* out;
    };
    SiteRecord raw;
    const Source sources[] = {
        {r.EditRegisterSiteName, EntryField::kSiteName, &raw.siteName},
        {r.EditRegisterURL, EntryField::kUrl, &raw.url},
        {r.EditRegisterIDUser, EntryField::kId, &raw.id},
        {r.EditRegisterPassword, EntryField::kPassword, &raw.password},
        {r.EditRegisterExpiration, EntryField::kExpiration, &raw.expiration},
        {r.EditRegisterAux, EntryField::kAux, &raw.aux},
    };
    for (const Source& s : sources) {
        QString bad;
        std::optional<std::string> bytes = toCp932(s.edit->text(), &bad);
        if (!bytes) {
            form.NormalMessage(
                form.Text(TextId::MsgFieldNotCp932).arg(EntryFieldName(s.field), bad));
            return std::nullopt;
        }
        *s.out = std::move(*bytes);
    }

    // Add removes every blank; change removes tabs, spaces, commas and angle brackets but keeps
    // inner ideographic spaces. Whatever the mode, the site name only loses blanks at its ends and
    // the ID only bytes 0 to 32 at its ends; an ASCII space left inside either is refused later by
    // CheckEntry as a separator.
    auto clean = mode == EditMode::Add ? &StripFieldBlanks : &StripFieldSeparators;
    SiteRecord rec;
    rec.siteName = TrimBlanks(raw.siteName);
    rec.id = Trim(raw.id);
    rec.password = clean(raw.password);
    rec.url = clean(raw.url);
    rec.expiration = clean(raw.expiration);
    rec.aux = clean(raw.aux);

    // Tested after cleaning, so a site name of spaces only counts as empty.
    if (rec.siteName.empty() || rec.id.empty() || rec.password.empty()) {
        form.NormalMessage(form.Text(mode == EditMode::Add ? TextId::MsgAddIncomplete
                                                           : TextId::MsgChangeIncomplete));
        return std::nullopt;
    }
    // Empty optional fields get the marker, so that no field of the entry is empty; CheckEntry's
    // empty-field test then passes them.
    const std::string& mark = form.TextBytes(TextId::EmptyFieldMark);
    for (std::string* optional : {&rec.url, &rec.expiration, &rec.aux})
        if (optional->empty()) *optional = mark;
    return rec;
}

// The checks that keep the entry whole in the lists and the data file;
// false (the user told) when the entry would not stay whole.
bool EntryFitsStoredFormat(TAMainForm& form, const SiteRecord& rec, EditMode mode) {
    // CheckEntry returns its first problem only, so each attempt shows one message at most.
    const std::optional<EntryProblem> problem = CheckEntry(rec, form.recordKey(), form.fileStamp());
    if (!problem) return true;
    const QString field = problem->field ? EntryFieldName(*problem->field) : QString();
    switch (problem->kind) {
        case EntryProblemKind::kEmpty:
            form.NormalMessage(form.Text(mode == EditMode::Add ? TextId::MsgAddIncomplete
                                                               : TextId::MsgChangeIncomplete));
            break;
        case EntryProblemKind::kInvalidText:
            form.NormalMessage(form.Text(TextId::MsgFieldNotCp932).arg(field, QStringLiteral("?")));
            break;
        case EntryProblemKind::kSeparator:
            form.NormalMessage(form.Text(TextId::MsgFieldHasSeparator).arg(field));
            break;
        case EntryProblemKind::kLeadingQuote:
            form.NormalMessage(form.Text(TextId::MsgFieldLeadingQuote).arg(field));
            break;
        // excessBytes tells the user how many bytes must go for the entry to fit.
        case EntryProblemKind::kTooLong:
            form.NormalMessage(form.Text(TextId::MsgEntryTooLong)
                                   .arg(static_cast<qulonglong>(problem->excessBytes)));
            break;
    }
    return false;
}

// Runs `fn` with the program's own selection changes not taken for clicks.
template <typename Fn>
void Quietly(TAMainForm& form, Fn fn) {
    QuietLists quiet(form);
    fn();
}

// Position of the first selected line, -1 when none.
int SelectedRow(const QListWidget* box) {
    // The list is in single-selection mode, so at most one line is selected; the scan makes one
    // pass over the lines.
    for (int i = 0; i < box->count(); ++i)
        if (box->item(i)->isSelected()) return i;
    return -1;
}

// Removes a line; a selected line goes with its selection (nothing is
// selected afterwards), another selected line stays selected.
void RemoveRow(QListWidget* box, int row) {
    // The selection state is read before takeItem, since the item leaves the list with it; for a
    // row outside the list item(row) is null and so is what takeItem returns, which delete
    // accepts.
    const bool wasSelected = box->item(row) && box->item(row)->isSelected();
    delete box->takeItem(row);
    if (wasSelected) box->clearSelection();
}

// Selects one line (or none for -1).
void SelectRow(QListWidget* box, int row) {
    // Clearing first leaves at most the one line selected; setCurrentRow also makes it the current
    // line, from which arrow keys go on.
    box->clearSelection();
    if (row < 0 || row >= box->count()) return;
    box->setCurrentRow(row);
    box->item(row)->setSelected(true);
}

// After a move the input list runs behind the register list; change and
// delete address both by position, so they bring it level first.
void LevelInputList(TAMainForm& form) {
    // The input list is rewritten only when its lines differ, so a list already level keeps its
    // items and selection.
    const std::vector<std::string> lines = SiteLines(form.reg->ListBoxRegisterSite);
    if (SiteLines(form.input->ListBoxTargetSite) == lines) return;
    Quietly(form, [&] { SetSiteLines(form.input->ListBoxTargetSite, lines); });
}

QString FromBytes(const std::string& bytes) {
    return fromCp932(bytes);
}

}  // namespace

// The names used in the messages about a field and in the small buttons' tool tips; the final
// return is reached only for a value outside the enumeration.
QString EntryFieldName(EntryField field) {
    switch (field) {
        case EntryField::kSiteName:
            return QStringLiteral("サイト名");
        case EntryField::kUrl:
            return QStringLiteral("URL");
        case EntryField::kId:
            return QStringLiteral("ID（ ユーザ名 ）");
        case EntryField::kPassword:
            return QStringLiteral("パスワード");
        case EntryField::kExpiration:
            return QStringLiteral("パスワード有効期限");
        case EntryField::kAux:
            return QStringLiteral("補助項目");
    }
    return {};
}

// ---------------------------------------------------------------------------

void TAMainForm::PrepareRegisterList(QWidget* page) {
    // reg is made here because BuildRegisterTab reads it and places this list, so this must run
    // first; the list exists even while the register page is unbuilt.
    reg = std::make_unique<RegisterTab>();
    RegisterTab& t = *reg;
    // Placed into the page's layout when the page is built.
    t.ListBoxRegisterSite = new QListWidget(page);
    t.ListBoxRegisterSite->setObjectName(QStringLiteral("ListBoxRegisterSite"));
    t.ListBoxRegisterSite->setAccessibleName(QStringLiteral("登録サイト一覧"));
    t.ListBoxRegisterSite->setSelectionMode(QAbstractItemView::SingleSelection);
    UseSiteListColumns(t.ListBoxRegisterSite, SiteListFont(font()));

    // A selection the user makes (mouse or keyboard) is a click on the list.
    connect(t.ListBoxRegisterSite, &QListWidget::itemSelectionChanged, this, [this] {
        // Selection changes the program makes happen inside QuietLists and are skipped here.
        if (!reg->quietSelection) ListBoxRegisterSiteClick();
    });
    // A click on the line already selected changes no selection, so itemClicked is wired too; a
    // click that does change the selection runs the handler twice, which only sets the same texts
    // again.
    connect(t.ListBoxRegisterSite, &QListWidget::itemClicked, this,
            [this] { ListBoxRegisterSiteClick(); });
}

void TAMainForm::BuildRegisterTab(QWidget* page) {
    RegisterTab& t = *reg;

    // Left: the designed panel, scrolled when the window is smaller than it;
    // right: the register list, which takes the rest. Nothing here may set a
    // minimum size on the window, which other tabs size smaller.
    auto* pageLayout = new QHBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Horizontal, page);
    splitter->setObjectName(QStringLiteral("SplitterRegister"));
    // Neither side can be dragged shut; the minimum widths of 40 on both sides stay small, so the
    // window can still be narrowed for other tabs.
    splitter->setChildrenCollapsible(false);
    pageLayout->addWidget(splitter);

    t.PanelRegisterLeft = new QWidget;
    t.PanelRegisterLeft->setObjectName(QStringLiteral("PanelRegisterLeft"));
    t.PanelRegisterLeft->resize(kLeftPanelWidth, kLeftPanelHeight);
    auto* leftScroll = new QScrollArea;
    leftScroll->setObjectName(QStringLiteral("ScrollRegisterLeft"));
    leftScroll->setFrameShape(QFrame::NoFrame);
    leftScroll->setWidget(t.PanelRegisterLeft);
    leftScroll->setMinimumWidth(40);
    t.PanelRegisterRight = new QWidget;
    t.PanelRegisterRight->setObjectName(QStringLiteral("PanelRegisterRight"));
    t.PanelRegisterRight->setMinimumWidth(40);
    splitter->addWidget(leftScroll);
    splitter->addWidget(t.PanelRegisterRight);
    // On a resize only the list side grows or shrinks; the panel side keeps its width.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // The left side starts 4 pixels wider than the panel, and the list takes the rest of
    // kRegisterTabWidth.
    splitter->setSizes({kLeftPanelWidth + 4, kRegisterTabWidth - kLeftPanelWidth});

    QWidget* left = t.PanelRegisterLeft;

    // ---- Buttons ----
    t.btnRegisterClose =
        MakeButton(left, "btnRegisterClose", QStringLiteral("終了"), {8, 8, 49, 25});
    t.btnRegisterClear =
        MakeButton(left, "btnRegisterClear", QStringLiteral("クリア"), {64, 8, 49, 25});
    t.btnRegister = MakeButton(left, "btnRegister", QStringLiteral("新規追加"), {120, 8, 81, 25});
    t.btnRegsisterSave = MakeButton(left, "btnRegsisterSave",
                                    QStringLiteral("登録サイト一覧の保存"), {208, 8, 153, 25});
    t.btnRegisterCorrect =
        MakeButton(left, "btnRegisterCorrect", QStringLiteral("登録内容変更"), {120, 40, 81, 25});
    t.btnDelete = MakeButton(left, "btnDelete", QStringLiteral("削除"), {208, 40, 49, 25});
    t.btnRegsistertemporallyChange =
        MakeButton(left, "btnRegsistertemporallyChange", QStringLiteral("一時的に行順序の変更"),
                   {264, 40, 153, 25});

    Sentence(left, 8, 76,
             {new QLabel(QStringLiteral("キー・ロガー対策には    ")),
              Bold(new QLabel(QStringLiteral("スクリーン・キーボード"))),
              new QLabel(QStringLiteral("をお使いください。"))});

    // ---- The six edit boxes ----
    struct Row {
        QLineEdit** edit;
        QLabel** label;
        const char* editName;
        const char* labelName;
        QString caption;
        QString initial;
        bool required;
        bool inputMethod;
        int y;
    };
    // The site name row at 100 leaves room for the example label at 122 before the URL row at 144;
    // the other rows follow every 32 pixels, and each label sits 4 pixels lower to line up with
    // the text of its box.
    const Row rows[] = {
        {&t.EditRegisterSiteName, &t.LabelRegisterSiteName, "EditRegisterSiteName",
         "LabelRegisterSiteName", QStringLiteral("サイト名： "),
         QStringLiteral("楽市楽座ショッピング"), true, true, 100},
        {&t.EditRegisterURL, &t.LabelRegisterURL, "EditRegisterURL", "LabelRegisterURL",
         QStringLiteral("URL："), QStringLiteral("https://www.rakuichi-rakuza.example.jp/"), false,
         false, 144},
        {&t.EditRegisterIDUser, &t.LabelRegisterIDUser, "EditRegisterIDUser", "LabelRegisterIDUser",
         QStringLiteral("ID（ ユーザ名 ）： "), QStringLiteral("TaroExample"), true, false, 176},
        {&t.EditRegisterPassword, &t.LabelRegisterPassword, "EditRegisterPassword",
         "LabelRegisterPassword", QStringLiteral("パスワード： "), QStringLiteral("739104"), true,
         false, 208},
        {&t.EditRegisterAux, &t.LabelRegisterAux, "EditRegisterAux", "LabelRegisterAux",
         QStringLiteral("補助項目"), QStringLiteral("銀行の口座番号、２番目のパスワード、メモ等"),
         false, true, 240},
        {&t.EditRegisterExpiration, &t.LabelRegisterExpiration, "EditRegisterExpiration",
         "LabelRegisterExpiration", QStringLiteral("パスワード有効期限"),
         QStringLiteral("99/12/31"), false, false, 272},
    };
    for (const Row& row : rows) {
        auto* edit = new QLineEdit(row.initial, left);
        edit->setCursorPosition(0);  // a long initial text shows its beginning
        edit->setObjectName(QString::fromLatin1(row.editName));
        edit->setGeometry(160, row.y, 240, 24);
        SetInputMethod(edit, row.inputMethod);
        SelectTextOnFocus(edit);
        // Installs the form as each box's event filter, so the form sees the box's key presses
        // before the box does.
        edit->installEventFilter(this);
        auto* label = MakeLabel(left, row.caption, 8, row.y + 4, row.labelName);
        label->setBuddy(edit);
        // A bold red asterisk between the label at x 8 and the box at x 160 marks a required
        // field.
        if (row.required) Red(MakeLabel(left, QStringLiteral("*"), 148, row.y + 4), true);
        *row.edit = edit;
        *row.label = label;
    }
    t.LabelRegisterSiteNameExample = MakeLabel(left, QStringLiteral("（ 例：「楽屋ネット」）"), 8,
                                               122, "LabelRegisterSiteNameExample");
    Sentence(left, 160, 302,
             {Red(new QLabel(QStringLiteral("*")), true), new QLabel(QStringLiteral(" 必須"))});

    // ---- Small copy / paste / clear buttons ----
    const auto small = [&](const char* name, SmallKind kind, EntryField field, int x, int y) {
        return MakeSmallButton(left, name, kind, EntryFieldName(field), {x, y, 30, 24});
    };
    // Only URL, auxiliary and expiration get a clear button; the three required fields get copy
    // and paste only.
    t.sbRegisterSitenameCOPY =
        small("sbRegisterSitenameCOPY", SmallKind::Copy, EntryField::kSiteName, 404, 100);
    t.sbRegisterSitenamePaste =
        small("sbRegisterSitenamePaste", SmallKind::Paste, EntryField::kSiteName, 436, 100);
    t.sbRegisterURLCOPY = small("sbRegisterURLCOPY", SmallKind::Copy, EntryField::kUrl, 404, 144);
    t.sbRegisterURLPaste =
        small("sbRegisterURLPaste", SmallKind::Paste, EntryField::kUrl, 436, 144);
    t.sbRegisterURLClear =
        small("sbRegisterURLClear", SmallKind::Clear, EntryField::kUrl, 468, 144);
    t.sbRegisterIDUserCOPY =
        small("sbRegisterIDUserCOPY", SmallKind::Copy, EntryField::kId, 404, 176);
    t.sbRegisterIDUserPaste =
        small("sbRegisterIDUserPaste", SmallKind::Paste, EntryField::kId, 436, 176);
    t.sbRegisterPasswordCOPY =
        small("sbRegisterPasswordCOPY", SmallKind::Copy, EntryField::kPassword, 404, 208);
    t.sbRegisterPasswordPaste =
        small("sbRegisterPasswordPaste", SmallKind::Paste, EntryField::kPassword, 436, 208);
    t.sbRegisterAuxCOPY = small("sbRegisterAuxCOPY", SmallKind::Copy, EntryField::kAux, 404, 240);
    t.sbRegisterAuxPaste =
        small("sbRegisterAuxPaste", SmallKind::Paste, EntryField::kAux, 436, 240);
    t.sbRegisterAuxClear =
        small("sbRegisterAuxClear", SmallKind::Clear, EntryField::kAux, 468, 240);
    t.sbRegisterExpirationCOPY =
        small("sbRegisterExpirationCOPY", SmallKind::Copy, EntryField::kExpiration, 404, 272);
    t.sbRegisterExpirationPaste =
        small("sbRegisterExpirationPaste", SmallKind::Paste, EntryField::kExpiration, 436, 272);
    t.sbRegisterExpirationClear =
        small("sbRegisterExpirationClear", SmallKind::Clear, EntryField::kExpiration, 468, 272);

    MakeLabel(left, QStringLiteral("誤って、「　変更　／　削除 」した場合、 "), 8, 326);
    Sentence(left, 24, 346,
             {Bold(new QLabel(QStringLiteral("【 登録サイト一覧の保存 】 "))),
              Red(new QLabel(QStringLiteral("しないで ")), true),
              new QLabel(QStringLiteral("終了してください。"))});

    // ---- Password generator ----
    t.GroupBoxGeneratePassword =
        new QGroupBox(QStringLiteral("  パスワードの生成オプション "), left);
    t.GroupBoxGeneratePassword->setObjectName(QStringLiteral("GroupBoxGeneratePassword"));
    t.GroupBoxGeneratePassword->setGeometry(8, 372, 484, 116);
    QWidget* gen = t.GroupBoxGeneratePassword;
    t.btnGeneratePassword =
        MakeButton(gen, "btnGeneratePassword", QStringLiteral("ﾊﾟｽﾜｰﾄﾞ生成"), {8, 22, 97, 25});
    t.udLength = new QSpinBox(gen);
    t.udLength->setObjectName(QStringLiteral("udLength"));
    t.udLength->setRange(0, 100);
    t.udLength->setSingleStep(1);
    t.udLength->setWrapping(false);
    t.udLength->setValue(18);
    t.udLength->setGeometry(236, 22, 57, 25);
    // The spin box's own line edit is looked up by type so that it can carry a name; the lookup
    // may find none, hence the test.
    t.edtLength = t.udLength->findChild<QLineEdit*>();
    if (t.edtLength) t.edtLength->setObjectName(QStringLiteral("edtLength"));
    t.LabelLength = MakeLabel(gen, QStringLiteral("ﾊﾟｽﾜ-ﾄﾞの文字数："), 116, 27, "LabelLength");
    t.LabelLength->setBuddy(t.udLength);
    t.CheckBoxLowercase = new QCheckBox(QStringLiteral("小文字のみ"), gen);
    t.CheckBoxLowercase->setObjectName(QStringLiteral("CheckBoxLowercase"));
    t.CheckBoxLowercase->move(308, 26);
    t.CheckBoxLowercase->adjustSize();

    t.rbgPwdType = new QGroupBox(QStringLiteral("  生成文字の型  "), gen);
    t.rbgPwdType->setObjectName(QStringLiteral("rbgPwdType"));
    t.rbgPwdType->setGeometry(8, 54, 468, 54);
    // The group keeps the four type buttons exclusive; each button's id is its position, which is
    // what PasswordTypeIndex returns.
    t.rbgPwdTypeItems = new QButtonGroup(t.rbgPwdType);
    auto* grid = new QGridLayout(t.rbgPwdType);
    const QString typeCaptions[] = {QStringLiteral("英数に特殊文字"), QStringLiteral("英字のみ"),
                                    QStringLiteral("数字のみ"), QStringLiteral("英数字")};
    QRadioButton* typeButtons[4] = {};
    for (int i = 0; i < 4; ++i) {
        auto* rb = new QRadioButton(typeCaptions[i], t.rbgPwdType);
        rb->setObjectName(QStringLiteral("rbgPwdTypeItem%1").arg(i));
        t.rbgPwdTypeItems->addButton(rb, i);
        grid->addWidget(rb, 0, i);
        typeButtons[i] = rb;
    }
    // The first type is checked from the start, so checkedId is 0 until the user picks another.
    typeButtons[0]->setChecked(true);

    // ---- Advice ----
    t.GroupBoxIdPasswordAdvice =
        new QGroupBox(QStringLiteral("　ＩＤ と パスワードについて　　"), left);
    t.GroupBoxIdPasswordAdvice->setObjectName(QStringLiteral("GroupBoxIdPasswordAdvice"));
    t.GroupBoxIdPasswordAdvice->setGeometry(8, 496, 484, 130);
    QWidget* adv = t.GroupBoxIdPasswordAdvice;
    MakeLabel(adv, QStringLiteral("生成したパスワードを、さらに変更して安全なものにして下さい。  "),
              12, 24);
    auto* pastePicture = new QLabel(adv);
    pastePicture->setText(QStringLiteral("［貼付］"));  // the caption of the paste buttons
    pastePicture->setAccessibleName(QStringLiteral("貼り付けボタン"));
    Sentence(adv, 12, 48,
             {new QLabel(QStringLiteral("サイト側から指定されたパスワードは　")), pastePicture,
              new QLabel(QStringLiteral("で貼り付けてください。 "))});
    Sentence(adv, 12, 72,
             {new QLabel(QStringLiteral("保険証書等では、パスワードは不要ですが、項目としては")),
              Red(new QLabel(QStringLiteral("必須")), true), new QLabel(QStringLiteral("なので"))});
    MakeLabel(
        adv,
        QStringLiteral(
            "サイト側で不要な項目には、適当なダミーデータ（ 例：xxxxxxxx ）を入れてください。"),
        12, 96);

    // ---- The register list ----
    auto* right = new QVBoxLayout(t.PanelRegisterRight);
    right->setContentsMargins(0, 4, 4, 4);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(new QLabel(QStringLiteral("対象となるサイトの該当行（")));
    top->addWidget(Red(new QLabel(QStringLiteral("↓")), true));
    top->addWidget(new QLabel(QStringLiteral("）をクリックしてください ")));
    top->addSpacing(12);
    // The arrow buttons sit in a layout, so their geometry is left empty here and setFixedSize
    // below gives them 32 × 25.
    t.btnRegsiterMoveUp =
        MakeButton(t.PanelRegisterRight, "btnRegsiterMoveUp", QStringLiteral("▲"), {});
    t.btnRegsiterMoveDown =
        MakeButton(t.PanelRegisterRight, "btnRegsiterMoveDown", QStringLiteral("▼"), {});
    t.btnRegsiterMoveUp->setAccessibleName(QStringLiteral("選択した行を上へ移動"));
    t.btnRegsiterMoveDown->setAccessibleName(QStringLiteral("選択した行を下へ移動"));
    for (QPushButton* b : {t.btnRegsiterMoveUp, t.btnRegsiterMoveDown}) {
        b->setFixedSize(32, 25);
        top->addWidget(b);
    }
    top->addStretch();
    right->addLayout(top);
    // Stretch 1 gives the list all the height left under the top row.
    right->addWidget(t.ListBoxRegisterSite, 1);

    // ---- Keyboard order: as the controls stand, top to bottom ----
    QWidget* order[] = {t.btnRegisterClose,
                        t.btnRegisterClear,
                        t.btnRegister,
                        t.btnRegsisterSave,
                        t.btnRegisterCorrect,
                        t.btnDelete,
                        t.btnRegsistertemporallyChange,
                        t.EditRegisterSiteName,
                        t.sbRegisterSitenameCOPY,
                        t.sbRegisterSitenamePaste,
                        t.EditRegisterURL,
                        t.sbRegisterURLCOPY,
                        t.sbRegisterURLPaste,
                        t.sbRegisterURLClear,
                        t.EditRegisterIDUser,
                        t.sbRegisterIDUserCOPY,
                        t.sbRegisterIDUserPaste,
                        t.EditRegisterPassword,
                        t.sbRegisterPasswordCOPY,
                        t.sbRegisterPasswordPaste,
                        t.EditRegisterAux,
                        t.sbRegisterAuxCOPY,
                        t.sbRegisterAuxPaste,
                        t.sbRegisterAuxClear,
                        t.EditRegisterExpiration,
                        t.sbRegisterExpirationCOPY,
                        t.sbRegisterExpirationPaste,
                        t.sbRegisterExpirationClear,
                        t.btnGeneratePassword,
                        t.udLength,
                        t.CheckBoxLowercase,
                        typeButtons[0],
                        t.btnRegsiterMoveUp,
                        t.btnRegsiterMoveDown,
                        t.ListBoxRegisterSite};
    // Each pair of neighbours is chained, so Tab follows the array from the close button down to
    // the list.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);

    // ---- Handlers ----
    connect(t.btnRegisterClose, &QPushButton::clicked, this, [this] { btnRegisterCloseClick(); });
    connect(t.btnRegisterClear, &QPushButton::clicked, this, [this] { btnRegisterClearClick(); });
    connect(t.btnRegister, &QPushButton::clicked, this, [this] { btnRegisterClick(); });
    connect(t.btnRegsisterSave, &QPushButton::clicked, this, [this] { btnRegsisterSaveClick(); });
    connect(t.btnRegisterCorrect, &QPushButton::clicked, this,
            [this] { btnRegisterCorrectClick(); });
    connect(t.btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    connect(t.btnRegsistertemporallyChange, &QPushButton::clicked, this,
            [this] { btnRegsistertemporallyChangeClick(); });
    connect(t.btnRegsiterMoveUp, &QPushButton::clicked, this, [this] { btnRegsiterMoveUpClick(); });
    connect(t.btnRegsiterMoveDown, &QPushButton::clicked, this,
            [this] { btnRegsiterMoveDownClick(); });
    connect(t.btnGeneratePassword, &QPushButton::clicked, this,
            [this] { btnGeneratePasswordClick(); });
    // Copy puts the box's whole text on the clipboard (a password with the
    // hint that keeps it out of clipboard histories); paste replaces the
    // whole text; clear empties the box and puts the focus into it.
    const auto copy = [this](QToolButton* b, QLineEdit* e) {
        connect(b, &QToolButton::clicked, this, [this, e] {
            platform_.clipboard->SetText(e->text(), e == reg->EditRegisterPassword);
        });
    };
    const auto paste = [this](QToolButton* b, QLineEdit* e) {
        connect(b, &QToolButton::clicked, this,
                [this, e] { e->setText(platform_.clipboard->Text()); });
    };
    const auto clear = [this](QToolButton* b, QLineEdit* e) {
        connect(b, &QToolButton::clicked, this, [e] {
            e->clear();
            e->setFocus(Qt::OtherFocusReason);
        });
    };
    copy(t.sbRegisterSitenameCOPY, t.EditRegisterSiteName);
    paste(t.sbRegisterSitenamePaste, t.EditRegisterSiteName);
    copy(t.sbRegisterURLCOPY, t.EditRegisterURL);
    paste(t.sbRegisterURLPaste, t.EditRegisterURL);
    clear(t.sbRegisterURLClear, t.EditRegisterURL);
    copy(t.sbRegisterIDUserCOPY, t.EditRegisterIDUser);
    paste(t.sbRegisterIDUserPaste, t.EditRegisterIDUser);
    copy(t.sbRegisterPasswordCOPY, t.EditRegisterPassword);
    paste(t.sbRegisterPasswordPaste, t.EditRegisterPassword);
    copy(t.sbRegisterAuxCOPY, t.EditRegisterAux);
    paste(t.sbRegisterAuxPaste, t.EditRegisterAux);
    clear(t.sbRegisterAuxClear, t.EditRegisterAux);
    copy(t.sbRegisterExpirationCOPY, t.EditRegisterExpiration);
    paste(t.sbRegisterExpirationPaste, t.EditRegisterExpiration);
    clear(t.sbRegisterExpirationClear, t.EditRegisterExpiration);
}

bool TAMainForm::RegisterTabKeyFilter(QObject* watched, QKeyEvent* event) {
    // Only Return and Enter are handled, and only once the tab exists; every other key passes on
    // untouched.
    if (!reg || (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)) return false;
    const RegisterTab& t = *reg;
    // Enter moves through the six boxes in a cycle.
    const std::pair<QLineEdit*, QLineEdit*> cycle[] = {
        {t.EditRegisterSiteName, t.EditRegisterURL},
        {t.EditRegisterURL, t.EditRegisterIDUser},
        {t.EditRegisterIDUser, t.EditRegisterPassword},
        {t.EditRegisterPassword, t.EditRegisterAux},
        {t.EditRegisterAux, t.EditRegisterExpiration},
        {t.EditRegisterExpiration, t.EditRegisterSiteName},
    };
    for (const auto& [from, to] : cycle) {
        if (watched == from) {
            to->setFocus(Qt::OtherFocusReason);
            return false;  // the box still sees its Enter
        }
    }
    // An object other than the six boxes gets no focus change.
    return false;
}

// ---------------------------------------------------------------------------
// Editing the register list

void TAMainForm::btnRegisterClick() {
    // Only the first hundred stored entries are read back at start.
    if (!WithinEntryLimit(static_cast<std::size_t>(reg->ListBoxRegisterSite->count()) + 1)) {
        // Reached when the list already holds kMaxEntries lines, since one more would pass the
        // limit; the test runs before the boxes are read, so a full list refuses without checking
        // the entry.
        NormalMessage(Text(TextId::MsgTooManyEntries).arg(static_cast<qulonglong>(kMaxEntries)));
        return;
    }
    const std::optional<SiteRecord> rec = ReadRegisterFields(*this, EditMode::Add);
    // Reading and checking come before any list changes, so a refused entry leaves both lists as
    // they were.
    if (!rec || !EntryFitsStoredFormat(*this, *rec, EditMode::Add)) return;
    // One composed line goes to both lists, which keeps them equal line by line.
    const std::string line = ComposeDisplayLine(*rec, TextBytes(TextId::EmptyFieldMark));
    Quietly(*this, [&] {
        AppendSiteLine(reg->ListBoxRegisterSite, line);
        AppendSiteLine(input->ListBoxTargetSite, line);
    });
    listChanged_ = true;
}

void TAMainForm::btnRegisterCorrectClick() {
    QListWidget* box = reg->ListBoxRegisterSite;
    // An empty list returns without a message; with lines but none selected the user is asked to
    // select one.
    if (box->count() == 0) return;
    const int row = SelectedRow(box);
    if (row < 0) {
        NormalMessage(Text(TextId::MsgSelectLine));
        return;
    }
    const std::optional<SiteRecord> rec = ReadRegisterFields(*this, EditMode::Change);
    if (!rec || !EntryFitsStoredFormat(*this, *rec, EditMode::Change)) return;
    const std::string line = ComposeDisplayLine(*rec, TextBytes(TextId::EmptyFieldMark));
    // Levelled before the replace: after a move, row could point at another entry in the input
    // list.
    LevelInputList(*this);
    Quietly(*this, [&] {
        ReplaceSiteLine(box, row, line);
        ReplaceSiteLine(input->ListBoxTargetSite, row, line);
    });
    NormalMessage(Text(TextId::MsgEntryChanged));
    listChanged_ = true;
}

void TAMainForm::btnDeleteClick() {
    QListWidget* box = reg->ListBoxRegisterSite;
    if (box->count() == 0) return;
    const int row = SelectedRow(box);
    if (row < 0) {
        NormalMessage(Text(TextId::MsgSelectLine));
        return;
    }
    // Levelled first for the same reason as change: both removals use one position.
    LevelInputList(*this);
    Quietly(*this, [&] {
        RemoveRow(box, row);
        RemoveRow(input->ListBoxTargetSite, row);
        // Deleting the entry at row 3 of 5 selects row 2; deleting row 0 leaves nothing selected,
        // RemoveRow having cleared the selection.
        if (box->count() > 0 && row > 0) SelectRow(box, row - 1);
    });
    listChanged_ = true;
}

namespace {

void MoveLine(TAMainForm& form, int step) {
    QListWidget* box = form.reg->ListBoxRegisterSite;
    if (box->count() == 0) return;
    const int row = SelectedRow(box);
    const int to = row + step;
    // A move past either end gets the same message as a missing selection: moving up from row 0
    // gives to -1, moving down from the last row gives count.
    if (row < 0 || to < 0 || to >= box->count()) {
        form.NormalMessage(form.Text(TextId::MsgSelectLine));
        return;
    }
    // The register list only: the input list keeps its order until the
    // lists are brought level.
    Quietly(form, [&] {
        // The item itself is reinserted, so its text, colour and tool tip move with it.
        QListWidgetItem* item = box->takeItem(row);
        box->insertItem(to, item);
        SelectRow(box, to);
    });
    form.SetListChanged(true);
}

}  // namespace

void TAMainForm::btnRegsiterMoveUpClick() {
    MoveLine(*this, -1);
}

void TAMainForm::btnRegsiterMoveDownClick() {
    MoveLine(*this, +1);
}

void TAMainForm::btnRegsistertemporallyChangeClick() {
    // With an empty register list nothing happens and the input page is not shown.
    if (reg->ListBoxRegisterSite->count() == 0) return;
    Quietly(*this,
            [&] { SetSiteLines(input->ListBoxTargetSite, SiteLines(reg->ListBoxRegisterSite)); });
    ApplyInputTabGeometry();
    ShowPage(PageControlLeftTab01Input);
}

void TAMainForm::btnRegisterClearClick() {
    RegisterEditClear();
    // Done quietly, so the cleared selection is not handled as a click on the list.
    Quietly(*this, [&] { reg->ListBoxRegisterSite->clearSelection(); });
}

void TAMainForm::ListBoxRegisterSiteClick() {
    // PrepareRegisterList makes the list before BuildRegisterTab makes the edit boxes, so a
    // selection can reach here before the page exists.
    EnsurePageBuilt(PageControlLeftTab02Regster);  // the edit boxes it fills
    QListWidget* box = reg->ListBoxRegisterSite;
    if (box->count() == 0) return;
    const int row = SelectedRow(box);
    if (row < 0) return;
    const std::vector<std::string> tokens = DisplayLineTokens(SiteLineAt(box, row));
    if (tokens.empty()) return;
    // A line with fewer tokens fills the boxes past its end with empty text instead of reading out
    // of range.
    const auto field = [&](std::size_t i) { return i < tokens.size() ? tokens[i] : std::string(); };
    // Tokens: expiration, site name, URL, ID, auxiliary, password.
    reg->EditRegisterSiteName->setText(FromBytes(Trim(TrimBlanks(field(1)))));
    reg->EditRegisterURL->setText(FromBytes(Trim(TrimBlanks(field(2)))));
    // The ID and password only lose bytes 0 to 32 at their ends; an ideographic space at either
    // end stays in the box.
    reg->EditRegisterIDUser->setText(FromBytes(Trim(field(3))));
    reg->EditRegisterPassword->setText(FromBytes(Trim(field(5))));
    reg->EditRegisterExpiration->setText(FromBytes(Trim(TrimBlanks(field(0)))));
    reg->EditRegisterAux->setText(FromBytes(Trim(TrimBlanks(field(4)))));
}

void TAMainForm::RegisterEditClear() {
    for (QLineEdit* e :
         {reg->EditRegisterSiteName, reg->EditRegisterURL, reg->EditRegisterIDUser,
          reg->EditRegisterPassword, reg->EditRegisterAux, reg->EditRegisterExpiration})
        e->clear();
}

void TAMainForm::btnGeneratePasswordClick() {
    const int length = reg->udLength->value();
    std::string word = MakeRandomWord(length + 1, reg->PasswordTypeIndex());
    // Lower-casing touches only the ASCII letters A to Z, byte by byte; other bytes stay as they
    // are.
    if (reg->CheckBoxLowercase->isChecked())
        for (char& c : word)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // fromLatin1 reads each byte of the word as one character.
    reg->EditRegisterPassword->setText(
        QString::fromLatin1(word.data(), static_cast<qsizetype>(word.size())));
}

// ---------------------------------------------------------------------------
// Lists

void TAMainForm::ListBoxAllClear() {
    // Both lists are emptied quietly, so the lost selection is not taken for a click.
    Quietly(*this, [&] {
        input->ListBoxTargetSite->clear();
        reg->ListBoxRegisterSite->clear();
    });
}

void TAMainForm::StringListAllClear() {
    readList_.clear();
    saveList_.clear();
    storedList_.clear();
}

std::string TAMainForm::ListBoxSelected(QListWidget* box) const {
    const int row = SelectedRow(box);
    // Empty when nothing is selected; otherwise the line of the first selected row.
    return row < 0 ? std::string() : SiteLineAt(box, row);
}

bool TAMainForm::CheckListBoxSelected(QListWidget* box) const {
    return SelectedRow(box) >= 0;
}

std::vector<std::string> TAMainForm::RegisterLines() const {
    return SiteLines(reg->ListBoxRegisterSite);
}

}  // namespace bm
