#pragma once

// Every table of a database as text, taken before and after a test's run,
// so that a test can show that nothing changed beyond the rows it meant.

#include "core/firebird/Firebird.h"
#include "core/firebird/Value.h"

#include <QStringList>
#include <map>

namespace cadv::test {

// Table name -> its rows, one line each ("col=value|col=value", NULL as
// "<null>"), sorted so that the order the server returns them does not count.
using TableDump = std::map<QString, QStringList>;

inline TableDump dumpTables(fb::Attachment &att)
{
    TableDump dump;
    auto tr = att.startTransaction(fb::Attachment::Access::ReadOnly);
    QStringList tables;
    {
        fb::Statement list(*tr, QStringLiteral("select trim(rdb$relation_name) from rdb$relations "
                                               "where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null "
                                               "order by 1"));
        auto rs = list.open();
        while (rs->next())
            tables << valueToString(rs->value(0));
    }
    for (const QString &table : tables) {
        fb::Statement select(*tr, QStringLiteral("select * from \"%1\"").arg(table));
        auto rs = select.open();
        QStringList &lines = dump[table];
        while (rs->next()) {
            QStringList fields;
            for (int i = 0; i < static_cast<int>(rs->columns().size()); ++i) {
                const Value v = rs->value(i);
                fields << rs->columns()[i].name + QLatin1Char('=') +
                        (isNull(v) ? QStringLiteral("<null>") : valueToString(v));
            }
            lines << fields.join(QLatin1Char('|'));
        }
        lines.sort();
    }
    tr->commit();
    return dump;
}

// What `after` has that `before` lacks ("+ TABLE: row") and the reverse
// ("- TABLE: row"), one per line; empty when the two are the same.
inline QString dumpDifferences(const TableDump &before, const TableDump &after)
{
    QStringList out;
    auto side = [&out](const TableDump &a, const TableDump &b, QChar sign) {
        for (const auto &[table, rows] : a) {
            const auto it = b.find(table);
            QStringList others = it == b.end() ? QStringList{} : it->second;
            for (const QString &row : rows) {
                const qsizetype at = others.indexOf(row);
                if (at >= 0)
                    others.removeAt(at);
                else
                    out << QStringLiteral("%1 %2: %3").arg(sign).arg(table, row);
            }
        }
    };
    side(after, before, QLatin1Char('+'));
    side(before, after, QLatin1Char('-'));
    return out.join(QLatin1Char('\n'));
}

} // namespace cadv::test
