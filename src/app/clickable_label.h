// A label that reports a left click, for the labels of the window that act
// when clicked. It takes keyboard focus (Tab) and answers Space/Enter too,
// so the action is reachable without a mouse.
#pragma once

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace bm {

class ClickableLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickableLabel(const QString& text, QWidget* parent = nullptr) : QLabel(text, parent) {}

    // Makes the label reachable with Tab and answer Space / Enter.
    void setKeyboardActivation(bool on) { setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus); }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
        QLabel::mouseReleaseEvent(e);
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (focusPolicy() != Qt::NoFocus &&
            (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
            emit clicked();
            return;
        }
        QLabel::keyPressEvent(e);
    }
};

}  // namespace bm
