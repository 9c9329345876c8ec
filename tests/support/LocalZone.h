#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace cadv::test {

// The test's process runs in another local time zone until this goes out of
// scope, as on a workstation set to that zone.
class LocalZone {
public:
    explicit LocalZone(const char *zone) : m_wasSet(qEnvironmentVariableIsSet("TZ")), m_before(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~LocalZone()
    {
        if (m_wasSet)
            qputenv("TZ", m_before);
        else
            qunsetenv("TZ");
        tzset();
    }
    LocalZone(const LocalZone &) = delete;
    LocalZone &operator=(const LocalZone &) = delete;

private:
    bool m_wasSet;
    QByteArray m_before;
};

// Brazil's clocks jumped from 00:00 to 01:00 on 4 November 2018: in local
// time that day had no midnight.
inline constexpr char kBrazil[] = "America/Sao_Paulo";

} // namespace cadv::test
