// The keys that move a data-aware grid's current row, and the row each should reach: one table for every grid.
#pragma once

#include "core/data/table_object.h"
#include "widgets/db_grid.h"

#include <QItemSelectionModel>
#include <QTest>

namespace gridkeys {

enum class Reach { Next, Previous, First, Last, PageDown, PageUp };

struct KeyCase {
    const char *name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int from;   // the current row before the key; -1: the last row
    Reach reach;
};

inline const QList<KeyCase> &keyCases()
{
    static const QList<KeyCase> cases{
        {"Down", Qt::Key_Down, Qt::NoModifier, 0, Reach::Next},
        {"Up", Qt::Key_Up, Qt::NoModifier, 5, Reach::Previous},
        {"Page Down", Qt::Key_PageDown, Qt::NoModifier, 0, Reach::PageDown},
        {"Page Up", Qt::Key_PageUp, Qt::NoModifier, -1, Reach::PageUp},
        {"Home", Qt::Key_Home, Qt::NoModifier, 5, Reach::First},
        {"End", Qt::Key_End, Qt::NoModifier, 0, Reach::Last},
        {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, -1, Reach::First},
        {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, 0, Reach::Last},
        {"Down on the last row", Qt::Key_Down, Qt::NoModifier, -1, Reach::Last},
        {"Up on the first row", Qt::Key_Up, Qt::NoModifier, 0, Reach::First},
    };
    return cases;
}

// Adds the columns "key" (an index into keyCases()) and one row per key case,
// named prefix and the key's name.
inline void addKeyRows(const QByteArray &prefix, int data)
{
    for (int i = 0; i < keyCases().size(); ++i)
        QTest::addRow("%s%s", prefix.constData(), keyCases().at(i).name) << data << i;
}

// Puts the table object on the case's start row, presses the key in the grid
// and checks that the table object's current row is the one the key reaches,
// that it is the one row marked and that the grid shows it. Needs a grid with
// more than two pages of rows.
inline void pressAndCheck(widgets::DBGrid *grid, core::data::TableObject &table, const KeyCase &keyCase)
{
    const int count = table.recordCount();
    QVERIFY2(count > 3 * (grid->viewport()->height() / qMax(1, grid->rowHeight(0))), "the grid needs more than two pages of rows");
    const int from = keyCase.from < 0 ? count - 1 : keyCase.from;
    table.moveTo(from);
    grid->setFocus();
    QTRY_VERIFY(grid->hasFocus());
    QTest::keyClick(grid, keyCase.key, keyCase.modifiers);

    const int row = table.currentIndex();
    switch (keyCase.reach) {
    case Reach::Next:
        QCOMPARE(row, from + 1);
        break;
    case Reach::Previous:
        QCOMPARE(row, from - 1);
        break;
    case Reach::First:
        QCOMPARE(row, 0);
        break;
    case Reach::Last:
        QCOMPARE(row, count - 1);
        break;
    case Reach::PageDown:
        QVERIFY2(row > from + 1 && row < count - 1, qPrintable(QString::number(row)));
        break;
    case Reach::PageUp:
        QVERIFY2(row < from - 1 && row > 0, qPrintable(QString::number(row)));
        break;
    }
    const QModelIndexList marked = grid->selectionModel()->selectedRows();
    QCOMPARE(marked.size(), 1);
    QCOMPARE(marked.first().row(), row);
    QCOMPARE(grid->selectionModel()->currentIndex().row(), row);
    QVERIFY(grid->viewport()->rect().intersects(grid->visualRect(marked.first())));
}

} // namespace gridkeys
