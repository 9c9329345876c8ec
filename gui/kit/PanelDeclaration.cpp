/*
 * Wires one PanelDeclaration into the window: key routing, opener button and help lines. It then
 * recurses into its parts, so nested lists get the same wiring.
 */
#include "gui/kit/PanelDeclaration.h"

#include "core/base/Error.h"
#include "gui/base/ErrorReport.h"
#include "gui/kit/KeyRouter.h"
#include "gui/kit/SubPanel.h"

#include <QPushButton>

namespace cadv::kit {

void compose(const PanelDeclaration &declaration, KeyRouter &keys, QWidget *buttons, QMenu *menu)
{
    if (declaration.panel)
        keys.addPanel(declaration.panel);
    if (!declaration.opener.isEmpty()) {
        auto *opener = buttons->findChild<QPushButton *>(declaration.opener);
        if (!opener || !declaration.open)
            throw Error(QStringLiteral("O botão \"%1\", que abre o painel \"%2\", não está na janela.")
                            .arg(declaration.opener, declaration.panel ? declaration.panel->objectName() : QString()));
        // The connection's context is the panel when there is one, so it drops when the panel is
        // destroyed; otherwise it is the buttons widget. The action runs wrapped by guard().
        QObject::connect(opener, &QPushButton::clicked, declaration.panel ? declaration.panel : buttons,
                         guard(declaration.open));
    }
    for (const HelpLine &line : declaration.help) {
        // An empty subject skips declare(), for a control that only shows the menu or takes F1.
        if (!line.subject.isEmpty())
            help::declare(line.control, line.subject, line.events);
        if (line.menu)
            help::attachMenu(line.control, menu);
        if (line.f1)
            help::openOnF1(line.control);
    }
    for (SubPanel *part : declaration.parts)
        compose(part->declaration(), keys, buttons, menu);
}

} // namespace cadv::kit
