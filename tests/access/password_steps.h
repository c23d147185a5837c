// Steps a user takes in the real window, shared by the widget tests of the
// passwords and of the transfer commands.
#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/text_table.h"
#include "codec/keyed_cipher.h"
#include "platform/qt_text.h"
#include "store/data_file.h"
#include "store/ini_file.h"
#include "support/fake_platform.h"

namespace bm::test {

template <typename T>
T* Find(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

inline void ShowPasswordTab(TAMainForm& f) {
    f.PageControlLeft->setCurrentWidget(f.PanelPageControlLeftTab03OwnPassword);
}

inline void ShowRegisterTab(TAMainForm& f) {
    f.PageControlLeft->setCurrentWidget(f.PageControlLeftTab02Regster);
}

inline void ShowInputTab(TAMainForm& f) {
    f.PageControlLeft->setCurrentWidget(f.PageControlLeftTab01Input);
}

// Types into an entry as a user would (ASCII) or pastes (anything else).
inline void Type(QLineEdit* edit, const QString& text) {
    edit->clear();
    bool ascii = true;
    for (QChar c : text) ascii = ascii && c.unicode() < 0x7F && c.unicode() >= 0x20;
    if (ascii)
        QTest::keyClicks(edit, text);
    else
        edit->setText(text);
}

// Types both entries of a half of the password tab and clicks its button.
inline void SetPassword(TAMainForm& f, const char* edit1, const char* edit2, const char* button,
                        const QString& first, const QString& second) {
    ShowPasswordTab(f);
    Type(Find<QLineEdit>(&f, edit1), first);
    Type(Find<QLineEdit>(&f, edit2), second);
    Find<QPushButton>(&f, button)->click();
}

inline void SetLogonPassword(TAMainForm& f, const QString& first, const QString& second) {
    SetPassword(f, "EditSettingLogOnPssword1", "EditSettingLogOnPssword2",
                "btnSettingLogOnPsswordSet", first, second);
}
inline void SetLogonPassword(TAMainForm& f, const QString& both) {
    SetLogonPassword(f, both, both);
}

inline void SetTakeOutPassword(TAMainForm& f, const QString& first, const QString& second) {
    SetPassword(f, "EditSettingCSVOutPassword1", "EditSettingCSVOutPassword2",
                "btnSettingLogOnCSVPasswordSet", first, second);
}
inline void SetTakeOutPassword(TAMainForm& f, const QString& both) {
    SetTakeOutPassword(f, both, both);
}

// One entry as typed on the register tab.
struct Entry {
    QString siteName, url, id, password, expiration, aux;
};

// Adds the entries on the register tab (not saved).
inline void AddEntries(TAMainForm& f, const std::vector<Entry>& entries) {
    ShowRegisterTab(f);
    for (const Entry& e : entries) {
        Find<QLineEdit>(&f, "EditRegisterSiteName")->setText(e.siteName);
        Find<QLineEdit>(&f, "EditRegisterURL")->setText(e.url);
        Find<QLineEdit>(&f, "EditRegisterIDUser")->setText(e.id);
        Find<QLineEdit>(&f, "EditRegisterPassword")->setText(e.password);
        Find<QLineEdit>(&f, "EditRegisterExpiration")->setText(e.expiration);
        Find<QLineEdit>(&f, "EditRegisterAux")->setText(e.aux);
        Find<QPushButton>(&f, "btnRegister")->click();
    }
}

inline void SaveList(TAMainForm& f) {
    ShowRegisterTab(f);
    Find<QPushButton>(&f, "btnRegsisterSave")->click();
}

// The take-out password and the entries the transfer and file tests start
// from, and one entry to add later.
inline const QString kTakeOut = QStringLiteral("takeout1");
inline const std::vector<Entry> kFirst = {
    {"Alpha", "https://alpha.example/login", "user1", "pass1word", "26/12/31", "memo1"},
    {"ベータ銀行", "", "user2", "pass2word", "", ""},
};
inline const Entry kThird = {"Gamma", "https://gamma.example/", "user3", "pass3word", "", "memo3"};

// The real window on the fake platform, with the program's texts at hand,
// for the tests of the commands that move the list in and out.
class TransferWindowTest : public ::testing::Test {
  protected:
    FakePlatform fp;
    std::unique_ptr<TAMainForm> f;

    void SetUp() override {
        texts_.TextInitialize(" ");
        texts_.DecodedTextInitialize();
        f = fp.Start();
    }

    QString T(TextId id) const { return texts_.Text(id); }

    // The entries saved, a take-out password set (unless empty), the
    // register tab showing and no box remembered.
    void Prepare(const std::vector<Entry>& entries, const QString& takeOut = kTakeOut) {
        AddEntries(*f, entries);
        SaveList(*f);
        if (!takeOut.isEmpty()) SetTakeOutPassword(*f, takeOut);
        ShowRegisterTab(*f);
        fp.dialogs.Clear();
    }

    QString Path(const std::string& name) const { return fromNativePath(fp.path(name)); }

    // The window closed and the program started again on the same folder.
    std::unique_ptr<TAMainForm> NextStart() {
        f.reset();
        fp.dialogs.Clear();
        return fp.Start();
    }

    TextTable texts_;
};

inline std::vector<QString> Lines(TAMainForm& f, const char* box) {
    std::vector<QString> out;
    QListWidget* list = Find<QListWidget>(&f, box);
    for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text());
    return out;
}

// The passwords the data file holds, as the next start reads them.
struct StoredPasswords {
    std::string logon;
    std::string takeOut;
};
inline StoredPasswords ReadStoredPasswords(const TAMainForm& f, const std::string& dataFile) {
    const auto doc = ini::IniDocument::Parse(ReadBytes(dataFile));
    store::BindingEntries raw;
    for (int i = 0; i < store::kBindingEntryCount; ++i)
        raw[i] = doc.GetOr(store::kSectionBinding, std::to_string(i + 1), "");
    store::StoredBinding stored;
    store::GetIni(raw, f.Marks(), stored);
    return {stored.logonPassword, stored.takeOutPassword};
}

}  // namespace bm::test
