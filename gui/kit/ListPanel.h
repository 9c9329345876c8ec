#pragma once

#include "core/data/CachedDataset.h"
#include "gui/controls/DBNavigator.h"
#include "gui/kit/PanelKit.h"
#include "gui/kit/SubPanel.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <optional>
#include <vector>

class QPushButton;

namespace cadv {

class CachedDataset;
class DBEdit;
class DBGrid;
class PanelHost;

namespace kit {

// A grid column: the dataset's column, its title (empty: the column name)
// and its width in pixels (0: room for the column's characters). A read-only
// column of an editable grid takes no typing.
struct ColumnSpec {
    const char *field;
    const char *title = "";
    int width = 0;
    const char *format = "";
    bool readOnly = false;
    // Edited by choosing one of these from a drop-down; none: typed.
    std::vector<const char *> choices = {};
    Qt::Alignment alignment = {}; // none: the column kind's own
    bool hidden = false;
};

// A fixed text of a panel, such as a key hint.
struct TextSpec {
    const char *name;
    const char *text;
    QRect geometry;
    QColor colour = kNavy;
    int pixels = 13;
    bool bold = false;
};

// The help subject of a list's grid; F1 in the grid opens the manual too.
struct GridHelp {
    const char *subject = nullptr;
    help::Events events = help::On::RightClick;
};

struct ListPanelSpec {
    const char *name;
    const char *title;
    QRect geometry;
    const char *gridName;
    QRect gridGeometry;
    std::vector<ColumnSpec> columns;
    bool editable = false;
    bool wholeRows = false;
    // Even records on the tooltip colours, the current even one pale yellow.
    bool alternatingRows = false;
    std::vector<ButtonSpec> buttons = {};
    const char *defaultButton = nullptr; // Enter; one of `buttons`
    const char *cancelButton = nullptr;  // Esc; one of `buttons`
    std::vector<TextSpec> texts = {};
    // A cut-down record navigator over the panel's dataset.
    std::optional<QRect> navigatorGeometry = {};
    QList<DBNavigator::Button> navigatorButtons = {};
    // Edit fields bound to the panel's dataset.
    std::vector<FieldSpec> fields = {};
    GridHelp gridHelp = {};
    // The record panel's button that opens it (see declaration()).
    const char *opener = nullptr;
    LockRule lock = {};
};

} // namespace kit

// A sub-panel built around a grid over one dataset, from a declaration:
// title, grid and columns, an optional cut-down navigator, optional edit
// fields, its buttons with the default (Enter) and cancel (Esc) ones, its
// texts and the locks it holds on the window while open. Subclasses add
// the panel's own rules; gui/lists/PainelSinonimos.cpp is a whole
// declaration.
class ListPanel : public SubPanel {
    Q_OBJECT
public:
    ListPanel(const kit::ListPanelSpec &decl, CachedDataset *dataset, PanelHost *host, QWidget *parent);

    CachedDataset *dataset() const { return m_dataset; }
    DBGrid *grid() const { return m_grid; }
    DBNavigator *navigator() const { return m_navigator; }
    // A button or field of the declaration, by its name; null when absent.
    QPushButton *button(const char *name) const;
    DBEdit *field(const char *name) const;

    // Applies the locks, places the panel as declared, shows it and puts
    // the focus in the grid.
    virtual void open();
    // Hides the panel and gives back what the locks took.
    virtual void close();

    // Opened by its opener through open(), with its locks and grid help.
    kit::PanelDeclaration declaration() override;

protected:
    PanelHost *host() const { return m_host; }

private:
    kit::ListPanelSpec m_spec;
    QPointer<CachedDataset> m_dataset;
    PanelHost *m_host;
    DBGrid *m_grid = nullptr;
    DBNavigator *m_navigator = nullptr;
    std::vector<std::pair<const char *, QPushButton *>> m_buttons;
    std::vector<std::pair<const char *, DBEdit *>> m_fields;
};

} // namespace cadv
