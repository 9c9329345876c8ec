#pragma once

#include "app/SuiteConfig.h"

#include <QColor>
#include <QWidget>

namespace cadv {

// A colour as the suite stores it: 0x00BBGGRR for an RGB colour (red in the
// low byte), 0xFF000000 plus an index for a system colour.
QColor colourFromValue(qint32 value);

// The program's main window.
class TFormCadCaps : public QWidget {
    Q_OBJECT
public:
    static QString initialCaption() { return QStringLiteral("  Cadastro de Veículos"); }

    // The creation step: sizes and centres the window and reads the suite
    // configuration next to the executable (or from `configPath`).
    explicit TFormCadCaps(const QString &configPath = {}, QWidget *parent = nullptr);

    bool configMissing() const { return m_configMissing; }
    const SuiteConfig &config() const { return m_config; }
    qint32 screenColour() const { return m_config.screenColour(); }

    QWidget *PainelComponentes = nullptr;

private:
    SuiteConfig m_config;
    bool m_configMissing = false;
};

} // namespace cadv
