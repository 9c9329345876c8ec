#include "gui/controls/DBEdit.h"

#include "gui/controls/DBFieldLink.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace cadv {

namespace {

// Focus that leaves for a pop-up or another window is not the user leaving
// the field: no write, no exit rules.
bool movesWithinWindow(const QFocusEvent *e)
{
    return e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason;
}

bool isPlainEscape(const QKeyEvent *e)
{
    return e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier;
}

} // namespace

DBEdit::DBEdit(QWidget *parent) : QLineEdit(parent)
{
    m_link = new DBFieldLink(this, {
                                       [this] { return text(); },
                                       [this](const QString &t) {
                                           // Same text: keep the cursor and the selection.
                                           if (t != text())
                                               setText(t);
                                       },
                                       [this](bool ro) { setReadOnly(ro); },
                                   });
    connect(this, &QLineEdit::textEdited, m_link, &DBFieldLink::userEdited);
}

void DBEdit::bind(CachedDataset *dataset, const QString &field, const QString &displayFormat)
{
    m_link->bind(dataset, field, displayFormat);
}

CachedDataset *DBEdit::dataset() const { return m_link->dataset(); }
const QString &DBEdit::field() const { return m_link->field(); }
const QString &DBEdit::displayFormat() const { return m_link->displayFormat(); }
void DBEdit::setFieldLabel(const QString &label) { m_link->setLabel(label); }
void DBEdit::setReadOnlyField(bool readOnly) { m_link->setReadOnlyField(readOnly); }
bool DBEdit::isReadOnlyField() const { return m_link->isReadOnlyField(); }
bool DBEdit::modified() const { return m_link->modified(); }
void DBEdit::setEditedText(const QString &text) { m_link->setEditedText(text); }
void DBEdit::reload() { m_link->reload(); }

bool DBEdit::event(QEvent *e)
{
    // Esc with something to drop belongs to the field, not to a cancel button.
    if (e->type() == QEvent::ShortcutOverride && isPlainEscape(static_cast<QKeyEvent *>(e)) && m_link->modified()) {
        e->accept();
        return true;
    }
    return QLineEdit::event(e);
}

void DBEdit::keyPressEvent(QKeyEvent *e)
{
    if (m_keyHandler && m_keyHandler(e)) {
        e->accept();
        return;
    }
    if (isPlainEscape(e) && m_link->revert()) {
        selectAll();
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void DBEdit::focusInEvent(QFocusEvent *e)
{
    // Before the base class, which selects the whole text when tabbed into.
    m_link->enter();
    QLineEdit::focusInEvent(e);
    if (movesWithinWindow(e))
        Q_EMIT entered();
}

void DBEdit::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    if (movesWithinWindow(e) && m_link->exit())
        Q_EMIT exited();
}

} // namespace cadv
