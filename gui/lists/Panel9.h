#pragma once

#include "core/rules/VehicleSearch.h"
#include "gui/kit/SubPanel.h"

#include <QPointer>

class QLabel;
class QLineEdit;

namespace cadv {

class PanelHost;
class SearchHitList;

// The search box: the vehicle is found by the beginning of its description,
// else of one of its synonyms. One hit becomes current at once; several are
// offered in the description list or the synonym list. While the box is open
// Esc cannot close the window: its binding of "&Fechar" is off from the
// opening until the box is left by an empty Enter or by Esc, even when a
// search that found something closed the box.
class Panel9 : public SubPanel {
    Q_OBJECT
public:
    // The two hit lists are made beside the box, in `parent`.
    Panel9(const VehicleSearch::Datasets &datasets, PanelHost *host, QPushButton *searchButton, QWidget *parent);

    QLabel *label = nullptr;
    QLineEdit *NomeComponente = nullptr;
    SearchHitList *PainelPesqComp = nullptr;
    SearchHitList *PainelPesqSino = nullptr;

    // "Pes&quisar": places and shows the box, focuses the text (kept from
    // the last time).
    void openSearch();
    // Enter with a text.
    void runSearch();
    // Enter with no text, or Esc.
    void leave();

    // Opened by its search button, with its two hit lists.
    kit::PanelDeclaration declaration() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void focusSearchButton();

    VehicleSearch::Datasets m_data;
    PanelHost *m_host;
    QPointer<QPushButton> m_searchButton;
    VehicleSearch m_search;
};

} // namespace cadv
