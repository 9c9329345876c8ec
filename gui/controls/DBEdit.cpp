/*
 * Ties a line edit to a dataset column. The constructor gives a BoundControl the ways to read,
 * show and lock the text, and each binding call passes straight to the field link it owns. Text
 * reaches the link through textEdited, so only typing counts as an edit. Key, shortcut and focus
 * events go to the helper first, and the signals fire only when it reports the field truly entered
 * or left.
 */
#include "gui/controls/DBEdit.h"

#include "gui/controls/BoundControl.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace cadv {

DBEdit::DBEdit(QWidget *parent) : QLineEdit(parent)
{
    m_bound = new BoundControl(this, {
                                       [this] { return text(); },
                                       [this](const QString &t) {
                                           // Same text: keep the cursor and the selection.
                                           if (t != text())
                                               setText(t);
                                       },
                                       [this](bool ro) { setReadOnly(ro); },
                                   }, BoundControl::Escape::DropsTyped);
    m_link = m_bound->link();
    // textEdited is not emitted for setText, so the link's own reloads never start an edit.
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
void DBEdit::setKeyHandler(KeyHandler handler) { m_bound->setKeyHandler(std::move(handler)); }

bool DBEdit::event(QEvent *e)
{
    // A shortcut override the helper claims never reaches the base class.
    return (m_bound && m_bound->takeShortcutOverride(e)) || QLineEdit::event(e);
}

void DBEdit::keyPressEvent(QKeyEvent *e)
{
    // Keys the helper leaves unconsumed get the line edit's own handling.
    if (!m_bound->keyPress(e, [this] { selectAll(); }))
        QLineEdit::keyPressEvent(e);
}

void DBEdit::focusInEvent(QFocusEvent *e)
{
    // Before the base class, which selects the whole text when tabbed into.
    m_bound->focusIn();
    QLineEdit::focusInEvent(e);
    if (m_bound->entered(e))
        Q_EMIT entered();
}

void DBEdit::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    // Emits exited only when the helper says the field may be left.
    if (m_bound->left(e))
        Q_EMIT exited();
}

} // namespace cadv
