// The window as a user sees it in the installed Japanese font: columns of
// the site lists, one font family, no text drawn over other text, captions
// that fit their buttons, the About box in the middle of the screen, the
// File menu's first separator line and the identity report's whole lines.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <memory>

#include "dialogs/about_box.h"
#include "platform/message_text.h"
#include "sites/site_window.h"
#include "sites/tab_stop_delegate.h"

namespace bm {
namespace {

using test::TypedEntry;

// ---------------------------------------------------------------------------
// Tab stops

TEST(DialogUnits, BaseIsHalfTheAverageLatinLetterRoundedAsWindowsDoes) {
    const struct {
        int lettersWidth;  // "A".."Z" "a".."z" together
        int base;
    } cases[] = {
        {312, 6},  // 12 per letter: exactly 6
        {337, 6},  // 12.96: the quotient is cut to 12 before rounding
        {338, 7},  // 13 per letter: 6.5 rounds up
        {361, 7}, {390, 8}, {478, 9}, {0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TabStopDelegate::DialogBaseUnit(c.lettersWidth), c.base) << c.lettersWidth;
    // A stop of n dialog units lies at n * base / 4 pixels, cut to whole pixels.
    EXPECT_EQ(TabStopDelegate::StopPixels(kSiteListTabStops, 7),
              (std::vector<int>{1, 61, 350, 700, 700, 875, 3500}));
}

QFont JapaneseFont(int pixelSize, bool bold) {
    QFont f;
    f.setFamilies({QStringLiteral("Noto Sans CJK JP")});
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

TEST(DialogUnits, AJapaneseFontMeasuresStopsInHalfWidthUnits) {
    // A Japanese font's average character is a full-width one; the stops are
    // laid out in half-width letters. In each font the dates of the first
    // column end before the second column, and the third column (URL)
    // starts within the register list's 480 pixels at 1000 x 700.
    for (const QFont& font : {JapaneseFont(12, false), JapaneseFont(12, true),
                              JapaneseFont(15, true), SiteListFont(JapaneseFont(12, false))}) {
        const QFontMetrics fm(font);
        const QString name = QFontInfo(font).family() + QString::number(font.pixelSize());
        const int base = TabStopDelegate::DialogBaseUnit(fm);
        EXPECT_LT(base, fm.averageCharWidth()) << name.toStdString();
        const std::vector<int> stops = TabStopDelegate::StopPixels(kSiteListTabStops, base);
        EXPECT_LT(fm.horizontalAdvance(QStringLiteral("99/12/31")), stops[1]) << name.toStdString();
        EXPECT_LT(stops[2], 480 - 20) << name.toStdString();
    }
}

// A list shows only the columns that fit; it draws just those, and must look
// exactly as the same part of a list wide enough to show them all, at every
// sideways scroll position.
TEST(SiteListColumns, ANarrowListLooksLikeThePartOfAWideOneItShows) {
    const QFont font = SiteListFont(JapaneseFont(12, false));
    const QStringList lines = {
        QStringLiteral("27/12/31\tサイト一\thttps://example.com/a\tuser\t補助\tpass"),
        QStringLiteral("ーーー\tSite2\thttps://example.jp/\tＩＤ２\t\tｐａｓｓ"),
        QStringLiteral("99/12/31\t長いサイト名長いサイト名長いサイト名長いサイト名長いサイト名"
                       "長いサイト名長いサイト名\turl\tid\taux\tpw"),
        QStringLiteral("only one field"),
    };
    auto makeList = [&](int width) {
        auto* list = new QListWidget;
        list->setFont(font);
        UseSiteListColumns(list, font, 15);
        list->addItems(lines);
        list->setCurrentRow(1);  // a selected line keeps its colours too
        list->resize(width, 120);
        list->show();
        return list;
    };
    std::unique_ptr<QListWidget> wide(makeList(kSiteListScrollExtent + 100));
    std::unique_ptr<QListWidget> narrow(makeList(260));
    const int rowsHeight = 4 * 15;
    const QImage all = wide->viewport()->grab().toImage();
    // Fixed positions, and ones where a column starts in the last pixels the
    // narrow list shows.
    std::vector<int> offsets = {0, 40, 77, 300, 451, 900, 1300};
    const int lastShown = narrow->viewport()->width() - 1;
    for (int stop : qobject_cast<TabStopDelegate*>(narrow->itemDelegate())->StopPixels()) {
        for (int inside : {0, 3}) {
            const int offset = stop + 2 - lastShown + inside;  // 2: the text's margin
            if (offset > 0 && offset <= narrow->horizontalScrollBar()->maximum())
                offsets.push_back(offset);
        }
    }
    for (int offset : offsets) {
        narrow->horizontalScrollBar()->setValue(offset);
        ASSERT_EQ(narrow->horizontalScrollBar()->value(), offset);
        const QImage shown = narrow->viewport()->grab().toImage();
        const QRect rows(0, 0, shown.width(), rowsHeight);
        EXPECT_EQ(shown.copy(rows), all.copy(rows.translated(offset, 0))) << "offset " << offset;
    }
}

class ScreenTest : public test::SiteWindowTest {
  protected:
    void AddExampleEntries() {
        Add({QStringLiteral("楽市楽座ショッピング"),
             QStringLiteral("https://www.rakuichi-rakuza.example.jp/"),
             QStringLiteral("TaroExample"), QStringLiteral("739104"),
             QStringLiteral("銀行の口座番号"), QStringLiteral("99/12/31")});
        Add({QStringLiteral("Bank"), QStringLiteral("https://bank.example/"),
             QStringLiteral("taro"), QStringLiteral("pw-12345"), QString(), QString()});
    }
    void Settle() {
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    // Where each field of the first line starts, as the list draws it.
    static std::vector<int> FieldStarts(QListWidget* box) {
        auto* delegate = qobject_cast<TabStopDelegate*>(box->itemDelegate());
        const QFontMetrics fm(box->font());
        std::vector<int> widths;
        for (const QString& s : box->item(0)->text().split(QLatin1Char('\t')))
            widths.push_back(fm.horizontalAdvance(s));
        return TabStopDelegate::SegmentStarts(widths, delegate->StopPixels());
    }
};

TEST_F(ScreenTest, BothListsShowExpirySiteNameAndUrlInTheSameColumns) {
    AddExampleEntries();
    GoTo(f->PageControlLeftTab02Regster);
    Settle();
    ASSERT_EQ(f->size(), QSize(1000, 700));
    auto* regDelegate = qobject_cast<TabStopDelegate*>(RegList()->itemDelegate());
    auto* inputDelegate = qobject_cast<TabStopDelegate*>(InputList()->itemDelegate());
    ASSERT_TRUE(regDelegate && inputDelegate);
    EXPECT_EQ(regDelegate->StopPixels(), inputDelegate->StopPixels());
    EXPECT_EQ(FieldStarts(RegList()), FieldStarts(InputList()));

    // Expiry, site name and the beginning of the URL are on screen.
    const std::vector<int> starts = FieldStarts(RegList());
    ASSERT_GE(starts.size(), 3u);
    EXPECT_EQ(starts[1], regDelegate->StopPixels()[1]);
    EXPECT_EQ(starts[2], regDelegate->StopPixels()[2]);
    EXPECT_LT(starts[2] + 20, RegList()->viewport()->width());

    // The input tab at the stored size: expiry and site name.
    GoTo(f->PageControlLeftTab01Input);
    Settle();
    EXPECT_LT(FieldStarts(InputList())[1] + 20, InputList()->viewport()->width());
}

// ---------------------------------------------------------------------------
// Fonts

TEST_F(ScreenTest, EveryControlDrawsInTheWindowsFontFamily) {
    const QString family = QFontInfo(f->font()).family();
    for (QWidget* w : f->findChildren<QWidget*>()) {
        const QFontInfo info(w->font());
        const std::string name =
            std::string(w->metaObject()->className()) + " " + w->objectName().toStdString();
        if (w->font().fixedPitch()) {
            // The password entries' fixed-pitch face, which holds kana too.
            const QFontMetrics fm(w->font());
            EXPECT_EQ(fm.horizontalAdvance(QLatin1Char('i')),
                      fm.horizontalAdvance(QLatin1Char('W')))
                << name << " " << info.family().toStdString();
            EXPECT_TRUE(
                QFontDatabase::writingSystems(info.family()).contains(QFontDatabase::Japanese))
                << name << " " << info.family().toStdString();
            continue;
        }
        EXPECT_EQ(info.family().toStdString(), family.toStdString()) << name;
    }
    EXPECT_TRUE(QFontInfo(Find<QLabel>("Label43")->font()).bold());
    EXPECT_TRUE(QFontInfo(Find<QLabel>("Label40")->font()).bold());
    EXPECT_FALSE(QFontInfo(Find<QLabel>("Label39")->font()).bold());
    const QFont list = InputList()->font();
    EXPECT_TRUE(QFontInfo(list).bold());
    EXPECT_EQ(QFontInfo(list).pixelSize(), 15);
    EXPECT_EQ(QFontInfo(RegList()->font()).pixelSize(), 12);
}

// ---------------------------------------------------------------------------
// Text over text

// A piece of text on screen, in the coordinates of its tab page, cut to
// what its parents let show.
struct ShownText {
    QWidget* widget;
    QRect rect;
};

QRect VisiblePart(QWidget* w, QRect r, QWidget* page) {
    for (QWidget* a = w->parentWidget(); a && a != page; a = a->parentWidget())
        r &= QRect(a->mapTo(page, QPoint(0, 0)), a->size());
    return r & page->rect();
}

// Labels (their drawn text only), buttons, check boxes and edit boxes.
std::vector<ShownText> TextsOn(QWidget* page) {
    std::vector<ShownText> out;
    for (QWidget* w : page->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        QRect local;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->text().trimmed().isEmpty()) continue;
            local = l->style()->itemTextRect(l->fontMetrics(), l->contentsRect(), l->alignment(),
                                             l->isEnabled(), l->text());
            local &= l->rect();
        } else if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                   (qobject_cast<QLineEdit*>(w) &&
                    !qobject_cast<QAbstractSpinBox*>(w->parentWidget()))) {
            if (w->parentWidget() && w->parentWidget()->inherits("QTabBar")) continue;
            local = w->rect();
        } else {
            continue;
        }
        const QRect r = VisiblePart(w, QRect(w->mapTo(page, local.topLeft()), local.size()), page);
        if (!r.isEmpty()) out.push_back({w, r});
    }
    return out;
}

std::string Name(QWidget* w) {
    const QString n =
        w->objectName().isEmpty()
            ? QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') +
                  (qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text() : QString())
            : w->objectName();
    return n.toStdString();
}

// Every pair of texts on the page that overlap, as "a / b".
std::vector<std::string> Overlaps(QWidget* page) {
    const std::vector<ShownText> texts = TextsOn(page);
    std::vector<std::string> out;
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
            if (texts[i].rect.intersects(texts[j].rect)) {
                out.push_back(Name(texts[i].widget) + " / " + Name(texts[j].widget));
            }
    return out;
}

TEST_F(ScreenTest, NoTextIsDrawnOverOtherTextOnAnyTabAtAnySize) {
    AddExampleEntries();
    // Register and password tabs at their sizes and at a wider window.
    for (QWidget* page :
         {f->PageControlLeftTab02Regster, f->PanelPageControlLeftTab03OwnPassword}) {
        GoTo(page);
        for (const QSize extra : {QSize(0, 0), QSize(400, 200)}) {
            f->resize(f->size() + extra);
            Settle();
            EXPECT_EQ(Overlaps(page), std::vector<std::string>{})
                << page->objectName().toStdString() << " " << f->width() << "x" << f->height();
        }
    }

    // The About box, as its menu command makes it.
    Find<QAction>("MenuOptherThisProgram")->trigger();
    f->AboutBox->show();
    Settle();
    EXPECT_EQ(Overlaps(f->AboutBox), std::vector<std::string>{}) << "About box";
    f->AboutBox->hide();

    // The input tab at the stored size, the locked size and wider windows,
    // at every panel width the splitter allows (a few steps of it), with
    // and without the logon entry and the take-out notice.
    GoTo(f->PageControlLeftTab01Input);
    QWidget* page = f->PageControlLeftTab01Input;
    auto* splitter = Find<QSplitter>("Splitter1");
    for (const QSize size :
         {QSize(500, 300), QSize(450, 450), QSize(1000, 700), QSize(1280, 900)}) {
        f->resize(size);
        Settle();
        const int most = splitter->width() - splitter->handleWidth() - 8;
        for (int panel : {230, 300, 360, 410, 450, 520, 640, most}) {
            if (panel > most) continue;
            for (bool locked : {false, true}) {
                Find<QGroupBox>("GroupBoxLogonPassword")->setVisible(locked);
                Find<QLabel>("LabelTakeOutPassword")->setVisible(locked);
                f->SetPanelWidth(panel);
                Settle();
                EXPECT_EQ(Overlaps(page), std::vector<std::string>{})
                    << size.width() << "x" << size.height() << " panel " << panel
                    << (locked ? " locked" : "");
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Caption room

TEST_F(ScreenTest, CaptionsFitTheirButtonsAtTheStoredSizes) {
    const auto check = [&](QWidget* page, const char* where) {
        for (QPushButton* b : page->findChildren<QPushButton*>()) {
            if (!b->isVisible()) continue;
            const int text = b->fontMetrics().horizontalAdvance(b->text().remove(QLatin1Char('&')));
            // Room on both sides of the text inside the border; a caption
            // drawn flush left keeps its room on the right.
            const int room = b->styleSheet().contains(QLatin1String("text-align: left")) ? 12 : 8;
            EXPECT_LE(text + room, b->width())
                << where << " " << b->objectName().toStdString() << " " << b->text().toStdString();
            const QRect shown =
                VisiblePart(b, QRect(b->mapTo(page, QPoint(0, 0)), b->size()), page);
            EXPECT_EQ(shown.width(), b->width()) << where << " " << b->objectName().toStdString();
        }
    };
    GoTo(f->PageControlLeftTab02Regster);
    Settle();
    check(f->PageControlLeftTab02Regster, "register");
    GoTo(f->PanelPageControlLeftTab03OwnPassword);
    Settle();
    check(f->PanelPageControlLeftTab03OwnPassword, "password");

    // The input tab at the size a new data file stores, with the default
    // captions (the next start shows them) and with the design captions.
    AddExampleEntries();
    GoTo(f->PageControlLeftTab01Input);
    Settle();
    ASSERT_EQ(f->size(), QSize(500, 300));
    ASSERT_EQ(f->PanelWidth(), 230);
    check(f->PageControlLeftTab01Input, "input, design captions");
    f->BtnCaption();
    Settle();
    check(f->PageControlLeftTab01Input, "input, default captions");
}

// ---------------------------------------------------------------------------
// About box, menu, identity report

TEST_F(ScreenTest, TheAboutBoxOpensInTheMiddleOfTheScreen) {
    f->move(0, 0);  // the window far from the middle
    Settle();
    Find<QAction>("MenuOptherThisProgram")->trigger();
    TAboutBox* box = f->AboutBox;
    box->show();
    Settle();
    const QRect area = box->screen()->availableGeometry();
    const QPoint offset = box->frameGeometry().center() - area.center();
    EXPECT_LE(std::abs(offset.x()), 1) << offset.x();
    EXPECT_LE(std::abs(offset.y()), 1) << offset.y();
    EXPECT_EQ(box->size(), QSize(326, 283));
    box->hide();
}

TEST_F(ScreenTest, TheFileMenuShowsItsFirstSeparatorLine) {
    QMenu* menu = f->MenuFileTop;
    menu->popup(QPoint(10, 10));
    Settle();
    QAction* first = menu->actions().value(0);
    ASSERT_TRUE(first && first->isSeparator());
    const QRect line = menu->actionGeometry(first);
    EXPECT_GT(line.height(), 0);
    // The line is drawn inside the menu's border, darker than the menu.
    const QImage image = menu->grab().toImage();
    const int border = menu->style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, menu);
    const int x = line.center().x();
    const int background = qGray(image.pixel(x, line.bottom() + 3));
    bool drawn = false;
    for (int y = std::max(line.top(), border + 1); y <= line.bottom() + 1; ++y)
        drawn = drawn || qGray(image.pixel(x, y)) < background - 20;
    EXPECT_TRUE(drawn);
    EXPECT_LE(line.bottom(), menu->actionGeometry(menu->actions().value(1)).top());
    menu->hide();
}

TEST(IdentityReportBox, KeepsCurrentAndStoredValuesOnOneLineEach) {
    test::FakePlatform fp;
    fp.Start();
    fp.identity.product->name = "Debian GNU/Linux 13 (trixie) Workstation Edition";
    fp.identity.product->digitalProductId.assign(164, '\0');  // BBBBB-BBBBB-...
    fp.dialogs.Clear();
    auto f = fp.Start();
    ASSERT_EQ(fp.dialogs.shown.size(), 1u);
    const QString report = fp.dialogs.shown[0].text;

    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("QTRN-MOLTKP"), QString(), QMessageBox::Ok,
                    f.get());
    SetUnbrokenText(box, report);
    box.show();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    const QStringList lines = report.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 7);
    const QFontMetrics fm(label->font());
    int widest = 0;
    for (const QString& l : lines) widest = std::max(widest, fm.horizontalAdvance(l));
    EXPECT_GE(label->width(), widest);
    // Seven lines and no more: none was broken in two.
    EXPECT_LT(label->height(), (lines.size() + 1) * fm.lineSpacing());
    EXPECT_TRUE(label->text().contains(QStringLiteral("     IniDPK&gt;&gt;")));
}

}  // namespace
}  // namespace bm
