/*
 * The search box reads a vehicle name and acts on the result. Enter and Esc in the box are caught
 * by the event filter, and Enter with text goes to runSearch. runSearch hands the text to
 * VehicleSearch and acts on its outcome: a single hit returns the focus to the search button, a
 * list of hits opens one of the two hit lists, and no hit is reported in a message. openSearch
 * turns off the host's Esc-closing and locks the main buttons. In this file only leave turns
 * Esc-closing back on. Both hit lists signal left, which sends the focus back to the search
 * button.
 */
#include "gui/lists/Panel9.h"

#include "core/base/Error.h"
#include "gui/base/ErrorReport.h"
#include "gui/base/Messages.h"
#include "gui/controls/DBGrid.h"
#include "gui/kit/PanelHost.h"
#include "gui/kit/PanelKit.h"
#include "gui/lists/SearchHitList.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace cadv {

namespace {

// The constructor and openSearch both apply this rectangle, so the box reopens in the same place
// every time.
const QRect kGeometry{61, 85, 641, 98};

} // namespace

Panel9::Panel9(const VehicleSearch::Datasets &datasets, PanelHost *host, QPushButton *searchButton, QWidget *parent)
    : SubPanel(QStringLiteral("Panel9"), QString(), parent), m_data(datasets), m_host(host),
      m_searchButton(searchButton), m_search(datasets)
{
    setGeometry(kGeometry);
    kit::paint(this, palette().color(QPalette::ToolTipBase));
    label = new QLabel(QStringLiteral("Digite o nome do veículo desejado e tecle <ENTER>"), body());
    label->setObjectName(QStringLiteral("LabelNomeComponente"));
    label->setGeometry(45, 12, 538, 22);
    label->setFont(kit::makeFont("Arial", 16));
    kit::colourText(label, kit::kNavy);

    NomeComponente = new QLineEdit(body());
    NomeComponente->setObjectName(QStringLiteral("NomeComponente"));
    NomeComponente->setGeometry(45, 40, 538, 28);
    NomeComponente->setFont(kit::makeFont("Arial", 16));
    QPalette pal = NomeComponente->palette();
    pal.setColor(QPalette::Base, kit::kNavy);
    pal.setColor(QPalette::Text, Qt::white);
    NomeComponente->setPalette(pal);
    // Enter and Esc belong to the box, never to the window's buttons.
    NomeComponente->installEventFilter(this);

    // The hit lists are parented to `parent`, not to this panel, so hiding the box in runSearch
    // does not hide a list that was just opened.
    PainelPesqComp = new SearchHitList(SearchHitList::Kind::Descriptions, &datasets.descriptions, &datasets.vehicles,
                                       host, parent);
    PainelPesqSino =
        new SearchHitList(SearchHitList::Kind::Synonyms, &datasets.synonyms, &datasets.vehicles, host, parent);
    // focusSearchButton also re-shows and re-enables the button before focusing it, because a lock
    // may have disabled it.
    connect(PainelPesqComp, &SearchHitList::left, this, &Panel9::focusSearchButton);
    connect(PainelPesqSino, &SearchHitList::left, this, &Panel9::focusSearchButton);
}

kit::PanelDeclaration Panel9::declaration()
{
    // When there is no search button, the opener name is an empty string.
    return {.panel = this,
            .opener = m_searchButton ? m_searchButton->objectName() : QString(),
            .open = [this] { openSearch(); },
            .locks = {.mainButtons = true},
            .parts = {PainelPesqComp, PainelPesqSino},
            .help = {{NomeComponente, QStringLiteral("PESQUISAR DESCRIÇÃO"), help::On::RightClick, true}}};
}

void Panel9::openSearch()
{
    // Esc-closing stays off after every outcome of runSearch. Only leave restores it.
    if (m_host)
        m_host->setCloseOnEscape(false);
    setGeometry(kGeometry);
    show();
    raise();
    if (m_host)
        m_host->mainButtonLock();
    NomeComponente->setEnabled(true);
    // isVisible also depends on the ancestors being shown, so focus is only requested when the box
    // can actually take it.
    if (NomeComponente->isVisible())
        NomeComponente->setFocus(Qt::OtherFocusReason);
}

void Panel9::leave()
{
    // The steps run in order: unlock the buttons, move the focus to the search button, then hide.
    // This way the focus is never left on a hidden widget.
    if (m_host)
        m_host->mainButtonUnlock();
    if (m_searchButton)
        m_searchButton->setFocus(Qt::OtherFocusReason);
    hide();
    if (m_host)
        m_host->setCloseOnEscape(true);
}

void Panel9::focusSearchButton()
{
    // m_searchButton is a QPointer, so it is null both when no button was given and when the
    // button has been destroyed.
    if (!m_searchButton)
        return;
    m_searchButton->setVisible(true);
    m_searchButton->setEnabled(true);
    m_searchButton->setFocus(Qt::OtherFocusReason);
}

void Panel9::runSearch()
{
    // m_search.run may throw. Both the failure path and the normal path write the normalized text
    // back, so the box always shows the text that was actually searched.
    VehicleSearch::Outcome outcome;
    try {
        outcome = m_search.run(NomeComponente->text());
    } catch (const std::exception &e) {
        NomeComponente->setText(m_search.normalizedText());
        // A text the database cannot hold is the user's to correct; any
        // other failure goes to the general report.
        tellFailure(e);
        return;
    }
    NomeComponente->setText(m_search.normalizedText());
    switch (outcome) {
    // With one hit, the main buttons are unlocked, but Esc-closing stays off. The description list
    // is hidden in case it was still showing from an earlier search.
    case VehicleSearch::Outcome::OneHit:
        if (m_host)
            m_host->mainButtonUnlock();
        focusSearchButton();
        PainelPesqComp->hide();
        hide();
        break;
    // The main buttons stay locked while the list is open. The descriptions dataset is moved to
    // its first row after the list opens.
    case VehicleSearch::Outcome::DescriptionList:
        PainelPesqComp->open();
        PainelPesqComp->grid()->setFocus(Qt::OtherFocusReason);
        m_data.descriptions.first();
        hide();
        break;
    case VehicleSearch::Outcome::SynonymList:
        PainelPesqSino->open();
        hide();
        break;
    // The box stays visible with its text so it can be corrected. The main buttons are unlocked
    // even though the box is still open.
    case VehicleSearch::Outcome::None:
        Messages::instance().show(Messages::Kind::Information, m_search.noHitMessage());
        if (m_host)
            m_host->mainButtonUnlock();
        break;
    }
}

bool Panel9::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses in NomeComponente are handled here. Returning true consumes the key, so no
    // window button sees it. Examples: Enter on "FORD" runs the search; Enter on an empty box, or
    // Esc with any text, calls leave. Other keys pass through to SubPanel.
    if (watched == NomeComponente && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = kit::isEnter(key);
        if (enter || kit::isPlainEscape(key)) {
            key->accept();
            guarded([&] {
                if (enter && !NomeComponente->text().isEmpty())
                    runSearch();
                else
                    leave();
            });
            return true;
        }
    }
    return SubPanel::eventFilter(watched, event);
}

} // namespace cadv
