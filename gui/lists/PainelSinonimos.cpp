#include "gui/lists/PainelSinonimos.h"

#include "gui/controls/DBGridDelegate.h"

#include "gui/base/ErrorReport.h"
#include "gui/base/Messages.h"
#include "gui/controls/DBGrid.h"
#include "gui/kit/PanelKit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace cadv {

namespace {

const kit::ListPanelSpec kSpec{
    .name = "PainelSinonimos",
    .title = "Sinônimos",
    .geometry = {55, 130, 439, 235},
    .gridName = "GradeSinonimos",
    .gridGeometry = {8, 34, 300, 190},
    .columns = {{"APELIDO", "Sinônimo", 270}},
    .editable = true,
    .buttons = {{"BotFechSinon", "&Fechar", {318, 190, 110, 31}, kit::kRed, true}},
    .texts = {{"DicaSinonimos", "Tecle <enter>\napós digitar\no nome do\nsinônimo.", {318, 40, 110, 80}}},
    .opener = "botsinonimos",
    .lock = {.mainButtons = true},
};

void tell(const QString &text)
{
    Messages::instance().show(Messages::Kind::Information, text);
}

} // namespace

PainelSinonimos::PainelSinonimos(const SynonymRules::Datasets &datasets, PanelHost *host, QWidget *parent)
    : ListPanel(kSpec, &datasets.synonyms, host, parent), BotFechSinon(button("BotFechSinon")),
      m_synonyms(datasets.synonyms), m_vehicles(datasets.vehicles), m_rules(datasets, &tell)
{
    grid()->setEditTriggers(grid()->editTriggers() | QAbstractItemView::AnyKeyPressed);
    grid()->installEventFilter(this);
    // Enter in an open cell editor writes its text into the row first, then
    // the synonym is checked: one Enter, as when no editor is open. The check
    // is for the row the editor stood on: a key typed ahead (Down for a new
    // line) may have left that row before the editor's closing comes round,
    // and a row left is stored with the same checks already.
    connect(grid()->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *editor, QAbstractItemDelegate::EndEditHint hint) {
                if (hint != QAbstractItemDelegate::SubmitModelCache || !grid()->ownsEditor(editor))
                    return;
                const int row = DBGridDelegate::editedRow(editor);
                QMetaObject::invokeMethod(
                    this,
                    guard([this, row] {
                        if (!grid()->isEditing() && isVisible() && m_synonyms.currentIndex() == row)
                            validateCurrent();
                    }),
                    Qt::QueuedConnection);
            });
    connect(BotFechSinon, &QPushButton::clicked, this, guard([this] { close(); }));
    // Saves and the closing walk show that the window is working.
    m_synonyms.onBusy = [](bool on) {
        if (on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    };
    // A synonym typed and not yet entered is entered, as Enter would, while
    // its vehicle is still the current one: the list then follows the move.
    m_synonyms.beforeFollow.add(this, [this](CachedDataset &syn) {
        if (!isVisible() || !grid()->submitEditor())
            return;
        const auto typed = [&syn] { return syn.rowIsChanged() && !syn.text(QStringLiteral("APELIDO")).isEmpty(); };
        if (!typed())
            return;
        validateCurrent();
        // Told, and still on screen as typed (the server could not be
        // asked): the move would drop it, so the move waits too.
        if (syn.isOpen() && typed())
            throw AlreadyTold(QStringLiteral("O sinônimo digitado não foi gravado."));
    });
}

void PainelSinonimos::open()
{
    CachedDataset &syn = m_synonyms;
    try {
        if (!syn.isOpen())
            syn.followMaster();
        ListPanel::open();
        if (syn.isEmpty() || syn.text(QStringLiteral("CODIGO")) != m_vehicles.text(QStringLiteral("CODIGO")))
            syn.insert();
    } catch (const std::exception &e) {
        tellFailure(e);
    }
    if (grid()->isVisible() && grid()->isEnabled())
        grid()->setFocus(Qt::OtherFocusReason);
}

void PainelSinonimos::close()
{
    CachedDataset &syn = m_synonyms;
    // What is typed in an open cell counts, however the panel is closed.
    grid()->submitEditor();
    // Every row is checked, the row on screen empty or not: rows stored
    // before these checks existed are mended here.
    try {
        if (syn.isOpen())
            m_rules.closingWalk();
    } catch (const std::exception &e) {
        tellFailure(e);
    }
    syn.close();
    ListPanel::close();
}

void PainelSinonimos::validateCurrent()
{
    if (!m_synonyms.isOpen())
        return;
    try {
        m_rules.validate();
    } catch (const std::exception &e) {
        tellFailure(e);
    }
}

bool PainelSinonimos::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid() && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (kit::isEnter(key) && !grid()->isEditing()) {
            validateCurrent();
            return true;
        }
        // Moving down from the last row stores it and starts a new one.
        CachedDataset &syn = m_synonyms;
        if (key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier && syn.isOpen() &&
            syn.currentIndex() == syn.recordCount() - 1) {
            if (!grid()->submitEditor())
                return true;
            if (syn.state() == DatasetState::Insert && syn.text(QStringLiteral("APELIDO")).isEmpty())
                return true;
            try {
                syn.append();
            } catch (const std::exception &e) {
                tellFailure(e);
            }
            return true;
        }
    }
    return ListPanel::eventFilter(watched, event);
}

} // namespace cadv
