#include "gui/lists/Panel9.h"

#include <QLineEdit>

namespace cadv {

Panel9::Panel9(QWidget *parent) : SubPanel(QStringLiteral("Panel9"), QString(), parent)
{
    NomeComponente = new QLineEdit(body());
    NomeComponente->setObjectName(QStringLiteral("NomeComponente"));
}

} // namespace cadv
