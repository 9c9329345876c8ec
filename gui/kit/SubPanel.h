#pragma once

#include <QFrame>

class QLabel;

namespace cadv {

// A panel of the main window with a title bar along its top: navy, 26
// pixels high, white bold text. Hidden until the screen that owns it opens it.
class SubPanel : public QFrame {
    Q_OBJECT
public:
    SubPanel(const QString &objectName, const QString &title, QWidget *parent);

    QLabel *titleBar() const { return m_title; }
    // Where the panel's own controls go: below the title bar.
    QWidget *body() const { return m_body; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_title = nullptr;
    QWidget *m_body = nullptr;
};

} // namespace cadv
