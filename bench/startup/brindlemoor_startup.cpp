// The program as it starts, through its own main(), ended right after the
// first paint of its main window (see first_paint_quit.cpp). Placed beside
// a data file like the program itself.
#include <QApplication>
#include <QLockFile>
#include <memory>

#include "app/main_window.h"
#include "app/single_instance.h"
#include "app/text_table.h"
#include "platform/platform.h"

#define main brindlemoor_main
#include "app/main.cpp"
#undef main

int main(int argc, char** argv) {
    return brindlemoor_main(argc, argv);
}
