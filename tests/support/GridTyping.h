#pragma once

// Typing into the editable grids of the list panels as a user does: the
// cell's editor opened, the text typed, a key pressed in it.

#include "gui/controls/DBGrid.h"
#include "core/data/CachedDataset.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

namespace cadv::test {

// Types `text` into the grid's current cell of `column` and presses `key`
// in its editor; with no key the editor stays open with the text.
inline void typeIn(DBGrid *grid, int column, const QString &text, int key = Qt::Key_Return)
{
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(grid->dataset()->currentIndex(), column));
    grid->edit(grid->currentIndex());
    QWidget *editor = nullptr;
    for (QWidget *child : grid->viewport()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible())
            editor = child;
    }
    QVERIFY(editor);
    QCOMPARE(QApplication::focusWidget(), editor);
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (line)
        line->selectAll();
    bool ascii = true;
    for (QChar ch : text)
        ascii = ascii && ch.unicode() < 128;
    if (ascii)
        QTest::keyClicks(editor, text);
    else if (line)
        line->insert(text); // the test keyboard knows only ASCII
    if (key == 0)
        return;
    QTest::keyClick(editor, static_cast<Qt::Key>(key));
    QTest::qWait(20); // the entry runs once the editor has stored the text
}

// A new row, as the grid's Insert key starts it.
inline void newRow(DBGrid *grid)
{
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Insert);
}

inline void press(int key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
    QTest::qWait(20);
}

} // namespace cadv::test
