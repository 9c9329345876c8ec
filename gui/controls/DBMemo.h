#pragma once

#include <QPlainTextEdit>
#include <functional>

class QKeyEvent;

namespace cadv {

class CachedDataset;
class BoundControl;
class DBFieldLink;

// A multi-line text bound to a text or text BLOB column of a cached
// dataset's current row, with the writing rules of DBEdit. The row keeps
// its lines ended by CR LF, as the suite's other programs write them. Esc
// belongs to the memo: it drops what was typed and not yet written, as one
// step that Ctrl+Z takes back.
class DBMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    using KeyHandler = std::function<bool(QKeyEvent *)>;

    explicit DBMemo(QWidget *parent = nullptr);

    void bind(CachedDataset *dataset, const QString &field);
    CachedDataset *dataset() const;
    const QString &field() const;
    void setFieldLabel(const QString &label);

    void setReadOnlyField(bool readOnly);
    bool isReadOnlyField() const;
    bool modified() const;
    void setEditedText(const QString &text);
    void reload();

    void setKeyHandler(KeyHandler handler);

Q_SIGNALS:
    void entered();
    void exited();

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    // Shows a text of the row.
    void showRowText(const QString &text);

    // Null until the constructor made it: the base classes and the helper's own
    // construction already send events (a child added) to this control.
    BoundControl *m_bound = nullptr;
    DBFieldLink *m_link = nullptr;
    bool m_reverting = false; // Esc is dropping what was typed
};

} // namespace cadv
