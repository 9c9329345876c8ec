#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <memory>

namespace cadv {

// The application object: an error that no rule handled, raised while an
// event is handled, goes to the general error report; that event's action
// stops there and the program goes on.
class CadApplication : public QApplication {
    Q_OBJECT
public:
    CadApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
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
