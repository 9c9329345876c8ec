#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <memory>

namespace cadv {

// The application object. Every handler of a user's action catches its own
// errors (see guarded()); one that still reaches notify() has already been
// unwound through Qt's event dispatch, which is not safe to unwind through.
// The catch there is only a last net: the error goes to the general report
// and the program goes on as well as it can, and it is counted so that the
// tests fail when any handler lets one through.
class CadApplication : public QApplication {
    Q_OBJECT
public:
    CadApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
    // Errors the net in notify() caught since the program started.
    static int errorsPastHandlers();
};

// Qt's runtime folder (XDG_RUNTIME_DIR), which a desktop session provides.
// Started without one (as root from a plain console, through su or sudo),
// the program makes a private folder for its run instead of letting Qt warn
// in English and fall back to a shared one. Made before the application
// object, removed with this object.
class RuntimeFolder {
public:
    RuntimeFolder();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

} // namespace cadv
