#pragma once

#include "gui/kit/ListPanel.h"

class QLineEdit;

namespace cadv {

class DatabaseConnection;
class PainelComponentes;

// The DCB list: opened by a double click on the label "Descrição", it is
// positioned by the beginning of a name typed in EditDescr and gives the
// chosen entry's code to the current vehicle. It also holds the rules that
// run when the description field is left: the empty-description message and
// the DCB code taken when the description is exactly a DCB name.
class PainelDCB : public ListPanel {
    Q_OBJECT
public:
    static const QString EmptyDescriptionMessage;
    static const QString SaveFailedMessage;

    PainelDCB(CachedDataset *dcb, CachedDataset *vehicles, PainelComponentes *record, PanelHost *host,
              QWidget *parent);

    QLineEdit *EditDescr = nullptr;
    DBGrid *DBGrid1 = nullptr;
    QPushButton *BitBtn1 = nullptr; // "&Voltar"
    QPushButton *BitBtn4 = nullptr; // "Usar Código &DCB"

    void open() override;
    // "&Voltar": the vehicle is not changed.
    void close() override;
    // Opened by a double click on the description's label, not by a button.
    kit::PanelDeclaration declaration() override;
    // "Usar Código &DCB".
    void useCode();

    // Run when the description field is left, after its text reached the row.
    void descriptionLeft();
    // The empty-description message held back while the click that left the
    // description ends; shown now if it still waits. Any other message of
    // the vehicle comes after it.
    void tellPendingNotice();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void positionByName(const QString &text);
    void tellEmptyDescription();
    void fillCodeFromDescription();

    CachedDataset *m_vehicles;
    PainelComponentes *m_record;
    // The record panel's controls this panel watches, kept apart from it: they
    // still send events while the record panel is being destroyed, when its
    // members may no longer be read.
    const QObject *m_watchedDescription = nullptr;
    const QObject *m_watchedLabel = nullptr;
    bool m_leftByMouse = false; // the description was last left by a click
    bool m_emptyNoticePending = false;
};

} // namespace cadv
