#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <array>

class QToolButton;

namespace cadv {

class CachedDataset;

// The record navigator: ten buttons that move through a cached dataset and
// change its rows, each enabled only when its operation makes sense in the
// dataset's state. Delete asks "Excluir o registro?" first. A text that a bound
// control holds and its column refuses is told in a plain message; any other
// error of an operation goes to the general error report. Either way the
// operation stops and the program goes on.
//
// The navigator is one stop of the tab order (Left and Right choose a
// button, Space presses it). With click focus (the default), a click on a
// button first moves the focus here, so that the field being left writes its
// text and runs its exit rules before the operation; a field that keeps the
// focus (its text is refused) cancels the click. Cancel is the exception:
// it drops what the field holds and leaves it without its exit rules.
class DBNavigator : public QWidget {
    Q_OBJECT
public:
    enum class Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
    Q_ENUM(Button)
    static constexpr int kButtonCount = 10;

    explicit DBNavigator(QWidget *parent = nullptr);

    void setDataset(CachedDataset *dataset);
    CachedDataset *dataset() const { return m_dataset; }

    // The buttons shown, in their fixed order; all by default.
    void setVisibleButtons(const QList<Button> &buttons);
    QToolButton *button(Button b) const { return m_buttons[static_cast<size_t>(b)]; }

    // Delete asks for confirmation first (the default).
    void setConfirmDelete(bool confirm) { m_confirmDelete = confirm; }
    bool confirmDelete() const { return m_confirmDelete; }

    // First, prior, next and last stay usable while a row is being changed:
    // moving then stores a changed row or drops an unchanged one first.
    void setMovesWhileChanging(bool on)
    {
        m_movesWhileChanging = on;
        updateButtons();
    }

    // Runs a button's operation as its click does.
    void run(Button b);

    // The delete of the navigator and the grids: asked first when `confirm`
    // ("Sim"/"Não"); a row being edited is deleted as stored, a new one is
    // dropped. False when the user said no.
    static bool deleteCurrent(CachedDataset &dataset, bool confirm);

Q_SIGNALS:
    // After the operation of `button` ran without error.
    void clicked(cadv::DBNavigator::Button button);

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void updateButtons();
    void scheduleUpdate();
    int indexOf(const QObject *button) const;
    // Moves the navigator's focus (and the focus proxy) to a shown button.
    void focusButton(int index);
    void stepFocus(int direction);
    void leaveFocusedFieldQuietly();

    QPointer<CachedDataset> m_dataset;
    QList<QMetaObject::Connection> m_connections;
    std::array<QToolButton *, kButtonCount> m_buttons{};
    int m_focused = 0;
    bool m_confirmDelete = true;
    bool m_updatePending = false;
    bool m_movesWhileChanging = false;
};

} // namespace cadv
