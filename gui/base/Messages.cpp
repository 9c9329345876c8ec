/*
 * Chooses the Messages implementation and shows the real dialogs. instance() answers with the
 * installed replacement while one is set, else with one DialogMessages created on first use. Each
 * dialog is modal, parented to the active window and titled with the program's name.
 */
#include "gui/base/Messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace cadv {

namespace {
Messages *g_installed = nullptr;

QString applicationTitle()
{
    return QStringLiteral("Cadastro de Veículos");
}
} // namespace

Messages &Messages::instance()
{
    static DialogMessages dialogs;
    // The pointer is read on every call, so an install takes effect from the next message.
    return g_installed ? *g_installed : dialogs;
}

void Messages::install(Messages *messages)
{
    g_installed = messages;
}

void DialogMessages::show(Kind kind, const QString &text)
{
    QMessageBox box(kind == Kind::Error     ? QMessageBox::Critical
                    : kind == Kind::Warning ? QMessageBox::Warning
                                            : QMessageBox::Information,
                    applicationTitle(), text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

bool DialogMessages::confirm(const QString &text)
{
    QMessageBox box(QMessageBox::Question, applicationTitle(), text, QMessageBox::Ok | QMessageBox::Cancel,
                    QApplication::activeWindow());
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}

bool DialogMessages::ask(const QString &text)
{
    QMessageBox box(QMessageBox::Question, applicationTitle(), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QPushButton *yes = box.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
    // "Não" is both the default and the Esc button, so Enter or Esc answers false.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    // A box closed without a click on "Sim" also answers false.
    return box.clickedButton() == yes;
}

void DialogMessages::errorReport(const QString &typeName, const QString &message, const QString &details)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Erro"),
                    QStringLiteral("Classe: %1\nErro: %2").arg(typeName, message), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setDetailedText(details);
    box.exec();
}

} // namespace cadv
