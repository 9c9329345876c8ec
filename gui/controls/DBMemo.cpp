/*
 * Binds a plain-text editor to one field of a dataset's current row through a BoundControl helper,
 * which is given the text getter, the text setter and the read-only switch, and through the
 * DBFieldLink that the helper exposes. Text is converted at both ends: the row holds CR LF line
 * ends, while the editor shows bare LF. Key, focus and show events go to the helper around the
 * base editor's own handling. Escape is flagged while the helper handles it, so that restoring the
 * row's text becomes one undoable step.
 */
#include "gui/controls/DBMemo.h"

#include "gui/controls/BoundControl.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTextCursor>

namespace cadv {

namespace {

// Each LF becomes CR LF, so "a\nb" is stored as "a\r\nb"; the argument is a copy, so replace works
// on it in place.
QString toStored(QString shown)
{
    return shown.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

QString toShown(QString stored)
{
    // Pairs are collapsed before lone CRs are replaced, so "a\r\nb\rc" shows as "a\nb\nc"; the
    // other order would turn each CR LF into two line breaks.
    stored.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return stored.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

DBMemo::DBMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    // Tab leaves the memo like any other field.
    setTabChangesFocus(true);
    m_bound = new BoundControl(this, {
                                       [this] { return toStored(toPlainText()); },
                                       [this](const QString &t) { showRowText(toShown(t)); },
                                       [this](bool ro) { setReadOnly(ro); },
                                   }, BoundControl::Escape::AlwaysOwn);
    m_link = m_bound->link();
    // Each change of the text, including one made by setPlainText when a row is shown, is reported
    // to the link.
    connect(this, &QPlainTextEdit::textChanged, m_link, &DBFieldLink::userEdited);
}

void DBMemo::bind(CachedDataset *dataset, const QString &field)
{
    // A memo's text may be long and read on demand: a hidden one waits.
    m_link->setReadWhenShown(true);
    m_link->bind(dataset, field);
}

CachedDataset *DBMemo::dataset() const { return m_link->dataset(); }
const QString &DBMemo::field() const { return m_link->field(); }
void DBMemo::setFieldLabel(const QString &label) { m_link->setLabel(label); }
void DBMemo::setReadOnlyField(bool readOnly) { m_link->setReadOnlyField(readOnly); }
bool DBMemo::isReadOnlyField() const { return m_link->isReadOnlyField(); }
bool DBMemo::modified() const { return m_link->modified(); }
void DBMemo::setEditedText(const QString &text) { m_link->setEditedText(text); }
void DBMemo::reload() { m_link->reload(); }
void DBMemo::setKeyHandler(KeyHandler handler) { m_bound->setKeyHandler(std::move(handler)); }

bool DBMemo::event(QEvent *e)
{
    // When the helper takes the event, the base editor never sees it.
    return (m_bound && m_bound->takeShortcutOverride(e)) || QPlainTextEdit::event(e);
}

void DBMemo::showRowText(const QString &text)
{
    // Skipping identical text avoids a spurious textChanged and leaves the cursor and the undo
    // history untouched.
    if (text == toPlainText())
        return;
    if (!m_reverting) {
        setPlainText(text); // another row's text: nothing to undo into it
        return;
    }
    // Esc's revert is one step of the memo's own undo: Ctrl+Z brings back
    // what it dropped.
    QTextCursor c(document());
    c.beginEditBlock();
    // Replacing the whole document inside one edit block makes the swap a single undo step;
    // setPlainText would clear the history instead.
    c.select(QTextCursor::Document);
    c.insertText(text);
    c.endEditBlock();
}

void DBMemo::keyPressEvent(QKeyEvent *e)
{
    // The flag is set only while the helper handles this key, so any text shown by another route
    // still goes through setPlainText.
    m_reverting = e->key() == Qt::Key_Escape;
    const bool consumed = m_bound->keyPress(e);
    m_reverting = false;
    // Keys the helper did not consume fall through to normal editing.
    if (!consumed)
        QPlainTextEdit::keyPressEvent(e);
}

void DBMemo::focusInEvent(QFocusEvent *e)
{
    m_bound->focusIn();
    QPlainTextEdit::focusInEvent(e);
    // The helper is told before the base handles the focus; entered() is emitted only when the
    // helper counts this focus change as an entry.
    if (m_bound->entered(e))
        Q_EMIT entered();
}

void DBMemo::showEvent(QShowEvent *e)
{
    QPlainTextEdit::showEvent(e);
    // Runs after the base show, so the link can now do the read that bind deferred while the memo
    // was hidden.
    m_link->controlShown();
}

void DBMemo::focusOutEvent(QFocusEvent *e)
{
    QPlainTextEdit::focusOutEvent(e);
    // exited() is emitted only when the helper counts this focus loss as leaving the field.
    if (m_bound->left(e))
        Q_EMIT exited();
}

} // namespace cadv
