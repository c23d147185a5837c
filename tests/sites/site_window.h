// A fixture for widget tests of the site list: the real window on a fake
// platform, with helpers that type into the register tab, click its
// buttons and read the two site lists as a user sees them.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "codec/record_cipher.h"
#include "platform/qt_text.h"
#include "sites/site_record.h"
#include "store/ini_file.h"
#include "support/fake_platform.h"

namespace bm::test {

// One entry as typed into the six edit boxes.
struct TypedEntry {
    QString siteName;
    QString url;
    QString id;
    QString password;
    QString aux;
    QString expiration;
};

// A display line as the lists show it.
inline QString DisplayLine(const QString& expiration, const QString& siteName, const QString& url,
                           const QString& id, const QString& aux, const QString& password) {
    return QStringList{expiration, siteName, url, id, aux, password}.join(QLatin1Char('\t'));
}

class SiteWindowTest : public ::testing::Test {
  protected:
    void SetUp() override { f = fp.Start(); }

    template <typename T>
    T* Find(const char* name) {
        T* c = f->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QPushButton* Button(const char* name) { return Find<QPushButton>(name); }
    QLineEdit* Edit(const char* name) { return Find<QLineEdit>(name); }
    QListWidget* RegList() { return Find<QListWidget>("ListBoxRegisterSite"); }
    QListWidget* InputList() { return Find<QListWidget>("ListBoxTargetSite"); }

    static QStringList Lines(QListWidget* box) {
        QStringList out;
        for (int i = 0; i < box->count(); ++i) out << box->item(i)->text();
        return out;
    }
    static int SelectedRow(QListWidget* box) {
        for (int i = 0; i < box->count(); ++i)
            if (box->item(i)->isSelected()) return i;
        return -1;
    }

    void Fill(const TypedEntry& e) {
        Edit("EditRegisterSiteName")->setText(e.siteName);
        Edit("EditRegisterURL")->setText(e.url);
        Edit("EditRegisterIDUser")->setText(e.id);
        Edit("EditRegisterPassword")->setText(e.password);
        Edit("EditRegisterAux")->setText(e.aux);
        Edit("EditRegisterExpiration")->setText(e.expiration);
    }
    void Add(const TypedEntry& e) {
        Fill(e);
        Button("btnRegister")->click();
    }
    // Adds entries named "Site<i>" with ID "user<i>" and password "pass<i>word".
    void AddNumbered(int count) {
        for (int i = 0; i < count; ++i) {
            const QString n = QString::number(i);
            Add({QStringLiteral("Site") + n,
                 QStringLiteral("site") + n + QStringLiteral(".example.jp"),
                 QStringLiteral("user") + n, QStringLiteral("pass") + n + QStringLiteral("word"),
                 QStringLiteral("aux") + n, QStringLiteral("30/01/0") + n});
        }
    }
    // Selects a line as the user does (mouse or keyboard).
    static void Select(QListWidget* box, int row) { box->setCurrentRow(row); }

    void GoTo(QWidget* page) { f->PageControlLeft->setCurrentWidget(page); }
    QString Msg(TextId id) const { return f->Text(id); }
    QString Mark() const { return f->Text(TextId::EmptyFieldMark); }
    std::vector<QString> Messages() const { return fp.dialogs.Messages(); }

    // Stored values for the "Site" section under the given key and stamp.
    std::string StoredValue(const SiteRecord& r, const std::string& key,
                            const std::string& stamp) const {
        const std::string record =
            MakeRegisterSet(r.siteName, r.url, r.id, r.password, r.expiration, r.aux,
                            kRecordTextMode, key, stamp, f->TextBytes(TextId::EmptyFieldMark));
        return EncodeText(key, record);
    }
    void WriteSiteSection(const std::vector<std::string>& values) {
        ASSERT_TRUE(ini::WriteSectionList(fp.dataFile(), "Site", "", values));
    }
    std::vector<std::string> SiteKeys() const {
        auto doc = ini::LoadIni(fp.dataFile());
        return doc ? doc->Keys("Site") : std::vector<std::string>{};
    }

    FakePlatform fp;
    std::unique_ptr<TAMainForm> f;
};

}  // namespace bm::test
