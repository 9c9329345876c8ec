#pragma once

#include "gui/base/Messages.h"

#include <QStringList>
#include <QTemporaryDir>

namespace cadv::test {

// Remembers every box instead of showing it; confirmations and questions
// are answered `answer`. For the GUI tests.
//
// Confirmations land in `confirmed` and questions in `asked`. Suites that
// check everything the user was told in one list set `confirmationsShown`
// (a confirmation is then a plain box: kept among `shown` and OK'd whatever
// `answer` says) and `reportsShown`, so that "nothing was shown" also means
// "nothing was confirmed".
class RecordingMessages : public Messages {
public:
    void show(Kind, const QString &text) override { shown << text; }
    bool confirm(const QString &text) override
    {
        if (confirmationsShown) {
            shown << text;
            return true;
        }
        confirmed << text;
        return answer;
    }
    bool ask(const QString &text) override
    {
        asked << text;
        return answer;
    }
    void errorReport(const QString &typeName, const QString &message, const QString &) override
    {
        (reportsShown ? shown : reports) << typeName + QStringLiteral(": ") + message;
    }
    // Before each test: recording afresh, with `suite` as the suite folder.
    void begin(const QTemporaryDir &suite)
    {
        clear();
        Messages::install(this);
        qputenv("MIROVANT_DIR", suite.path().toUtf8());
    }
    // The routing flags are the suite's choice and stay.
    void clear()
    {
        shown.clear();
        confirmed.clear();
        asked.clear();
        reports.clear();
        answer = true;
    }
    QStringList shown;
    QStringList confirmed;
    QStringList asked;
    QStringList reports;
    bool answer = true;
    bool confirmationsShown = false;
    bool reportsShown = false;
};

} // namespace cadv::test
