#pragma once

#include <QLineEdit>
#include <functional>

class QKeyEvent;

namespace cadv {

class CachedDataset;
class BoundControl;
class DBFieldLink;

// A one-line field bound to a column of a cached dataset's current row.
// Numbers show in their display format while the field is not focused and
// as plain editable text while it is. Typing in browse state puts the
// dataset into edit state; the text reaches the row when the field is left
// or the row is posted. Esc drops what was typed and not yet written.
class DBEdit : public QLineEdit {
    Q_OBJECT
public:
    // Consumes the key when it answers true.
    using KeyHandler = std::function<bool(QKeyEvent *)>;

    explicit DBEdit(QWidget *parent = nullptr);

    void bind(CachedDataset *dataset, const QString &field, const QString &displayFormat = {});
    CachedDataset *dataset() const;
    const QString &field() const;
    const QString &displayFormat() const;
    // How messages name the field; the column name unless set.
    void setFieldLabel(const QString &label);

    // Typed keys are ignored and never start an edit.
    void setReadOnlyField(bool readOnly);
    bool isReadOnlyField() const;
    // The field shows a text the row does not hold yet.
    bool modified() const;
    // Shows `text` as if typed: it reaches the row in insert or edit state.
    void setEditedText(const QString &text);
    // Shows the row's value again, dropping what was typed.
    void reload();

    void setKeyHandler(KeyHandler handler);

Q_SIGNALS:
    // After the focus arrived and the edit text is shown.
    void entered();
    // After the focus left and the text reached the row; not when writing
    // failed (the focus is then back here).
    void exited();

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    // Null until the constructor made it: the base classes and the helper's own
    // construction already send events (a child added) to this control.
    BoundControl *m_bound = nullptr;
    DBFieldLink *m_link = nullptr;
};

} // namespace cadv
