#include "gui/manual/TForm2.h"

namespace cadv {

TForm2::TForm2(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm2"));
    setModal(true);
}

} // namespace cadv
