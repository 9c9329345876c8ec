#pragma once

#include "core/data/CachedDataset.h"
#include "core/firebird/Value.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

namespace cadv {

// The tie between one data-bound control and one column of a cached dataset,
// shared by the edit, the combo box and the memo: it shows the current row's
// value, puts the dataset into edit state when the user changes the text in
// browse state, and writes the text back into the row when the control is
// left or the row is posted.
class DBFieldLink : public QObject {
    Q_OBJECT
public:
    // How the link reaches its control's text.
    struct Access {
        std::function<QString()> text;
        // Shows a text without it counting as typed by the user.
        std::function<void(const QString &)> setText;
        std::function<void(bool)> setReadOnly;
    };

    DBFieldLink(QWidget *control, Access access);

    void bind(CachedDataset *dataset, const QString &field, const QString &displayFormat = {});
    CachedDataset *dataset() const { return m_dataset; }
    const QString &field() const { return m_field; }
    const QString &displayFormat() const { return m_format; }
    // The name messages give the field; the column name unless set.
    void setLabel(const QString &label) { m_label = label; }
    QString label() const { return m_label.isEmpty() ? m_field : m_label; }

    void setReadOnlyField(bool readOnly);
    bool isReadOnlyField() const { return m_readOnlyField; }
    // True when the control shows a text the row does not hold yet.
    bool modified() const { return m_modified; }

    // Shows the row's value: the edit text while the control has the focus,
    // the display text otherwise. Drops what was typed and not yet written.
    void reload();
    // The control's text changed by the user's hand.
    void userEdited();
    // A text set by the program that must reach the row like a typed one; in
    // browse state it is only shown.
    void setEditedText(const QString &text);
    // Writes a modified text into the row (insert or edit state only).
    // Throws ConvertError for a text the column cannot hold.
    void write();
    // The control was entered: switch to the edit text.
    void enter();
    // The control is being left: writes, and on failure tells the user and
    // takes the focus back. Answers whether the control may be left.
    bool exit();
    // Drops what was typed; answers whether there was anything to drop.
    bool revert();

    // The value a typed text gives for the bound column. Throws ConvertError.
    Value valueFromText(const QString &text) const;

    // For a column whose value costs a read of its own (the technical sheet,
    // read on demand): while the control is hidden nothing is read, and it
    // shows the current row's value when it is shown (controlShown).
    void setReadWhenShown(bool on) { m_readWhenShown = on; }
    void controlShown();

private:
    int fieldIndex() const;
    Value currentValue() const;
    void updateReadOnly();
    void datasetRowChanged(int row);
    void datasetStateChanged(DatasetState state);

    QWidget *m_control;
    Access m_access;
    QPointer<CachedDataset> m_dataset;
    QString m_field;
    QString m_format;
    QString m_label;
    QList<QMetaObject::Connection> m_connections;
    Value m_shown;                // the row's value the control shows
    bool m_readOnlyField = false;
    bool m_modified = false;
    bool m_loading = false;       // the text is being set by the link itself
    bool m_startingEdit = false;  // the dataset is entering edit state for the user's typing
    bool m_exiting = false;
    bool m_readWhenShown = false;
    bool m_unread = false;        // hidden, and the row's value not read for it
};

} // namespace cadv
