#pragma once

#include <QApplication>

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

} // namespace cadv
