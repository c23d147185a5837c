// While one of these lives, selection changes of the two site list boxes
// are the program's own and are not taken for clicks of the user.
#pragma once

#include "app/main_window.h"
#include "input/input_tab.h"
#include "sites/register_tab.h"

namespace bm {

class QuietLists {
  public:
    explicit QuietLists(TAMainForm& form)
        : form_(form), regWas_(form.reg->quietSelection), inputWas_(form.input->quietSelection) {
        form_.reg->quietSelection = true;
        form_.input->quietSelection = true;
    }
    ~QuietLists() {
        form_.reg->quietSelection = regWas_;
        form_.input->quietSelection = inputWas_;
    }
    QuietLists(const QuietLists&) = delete;
    QuietLists& operator=(const QuietLists&) = delete;

  private:
    TAMainForm& form_;
    bool regWas_;
    bool inputWas_;
};

}  // namespace bm
