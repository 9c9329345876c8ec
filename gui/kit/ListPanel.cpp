/*
 * Builds a grid sub-panel from a ListPanelSpec and runs its opening and closing. The constructor
 * turns the spec's columns, navigator, fields, texts and buttons into children of body() and keeps
 * fields and buttons by name for field() and button(). declaration() hands the opener and locks to
 * compose(), and open() and close() take and give back the spec's LockRule on the host.
 */
#include "gui/kit/ListPanel.h"

#include "core/data/CachedDataset.h"
#include "gui/controls/DBEdit.h"
#include "gui/controls/DBGrid.h"
#include "gui/kit/PanelHost.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <cstring>

namespace cadv {

ListPanel::ListPanel(const kit::ListPanelSpec &decl, CachedDataset *dataset, PanelHost *host, QWidget *parent)
    : SubPanel(QString::fromLatin1(decl.name), QString::fromUtf8(decl.title), parent),
      m_spec(decl),
      m_dataset(dataset),
      m_host(host)
{
    setGeometry(decl.geometry);

    m_grid = new DBGrid(body());
    m_grid->setObjectName(QString::fromLatin1(decl.gridName));
    m_grid->setGeometry(decl.gridGeometry);
    std::vector<DisplayColumn> columns;
    for (const kit::ColumnSpec &c : decl.columns)
        columns.push_back({QString::fromLatin1(c.field), QString::fromUtf8(c.title), QString::fromLatin1(c.format),
                           decl.editable && !c.readOnly, 0, c.alignment});
    m_grid->setDataset(dataset, columns,
                       decl.editable ? DatasetModel::Access::ReadWrite : DatasetModel::Access::ReadOnly);
    if (decl.wholeRows)
        m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    if (decl.alternatingRows)
        m_grid->setCellColorRule(&DBGrid::evenRowsInTooltipColours);
    // Choice lists go by the column's position in the spec, which is also its position in the
    // grid.
    for (int i = 0; i < static_cast<int>(decl.columns.size()); ++i) {
        QStringList choices;
        for (const char *c : decl.columns[static_cast<size_t>(i)].choices)
            choices << QString::fromUtf8(c);
        if (!choices.isEmpty())
            m_grid->setColumnChoices(i, choices);
    }
    // Widths in pixels and hidden columns stand once the columns exist, at
    // every reopening; a column without a width gets room for its characters.
    auto applyWidths = [this] {
        // sizeColumnsToFields gives every column room for its characters first; a positive width
        // then overrides only its own column, so a width of 0 keeps the computed one.
        m_grid->sizeColumnsToFields();
        for (int i = 0; i < static_cast<int>(m_spec.columns.size()); ++i) {
            if (m_spec.columns[static_cast<size_t>(i)].width > 0)
                m_grid->setColumnWidth(i, m_spec.columns[static_cast<size_t>(i)].width);
            m_grid->setColumnHidden(i, m_spec.columns[static_cast<size_t>(i)].hidden);
        }
    };
    applyWidths();
    // A model reset rebuilds the columns and loses widths and hidden flags, so the same lambda
    // runs again; it reads m_spec, the panel's own copy, since decl is only a reference for the
    // constructor's call.
    connect(m_grid->datasetModel(), &QAbstractItemModel::modelReset, this, applyWidths);

    if (decl.navigatorGeometry) {
        m_navigator = new DBNavigator(body());
        m_navigator->setObjectName(QString::fromLatin1(decl.name) + QStringLiteral("Navegador"));
        m_navigator->setGeometry(*decl.navigatorGeometry);
        m_navigator->setDataset(dataset);
        if (!decl.navigatorButtons.isEmpty())
            m_navigator->setVisibleButtons(decl.navigatorButtons);
    }
    const QFont fieldFont = kit::makeFont("Arial", 13);
    for (const kit::FieldSpec &f : decl.fields)
        m_fields.emplace_back(f.name, kit::makeEdit(body(), dataset, f, fieldFont));
    for (const kit::TextSpec &t : decl.texts) {
        auto *label = new QLabel(QString::fromUtf8(t.text), body());
        label->setObjectName(QString::fromLatin1(t.name));
        label->setGeometry(t.geometry);
        label->setFont(kit::makeFont("Arial", t.pixels, t.bold));
        kit::colourText(label, t.colour);
        // The text may wrap and grow downwards as far as the panel's declared height.
        kit::fitText(label, t.geometry.height(), decl.geometry.height());
    }
    for (const kit::ButtonSpec &b : decl.buttons)
        m_buttons.emplace_back(b.name, kit::makeButton(body(), b));
    // The default and cancel buttons are looked up by name only after every declared button
    // exists.
    if (decl.defaultButton)
        setDefaultButton(button(decl.defaultButton));
    if (decl.cancelButton)
        setCancelButton(button(decl.cancelButton));
}

namespace {

template <class Control>
Control *named(const std::vector<std::pair<const char *, Control *>> &controls, const char *name)
{
    // Names are compared by content with strcmp, not by pointer; with duplicate names the first
    // one wins, and an unknown name gives null.
    for (const auto &[n, c] : controls) {
        if (std::strcmp(n, name) == 0)
            return c;
    }
    return nullptr;
}

} // namespace

QPushButton *ListPanel::button(const char *name) const
{
    return named(m_buttons, name);
}

DBEdit *ListPanel::field(const char *name) const
{
    return named(m_fields, name);
}

kit::PanelDeclaration ListPanel::declaration()
{
    kit::PanelDeclaration d = SubPanel::declaration();
    // Only a panel with an opener gets an open action; compose() throws when the named opener is
    // not on the window.
    if (m_spec.opener) {
        d.opener = QString::fromLatin1(m_spec.opener);
        d.open = [this] { open(); };
    }
    d.locks = m_spec.lock;
    if (m_spec.gridHelp.subject)
        d.help.push_back({m_grid, QString::fromUtf8(m_spec.gridHelp.subject), m_spec.gridHelp.events, false, true});
    return d;
}

void ListPanel::open()
{
    const kit::LockRule &lock = m_spec.lock;
    // The locks are taken before the panel is shown; a null host, as in a pick list, skips every
    // lock.
    if (m_host && lock.mainButtons)
        m_host->mainButtonLock();
    if (m_host && lock.recordFields)
        m_host->recordFieldLock();
    setGeometry(m_spec.geometry);
    show();
    raise();
    if (m_host && lock.navigator)
        m_host->setRecordNavigatorEnabled(false);
    // A hidden or disabled grid leaves the focus where it was.
    if (m_grid->isVisible() && m_grid->isEnabled())
        m_grid->setFocus(Qt::OtherFocusReason);
}

void ListPanel::close()
{
    const kit::LockRule &lock = m_spec.lock;
    if (m_host && lock.mainButtons)
        m_host->mainButtonUnlock();
    if (m_host && lock.recordFields)
        m_host->recordFieldLock();
    if (m_host && lock.navigator)
        m_host->setRecordNavigatorEnabled(true);
    hide();
    // The description is focused only after the panel is hidden.
    if (m_host && lock.focusDescriptionOnClose)
        m_host->focusDescription();
}

} // namespace cadv
