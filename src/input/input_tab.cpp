#include "input/input_tab.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/clickable_label.h"
#include "app/edit_box.h"
#include "app/main_window.h"
#include "input/url_rules.h"
#include "platform/qt_text.h"
#include "sites/cleaning.h"
#include "sites/quiet_lists.h"
#include "sites/register_tab.h"
#include "sites/site_list_box.h"
#include "sites/site_record.h"
#include "sites/tab_stop_delegate.h"

namespace bm {

void InputTab::SetPanelWidth(int width) {
    requestedPanelWidth = width;
    const QList<int> sizes = Splitter1->sizes();
    int total = sizes.value(0) + sizes.value(1);
    if (total <= 0) total = Splitter1->width() - Splitter1->handleWidth();
    total = std::max(total, width + 1);
    Splitter1->setSizes({width, total - width});
}

int InputTab::PanelWidth() const {
    // Once laid out the splitter knows the width the user dragged it to.
    const QList<int> sizes = Splitter1->sizes();
    if (PanelTab01Input->isVisible() && sizes.value(0) > 0) return sizes.value(0);
    return requestedPanelWidth;
}

namespace {

// The picture of the open-in-browser button: a globe with two meridians
// and the equator.
QIcon GlobeIcon() {
    QPixmap pm(36, 36);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1f, 0x5f, 0xa8), 2.5));
    p.setBrush(QColor(0xd8, 0xe8, 0xf8));
    p.drawEllipse(QRectF(3, 3, 30, 30));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(11, 3, 14, 30));
    p.drawLine(QPointF(3, 18), QPointF(33, 18));
    p.drawLine(QPointF(18, 3), QPointF(18, 33));
    p.end();
    return QIcon(pm);
}

// The splitter's handle, drawn silver. Painted here rather than by a style
// sheet: a style sheet on the splitter would give everything under it a
// font of its own instead of the window's.
class SilverHandle : public QSplitterHandle {
  public:
    using QSplitterHandle::QSplitterHandle;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xc0, 0xc0, 0xc0));
    }
};

class SilverSplitter : public QSplitter {
  public:
    using QSplitter::QSplitter;

  protected:
    QSplitterHandle* createHandle() override { return new SilverHandle(orientation(), this); }
};

QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y, const char* name) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->move(x, y);
    l->adjustSize();
    return l;
}

void SetBold(QWidget* w, int pixelSize = 0) {
    QFont f = w->font();
    f.setBold(true);
    if (pixelSize > 0) f.setPixelSize(pixelSize);
    w->setFont(f);
}

// Labels that read as one sentence, side by side on one line from (x, y):
// each starts where the one before ends, whatever the font's widths.
QWidget* Sentence(QWidget* parent, int x, int y, std::initializer_list<QLabel*> parts) {
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    for (QLabel* l : parts) {
        l->setParent(row);
        h->addWidget(l);
    }
    h->addStretch();
    row->move(x, y);
    row->adjustSize();
    return row;
}

void SetRed(QWidget* w) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    w->setPalette(p);
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, QRect geometry,
                        bool bold) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(geometry);
    b->setAutoDefault(false);
    if (bold) SetBold(b);
    return b;
}

// A caption that starts with the prefix blank is drawn flush left.
void AlignCaptionLeft(QPushButton* b) {
    b->setStyleSheet(
        QStringLiteral("QPushButton { text-align: left; padding-left: 4px; padding-right: 4px; }"));
}

// Pixels kept free on each side of a copy button's caption.
constexpr int kCaptionRoom = 6;

// The four copy buttons end at one right edge, where the design puts it or
// further right when a caption they show by default needs more room in
// this font than the design gives.
void FitCopyButtons(InputTab& t) {
    const QPushButton* buttons[] = {t.btnUserName, t.btnPassword, t.btntAux, t.btnURL};
    int right = t.btnUserName->x() + 209;
    for (const QPushButton* b : buttons)
        right = std::max(right,
                         b->x() + b->fontMetrics().horizontalAdvance(b->text()) + 2 * kCaptionRoom);
    for (QPushButton* b : {t.btnUserName, t.btnPassword, t.btntAux, t.btnURL})
        b->resize(right - b->x(), b->height());
}

}  // namespace

void TAMainForm::BuildInputTab(QWidget* page) {
    input = std::make_unique<InputTab>();
    InputTab& t = *input;

    auto* pageLayout = new QHBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    t.Splitter1 = new SilverSplitter(Qt::Horizontal, page);
    t.Splitter1->setObjectName(QStringLiteral("Splitter1"));
    t.Splitter1->setHandleWidth(6);
    t.Splitter1->setChildrenCollapsible(false);
    pageLayout->addWidget(t.Splitter1);

    t.PanelTab01Input = new QWidget;
    t.PanelTab01Input->setObjectName(QStringLiteral("PanelTab01Input"));
    t.PanelTab01Input->setMinimumWidth(8);
    t.PanelTab01InputRight = new QWidget;
    t.PanelTab01InputRight->setObjectName(QStringLiteral("PanelTab01InputRight"));
    t.PanelTab01InputRight->setMinimumWidth(8);
    t.Splitter1->addWidget(t.PanelTab01Input);
    t.Splitter1->addWidget(t.PanelTab01InputRight);
    // The left panel keeps its width when the window is resized.
    t.Splitter1->setStretchFactor(0, 0);
    t.Splitter1->setStretchFactor(1, 1);

    // ---- Right: the site list ----
    auto* right = new QVBoxLayout(t.PanelTab01InputRight);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    t.PanelTab01InputRightTop = new QWidget(t.PanelTab01InputRight);
    t.PanelTab01InputRightTop->setObjectName(QStringLiteral("PanelTab01InputRightTop"));
    t.PanelTab01InputRightTop->setFixedHeight(32);
    // The three labels read as one sentence; placed side by side and clipped
    // by the panel when it is narrow, rather than squeezed over each other.
    t.Label1 = new QLabel(QStringLiteral("対象となるサイトの該当行（"), t.PanelTab01InputRightTop);
    t.Label1->setObjectName(QStringLiteral("Label1"));
    t.Label48 = new QLabel(QStringLiteral("↓"), t.PanelTab01InputRightTop);
    t.Label48->setObjectName(QStringLiteral("Label48"));
    SetRed(t.Label48);
    SetBold(t.Label48);
    t.Label49 = new QLabel(QStringLiteral("）をクリックしてください "), t.PanelTab01InputRightTop);
    t.Label49->setObjectName(QStringLiteral("Label49"));
    int x = 4;
    for (QLabel* l : {t.Label1, t.Label48, t.Label49}) {
        l->adjustSize();
        l->move(x, (32 - l->height()) / 2);
        x += l->width();
    }
    right->addWidget(t.PanelTab01InputRightTop);

    t.ListBoxTargetSite = new QListWidget(t.PanelTab01InputRight);
    t.ListBoxTargetSite->setObjectName(QStringLiteral("ListBoxTargetSite"));
    t.ListBoxTargetSite->setAccessibleName(QStringLiteral("対象サイト一覧"));
    t.ListBoxTargetSite->setSelectionMode(QAbstractItemView::SingleSelection);
    t.ListBoxTargetSite->setFont(SiteListFont(font()));
    UseSiteListColumns(t.ListBoxTargetSite, SiteListFont(font()), 15);
    right->addWidget(t.ListBoxTargetSite, 1);

    // ---- Left: buttons ----
    QWidget* left = t.PanelTab01Input;
    t.btnClose = MakeButton(left, "btnClose", QStringLiteral("終了"), {8, 8, 49, 25}, false);
    t.btnInputClear =
        MakeButton(left, "btnInputClear", QStringLiteral("クリア"), {64, 8, 49, 25}, true);
    t.LabelTakeOutPassword = MakeLabel(left, QStringLiteral("持出しﾊﾟｽﾜｰﾄﾞが設定されています"), 120,
                                       16, "LabelTakeOutPassword");
    SetRed(t.LabelTakeOutPassword);
    SetBold(t.LabelTakeOutPassword);
    t.LabelTakeOutPassword->adjustSize();
    t.LabelTakeOutPassword->hide();
    t.LabelButtonClick = MakeLabel(
        left,
        QStringLiteral("以下（ ↓ ）の【 ボタン 】をｸﾘｯｸすると、ボタンのｷｬﾌﾟｼｮﾝがｸﾘｯﾌﾟﾎﾞｰﾄﾞに"), 0,
        0, "LabelButtonClick");
    t.LabelBacckdoor = new ClickableLabel(QStringLiteral("ｺﾋﾟｰされます。"), left);
    t.LabelBacckdoor->setObjectName(QStringLiteral("LabelBacckdoor"));
    // The second part continues the sentence right after the first, however
    // wide the panel is dragged; a narrow panel cuts the line off.
    Sentence(left, 8, 40, {t.LabelButtonClick, t.LabelBacckdoor});

    t.btnUserName =
        MakeButton(left, "btnUserName", QStringLiteral("ＩＤ（ ﾕｰｻﾞ名 ）をｸﾘｯﾌﾟﾎﾞｰﾄﾞへｺﾋﾟｰ"),
                   {8, 64, 209, 25}, true);
    t.btnPassword =
        MakeButton(left, "btnPassword", QStringLiteral("ﾊﾟｽﾜｰﾄﾞをｸﾘｯﾌﾟﾎﾞｰﾄﾞへｺﾋﾟｰ       "),
                   {8, 96, 209, 25}, true);
    t.btntAux = MakeButton(left, "btntAux", QStringLiteral("補助をｸﾘｯﾌﾟﾎﾞｰﾄﾞへｺﾋﾟｰ         "),
                           {8, 128, 209, 25}, true);
    t.btnInputIE = new QToolButton(left);
    t.btnInputIE->setObjectName(QStringLiteral("btnInputIE"));
    t.btnInputIE->setGeometry(8, 160, 26, 26);
    // A small globe drawn here: no icon-theme lookup at start, and the same
    // picture on every desktop.
    t.btnInputIE->setIcon(GlobeIcon());
    t.btnInputIE->setIconSize(QSize(18, 18));
    t.btnInputIE->setToolButtonStyle(Qt::ToolButtonIconOnly);
    t.btnInputIE->setToolTip(QStringLiteral("ブラウザで開く"));
    t.btnInputIE->setAccessibleName(QStringLiteral("選択したサイトをブラウザで開く"));
    t.btnInputIE->setToolTip(QStringLiteral("選択したサイトをブラウザで開く"));
    t.btnInputIE->setFocusPolicy(Qt::StrongFocus);
    t.btnURL = MakeButton(left, "btnURL", QStringLiteral("URLをｸﾘｯﾌﾟﾎﾞｰﾄﾞへｺﾋﾟｰ "),
                          {40, 160, 177, 25}, true);
    for (QPushButton* b : {t.btnUserName, t.btnPassword, t.btntAux, t.btnURL}) AlignCaptionLeft(b);
    FitCopyButtons(t);
    // The captions change with the chosen site; say what each button does.
    t.btnUserName->setAccessibleDescription(
        QStringLiteral("ID（ ユーザ名 ）をクリップボードへコピー"));
    t.btnPassword->setAccessibleDescription(QStringLiteral("パスワードをクリップボードへコピー"));
    t.btntAux->setAccessibleDescription(QStringLiteral("補助項目をクリップボードへコピー"));
    t.btnURL->setAccessibleDescription(QStringLiteral("URLをクリップボードへコピー"));

    // ---- Logon entry ----
    t.GroupBoxLogonPassword = new QGroupBox(left);
    t.GroupBoxLogonPassword->setObjectName(QStringLiteral("GroupBoxLogonPassword"));
    t.GroupBoxLogonPassword->setGeometry(8, 200, 265, 137);
    QWidget* g = t.GroupBoxLogonPassword;
    // Rows from top to bottom: caption, entry, Enter advice, two check
    // boxes; laid out so that no row runs into the next in a wider font.
    auto* rows = new QVBoxLayout(g);
    rows->setContentsMargins(8, 4, 8, 2);
    rows->setSpacing(1);
    t.Label41 = MakeLabel(g, QStringLiteral("本ｿﾌﾄの【 ﾛｸﾞｵﾝ 】"), 0, 0, "Label41");
    t.Label43 = MakeLabel(g, QStringLiteral("ﾊﾟｽﾜｰﾄﾞ ："), 0, 0, "Label43");
    SetBold(t.Label43);
    t.Label43->adjustSize();
    rows->addWidget(Sentence(g, 0, 0, {t.Label41, t.Label43}));
    t.EditLogoOnPassword = new QLineEdit(g);
    t.EditLogoOnPassword->setObjectName(QStringLiteral("EditLogoOnPassword"));
    t.EditLogoOnPassword->setFixedSize(233, 27);
    rows->addWidget(t.EditLogoOnPassword);
    SetBold(t.EditLogoOnPassword, 19);
    SetInputMethod(t.EditLogoOnPassword, false);
    SelectTextOnFocus(t.EditLogoOnPassword);
    t.EditLogoOnPassword->setAccessibleName(QStringLiteral("ログオン・パスワード"));
    t.Label43->setBuddy(t.EditLogoOnPassword);
    t.Label39 = MakeLabel(g, QStringLiteral("ﾊﾟｽﾜｰﾄﾞ入力後に"), 0, 0, "Label39");
    t.Label40 = MakeLabel(g, QStringLiteral("Enter "), 0, 0, "Label40");
    SetRed(t.Label40);
    SetBold(t.Label40);
    t.Label40->adjustSize();
    t.Label38 = MakeLabel(g, QStringLiteral("ｷｰを打ってください  "), 0, 0, "Label38");
    rows->addWidget(Sentence(g, 0, 0, {t.Label39, t.Label40, t.Label38}));
    t.CheckBoxLogOnPasswordVisible = new QCheckBox(QStringLiteral("ﾊﾟｽﾜｰﾄﾞ入力文字を隠す  "), g);
    t.CheckBoxLogOnPasswordVisible->setObjectName(QStringLiteral("CheckBoxLogOnPasswordVisible"));
    rows->addWidget(t.CheckBoxLogOnPasswordVisible);
    t.CheckBoxLogOnPassWordLowercase =
        new QCheckBox(QStringLiteral("ﾊﾟｽﾜｰﾄﾞをすべて【 小文字 】として比較する  "), g);
    t.CheckBoxLogOnPassWordLowercase->setObjectName(
        QStringLiteral("CheckBoxLogOnPassWordLowercase"));
    rows->addWidget(t.CheckBoxLogOnPassWordLowercase);
    rows->addStretch();
    t.EditLogoOnPassword->installEventFilter(this);

    // ---- Diagnostic labels ----
    t.GroupBoxPCInfo = new QGroupBox(QStringLiteral("GroupBoxPCInfo"), left);
    t.GroupBoxPCInfo->setObjectName(QStringLiteral("GroupBoxPCInfo"));
    t.GroupBoxPCInfo->setGeometry(16, 376, 249, 153);
    QWidget* info = t.GroupBoxPCInfo;
    t.LabelIPAddress = MakeLabel(info, QStringLiteral("LabelIPAddress"), 8, 18, "LabelIPAddress");
    t.LabelLoginname = MakeLabel(info, QStringLiteral("LabelLoginname"), 8, 36, "LabelLoginname");
    t.LabelPCName = MakeLabel(info, QStringLiteral("LabelPCName"), 8, 54, "LabelPCName");
    t.LabelThisPC = MakeLabel(info, QStringLiteral("LabelThisPC"), 8, 72, "LabelThisPC");
    t.LabelOgOnPassword =
        MakeLabel(info, QStringLiteral("LabelOgOnPassword"), 8, 90, "LabelOgOnPassword");
    t.LabelCSVOutPassword =
        MakeLabel(info, QStringLiteral("LabelCSVOutPassword"), 8, 108, "LabelCSVOutPassword");
    t.LabelOwnrerKey = MakeLabel(info, QStringLiteral("OwnrerKey"), 8, 126, "LabelOwnrerKey");
    t.GroupBoxPCInfo->hide();

    // ---- Keyboard order: as the controls stand ----
    QWidget* order[] = {t.btnClose,
                        t.btnInputClear,
                        t.btnUserName,
                        t.btnPassword,
                        t.btntAux,
                        t.btnInputIE,
                        t.btnURL,
                        t.EditLogoOnPassword,
                        t.CheckBoxLogOnPasswordVisible,
                        t.CheckBoxLogOnPassWordLowercase,
                        t.ListBoxTargetSite};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);

    t.SetPanelWidth(300);

    // ---- Handlers ----
    connect(t.btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
    connect(t.btnInputClear, &QPushButton::clicked, this, [this] { btnInputClearClick(); });
    connect(t.btnUserName, &QPushButton::clicked, this, [this] { btnUserNameClick(); });
    connect(t.btnPassword, &QPushButton::clicked, this, [this] { btnPasswordClick(); });
    connect(t.btntAux, &QPushButton::clicked, this, [this] { btntAuxClick(); });
    connect(t.btnURL, &QPushButton::clicked, this, [this] { btnURLClick(); });
    connect(t.btnInputIE, &QToolButton::clicked, this, [this] { btnInputIEClick(); });
    // A selection the user makes (mouse or keyboard) is a click on the list.
    connect(t.ListBoxTargetSite, &QListWidget::itemSelectionChanged, this, [this] {
        if (!input->quietSelection) ListBoxTargetSiteClick();
    });
    connect(t.ListBoxTargetSite, &QListWidget::itemClicked, this,
            [this] { ListBoxTargetSiteClick(); });
}

bool TAMainForm::InputTabKeyFilter(QObject* watched, QKeyEvent* event) {
    if (!input || watched != input->EditLogoOnPassword) return false;
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
    EditLogoOnPasswordKeyDown(event);
    return true;
}

// ---------------------------------------------------------------------------
// Choosing a site and copying its fields

void TAMainForm::ListBoxTargetSiteClick() {
    QListWidget* box = input->ListBoxTargetSite;
    if (box->count() == 0) return;
    const std::string line = ListBoxSelected(box);
    if (line.empty()) return;
    const std::vector<std::string> tokens = DisplayLineTokens(line);
    const auto field = [&](std::size_t i) { return i < tokens.size() ? tokens[i] : std::string(); };
    // Tokens: expiration, site name, URL, ID, auxiliary, password.
    chosen_.url = Trim(field(2));
    chosen_.id = Trim(field(3));
    chosen_.aux = field(4);
    chosen_.password = Trim(field(5));

    input->btnUserName->setText(captionPrefix_ + fromCp932(chosen_.id));
    // The password itself is never shown; a short one leaves the caption as it was.
    if (const std::optional<std::string> masked = MaskedPasswordCaption(chosen_.password))
        input->btnPassword->setText(captionPrefix_ + fromCp932(*masked));
    const std::string url = UrlCaptionText(chosen_.url);
    input->btnURL->setText(url.empty() ? Text(TextId::CaptionUrlDefault)
                                       : captionPrefix_ + fromCp932(url));
    const std::string aux = TrimBlanks(Trim(chosen_.aux));
    input->btntAux->setText(aux.empty() ? Text(TextId::CaptionAuxDefault)
                                        : captionPrefix_ + fromCp932(aux));
}

namespace {

// False (the user told) when no line of the input list is selected.
bool SiteChosen(TAMainForm& form) {
    if (form.CheckListBoxSelected(form.input->ListBoxTargetSite)) return true;
    form.NormalMessage(form.Text(TextId::MsgNoSiteSelected));
    return false;
}

}  // namespace

void TAMainForm::btnUserNameClick() {
    if (!SiteChosen(*this)) return;
    platform_.clipboard->SetText(fromCp932(chosen_.id), false);
}

void TAMainForm::btnPasswordClick() {
    if (!SiteChosen(*this)) return;
    const QString password = fromCp932(chosen_.password);
    platform_.clipboard->SetText(password, /*secret=*/true);
    StartClipboardClear(password);
}

void TAMainForm::btntAuxClick() {
    if (!SiteChosen(*this)) return;
    const std::string aux = TrimBlanks(chosen_.aux);
    if (!aux.empty()) platform_.clipboard->SetText(fromCp932(aux), false);
}

void TAMainForm::btnURLClick() {
    if (!SiteChosen(*this)) return;
    const std::string url = TrimBlanks(chosen_.url);
    if (!url.empty()) platform_.clipboard->SetText(fromCp932(url), false);
}

void TAMainForm::btnInputClearClick() {
    BtnCaption();
    chosen_ = ChosenSite{};
    QListWidget* box = input->ListBoxTargetSite;
    QuietLists quiet(*this);
    for (int i = 0; i < box->count(); ++i) {
        if (box->item(i)->isSelected()) {
            box->item(i)->setSelected(false);
            break;
        }
    }
}

void TAMainForm::BtnCaption() {
    input->btnUserName->setText(Text(TextId::CaptionUserNameDefault));
    input->btnPassword->setText(Text(TextId::CaptionPasswordDefault));
    input->btntAux->setText(Text(TextId::CaptionAuxDefault));
    input->btnURL->setText(Text(TextId::CaptionUrlDefault));
    FitCopyButtons(*input);
}

}  // namespace bm
