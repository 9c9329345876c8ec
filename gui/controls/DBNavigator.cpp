/*
 * Builds a row of ten tool buttons with icons painted in code, runs the matching dataset operation
 * when a button is clicked, and enables each button only when the open dataset's state allows its
 * operation. Dataset signals update the buttons at once and again on the next turn of the event
 * loop. Keyboard focus is held by one button at a time, which serves as the navigator's focus
 * proxy. An event filter on every button moves that proxy on the arrow keys and, on a left click,
 * pulls the focus into the navigator before the operation may run. A failed operation is passed to
 * tellFailure, and the button states are then recomputed.
 */
#include "gui/controls/DBNavigator.h"

#include "gui/base/ErrorReport.h"
#include "gui/controls/BoundControl.h"
#include "gui/base/Messages.h"
#include "core/data/CachedDataset.h"
#include "core/data/FieldInput.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QToolButton>

namespace cadv {

namespace {

using Button = DBNavigator::Button;

struct ButtonInfo {
    const char *objectName;
    const char *accessibleName;
};

// Indexed by the Button enum's value, so the entries must follow the enum's declaration order; the
// object names let each button be found by name, and the accessible names are what assistive tools
// announce.
constexpr std::array<ButtonInfo, DBNavigator::kButtonCount> kInfo{{
    {"nbFirst", "Primeiro"},
    {"nbPrior", "Anterior"},
    {"nbNext", "Próximo"},
    {"nbLast", "Último"},
    {"nbInsert", "Inserir"},
    {"nbDelete", "Excluir"},
    {"nbEdit", "Editar"},
    {"nbPost", "Gravar"},
    {"nbCancel", "Cancelar"},
    {"nbRefresh", "Atualizar"},
}};

QPolygonF triangle(QPointF a, QPointF b, QPointF c)
{
    return QPolygonF{{a, b, c}};
}

// Drawn rather than loaded: the glyphs stay sharp at any scale and need no
// resource files.
QIcon buttonIcon(Button b)
{
    // 32x32 device pixels at ratio 2 make a 16x16 logical icon, so every coordinate below lies on
    // a 16-unit grid.
    constexpr qreal ratio = 2.0;
    QPixmap pixmap(32, 32);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x20, 0x20, 0x20);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    switch (b) {
    case Button::First:
        p.drawRect(QRectF(3, 3, 2, 10));
        p.drawPolygon(triangle({13, 3}, {13, 13}, {6, 8}));
        break;
    case Button::Prior:
        p.drawPolygon(triangle({11, 3}, {11, 13}, {5, 8}));
        break;
    case Button::Next:
        p.drawPolygon(triangle({5, 3}, {5, 13}, {11, 8}));
        break;
    case Button::Last:
        p.drawPolygon(triangle({3, 3}, {3, 13}, {10, 8}));
        p.drawRect(QRectF(11, 3, 2, 10));
        break;
    case Button::Insert:
        p.drawRect(QRectF(7, 3, 2, 10));
        p.drawRect(QRectF(3, 7, 10, 2));
        break;
    case Button::Delete:
        p.drawRect(QRectF(3, 7, 10, 2));
        break;
    case Button::Edit:
        p.drawPolygon(triangle({3, 12}, {13, 12}, {8, 4}));
        break;
    case Button::Post: {
        p.setPen(QPen(QColor(0x00, 0x70, 0x00), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        QPainterPath check;
        check.moveTo(3, 8.5);
        check.lineTo(6.5, 12);
        check.lineTo(13, 4);
        p.drawPath(check);
        break;
    }
    case Button::Cancel:
        p.setPen(QPen(QColor(0xA0, 0x00, 0x00), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case Button::Refresh: {
        p.setPen(QPen(ink, 1.8, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        // Angles are in sixteenths of a degree: the arc starts at the top (90°) and sweeps 270°
        // counter-clockwise to 3 o'clock, leaving the top-right quarter open for the arrowhead
        // drawn next.
        p.drawArc(QRectF(3.5, 3.5, 9, 9), 90 * 16, 270 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPolygon(triangle({8, 1}, {8, 6.5}, {11.5, 3.75}));
        break;
    }
    }
    p.end();
    return QIcon(pixmap);
}

} // namespace

DBNavigator::DBNavigator(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < kButtonCount; ++i) {
        const auto b = static_cast<Button>(i);
        auto *button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(kInfo[static_cast<size_t>(i)].objectName));
        button->setAccessibleName(QString::fromUtf8(kInfo[static_cast<size_t>(i)].accessibleName));
        button->setIcon(buttonIcon(b));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        // The navigator is the tab stop; a button holds the focus only as
        // its focus proxy, which the tab chain must find focusable.
        button->setFocusPolicy(i == 0 ? Qt::TabFocus : Qt::NoFocus);
        // Only Prior and Next repeat while held down, stepping one row per repeat.
        button->setAutoRepeat(b == Button::Prior || b == Button::Next);
        // Every button's events pass through eventFilter first, which handles the click-focus rule
        // and the arrow keys.
        button->installEventFilter(this);
        // b is captured by value, so each button runs its own operation.
        connect(button, &QToolButton::clicked, this, [this, b] { run(b); });
        layout->addWidget(button);
        m_buttons[static_cast<size_t>(i)] = button;
    }
    setFocusPolicy(Qt::StrongFocus);
    // Button 0 starts as the proxy, matching m_focused's initial value of 0 and the TabFocus given
    // to it above.
    setFocusProxy(m_buttons[0]);
    updateButtons();
}

void DBNavigator::setDataset(CachedDataset *dataset)
{
    // Connections to the previous dataset are dropped first, so its signals no longer reach this
    // navigator.
    for (const auto &c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_dataset = dataset;
    if (dataset) {
        // Some operations announce the new row before their bof and eof
        // flags are settled; a second look once they are over sets it right.
        auto follow = [this] {
            updateButtons();
            scheduleUpdate();
        };
        m_connections << connect(dataset, &CachedDataset::reset, this, follow);
        m_connections << connect(dataset, &CachedDataset::layoutChanged, this, follow);
        m_connections << connect(dataset, &CachedDataset::currentChanged, this, follow);
        m_connections << connect(dataset, &CachedDataset::stateChanged, this, follow);
        // When the dataset is destroyed the QPointer becomes null, and the deferred update then
        // finds no dataset and disables every button.
        m_connections << connect(dataset, &QObject::destroyed, this, &DBNavigator::scheduleUpdate);
    }
    updateButtons();
}

void DBNavigator::setVisibleButtons(const QList<Button> &buttons)
{
    for (int i = 0; i < kButtonCount; ++i)
        m_buttons[static_cast<size_t>(i)]->setVisible(buttons.contains(static_cast<Button>(i)));
    updateButtons();
}

void DBNavigator::scheduleUpdate()
{
    // Several signals in one turn of the event loop lead to a single deferred update.
    if (m_updatePending)
        return;
    m_updatePending = true;
    // A zero timeout runs only after control returns to the event loop, once the operation that
    // emitted the signal has finished.
    QTimer::singleShot(0, this, [this] {
        m_updatePending = false;
        updateButtons();
    });
}

void DBNavigator::updateButtons()
{
    // Everything starts false, so a null or closed dataset leaves every button disabled.
    std::array<bool, kButtonCount> enabled{};
    if (m_dataset && m_dataset->isOpen()) {
        const DatasetState state = m_dataset->state();
        const bool browse = state == DatasetState::Browse;
        const bool changing = state == DatasetState::Insert || state == DatasetState::Edit;
        auto set = [&enabled](Button b, bool on) { enabled[static_cast<size_t>(b)] = on; };
        // Example: in Edit state with m_movesWhileChanging off, moves is false and browse is
        // false, so only Post and Cancel end up enabled.
        const bool moves = browse || (changing && m_movesWhileChanging);
        set(Button::First, moves && !m_dataset->bof());
        set(Button::Prior, moves && !m_dataset->bof());
        set(Button::Next, moves && !m_dataset->eof());
        set(Button::Last, moves && !m_dataset->eof());
        set(Button::Insert, browse);
        set(Button::Delete, browse && !m_dataset->isEmpty());
        set(Button::Edit, browse);
        set(Button::Post, changing);
        set(Button::Cancel, changing);
        set(Button::Refresh, browse);
    }

    // The focus proxy must stay on a usable button: a disabled one cannot
    // take the focus, and disabling the focused one would push the focus
    // out of the navigator. So: enable, move the focus, then disable.
    for (int i = 0; i < kButtonCount; ++i) {
        if (enabled[static_cast<size_t>(i)])
            m_buttons[static_cast<size_t>(i)]->setEnabled(true);
    }
    auto usable = [&](int i) {
        // isHidden rather than isVisible, so a button counts as usable even while the navigator
        // itself is not shown.
        return enabled[static_cast<size_t>(i)] && !m_buttons[static_cast<size_t>(i)]->isHidden();
    };
    // The focused button is kept while it stays usable; otherwise the first usable one in order
    // takes over, and if none is usable the focus stays where it is.
    if (!usable(m_focused)) {
        for (int i = 0; i < kButtonCount; ++i) {
            if (usable(i)) {
                focusButton(i);
                break;
            }
        }
    }
    for (int i = 0; i < kButtonCount; ++i) {
        if (!enabled[static_cast<size_t>(i)])
            m_buttons[static_cast<size_t>(i)]->setEnabled(false);
    }
}

void DBNavigator::leaveFocusedFieldQuietly()
{
    QWidget *focus = QApplication::focusWidget();
    // When the focused widget is not a bound control, its parent is tried next.
    BoundControl *bound = BoundControl::of(focus);
    if (!bound && focus)
        bound = BoundControl::of(focus->parentWidget()); // the edit inside a combo box
    // A field bound to a different dataset is left alone, since the operation concerns only this
    // navigator's dataset.
    if (bound && bound->link()->dataset() == m_dataset)
        bound->leaveQuietly();
}

int DBNavigator::indexOf(const QObject *button) const
{
    for (int i = 0; i < kButtonCount; ++i) {
        if (m_buttons[static_cast<size_t>(i)] == button)
            return i;
    }
    // -1 tells eventFilter that the watched object is not one of the buttons.
    return -1;
}

void DBNavigator::focusButton(int index)
{
    // The focus is moved only when the navigator already had it, so changing the proxy never pulls
    // the focus in from elsewhere.
    const bool had = hasFocus();
    // Only the proxy button keeps TabFocus, so tabbing into the navigator lands on it.
    m_buttons[static_cast<size_t>(m_focused)]->setFocusPolicy(Qt::NoFocus);
    m_focused = index;
    QToolButton *target = m_buttons[static_cast<size_t>(index)];
    target->setFocusPolicy(Qt::TabFocus);
    setFocusProxy(target);
    if (had)
        target->setFocus(Qt::OtherFocusReason);
}

void DBNavigator::stepFocus(int direction)
{
    // Walks from the neighbour of the focused button toward one end, skipping hidden or disabled
    // buttons; past either end nothing changes, so the arrows do not wrap.
    for (int i = m_focused + direction; i >= 0 && i < kButtonCount; i += direction) {
        QToolButton *b = m_buttons[static_cast<size_t>(i)];
        if (!b->isHidden() && b->isEnabled()) {
            focusButton(i);
            return;
        }
    }
}

bool DBNavigator::eventFilter(QObject *watched, QEvent *e)
{
    const int index = indexOf(watched);
    if (index < 0)
        return QWidget::eventFilter(watched, e);
    auto *button = m_buttons[static_cast<size_t>(index)];

    if ((e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) &&
        static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton && button->isEnabled()) {
        // When the navigator has no click focus or is disabled, the press passes on untouched and
        // the operation runs at once.
        if (!(focusPolicy() & Qt::ClickFocus) || !isEnabled())
            return false;
        // Focus is already here, so no field is being left: only the proxy moves to the clicked
        // button, and the press proceeds.
        if (hasFocus()) {
            if (index != m_focused)
                focusButton(index);
            return false;
        }
        focusButton(index);
        // Cancel drops the edit: the field being left neither writes its
        // text nor runs its exit rules, which could refuse to let go.
        if (index == static_cast<int>(Button::Cancel))
            leaveFocusedFieldQuietly();
        // Taking the focus makes the field that held it handle its focus loss, and that handling
        // may keep the focus.
        setFocus(Qt::MouseFocusReason);
        // The field being left kept the focus: its text was refused, and
        // the operation must not run over it.
        return !hasFocus();
    }
    if (e->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(e);
        if (key->modifiers() == Qt::NoModifier && (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)) {
            stepFocus(key->key() == Qt::Key_Left ? -1 : 1);
            // Arrow keys are consumed so the button never sees them; Space and every other key
            // pass on.
            return true;
        }
    }
    return false;
}

bool DBNavigator::deleteCurrent(CachedDataset &ds, bool confirm)
{
    // The only path that returns false; every later path returns true or throws.
    if (confirm && !Messages::instance().ask(QStringLiteral("Excluir o registro?")))
        return false;
    // The dataset's own delete of a row being changed only drops the change:
    // the user who said yes asked for the row to go.
    const bool stored = ds.state() != DatasetState::Insert;
    // After cancel, a row that was being inserted is gone, so only a stored row goes on to be
    // removed.
    ds.cancel();
    // An empty dataset has no row left to remove, and the delete still counts as done.
    if (!stored || ds.isEmpty())
        return true;
    const int rows = ds.recordCount();
    try {
        ds.remove();
    } catch (const fb::DatabaseError &e) {
        // The delete refused for a lost connection is back on screen, told
        // by the dataset's rule; its lists, read again for the same row,
        // failed for the same cause: one fault, one message.
        if (!fb::isConnectionLost(e) || ds.recordCount() != rows)
            throw;
    }
    return true;
}

void DBNavigator::run(Button b)
{
    // With no dataset the click does nothing, and clicked is not emitted.
    if (!m_dataset)
        return;
    CachedDataset &ds = *m_dataset;
    try {
        switch (b) {
        case Button::First:
            ds.first();
            break;
        case Button::Prior:
            ds.prior();
            break;
        case Button::Next:
            ds.next();
            break;
        case Button::Last:
            ds.last();
            break;
        case Button::Insert:
            ds.insert();
            break;
        case Button::Delete:
            if (!deleteCurrent(ds, m_confirmDelete))
                return;
            break;
        case Button::Edit:
            ds.edit();
            break;
        case Button::Post:
            ds.post();
            break;
        case Button::Cancel:
            ds.cancel();
            break;
        case Button::Refresh:
            ds.refresh();
            break;
        }
    } catch (const std::exception &e) {
        // The buttons are recomputed after a failure too, since the operation may have changed the
        // state before it threw; clicked is emitted only on success.
        tellFailure(e);
        updateButtons();
        return;
    }
    updateButtons();
    Q_EMIT clicked(b);
}

} // namespace cadv
