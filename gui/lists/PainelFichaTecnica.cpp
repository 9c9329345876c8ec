#include "gui/lists/PainelFichaTecnica.h"

#include "core/data/CachedDataset.h"
#include "core/text/DescriptionNormalization.h"
#include "gui/base/ErrorReport.h"
#include "gui/base/Messages.h"
#include "gui/controls/DBMemo.h"
#include "gui/kit/PanelHost.h"
#include "gui/kit/PanelKit.h"

#include <QPushButton>

namespace cadv {

namespace {

bool changing(const CachedDataset &d)
{
    return d.state() == DatasetState::Insert || d.state() == DatasetState::Edit;
}

} // namespace

PainelFichaTecnica::PainelFichaTecnica(CachedDataset *vehicles, PanelHost *host, QWidget *parent)
    : SubPanel(QStringLiteral("PainelFichaTecnica"), QStringLiteral("Ficha Técnica"), parent), m_vehicles(vehicles),
      m_host(host)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setTitleGeometry({0, 0, 685, 30});

    DBFichaTec = new DBMemo(body());
    DBFichaTec->setObjectName(QStringLiteral("DBFichaTec"));
    DBFichaTec->bind(vehicles, QStringLiteral("FICHATECNICA"));
    DBFichaTec->setFieldLabel(QStringLiteral("Ficha Técnica"));
    DBFichaTec->setGeometry(101, 39, 496, 325);
    DBFichaTec->setFont(kit::makeFont("Candara", 16));
    kit::colourText(DBFichaTec, Qt::black);

    BotFecharFT = kit::makeButton(body(), {"BotFecharFT", "Salvar", {229, 376, 235, 28}, kit::kRed, true});
    setCancelButton(BotFecharFT);
    connect(BotFecharFT, &QPushButton::clicked, this, guard([this] { save(); }));
}

kit::PanelDeclaration PainelFichaTecnica::declaration()
{
    // The memo keeps the standard text menu.
    return {.panel = this,
            .opener = QStringLiteral("BotFichaTec"),
            .open = [this] { open(); },
            .locks = {.mainButtons = true},
            .help = {{DBFichaTec, QStringLiteral("FICHA TÉCNICA")}}};
}

void PainelFichaTecnica::open()
{
    if (m_host)
        m_host->mainButtonLock();
    setGeometry(89, 117, 685, 418);
    show();
    raise();
    // On an empty vehicle table this starts a new vehicle.
    try {
        m_vehicles->edit();
    } catch (const std::exception &e) {
        tellFailure(e);
    }
    if (DBFichaTec->isVisible() && DBFichaTec->isEnabled())
        DBFichaTec->setFocus(Qt::OtherFocusReason);
}

const QString PainelFichaTecnica::DescriptionFirstMessage = QStringLiteral(
    "O veículo está sem descrição e não pode ser gravado sem ela. A ficha técnica continua guardada na "
    "tela: digite a descrição do veículo e grave-o.");

void PainelFichaTecnica::save()
{
    // A vehicle without a description, new or cleared, would have its change
    // cancelled by the record rules, and the sheet typed here with it: the
    // sheet waits in the row while the user gives the vehicle its description.
    if (changing(*m_vehicles) && normalizeDescription(m_vehicles->text(QStringLiteral("COMPONENTE"))).isEmpty()) {
        Messages::instance().show(Messages::Kind::Information, DescriptionFirstMessage);
        hide();
        if (m_host) {
            m_host->recordFieldUnlock();
            m_host->prepareDescriptionForInsert();
        }
        return;
    }
    if (changing(*m_vehicles)) {
        try {
            m_vehicles->post();
        } catch (const DatasetError &) {
            // A row the cache would not store was told by the post-error rule.
        } catch (const std::exception &e) {
            // Anything else is told only when it left the sheet unsaved; a
            // re-read failing after the server kept the row loses nothing.
            if (changing(*m_vehicles))
                tellFailure(e);
        }
        if (changing(*m_vehicles)) {
            // Refused: told, and the text stays for the user to save again
            // or to cancel with the navigator.
            DBFichaTec->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    if (m_host)
        m_host->mainButtonUnlock();
    hide();
}

} // namespace cadv
