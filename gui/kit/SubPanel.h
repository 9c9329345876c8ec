#pragma once

#include "gui/kit/PanelDeclaration.h"

#include <QFrame>
#include <QPointer>
#include <QRect>

class QLabel;
#include <QPushButton>

namespace cadv {

// A panel of the main window with a title bar along its top: navy, 26
// pixels high, white bold text. Hidden until the screen that owns it opens it.
//
// A panel may name a default button (pressed by Enter) and a cancel button
// (pressed by Esc). A key the focused control leaves unused climbs to the
// innermost open panel that has a button for it; the window's KeyRouter
// takes what no panel takes.
class SubPanel : public QFrame {
    Q_OBJECT
public:
    SubPanel(const QString &objectName, const QString &title, QWidget *parent);

    QLabel *titleBar() const { return m_title; }
    // Where the title bar sits, in the panel's own pixels; by default
    // across the top, 26 high.
    void setTitleGeometry(const QRect &geometry);
    // Where the panel's own controls go: below the title bar.
    QWidget *body() const { return m_body; }

    void setDefaultButton(QPushButton *button) { m_default = button; }
    void setCancelButton(QPushButton *button) { m_cancel = button; }
    QPushButton *defaultButton() const { return m_default; }
    QPushButton *cancelButton() const { return m_cancel; }

    // Presses the button that `key` (Enter or Esc) belongs to, when it is
    // usable; answers whether it did.
    bool pressKeyButton(int key);

    // What the window composes it from: by default only its keys.
    virtual kit::PanelDeclaration declaration();

Q_SIGNALS:
    void opened();
    void closed();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QLabel *m_title = nullptr;
    QRect m_titleGeometry;
    QWidget *m_body = nullptr;
    QPointer<QPushButton> m_default;
    QPointer<QPushButton> m_cancel;
};

} // namespace cadv
