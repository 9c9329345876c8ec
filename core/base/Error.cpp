/*
 * Makes an error carrying its message, a UTF-8 copy for what(), and the stack of the code that
 * raised it.
 */
#include "core/base/Error.h"

namespace cadv {

Error::Error(QString message)
    : m_message(std::move(message)), m_what(m_message.toUtf8()), m_stack(platform::CallStack::capture(1))
{
}

} // namespace cadv
