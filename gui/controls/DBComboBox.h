#pragma once

#include <QComboBox>
#include <QStringList>
#include <functional>

class QKeyEvent;

namespace cadv {

class CachedDataset;
class BoundControl;
class DBFieldLink;

// A drop-down list with free typing, bound to a column of a cached
// dataset's current row. Choosing an entry or typing in browse state puts
// the dataset into edit state; the text reaches the row when the control is
// left or the row is posted, like DBEdit.
class DBComboBox : public QComboBox {
    Q_OBJECT
public:
    // Consumes the key when it answers true.
    using KeyHandler = std::function<bool(QKeyEvent *)>;

    explicit DBComboBox(QWidget *parent = nullptr);

    void bind(CachedDataset *dataset, const QString &field, const QString &displayFormat = {});
    CachedDataset *dataset() const;
    const QString &field() const;
    // The list's entries; the shown text stays the row's value.
    void setItems(const QStringList &items);
    // How messages name the field; the column name unless set.
    void setFieldLabel(const QString &label);

    // No typing, no choosing: nothing starts an edit.
    void setReadOnlyField(bool readOnly);
    bool isReadOnlyField() const;
    bool modified() const;
    void setEditedText(const QString &text);
    void reload();

    void setKeyHandler(KeyHandler handler);

    void showPopup() override;

Q_SIGNALS:
    void entered();
    void exited();

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    void showText(const QString &text);
    void choseEntry();

    // Null until the constructor made it: the base classes and the helper's own
    // construction already send events (a child added) to this control.
    BoundControl *m_bound = nullptr;
    DBFieldLink *m_link = nullptr;
    bool m_readOnly = false;
    bool m_showing = false;
};

} // namespace cadv
