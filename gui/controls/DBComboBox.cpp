/*
 * An editable combo box bound to a dataset field through BoundControl and its DBFieldLink. The
 * link reads the shown text, shows the field's text and switches read-only; typed text or a chosen
 * entry tells it the user edited. m_showing marks changes made here so they are not taken as the
 * user's. While read-only, the list, the wheel and the keys that change the entry are blocked;
 * focus changes go through BoundControl, which decides when entered and exited are emitted.
 */
#include "gui/controls/DBComboBox.h"

#include "gui/controls/BoundControl.h"

#include <QCompleter>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

namespace cadv {

namespace {

// Keys with which the combo box itself changes its entry.
bool choosesEntry(const QKeyEvent *e)
{
    // Up, Down, PageUp and PageDown change the entry and F4 opens the list, so a read-only box
    // must swallow them.
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_F4:
        return true;
    default:
        return false;
    }
}

} // namespace

DBComboBox::DBComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    // Typed text is the field's value, never a new entry of the list.
    setInsertPolicy(QComboBox::NoInsert);
    // Units differ by case ("g" and "G" are not the same); completing must
    // not change what was typed.
    completer()->setCaseSensitivity(Qt::CaseSensitive);
    // The three lambdas read the shown text, show a text from the field, and switch read-only for
    // both this box and its line edit.
    m_bound = new BoundControl(this, {
                                       [this] { return currentText(); },
                                       [this](const QString &t) { showText(t); },
                                       [this](bool ro) {
                                           m_readOnly = ro;
                                           lineEdit()->setReadOnly(ro);
                                       },
                                   }, BoundControl::Escape::DropsTyped);
    m_link = m_bound->link();
    // textEdited comes only from typing, so a text set by showText or setEditText does not count
    // as an edit.
    connect(lineEdit(), &QLineEdit::textEdited, m_link, &DBFieldLink::userEdited);
    connect(this, &QComboBox::activated, this, &DBComboBox::choseEntry);
}

void DBComboBox::showText(const QString &text)
{
    // For the same text nothing changes and the selected entry stays.
    if (text == currentText())
        return;
    m_showing = true;
    // Only an exact, case-sensitive match selects an entry: "G" does not select "g", the index
    // becomes -1, and setEditText still shows the text.
    setCurrentIndex(findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
    setEditText(text);
    m_showing = false;
}

void DBComboBox::choseEntry()
{
    // A choice made by showText or while read-only is not an edit of the field.
    if (!m_showing && !m_readOnly)
        m_link->userEdited();
}

void DBComboBox::bind(CachedDataset *dataset, const QString &field, const QString &displayFormat)
{
    m_link->bind(dataset, field, displayFormat);
}

CachedDataset *DBComboBox::dataset() const { return m_link->dataset(); }
const QString &DBComboBox::field() const { return m_link->field(); }
void DBComboBox::setFieldLabel(const QString &label) { m_link->setLabel(label); }
void DBComboBox::setReadOnlyField(bool readOnly) { m_link->setReadOnlyField(readOnly); }
bool DBComboBox::isReadOnlyField() const { return m_link->isReadOnlyField(); }
bool DBComboBox::modified() const { return m_link->modified(); }
void DBComboBox::setEditedText(const QString &text) { m_link->setEditedText(text); }
void DBComboBox::reload() { m_link->reload(); }
void DBComboBox::setKeyHandler(KeyHandler handler) { m_bound->setKeyHandler(std::move(handler)); }

void DBComboBox::setItems(const QStringList &items)
{
    // Replacing the entries clears the shown text, which stays the row's.
    const QString shown = currentText();
    const bool wasModified = m_link->modified();
    m_showing = true;
    clear();
    addItems(items);
    m_showing = false;
    // Typed text that was not yet written is put back as edited; otherwise the row's value is
    // shown again.
    if (wasModified)
        setEditedText(shown);
    else
        reload();
}

void DBComboBox::showPopup()
{
    if (!m_readOnly)
        QComboBox::showPopup();
}

bool DBComboBox::event(QEvent *e)
{
    // The null check covers events that arrive while the constructor runs, before m_bound is
    // assigned.
    return (m_bound && m_bound->takeShortcutOverride(e)) || QComboBox::event(e);
}

void DBComboBox::keyPressEvent(QKeyEvent *e)
{
    // After Esc dropped the typed text, the whole restored text is selected.
    if (m_bound->keyPress(e, [this] { lineEdit()->selectAll(); }))
        return;
    if (m_readOnly && choosesEntry(e)) {
        e->accept();
        return;
    }
    QComboBox::keyPressEvent(e);
}

void DBComboBox::wheelEvent(QWheelEvent *e)
{
    if (m_readOnly) {
        // An ignored wheel event goes on to the parent, so a surrounding area can still scroll.
        e->ignore();
        return;
    }
    QComboBox::wheelEvent(e);
}

void DBComboBox::focusInEvent(QFocusEvent *e)
{
    m_bound->focusIn();
    QComboBox::focusInEvent(e);
    if (m_bound->entered(e))
        Q_EMIT entered();
}

void DBComboBox::focusOutEvent(QFocusEvent *e)
{
    // left() may write the typed text through the link; exited is emitted only when it answers
    // true.
    QComboBox::focusOutEvent(e);
    if (m_bound->left(e))
        Q_EMIT exited();
}

} // namespace cadv
