/*
 * Converts the colour values the suite stores into QColor and builds the main window. The
 * constructor sizes and centres the window, then adds a hidden sunken panel to a layout with no
 * margins and keeps it in PainelComponentes. Last, it reads the suite configuration, records
 * whether the file was missing and reports any read error.
 */
#include "app/TFormCadCaps.h"

#include "app/ErrorReport.h"
#include "app/SuitePaths.h"

#include <QApplication>
#include <QFrame>
#include <QScreen>
#include <QVBoxLayout>

namespace cadv {

QColor colourFromValue(qint32 value)
{
    const auto v = static_cast<quint32>(value);
    // An all-set top byte marks a system colour, and its low byte picks a palette role: 0xFF00000F
    // gives Button. Any index not listed falls back to Window.
    if ((v & 0xFF000000u) == 0xFF000000u) {
        const QPalette pal = QApplication::palette();
        switch (v & 0xFFu) {
        case 15: // button face
            return pal.color(QPalette::Button);
        case 24: // tooltip background
            return pal.color(QPalette::ToolTipBase);
        case 23: // tooltip text
            return pal.color(QPalette::ToolTipText);
        case 5: // window
            return pal.color(QPalette::Base);
        case 8: // window text
            return pal.color(QPalette::WindowText);
        default:
            return pal.color(QPalette::Window);
        }
    }
    // A plain RGB value keeps red in the low byte: 0x00336699 gives red 0x99, green 0x66 and blue
    // 0x33.
    return QColor(static_cast<int>(v & 0xFFu), static_cast<int>((v >> 8) & 0xFFu), static_cast<int>((v >> 16) & 0xFFu));
}

TFormCadCaps::TFormCadCaps(const QString &configPath, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TFormCadCaps"));
    setWindowTitle(initialCaption());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colourFromValue(SuiteConfig::ButtonFace));
    setPalette(pal);
    resize(800, 600);
    // Centring uses rect(), which reflects the resize above, so the resize must come before the
    // move.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("PainelComponentes"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->hide();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    PainelComponentes = panel;

    // An empty configPath selects the default file in the program directory.
    const QString path = configPath.isEmpty() ? paths::programDirectory() + SuiteConfig::fileName() : configPath;
    std::optional<SuiteConfig::ReadError> error;
    // The status only decides m_configMissing. A read problem comes back through error, is
    // reported, and construction still completes.
    m_configMissing = m_config.readFile(path, &error) == SuiteConfig::FileStatus::Missing;
    if (error)
        reportError(error->typeName, error->message);
}

} // namespace cadv
