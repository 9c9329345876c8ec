#include "gui/controls/DBFieldLink.h"

#include "gui/base/ErrorReport.h"
#include "gui/base/Messages.h"
#include "core/data/DisplayFormat.h"
#include "core/data/FieldInput.h"

#include <QWidget>

namespace cadv {

namespace {

bool isChanging(const CachedDataset *ds)
{
    return ds && (ds->state() == DatasetState::Insert || ds->state() == DatasetState::Edit);
}

} // namespace

DBFieldLink::DBFieldLink(QWidget *control, Access access)
    : QObject(control), m_control(control), m_access(std::move(access))
{
    updateReadOnly();
}

void DBFieldLink::bind(CachedDataset *dataset, const QString &field, const QString &displayFormat)
{
    for (const auto &c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_dataset = dataset;
    m_field = field;
    m_format = displayFormat;
    if (dataset) {
        m_connections << connect(dataset, &CachedDataset::reset, this, [this] {
            if (!m_startingEdit)
                reload();
        });
        m_connections << connect(dataset, &CachedDataset::currentChanged, this, [this] {
            if (!m_startingEdit)
                reload();
        });
        m_connections << connect(dataset, &CachedDataset::rowChanged, this, &DBFieldLink::datasetRowChanged);
        m_connections << connect(dataset, &CachedDataset::stateChanged, this, &DBFieldLink::datasetStateChanged);
        m_connections << connect(dataset, &QObject::destroyed, this, &DBFieldLink::reload, Qt::QueuedConnection);
        // The dataset keeps its writers until their owner goes; a link bound
        // elsewhere since then must not write into this one.
        dataset->addRecordWriter(this, [this, dataset] {
            if (m_dataset == dataset)
                write();
        });
    }
    reload();
}

int DBFieldLink::fieldIndex() const
{
    if (!m_dataset || !m_dataset->isOpen())
        return -1;
    return m_dataset->fieldIndex(m_field);
}

Value DBFieldLink::currentValue() const
{
    const int index = fieldIndex();
    if (index < 0 || (m_dataset->currentIndex() < 0 && !isChanging(m_dataset)))
        return std::monostate{};
    return m_dataset->value(index);
}

void DBFieldLink::updateReadOnly()
{
    m_access.setReadOnly(m_readOnlyField || fieldIndex() < 0);
}

void DBFieldLink::setReadOnlyField(bool readOnly)
{
    m_readOnlyField = readOnly;
    updateReadOnly();
}

void DBFieldLink::reload()
{
    m_unread = m_readWhenShown && !m_control->isVisible();
    if (m_unread) {
        m_loading = true;
        m_shown = std::monostate{};
        m_access.setText(QString());
        m_modified = false;
        updateReadOnly();
        m_loading = false;
        return;
    }
    m_loading = true;
    m_shown = currentValue();
    m_access.setText(m_control->hasFocus() ? editText(m_shown) : displayText(m_shown, m_format));
    m_modified = false;
    updateReadOnly();
    m_loading = false;
}

void DBFieldLink::datasetRowChanged(int row)
{
    if (m_startingEdit || !m_dataset || row != m_dataset->currentIndex())
        return;
    if (m_readWhenShown && !m_modified && !m_control->isVisible()) {
        m_unread = true;
        return;
    }
    // Another column of the row changed, or this one was set by the program:
    // only the latter replaces what the user is typing here.
    if (currentValue() != m_shown)
        reload();
}

void DBFieldLink::datasetStateChanged(DatasetState state)
{
    updateReadOnly();
    if (!m_startingEdit && (state == DatasetState::Browse || state == DatasetState::Closed))
        reload();
}

void DBFieldLink::controlShown()
{
    if (m_unread)
        reload();
}

void DBFieldLink::userEdited()
{
    if (m_loading || fieldIndex() < 0)
        return;
    m_modified = true;
    if (m_dataset->state() != DatasetState::Browse)
        return;
    // Like a key pressed in a data-aware field: the row goes into edit state
    // and keeps the text the user has just typed.
    m_startingEdit = true;
    try {
        m_dataset->edit();
    } catch (const std::exception &e) {
        m_startingEdit = false;
        m_modified = false;
        const auto *error = dynamic_cast<const Error *>(&e);
        const QString type = error ? error->typeName() : QStringLiteral("Exception");
        const QString message = error ? error->message() : QString::fromLocal8Bit(e.what());
        // Not from inside the control's own change notification.
        QMetaObject::invokeMethod(
            this,
            [this, type, message] {
                reload();
                reportError(type, message);
            },
            Qt::QueuedConnection);
        return;
    }
    m_startingEdit = false;
    // An empty dataset starts an insert instead: a new row to follow.
    m_shown = currentValue();
    updateReadOnly();
}

void DBFieldLink::setEditedText(const QString &text)
{
    m_loading = true;
    m_access.setText(text);
    m_loading = false;
    if (isChanging(m_dataset) && fieldIndex() >= 0)
        m_modified = true;
}

void DBFieldLink::write()
{
    if (!m_modified || !isChanging(m_dataset))
        return;
    const int index = fieldIndex();
    if (index < 0)
        return;
    const Value v = valueFromText(m_access.text());
    m_dataset->setValue(index, v);
    reload();
}

void DBFieldLink::enter()
{
    if (!m_modified)
        reload();
}

bool DBFieldLink::exit()
{
    if (m_exiting)
        return true;
    try {
        write();
    } catch (const Error &e) {
        if (!isInputError(e)) {
            m_control->setFocus(Qt::OtherFocusReason);
            reportError(e);
            return false;
        }
        // Back to the field first: the message box must not become a way out.
        m_exiting = true;
        m_control->setFocus(Qt::OtherFocusReason);
        m_exiting = false;
        Messages::instance().show(Messages::Kind::Error, e.message());
        return false;
    } catch (const std::exception &e) {
        m_control->setFocus(Qt::OtherFocusReason);
        reportError(e);
        return false;
    }
    if (!m_modified)
        reload();
    return true;
}

bool DBFieldLink::revert()
{
    if (!m_modified)
        return false;
    reload();
    return true;
}

Value DBFieldLink::valueFromText(const QString &text) const
{
    const int index = fieldIndex();
    if (index < 0)
        return Value(text);
    // The dataset checks text too, but naming the column; the user knows
    // the field by its label.
    return valueFromTyped(m_dataset->columns()[static_cast<size_t>(index)], text, label());
}

} // namespace cadv
