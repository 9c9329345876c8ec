#pragma once

#include <QString>
#include <concepts>
#include <exception>
#include <functional>
#include <utility>

namespace cadv {

// The general error report: an error nobody handled is shown with its type,
// message and the call stack, and appended to the report file in the
// suite's folder. The action that raised it stops; the program goes on.
void reportError(const std::exception &error);
// `cause`, the failure's own text (an engine's words, say), goes to the
// details and the report file only.
void reportError(const QString &typeName, const QString &message, const QString &cause = {});

// A failure of an operation the user started: a value he typed that its
// column refuses is his to correct and is told in a plain message; any
// other error goes to the general report; one already told (AlreadyTold)
// is not told again.
void tellFailure(const std::exception &error);

QString errorReportFile();

// The boundary of a handler of something the user did (a slot, an event
// handler or filter, a lambda connected to a signal, a timer's tick): an
// error it raises is told there, as tellFailure does, and that action stops
// while the program goes on. Qt cannot unwind an error through its event
// dispatch without losing the event being delivered and its state, so none
// may get that far. Returns whether the action ran to its end.
bool guarded(const std::function<void()> &action);

// `action` made into such a handler, to connect to a signal: it takes the
// signal's arguments that `action` takes.
template <typename F>
auto guard(F action)
{
    return [action = std::move(action)](auto &&...args) mutable
        requires std::invocable<F &, decltype(args)...>
    {
        guarded([&] { std::invoke(action, std::forward<decltype(args)>(args)...); });
    };
}

} // namespace cadv
