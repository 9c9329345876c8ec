#include "core/base/Platform.h"

#include <QMetaObject>
#include <QPointer>
#include <QSocketNotifier>

#include <algorithm>

#if defined(Q_OS_WIN)
#include <windows.h>
#else
#include <csignal>
#include <cstdlib>
#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>
#if defined(CADV_HAVE_LIBDW)
#include <dwarf.h>
#include <elfutils/libdwfl.h>
#endif
#endif

namespace cadv::platform {

namespace {

constexpr int MaxFrames = 64;

QString frameLine(int index, const QString &text)
{
    return QStringLiteral("#%1 %2").arg(index).arg(text);
}

[[maybe_unused]] QString moduleAndOffset(const QString &module, quintptr offset)
{
    return QStringLiteral("%1+0x%2").arg(module).arg(offset, 0, 16);
}

} // namespace

// ------------------------------------------------------------- call stack

#if defined(Q_OS_WIN)

CallStack CallStack::capture(int skip)
{
    CallStack stack;
    void *frames[MaxFrames];
    const USHORT count = CaptureStackBackTrace(DWORD(skip + 1), MaxFrames, frames, nullptr);
    stack.m_frames.assign(frames, frames + count);
    return stack;
}

// Names and lines need DbgHelp and the .pdb beside the program; the module
// and offset are enough to find them afterwards.
QStringList CallStack::describe() const
{
    QStringList lines;
    int index = 0;
    for (void *frame : m_frames) {
        HMODULE module = nullptr;
        wchar_t name[MAX_PATH] = {};
        if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                               static_cast<LPCWSTR>(frame), &module)
            && GetModuleFileNameW(module, name, MAX_PATH) > 0) {
            lines << frameLine(index, moduleAndOffset(QString::fromWCharArray(name),
                                                      quintptr(frame) - quintptr(module)));
        } else {
            lines << frameLine(index, QStringLiteral("0x%1").arg(quintptr(frame), 0, 16));
        }
        ++index;
    }
    return lines;
}

#else

CallStack CallStack::capture(int skip)
{
    CallStack stack;
    void *frames[MaxFrames];
    const int count = ::backtrace(frames, MaxFrames);
    // The stack begins at our caller's frame, found by its return address:
    // how many frames backtrace() itself adds differs between builds (a
    // sanitizer's own unwinder adds or drops one).
    void *const caller = __builtin_return_address(0);
    int first = 1;
    for (int i = 0; i < count; ++i) {
        if (frames[i] == caller) {
            first = i;
            break;
        }
    }
    first = std::min(count, first + skip);
    stack.m_frames.assign(frames + first, frames + count);
    return stack;
}

namespace {

QString demangled(const char *name)
{
    int status = 0;
    char *readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    const QString result = QString::fromLocal8Bit(status == 0 && readable ? readable : name);
    std::free(readable);
    return result;
}

} // namespace

#if defined(CADV_HAVE_LIBDW)

namespace {

struct InlinedCall {
    QString function;  // the inlined function
    QString callPlace; // "file:line" of its call, in the function around it
};

QString dieName(Dwarf_Die *die)
{
    Dwarf_Attribute attribute;
    for (const int name : {DW_AT_linkage_name, DW_AT_MIPS_linkage_name}) {
        if (const char *text = dwarf_formstring(dwarf_attr_integrate(die, name, &attribute)))
            return demangled(text);
    }
    if (const char *text = dwarf_formstring(dwarf_attr_integrate(die, DW_AT_name, &attribute)))
        return QString::fromLocal8Bit(text);
    return QStringLiteral("?");
}

// The functions inlined at `address`, innermost first.
std::vector<InlinedCall> inlinedCalls(Dwfl_Module *module, Dwarf_Addr address)
{
    std::vector<InlinedCall> calls;
    Dwarf_Addr bias = 0;
    Dwarf_Die *unit = dwfl_module_addrdie(module, address, &bias);
    if (!unit)
        return calls;
    Dwarf_Files *files = nullptr;
    size_t fileCount = 0;
    dwarf_getsrcfiles(unit, &files, &fileCount);
    Dwarf_Die *scopes = nullptr;
    const int count = dwarf_getscopes(unit, address - bias, &scopes);
    for (int i = 0; i < count; ++i) {
        const int tag = dwarf_tag(&scopes[i]);
        if (tag == DW_TAG_subprogram)
            break;
        if (tag != DW_TAG_inlined_subroutine)
            continue;
        InlinedCall call{dieName(&scopes[i]), QString()};
        Dwarf_Attribute attribute;
        Dwarf_Word file = 0;
        Dwarf_Word line = 0;
        if (files && dwarf_formudata(dwarf_attr(&scopes[i], DW_AT_call_file, &attribute), &file) == 0
            && dwarf_formudata(dwarf_attr(&scopes[i], DW_AT_call_line, &attribute), &line) == 0) {
            if (const char *name = dwarf_filesrc(files, file, nullptr, nullptr))
                call.callPlace = QStringLiteral("%1:%2").arg(QString::fromLocal8Bit(name)).arg(line);
        }
        calls.push_back(call);
    }
    std::free(scopes);
    return calls;
}

} // namespace

QStringList CallStack::describe() const
{
    static const Dwfl_Callbacks callbacks = {
        dwfl_linux_proc_find_elf, dwfl_standard_find_debuginfo, nullptr, nullptr};
    Dwfl *dwfl = dwfl_begin(&callbacks);
    if (dwfl) {
        dwfl_report_begin(dwfl);
        if (dwfl_linux_proc_report(dwfl, ::getpid()) != 0 || dwfl_report_end(dwfl, nullptr, nullptr) != 0) {
            dwfl_end(dwfl);
            dwfl = nullptr;
        }
    }

    QStringList lines;
    int index = 0;
    for (void *frame : m_frames) {
        // A return address points after the call; the call's own line is one byte back.
        const Dwarf_Addr address = Dwarf_Addr(frame) - 1;
        Dwfl_Module *module = dwfl ? dwfl_addrmodule(dwfl, address) : nullptr;
        if (!module) {
            lines << frameLine(index++, QStringLiteral("0x%1").arg(quintptr(frame), 0, 16));
            continue;
        }
        Dwarf_Addr start = 0;
        const char *moduleName = dwfl_module_info(module, nullptr, &start, nullptr, nullptr, nullptr, nullptr, nullptr);
        QString function;
        if (const char *symbol = dwfl_module_addrname(module, address))
            function = demangled(symbol);
        else
            function = moduleAndOffset(QString::fromLocal8Bit(moduleName ? moduleName : "?"), quintptr(address - start));
        QString place;
        if (Dwfl_Line *line = dwfl_module_getsrc(module, address)) {
            int lineNumber = 0;
            if (const char *file = dwfl_lineinfo(line, nullptr, &lineNumber, nullptr, nullptr, nullptr))
                place = QStringLiteral("%1:%2").arg(QString::fromLocal8Bit(file)).arg(lineNumber);
        }
        // A function inlined at the address is a frame of its own to a
        // reader: its line is inside it, and the line of its call is in the
        // function that holds it.
        for (const InlinedCall &call : inlinedCalls(module, address)) {
            lines << frameLine(index, place.isEmpty() ? call.function : call.function + QStringLiteral(" em ") + place);
            place = call.callPlace;
        }
        lines << frameLine(index++, place.isEmpty() ? function : function + QStringLiteral(" em ") + place);
    }
    if (dwfl)
        dwfl_end(dwfl);
    return lines;
}

#else

// Without libdw: the names the dynamic symbol table knows, and the module
// with its offset for the rest.
QStringList CallStack::describe() const
{
    QStringList lines;
    char **symbols = ::backtrace_symbols(m_frames.data(), int(m_frames.size()));
    for (int i = 0; i < int(m_frames.size()); ++i)
        lines << frameLine(i, QString::fromLocal8Bit(symbols ? symbols[i] : "?"));
    std::free(symbols);
    return lines;
}

#endif
#endif

// -------------------------------------------------------------- user name

QString operatingSystemUserName()
{
#if defined(Q_OS_WIN)
    wchar_t buffer[50];
    DWORD size = 50;
    if (!GetUserNameW(buffer, &size))
        return QString();
    return QString::fromWCharArray(buffer);
#else
    if (const passwd *pw = ::getpwuid(::geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
#endif
}

// ------------------------------------------------------ termination requests

namespace {

QPointer<TerminationRequests> g_listener;

} // namespace

#if defined(Q_OS_WIN)

namespace {

BOOL WINAPI onConsoleEvent(DWORD event)
{
    // Runs on a thread of its own: the closing is left to the event loop.
    if (g_listener)
        QMetaObject::invokeMethod(g_listener.data(), &TerminationRequests::requested, Qt::QueuedConnection);
    // After a close, log-off or shutdown the system ends the process as soon
    // as this returns; the time it allows is given to the closing.
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
        Sleep(4500);
    return TRUE;
}

} // namespace

TerminationRequests::TerminationRequests(QObject *parent) : QObject(parent)
{
    g_listener = this;
    m_active = SetConsoleCtrlHandler(onConsoleEvent, TRUE) != 0;
}

TerminationRequests::~TerminationRequests()
{
    if (m_active)
        SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    g_listener = nullptr;
}

void TerminationRequests::drain() {}

#else

namespace {

int g_pipe[2] = {-1, -1};
struct sigaction g_previousTerm;
struct sigaction g_previousInt;

void onSignal(int)
{
    const char byte = 1;
    // Nothing to do when the pipe is full: a request is already on its way.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[0], &byte, 1);
}

} // namespace

TerminationRequests::TerminationRequests(QObject *parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_pipe) != 0)
        return;
    for (const int fd : g_pipe) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    auto *notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &TerminationRequests::drain);
    m_notifier = notifier;
    g_listener = this;

    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &g_previousTerm);
    ::sigaction(SIGINT, &action, &g_previousInt);
    m_active = true;
}

TerminationRequests::~TerminationRequests()
{
    if (!m_active)
        return;
    ::sigaction(SIGTERM, &g_previousTerm, nullptr);
    ::sigaction(SIGINT, &g_previousInt, nullptr);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
    g_listener = nullptr;
}

void TerminationRequests::drain()
{
    char buffer[16];
    while (::read(g_pipe[1], buffer, sizeof buffer) > 0) {
    }
    emit requested();
}

#endif

} // namespace cadv::platform
