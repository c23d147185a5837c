// Qt's own dialogs as the program opens them, on a machine whose locale is
// C: the take-out prompt and the file dialogs must still speak Japanese,
// and the file-type filter must read as the program wrote it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <memory>

#include "platform/platform.h"
#include "platform/qt_translation.h"

namespace bm {
namespace {

// Before main() makes the application: the desktop's language is C.
const bool kCLocale = [] {
    setenv("LC_ALL", "C", 1);
    setenv("LANG", "C", 1);
    setenv("LANGUAGE", "C", 1);
    PrepareJapaneseDates();  // as main() does
    return true;
}();

const QString kCsvFilter = QStringLiteral("ﾊﾟｽﾜｰﾄﾞ・ﾌｧｲﾙ（*.csv）|*.csv");

// Runs `inspect` on the modal dialog once its event loop runs, then cancels
// it. Polls with zero-time timers: it waits for the dialog, not for a time.
void WhenModalShows(std::function<void(QDialog*)> inspect) {
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [poll, inspect] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            QTimer::singleShot(0, *poll);
            return;
        }
        inspect(dialog);
        dialog->reject();
        *poll = nullptr;  // ends the cycle of the pointer holding itself
    };
    QTimer::singleShot(0, [poll] { (*poll)(); });
}

// The texts a user reads in a dialog: its title, visible labels and buttons.
QStringList VisibleTexts(QDialog* dialog) {
    QStringList out{dialog->windowTitle()};
    for (auto* label : dialog->findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty()) out << label->text();
    for (auto* button : dialog->findChildren<QAbstractButton*>())
        if (button->isVisible() && !button->text().isEmpty()) out << button->text();
    return out;
}

class QtDialogsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { translator_ = InstallQtJapanese(); }
    static inline QTranslator* translator_ = nullptr;
    DesktopPlatform desktop;
    Dialogs& dialogs() { return *desktop.platform().dialogs; }
};

TEST_F(QtDialogsTest, QtsJapaneseIsLoadedWhateverTheLocale) {
    ASSERT_EQ(QLocale::system().name(), QStringLiteral("C"));
    ASSERT_NE(translator_, nullptr);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"),
              QStringLiteral("キャンセル"));
}

TEST_F(QtDialogsTest, FileListShowsJapaneseTypesAndDates) {
    // The type and date columns of the file dialogs' list.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(folder.path())),
              QStringLiteral("フォルダ"));
    EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(QStringLiteral("/"))),
              QStringLiteral("ドライブ"));
    EXPECT_EQ(QLocale::system().toString(QDate(2026, 12, 12), QLocale::ShortFormat),
              QStringLiteral("2026/12/12"));
    // Other categories keep the locale the environment gave for all of them.
    EXPECT_EQ(qEnvironmentVariable("LC_CTYPE"), QStringLiteral("C"));
    EXPECT_TRUE(qEnvironmentVariable("LC_ALL").isEmpty());
}

TEST_F(QtDialogsTest, TakeOutPromptHasJapaneseButtons) {
    QStringList texts;
    WhenModalShows([&](QDialog* d) { texts = VisibleTexts(d); });
    const auto answer =
        dialogs().InputText(nullptr, QStringLiteral("持ち出しパスワード"), QString(), QString());
    EXPECT_FALSE(answer.has_value());
    EXPECT_TRUE(texts.contains(QStringLiteral("キャンセル"))) << texts.join(u'|').toStdString();
    EXPECT_FALSE(texts.contains(QStringLiteral("Cancel"))) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("持ち出しパスワード")));
}

TEST_F(QtDialogsTest, FileDialogsSpeakJapaneseAndShowTheFilterOnce) {
    // Qt's English captions; the file names of the folder shown are allowed.
    const QRegularExpression english(QStringLiteral(
        "Look in|File name|Files of type|Save|Open|Cancel|Back|Forward|Parent|Detail|List"));
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "save" : "open");
        QStringList texts;
        QStringList filters;
        WhenModalShows([&](QDialog* d) {
            texts = VisibleTexts(d);
            auto* type = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            ASSERT_NE(type, nullptr);
            for (int i = 0; i < type->count(); ++i) filters << type->itemText(i);
        });
        const auto name = save ? dialogs().SaveFileName(nullptr, kCsvFilter)
                               : dialogs().OpenFileName(nullptr, kCsvFilter);
        EXPECT_FALSE(name.has_value());
        EXPECT_EQ(filters, QStringList{QStringLiteral("ﾊﾟｽﾜｰﾄﾞ・ﾌｧｲﾙ（*.csv）")});
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_TRUE(texts.contains(QStringLiteral("キャンセル"))) << texts.join(u'|').toStdString();
        for (const QString& t : texts) EXPECT_FALSE(t.contains(english)) << t.toStdString();
    }
}

}  // namespace
}  // namespace bm
