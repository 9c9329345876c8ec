#pragma once

#include "gui/kit/ContextHelp.h"

#include <QString>
#include <functional>
#include <vector>

class QMenu;
class QWidget;

namespace cadv {

class KeyRouter;
class SubPanel;

namespace kit {

// What a panel switches on the window while it is open.
struct LockRule {
    bool mainButtons = true;   // locked on opening, unlocked on closing
    bool recordFields = false; // the record-field lock on opening and on closing
    bool navigator = false;    // the record navigator disabled while open
    bool focusDescriptionOnClose = false;
};

// One control's help subject. An empty subject leaves the subject alone
// (a label that only shows the menu).
struct HelpLine {
    QWidget *control;
    QString subject;
    help::Events events = help::On::RightClick;
    bool menu = false; // the window's "Ajuda" menu on its context-menu requests
    bool f1 = false;   // F1 opens the manual
};

// What a panel tells the window that holds it; the window composes the
// panels from these and wires none of them by hand.
struct PanelDeclaration {
    // Takes part in Enter and Esc while shown; none for the record panel,
    // which is always there.
    SubPanel *panel = nullptr;
    // The object name of the record panel's button that opens it, and what
    // pressing it does; none for a panel opened otherwise.
    QString opener = {};
    std::function<void()> open = {};
    // What it holds on the window while open.
    LockRule locks = {.mainButtons = false};
    // Its own lists (pick lists, hit lists), composed with it from their
    // declarations: they take Enter and Esc too.
    std::vector<SubPanel *> parts = {};
    std::vector<HelpLine> help = {};
};

// Puts the panel of `declaration` into the window: its keys into `keys`,
// its opener (found among `buttons`' children by name; a missing one is a
// fault of the program and throws Error) connected through guard(), its
// help subjects declared with `menu` as the "Ajuda" menu; then its parts
// the same way.
void compose(const PanelDeclaration &declaration, KeyRouter &keys, QWidget *buttons, QMenu *menu);

} // namespace kit

} // namespace cadv
