#pragma once

// Shared by the fuzz targets: a private folder for the files a reader takes
// by path, and a check that stops the run with the input that broke it.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// One folder for the whole run; each input rewrites the files in it.
inline const QTemporaryDir &folder()
{
    static const QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "fuzz: no temporary folder\n");
        std::abort();
    }
    return dir;
}

inline QString writeFile(const QString &name, const QByteArray &content)
{
    const QString path = folder().filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size()) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", qPrintable(path));
        std::abort();
    }
    return path;
}

inline void removeFile(const QString &name)
{
    QFile::remove(folder().filePath(name));
}

[[noreturn]] inline void fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "fuzz: %s: %s\n", what, qPrintable(detail));
    std::abort();
}

} // namespace fuzz

#define FUZZ_CHECK(cond, detail)                                                                                   \
    do {                                                                                                           \
        if (!(cond))                                                                                               \
            ::fuzz::fail(#cond, (detail));                                                                         \
    } while (0)
