#pragma once

#include <QString>

class QWidget;

namespace cadv {

// Every message box and confirmation of the program goes through here, so
// that tests can answer them.
class Messages {
public:
    enum class Kind { Information, Warning, Error };

    virtual ~Messages() = default;
    // A plain box with an OK button.
    virtual void show(Kind kind, const QString &text) = 0;
    // OK and Cancel; true for OK.
    virtual bool confirm(const QString &text) = 0;
    // A question answered "Sim" (true) or "Não". Implementations that only
    // answer confirmations answer it the same way.
    virtual bool ask(const QString &text) { return confirm(text); }
    // The general error report's dialog: type, message and details.
    virtual void errorReport(const QString &typeName, const QString &message, const QString &details) = 0;

    static Messages &instance();
    // Replaces the implementation (tests); nullptr restores the dialogs.
    static void install(Messages *messages);
};

// The real dialogs.
class DialogMessages : public Messages {
public:
    void show(Kind kind, const QString &text) override;
    bool confirm(const QString &text) override;
    bool ask(const QString &text) override;
    void errorReport(const QString &typeName, const QString &message, const QString &details) override;
};

} // namespace cadv
