#pragma once

#include <QDialog>

namespace cadv {

// The manual window. One is made hidden at start-up and never shown; every
// opening of the manual makes a fresh one.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);
};

} // namespace cadv
