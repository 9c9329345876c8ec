#pragma once

#include "gui/base/Messages.h"

#include <QStringList>

namespace cadv::test {

// Answers every message box of a GUI test and keeps what was shown:
// confirmations and questions with `answer`, error reports apart.
class RecordingMessages : public Messages {
public:
    void show(Kind, const QString &text) override { shown << text; }
    bool confirm(const QString &text) override
    {
        shown << text;
        return answer;
    }
    bool ask(const QString &text) override
    {
        shown << text;
        return answer;
    }
    void errorReport(const QString &typeName, const QString &message, const QString &) override
    {
        reports << typeName + QStringLiteral(": ") + message;
    }
    void clear()
    {
        shown.clear();
        reports.clear();
    }
    QStringList shown;
    QStringList reports;
    bool answer = true;
};

} // namespace cadv::test
