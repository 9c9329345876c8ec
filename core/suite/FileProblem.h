#pragma once

#include <QString>

class QFileDevice;

namespace cadv {

enum class FileAccess { Read, Write };

// Why `file` could not be read or written, in words for the user: the
// reasons Qt and the system give (errorString()) are English.
QString fileFailureReason(const QFileDevice &file, FileAccess access);

} // namespace cadv
