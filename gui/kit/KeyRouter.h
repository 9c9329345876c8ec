#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QKeyEvent;
#include <QPushButton>

namespace cadv {

class SubPanel;

// Where Enter and Esc go when the focused control leaves them unused, by
// priority: the open panels, the last opened first (its default button for
// Enter, its cancel button for Esc), then, for Esc only, the window's close
// button while its binding is on. A panel that closes drops out, so the keys
// go back to what was there before it. A control that uses a key itself
// (an open cell editor, a memo, a search edit) accepts it and it never
// arrives here.
class KeyRouter : public QObject {
    Q_OBJECT
public:
    explicit KeyRouter(QObject *parent = nullptr) : QObject(parent) {}

    void setCloseButton(QPushButton *button) { m_close = button; }
    // The Esc binding of the close button.
    void setCloseBinding(bool on) { m_closeBinding = on; }
    bool closeBinding() const { return m_closeBinding; }

    // Takes part while shown.
    void addPanel(SubPanel *panel);

    // The button Esc would press now, if any.
    QPushButton *escapeButton() const;
    // Presses the button of an unused Enter or Esc; answers whether it did.
    bool route(QKeyEvent *event);

private:
    void opened(SubPanel *panel);
    void closed(SubPanel *panel);

    QPointer<QPushButton> m_close;
    bool m_closeBinding = false;
    QList<QPointer<SubPanel>> m_open; // in opening order
};

} // namespace cadv
