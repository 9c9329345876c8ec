/*
 * Splits SQL text into statements at lines ending in ';' and runs them. Definitions are committed
 * one by one, while data statements share one transaction that is committed once after the last
 * statement.
 */
#include "core/data/SqlScript.h"

#include "core/firebird/Firebird.h"

namespace cadv {

QStringList splitSqlScript(const QString &script)
{
    QStringList statements;
    QString current;
    const QStringList lines = script.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        // Comment lines are always skipped; blank lines are skipped only between statements and
        // are kept inside one.
        if (trimmed.startsWith(QLatin1String("--")) || (trimmed.isEmpty() && current.isEmpty()))
            continue;
        // A ';' ends a statement only at the end of a line; one in the middle of a line stays in
        // the text. For example, "select 1; " becomes "select 1".
        if (trimmed.endsWith(QLatin1Char(';'))) {
            QString last = line;
            last.truncate(last.lastIndexOf(QLatin1Char(';')));
            current += last;
            if (!current.trimmed().isEmpty())
                statements << current.trimmed();
            current.clear();
        } else {
            current += line + QLatin1Char('\n');
        }
    }
    // A last statement without a ';' is still returned.
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}

void runSchemaScript(fb::Attachment &att, const QString &script)
{
    // Each statement runs and is committed separately.
    for (const QString &sql : splitSqlScript(script))
        att.executeCommitted(sql);
}

void runDataScript(fb::Attachment &att, const QString &script)
{
    auto tr = att.startTransaction();
    for (const QString &sql : splitSqlScript(script)) {
        fb::Statement stmt(*tr, sql);
        stmt.execute();
    }
    tr->commit();
}

} // namespace cadv
