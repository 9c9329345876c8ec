#include "gui/controls/DBMemo.h"

#include "gui/controls/DBFieldLink.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace cadv {

namespace {

bool movesWithinWindow(const QFocusEvent *e)
{
    return e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason;
}

bool isPlainEscape(const QKeyEvent *e)
{
    return e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier;
}

QString toStored(QString shown)
{
    return shown.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

QString toShown(QString stored)
{
    stored.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return stored.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

DBMemo::DBMemo(QWidget *parent) : QPlainTextEdit(parent)
{
    // Tab leaves the memo like any other field.
    setTabChangesFocus(true);
    m_link = new DBFieldLink(this, {
                                       [this] { return toStored(toPlainText()); },
                                       [this](const QString &t) {
                                           const QString shown = toShown(t);
                                           if (shown != toPlainText())
                                               setPlainText(shown);
                                       },
                                       [this](bool ro) { setReadOnly(ro); },
                                   });
    connect(this, &QPlainTextEdit::textChanged, m_link, &DBFieldLink::userEdited);
}

void DBMemo::bind(CachedDataset *dataset, const QString &field)
{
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

bool DBMemo::event(QEvent *e)
{
    if (e->type() == QEvent::ShortcutOverride && isPlainEscape(static_cast<QKeyEvent *>(e))) {
        e->accept();
        return true;
    }
    return QPlainTextEdit::event(e);
}

void DBMemo::keyPressEvent(QKeyEvent *e)
{
    if (m_keyHandler && m_keyHandler(e)) {
        e->accept();
        return;
    }
    if (isPlainEscape(e)) {
        m_link->revert();
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void DBMemo::focusInEvent(QFocusEvent *e)
{
    m_link->enter();
    QPlainTextEdit::focusInEvent(e);
    if (movesWithinWindow(e))
        Q_EMIT entered();
}

void DBMemo::focusOutEvent(QFocusEvent *e)
{
    QPlainTextEdit::focusOutEvent(e);
    if (movesWithinWindow(e) && m_link->exit())
        Q_EMIT exited();
}

} // namespace cadv
