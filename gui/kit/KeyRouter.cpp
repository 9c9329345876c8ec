/*
 * Decides which button an unused Enter or Esc presses. addPanel() keeps m_open in opening order
 * through each panel's opened and closed signals, and route() searches that list from the last
 * opened back to the first; only Esc can then fall through to the close button.
 */
#include "gui/kit/KeyRouter.h"

#include "gui/kit/PanelKit.h"
#include "gui/kit/SubPanel.h"

#include <QKeyEvent>
#include <QPushButton>

namespace cadv {

namespace {

// A button takes a key only when it exists, is enabled and is visible.
bool usable(const QPushButton *b)
{
    return b && b->isEnabled() && b->isVisible();
}

} // namespace

void KeyRouter::addPanel(SubPanel *panel)
{
    connect(panel, &SubPanel::opened, this, [this, panel] { opened(panel); });
    connect(panel, &SubPanel::closed, this, [this, panel] { closed(panel); });
    if (panel->isVisible())
        opened(panel);
}

void KeyRouter::opened(SubPanel *panel)
{
    // Removing before appending means a reopened panel moves to the end, so it is searched first,
    // and it never appears twice.
    m_open.removeAll(panel);
    m_open.append(panel);
}

void KeyRouter::closed(SubPanel *panel)
{
    m_open.removeAll(panel);
}

QPushButton *KeyRouter::escapeButton() const
{
    // A panel whose cancel button is disabled or hidden is skipped, so Esc falls to the panel
    // opened before it.
    for (qsizetype i = m_open.size() - 1; i >= 0; --i) {
        const SubPanel *panel = m_open[i];
        if (panel && panel->isVisible() && usable(panel->cancelButton()))
            return panel->cancelButton();
    }
    return m_closeBinding && usable(m_close) ? m_close.data() : nullptr;
}

bool KeyRouter::route(QKeyEvent *event)
{
    // Only plain or keypad keys are routed; Shift+Enter or Ctrl+Esc return false and go elsewhere.
    if (event->modifiers() != Qt::NoModifier && event->modifiers() != Qt::KeypadModifier)
        return false;
    if (event->key() == Qt::Key_Escape) {
        QPushButton *b = escapeButton();
        if (!b)
            return false;
        b->click();
        return true;
    }
    if (kit::isEnter(event)) {
        for (qsizetype i = m_open.size() - 1; i >= 0; --i) {
            SubPanel *panel = m_open[i];
            if (panel && panel->isVisible() && panel->pressKeyButton(event->key()))
                return true;
        }
    }
    return false;
}

} // namespace cadv
