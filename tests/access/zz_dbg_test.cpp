/*
 * Prints the window's size and minimum size hint after each step of a first run (add, save, set a
 * logon password), then after a second start on the same folder. It also prints the three left
 * pages' minimum sizes; it asserts nothing.
 */
#include <gtest/gtest.h>
#include <QTabWidget>
#include <cstdio>
#include "access/password_steps.h"
namespace bm { namespace {
void P(const char* w, TAMainForm& f) { std::printf("%s: %d x %d min %d x %d\n", w, f.width(), f.height(), f.minimumSizeHint().width(), f.minimumSizeHint().height()); }
TEST(Dbg, Sizes) {
    test::FakePlatform fp;
    {
    auto f = fp.Start();
    P("start", *f);
    test::AddEntries(*f, {{"Alpha", "https://alpha.example/", "user1", "pass1word", "26/12/31", "memo1"}});
    P("added", *f);
    test::SaveList(*f);
    P("saved", *f);
    test::SetLogonPassword(*f, "Secret12");
    P("set", *f);
    }
    auto f = fp.Start();
    P("second", *f);
    for (QWidget* p : {f->PageControlLeftTab01Input, f->PageControlLeftTab02Regster, f->PanelPageControlLeftTab03OwnPassword})
        std::printf("%s min %d x %d\n", p->objectName().toStdString().c_str(), p->minimumSizeHint().width(), p->minimumSizeHint().height());
}
}}
