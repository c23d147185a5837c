/*
 * Builds a row widget with no margins or spacing, moves the given labels into it in order, and
 * places it at (x, y) of the parent.
 */
#include "app/sentence_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QWidget>

namespace bm {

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
    // Resizes the row to its layout's size hint, so its width follows the labels' total width.
    row->adjustSize();
    return row;
}

}  // namespace bm
