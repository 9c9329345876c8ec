#pragma once

#include "core/firebird/Value.h"
#include "gui/kit/ListPanel.h"

class QLabel;
class QMenu;
class QTimer;

namespace cadv {

class DBEdit;

// The quality-control tests of the current vehicle. "Adicionar" starts the
// suite's QC program, which adds tests; `Timer1` re-reads the list every
// three seconds while the panel is open so that they appear. The pop-up
// item "Excluir este ensaio" deletes the test of the row right-clicked.
class PainelEspecificacoes : public ListPanel {
    Q_OBJECT
public:
    // `poll` is the window's Timer1, `colour` its Timer3.
    PainelEspecificacoes(CachedDataset *tests, CachedDataset *vehicles, PanelHost *host, QTimer *poll,
                         QTimer *colour, QWidget *parent);

    static const QColor Cream;
    static const QString MissingProgramMessage;

    DBGrid *DBGrid2 = nullptr;
    DBEdit *vehicleField = nullptr;
    DBNavigator *refreshNavigator = nullptr;
    QPushButton *BitBtn8 = nullptr; // "Adicionar"
    QPushButton *BitBtn7 = nullptr; // "Voltar"
    QMenu *testMenu = nullptr;
    // Where a list that cannot be re-read is told, once, instead of a box every tick.
    QLabel *pollWarning = nullptr;

    // Where the QC program is looked for: the program directory unless set.
    void setProgramDirectory(const QString &directory) { m_programDirectory = directory; }

    void open() override;
    void close() override;
    void addTests();
    void poll();
    void restoreColour();
    // Deletes the test whose keys were read when the menu opened.
    void deleteChosenTest();

private:
    void showTestMenu(const QPoint &pos);
    void reopenForCurrentVehicle();
    // Shows `text` above the list, or clears the line when it is empty.
    void warn(const QString &text);

    static constexpr int WarningHeight = 15;

    CachedDataset *m_vehicles;
    QTimer *m_poll;
    QString m_programDirectory;
    // The keys of the row the menu was opened on.
    bool m_chosen = false;
    QString m_chosenComponent;
    Value m_chosenSpecification;
    QString m_chosenName;
};

} // namespace cadv
