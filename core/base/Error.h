#pragma once

#include "core/base/CallStack.h"

#include <QByteArray>
#include <QString>
#include <exception>

namespace cadv {

// Base of every error the core raises. The message is user-facing Portuguese
// text; typeName() is what the error reports show after "Classe: ". The call
// stack is taken where the error is made, so a report shows where it was
// raised rather than where it was caught.
class Error : public std::exception {
public:
    explicit Error(QString message);
    const QString &message() const { return m_message; }
    virtual QString typeName() const { return QStringLiteral("Error"); }
    const char *what() const noexcept override { return m_what.constData(); }
    const platform::CallStack &stack() const { return m_stack; }

private:
    QString m_message;
    QByteArray m_what;
    platform::CallStack m_stack;
};

// Text that cannot be stored: a character outside Windows-1252, or longer
// than the column that would receive it.
class BadTextError : public Error {
public:
    using Error::Error;
    QString typeName() const override { return QStringLiteral("BadTextError"); }
};

// A file that exists but cannot be opened or read.
class InputError : public Error {
public:
    using Error::Error;
    QString typeName() const override { return QStringLiteral("InputError"); }
};

// A step that has told the user why it cannot go on, and stops the action
// it is part of (a move that would leave a typed row behind, say): the
// action's boundary tells nothing more.
class AlreadyTold : public Error {
public:
    using Error::Error;
    QString typeName() const override { return QStringLiteral("AlreadyTold"); }
};

// A text that should hold a whole number and does not.
class ConvertError : public Error {
public:
    using Error::Error;
    QString typeName() const override { return QStringLiteral("ConvertError"); }
};

} // namespace cadv
