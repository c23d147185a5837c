// The desktop side of the platform seam: Qt boxes and clipboard, the local
// clock, the Linux identity sources and the desktop launcher.
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>

#include "platform/desktop_launcher.h"
#include "platform/linux_identity.h"
#include "platform/message_text.h"
#include "platform/platform.h"

namespace bm {
namespace {

class SystemClock : public Clock {
public:
    // Local wall time is split into fields; milliseconds are dropped.
    LocalDateTime Now() override {
        const QDateTime now = QDateTime::currentDateTime();
        const QDate d = now.date();
        const QTime t = now.time();
        return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()};
    }
};

class QtClipboard : public Clipboard {
public:
    void SetText(const QString& text, bool secret) override {
        // setMimeData hands ownership of this object to the clipboard, so it is not deleted here.
        auto* mime = new QMimeData;
        mime->setText(text);
        // Clipboard managers that honour this hint keep the text out of their history.
        if (secret) mime->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
        QApplication::clipboard()->setMimeData(mime);
    }
    QString Text() override { return QApplication::clipboard()->text(); }
    void Clear() override { QApplication::clipboard()->clear(); }
};

// "Description|*.csv|Other|*.txt" -> "Description (*.csv);;Other (*.txt)"
QString QtFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Parts are taken in pairs; an odd last part without a pattern is dropped, and an empty filter
    // gives an empty Qt filter.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')');
    return out.join(QStringLiteral(";;"));
}

// Qt's own file dialog, so that it speaks Japanese through Qt's translation
// whatever the desktop's language. The descriptions name their patterns
// themselves ("ﾊﾟｽﾜｰﾄﾞ・ﾌｧｲﾙ（*.csv）"), so the patterns Qt needs in the
// filter are not shown a second time.
std::optional<QString> AskFileName(QWidget* parent, const QString& filter,
                                   QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent);
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(mode);
    // Opening accepts only an existing file; saving also accepts a name that does not exist yet.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setNameFilter(QtFilter(filter));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList names = dialog.selectedFiles();
    // An accepted dialog with no selection, or with an empty name, counts as cancelled.
    if (names.isEmpty() || names.first().isEmpty()) return std::nullopt;
    return names.first();
}

class QtDialogs : public Dialogs {
public:
    void Information(QWidget* parent, const QString& text) override {
        // NoButton and then addButton, so only the button with the text given here appears.
        QMessageBox box(QMessageBox::Information, QStringLiteral("情報"), text, QMessageBox::NoButton, parent);
        box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.exec();
    }
    bool Confirm(QWidget* parent, const QString& text) override {
        QMessageBox box(QMessageBox::Question, QStringLiteral("確認"), text, QMessageBox::NoButton, parent);
        QPushButton* yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
        // Enter picks "yes"; Escape or closing the box clicks "no", so only a click on "yes"
        // returns true.
        box.setDefaultButton(yes);
        box.setEscapeButton(no);
        box.exec();
        return box.clickedButton() == yes;
    }
    void Plain(QWidget* parent, const QString& text) override {
        // The text starts empty and is set afterwards by SetUnbrokenText as rich text.
        QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kApplicationTitle), QString(),
                        QMessageBox::NoButton, parent);
        SetUnbrokenText(box, text);
        box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box.exec();
    }
    std::optional<QString> InputText(QWidget* parent, const QString& caption, const QString& prompt,
                                     const QString& initial) override {
        bool ok = false;
        const QString text = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, initial, &ok);
        // Cancel gives nullopt, while OK on an empty field gives an empty string, so callers can
        // tell the two apart.
        if (!ok) return std::nullopt;
        return text;
    }
    std::optional<QString> OpenFileName(QWidget* parent, const QString& filter) override {
        return AskFileName(parent, filter, QFileDialog::AcceptOpen);
    }
    std::optional<QString> SaveFileName(QWidget* parent, const QString& filter) override {
        return AskFileName(parent, filter, QFileDialog::AcceptSave);
    }
    // The dialog's own result code is passed back unchanged.
    int ExecModal(QDialog* dialog) override { return dialog->exec(); }
};

}  // namespace

// The Platform pointers point into this object, so they stay valid only while the DesktopPlatform
// lives.
struct DesktopPlatform::Impl {
    SystemClock clock;
    LinuxIdentitySource identity;
    QtClipboard clipboard;
    QtDialogs dialogs;
    DesktopLauncher launcher;
    QtTimerSource timers;
};

DesktopPlatform::DesktopPlatform() : impl_(std::make_unique<Impl>()) {
    platform_.clock = &impl_->clock;
    platform_.identity = &impl_->identity;
    platform_.clipboard = &impl_->clipboard;
    platform_.dialogs = &impl_->dialogs;
    platform_.launcher = &impl_->launcher;
    platform_.timers = &impl_->timers;
    // A slash is appended to keep Platform's rule that programFolder ends with "/", and encodeName
    // gives the native bytes of the path.
    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    const QByteArray native = QFile::encodeName(dir);
    platform_.programFolder.assign(native.constData(), static_cast<std::size_t>(native.size()));
}

// Defaulted here, where Impl is complete, which the unique_ptr's deleter needs.
DesktopPlatform::~DesktopPlatform() = default;

}  // namespace bm
