#pragma once

#include "gui/kit/ListPanel.h"

namespace cadv {

namespace kit {

// The places of one "Opções mais próximas" list; its grid shows the
// component descriptions of the list's dataset, its buttons are "Enter"
// (default) and "Esc" (cancel) under the hint.
struct PickListSpec {
    const char *name;
    QRect geometry;
    const char *gridName;
    QRect gridGeometry;
    const char *enterName;
    const char *escName;
    std::vector<ColumnSpec> columns = {{"COMPONENTE"}};
    // The statement the list is reopened with; none: the owner fills it.
    const char *select = nullptr;
};

} // namespace kit

// The pick list "Opções mais próximas": opened at a name, it shows the
// nearest entry selected, disables the panel it was opened from and takes
// Enter and Esc; either key closes it and gives both back.
class PickList : public ListPanel {
    Q_OBJECT
public:
    PickList(const kit::PickListSpec &decl, CachedDataset *components, QWidget *owner, QWidget *parent);

    // Reloads the list (when it has a statement of its own), moves to the
    // first entry equal to or after `name`, shows the list and focuses it.
    void openAt(const QString &name);
    // The entry chosen: the current row of the list's dataset.
    QString chosenCode() const;
    QString chosenName() const;

    QPushButton *enterButton() const { return defaultButton(); }
    QPushButton *escButton() const { return cancelButton(); }

    void close() override;

Q_SIGNALS:
    // Enter: the owner takes the entry; the list is already closed.
    void chosen(const QString &code, const QString &name);
    // Esc: the owner gives up; the list is already closed.
    void abandoned();

private:
    QPointer<QWidget> m_owner;
    const char *m_select;
};

} // namespace cadv
