/*
 * A grid of substances belonging to the current vehicle, shaped by SubstanceListRules. An
 * application-wide event filter catches Enter in the grid, commits any open cell editor and runs
 * enter. enter resolves the typed name through SubstanceLookup, then stores the row, discards it,
 * reports why it was refused, or opens the PickList over the components dataset. The pick list's
 * chosen and abandoned signals come back through take and giveUp. m_pickRow and m_pickVehicle link
 * a pick back to its row. Hooks on the list dataset fill in the vehicle code on insert, report
 * refused saves, and settle a typed row before the list follows another vehicle.
 */
#include "gui/lists/SubstanceListPanel.h"

#include "core/data/CachedDataset.h"
#include "gui/base/ErrorReport.h"
#include "gui/base/Messages.h"
#include "gui/controls/DBGrid.h"
#include "gui/kit/PanelKit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace cadv {

namespace {

const QString kSubstance = QStringLiteral("SUBSTANCIA");

// The dataset counts as editing in both the Insert and Edit states.
bool editing(const CachedDataset &ds)
{
    return ds.state() == DatasetState::Insert || ds.state() == DatasetState::Edit;
}

void tell(const QString &text)
{
    Messages::instance().show(Messages::Kind::Information, text);
}

} // namespace

SubstanceListPanel::SubstanceListPanel(const kit::ListPanelSpec &decl, const kit::PickListSpec &pickDecl,
                                       const SubstanceListRules &rules, CachedDataset *list, CachedDataset *vehicles,
                                       CachedDataset *components, PanelHost *host, QWidget *parent)
    : ListPanel(decl, list, host, parent),
      m_rules(rules),
      m_vehicles(vehicles),
      m_components(components),
      m_lookup(*list->connection()),
      m_ok(button(rules.okName))
{
    // The pick list is parented to `parent`, so it sits beside this panel rather than inside it.
    m_pick = new PickList(pickDecl, components, this, parent);
    connect(m_pick, &PickList::chosen, this,
            guard([this](const QString &code, const QString &name) { take(code, name); }));
    connect(m_pick, &PickList::abandoned, this, guard([this] { giveUp(); }));
    connect(m_ok, &QPushButton::clicked, this, guard([this] { closePanel(); }));

    // A new row belongs to the vehicle on screen.
    list->afterInsert.add(this, [this](CachedDataset &ds) {
        ds.setValue(QString::fromLatin1(m_rules.vehicleColumn), vehicleCode());
    });
    // This handler is assigned rather than added, so it replaces any refusal handler set earlier.
    list->onSaveRefused = [this](CachedDataset &ds, const SaveRefused &refused) { tellRefusal(ds, refused); };
    // beforeLeaving may throw AlreadyTold, which holds back the vehicle move.
    list->beforeFollow.add(this, [this](CachedDataset &) { beforeLeaving(); });
    // Key presses go to the focused cell editor, which is a child of the grid. Only an
    // application-wide filter sees them; inGrid then walks up the editor's parents to the grid.
    qApp->installEventFilter(this);
}

QString SubstanceListPanel::vehicleCode() const
{
    return dataset()->masterKey();
}

QString SubstanceListPanel::vehicleName() const
{
    // Returns a null string when refuseItself is off. Otherwise it returns the vehicle's name, or
    // a non-null empty string when no vehicle row matches the code.
    if (!m_rules.refuseItself)
        return QString();
    const QString code = vehicleCode();
    QString name;
    if (m_vehicles && m_vehicles->isOpen() && m_vehicles->currentIndex() >= 0) {
        // Fast path: the current vehicle row is checked first, before scanning every record.
        if (m_vehicles->text(QStringLiteral("CODIGO")) == code) {
            name = m_vehicles->text(QStringLiteral("COMPONENTE"));
        } else {
            const int codes = m_vehicles->fieldIndexOrThrow(QStringLiteral("CODIGO"));
            const int names = m_vehicles->fieldIndexOrThrow(QStringLiteral("COMPONENTE"));
            for (int r = 0; r < m_vehicles->recordCount() && name.isNull(); ++r) {
                if (valueToString(m_vehicles->valueAt(r, codes)) == code)
                    name = valueToString(m_vehicles->valueAt(r, names));
            }
        }
    }
    return name.isNull() ? QStringLiteral("") : name;
}

template <typename F>
bool SubstanceListPanel::guarded(F &&step)
{
    // A SaveRefused exception returns false without a message, because the refusal hook has
    // already reported it. Any other std::exception is reported through tellFailure.
    try {
        step();
        return true;
    } catch (const SaveRefused &) {
        return false; // told by the refusal hook
    } catch (const std::exception &e) {
        tellFailure(e);
    }
    return false;
}

kit::PanelDeclaration SubstanceListPanel::declaration()
{
    kit::PanelDeclaration d = ListPanel::declaration();
    d.parts.push_back(m_pick);
    return d;
}

void SubstanceListPanel::open()
{
    // Clearing m_loaded makes the components be read again on each opening.
    m_loaded = false;
    CachedDataset *list = dataset();
    // A list that could not follow the last move of the vehicle is read
    // again; it is never shown with another vehicle's rows.
    if (!list->followsMaster() && !guarded([&] { list->followMaster(); }))
        return;
    ListPanel::open();
    // A blank row is inserted when the list is empty, or when the current row's vehicle column
    // differs from the master key.
    if (list->isOpen() && (list->isEmpty() || list->text(QString::fromLatin1(m_rules.vehicleColumn)) != vehicleCode()))
        guarded([&] { list->insert(); });
    focusColumn(0);
}

void SubstanceListPanel::focusColumn(int column)
{
    DBGrid *g = grid();
    const int row = dataset()->currentIndex();
    if (g->isVisible() && g->isEnabled()) {
        g->setFocus(Qt::OtherFocusReason);
        // The cell is selected only when the dataset has a current row; an index of -1 means no
        // row.
        if (row >= 0)
            g->setCurrentIndex(g->model()->index(row, column));
    }
}

bool SubstanceListPanel::inGrid(QObject *object) const
{
    for (QObject *o = object; o; o = o->parent()) {
        if (o == grid())
            return true;
    }
    return false;
}

bool SubstanceListPanel::eventFilter(QObject *watched, QEvent *event)
{
    // Returning false lets every event not handled here go on to its target.
    if (event->type() != QEvent::KeyPress || !isVisible() || !isEnabled() || !inGrid(watched))
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (!kit::isEnter(key))
        return false;
    // The column before the entry: a stored row re-reads the list.
    const int column = grid()->currentIndex().column();
    if (grid()->isEditing()) {
        // The cell's editor stores its text before the entry reads it.
        QWidget *editor = qobject_cast<QWidget *>(watched);
        // Walks up from the watched widget to the one whose parent is the grid's viewport. That
        // widget is the delegate's editor.
        while (editor && editor->parentWidget() != grid()->viewport())
            editor = editor->parentWidget();
        if (editor) {
            QAbstractItemDelegate *delegate = grid()->itemDelegate();
            Q_EMIT delegate->commitData(editor);
            Q_EMIT delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
        // If the grid is still editing after the commit and close, the value was refused. Enter is
        // consumed without running the entry.
        if (grid()->isEditing())
            return true; // a refused value stays in its cell for correction
    }
    cadv::guarded([&] {
        runEntry();
        afterEnter(column);
    });
    return true;
}

void SubstanceListPanel::runEntry()
{
    // The entry runs only from column 0 (or when there is no current cell, where the column is
    // -1). Enter in other columns only reaches afterEnter.
    if (grid()->currentIndex().column() <= 0)
        enter(true);
}

void SubstanceListPanel::enter(bool offerList)
{
    // The flag is cleared on each entry, so it always describes the latest entry only.
    m_entryUnasked = false;
    CachedDataset *list = dataset();
    // There is nothing to resolve when the list is closed, or when it is empty and no row is being
    // inserted.
    if (!list->isOpen() || (list->isEmpty() && !editing(*list)))
        return;
    const QString typed = list->text(kSubstance);
    SubstanceEntry e;
    try {
        e = m_lookup.resolve(typed, m_rules.widths, vehicleName());
    } catch (const fb::DatabaseError &error) {
        // Nothing was stored: the row stays as typed, for Enter again.
        m_entryUnasked = true;
        tell(QStringLiteral("Não foi possível gravar %1 \"%2\": %3.")
                 .arg(QString::fromUtf8(m_rules.rowName), typed, kit::queryFailureReason(error)));
        return;
    } catch (const std::exception &error) {
        tellFailure(error);
        return;
    }
    // A data error is reported in addition to the outcome, which is still handled below.
    if (!e.dataError.isEmpty())
        tell(e.dataError);
    switch (e.outcome) {
    case SubstanceEntry::Outcome::Discard:
        discardRow();
        break;
    case SubstanceEntry::Outcome::NotFound:
        // beforeLeaving calls enter without offerList. An unmatched name then cancels the row,
        // because the list is about to move.
        if (!offerList) {
            tell(QStringLiteral("Não foi possível gravar %1 \"%2\": nenhum componente tem esse nome.")
                     .arg(QString::fromUtf8(m_rules.rowName), e.name));
            guarded([&] { list->cancel(); });
            break;
        }
        loadComponents();
        // The pick list opens only when the components were read. OK is disabled while it is open,
        // and the row and vehicle are recorded for stillOnPickedRow.
        if (m_loaded) {
            m_ok->setEnabled(false);
            m_pickVehicle = vehicleCode();
            m_pickRow = list->currentIndex();
            m_pick->openAt(e.name);
        }
        break;
    case SubstanceEntry::Outcome::Itself:
        tell(itselfMessage());
        break;
    case SubstanceEntry::Outcome::TooLong:
        tell(tooLongMessage(e.name));
        break;
    case SubstanceEntry::Outcome::Found:
        store(e.name, e.code, e.unit);
        break;
    }
}

void SubstanceListPanel::loadComponents()
{
    // Read once per opening of the panel; the search screens give the same
    // dataset other statements, so a changed statement reads again.
    const QString sql = QString::fromLatin1(kNearestComponentsSql);
    // The read is skipped only when the components are loaded, open and still using this
    // statement. Another screen's statement, or a closed dataset, forces a new read.
    if (m_loaded && m_components->isOpen() && m_components->sql() == sql)
        return;
    m_loaded = guarded([&] {
        m_components->close();
        m_components->setSql(sql);
        m_components->open();
    });
}

void SubstanceListPanel::store(const QString &name, const QString &code, const QString &unit)
{
    CachedDataset *list = dataset();
    guarded([&] {
        // The vehicle column is rewritten as well, so the stored row always belongs to the vehicle
        // the list was read for.
        if (!editing(*list))
            list->edit();
        list->setValue(kSubstance, name);
        list->setValue(QString::fromLatin1(m_rules.vehicleColumn), vehicleCode());
        list->setValue(QString::fromLatin1(m_rules.codeColumn), code);
        if (m_rules.unitColumn)
            list->setValue(QString::fromLatin1(m_rules.unitColumn), unit); // empty, never null
        list->post();
    });
}

void SubstanceListPanel::discardRow()
{
    CachedDataset *list = dataset();
    // A row being inserted or edited is cancelled. A stored row that is not being edited is
    // deleted.
    guarded([&] {
        if (editing(*list))
            list->cancel();
        else if (!list->isEmpty())
            list->remove();
    });
}

void SubstanceListPanel::beforeLeaving()
{
    CachedDataset *list = dataset();
    // A move while the pick list is open counts as Esc: the pick list closes, OK is re-enabled and
    // the row is cancelled without running an entry.
    if (m_pick->isVisible()) {
        m_pick->close();
        m_ok->setEnabled(true);
        guarded([&] { list->cancel(); });
        return;
    }
    if (isVisible() && !grid()->submitEditor())
        return; // the refused text is told and stays in its cell
    // A new row counts as typed when its substance is non-empty; an existing row counts when it is
    // changed.
    const bool typed = list->state() == DatasetState::Insert ? !list->text(kSubstance).isEmpty() : list->rowIsChanged();
    if (!typed)
        return;
    enter(false);
    // Told, and still on screen as typed (the server could not be asked):
    // the move would drop it, so the move waits too.
    if (m_entryUnasked)
        throw AlreadyTold(QStringLiteral("A substância digitada não foi gravada."));
}

bool SubstanceListPanel::stillOnPickedRow() const
{
    const CachedDataset *list = dataset();
    // Both the row index and the vehicle must still match. The same index under another vehicle is
    // a different row.
    return list->isOpen() && list->currentIndex() == m_pickRow && vehicleCode() == m_pickVehicle;
}

void SubstanceListPanel::take(const QString &code, const QString &name)
{
    if (!stillOnPickedRow()) {
        giveUp();
        return;
    }
    CachedDataset *list = dataset();
    // The unit is taken from the components dataset's current row, and is empty when that dataset
    // is closed or has no rows.
    const QString unit = m_components->isOpen() && !m_components->isEmpty() ? m_components->text(QStringLiteral("UNID"))
                                                                            : QString();
    int column = m_rules.columnAfterChoice;
    // Itself discards the row and refocuses column 0. TooLong keeps the row as typed and refocuses
    // column 0. Every other outcome stores the row and moves to columnAfterChoice.
    switch (checkChosen(name, vehicleName())) {
    case SubstanceEntry::Outcome::Itself:
        tell(itselfMessage());
        discardRow();
        column = 0;
        break;
    case SubstanceEntry::Outcome::TooLong:
        tell(tooLongMessage(name));
        column = 0;
        break;
    default:
        store(name, code, QString(unit));
        break;
    }
    // A blank row is added when the choice left the list empty, so the grid always has a row to
    // type into.
    if (list->isOpen() && list->isEmpty() && !editing(*list))
        guarded([&] { list->insert(); });
    m_ok->setEnabled(true);
    focusColumn(column);
}

void SubstanceListPanel::giveUp()
{
    // Esc drops what was typed: a new row goes, a stored row gets its
    // stored value back. Deleting a stored row here would lose it.
    CachedDataset *list = dataset();
    guarded([&] {
        if (editing(*list))
            list->cancel();
        if (list->isOpen() && list->isEmpty())
            list->insert();
    });
    m_ok->setEnabled(true);
    focusColumn(0);
}

void SubstanceListPanel::tellRefusal(CachedDataset &ds, const SaveRefused &refused)
{
    const QString name = ds.text(kSubstance);
    // Taken back at once: a refused row left queued would ride along with
    // every later save of the list.
    try {
        // Errors from reverting are swallowed, so the message below is always shown.
        ds.revertRecord();
    } catch (const Error &) {
    }
    const QString verb = refused.kind() == SaveRefused::Kind::Delete ? QStringLiteral("excluir")
                                                                     : QStringLiteral("gravar");
    tell(QStringLiteral("Não foi possível %1 %2 \"%3\": %4.")
             .arg(verb, QString::fromUtf8(m_rules.rowName), name, refused.reason()));
}

bool SubstanceListPanel::closePanel()
{
    CachedDataset *list = dataset();
    // An empty new or edited row is cancelled. When the row must be posted and posting fails with
    // the row still being edited, the panel stays open. If the refusal hook already reverted the
    // row, closing goes on.
    if (list->isOpen() && editing(*list)) {
        if (list->text(kSubstance).isEmpty()) {
            guarded([&] { list->cancel(); });
        } else if (m_rules.postOnClose && !guarded([&] { list->post(); }) && editing(*list)) {
            return false; // told; the row stays on screen for correction
        }
    }
    const QString code = vehicleCode();
    // Housekeeping that loses nothing when it fails (the next closing tries
    // again): a server that is away was told already by the save, if at all.
    try {
        // If the cleanup statement affected any rows, the list is refreshed to drop them, but only
        // while no changes are pending.
        if (executeDirect(*list->connection(), QString::fromLatin1(m_rules.cleanUp), {code}) > 0 && list->isOpen()
            && list->pendingChanges() == 0)
            list->refresh();
    } catch (const fb::DatabaseError &) {
    }
    // The components are closed and the load flag cleared, so the next opening reads them again.
    m_components->close();
    m_loaded = false;
    close();
    return true;
}

} // namespace cadv
