#pragma once

#include "gui/base/Messages.h"

#include <QStringList>

namespace cadv::test {

// Remembers every box instead of showing it; confirmations and questions
// are answered `answer`. For the GUI tests.
class RecordingMessages : public Messages {
public:
    void show(Kind, const QString &text) override { shown << text; }
    bool confirm(const QString &text) override
    {
        asked << text;
        return answer;
    }
    void errorReport(const QString &typeName, const QString &message, const QString &) override
    {
        reports << typeName + QStringLiteral(": ") + message;
    }
    void clear()
    {
        shown.clear();
        asked.clear();
        reports.clear();
        answer = true;
    }
    QStringList shown, asked, reports;
    bool answer = true;
};

} // namespace cadv::test
