#include "gui/manual/TForm2.h"

#include "core/data/CachedDataset.h"
#include "core/data/ConnectionSetup.h"
#include "core/data/FieldInput.h"
#include "gui/base/ErrorReport.h"
#include "gui/base/Messages.h"
#include "gui/controls/DBEdit.h"
#include "gui/kit/ContextHelp.h"
#include "gui/kit/PanelKit.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

namespace cadv {

namespace {

const QString kPagesSql =
    QStringLiteral("Select Assunto, Pagina, Texto from TUTORIAL where Assunto = ? order by ASSUNTO, PAGINA");
const QString kLastPageSql = QStringLiteral("Select Max(Pagina) as QdePaginas from Tutorial where ASSUNTO = ?");

bool changing(const CachedDataset &d)
{
    return d.state() == DatasetState::Insert || d.state() == DatasetState::Edit;
}

} // namespace

TForm2::TForm2(QWidget *parent) : TForm2(nullptr, nullptr, parent) {}

TForm2::TForm2(CachedDataset *pages, PlainQuery *lastPage, QWidget *parent, const QString &iniPath)
    : QDialog(parent), m_pages(pages), m_lastPage(lastPage), m_ini(iniPath)
{
    setObjectName(QStringLiteral("TForm2"));
    setModal(true);
    beep = [] { QApplication::beep(); };
    frameMargins = [this] { return windowHandle() ? windowHandle()->frameMargins() : QMargins(); };
    build();
}

void TForm2::build()
{
    setWindowTitle(QStringLiteral("Manual do MIROVANT"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSize(8);
    setFont(f);
    kit::paint(this, QApplication::palette().color(QPalette::Light));
    // The size it keeps when the geometry file cannot be used.
    resize(590, 270);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    DBEdit1 = new DBEdit(this);
    DBEdit1->setObjectName(QStringLiteral("DBEdit1"));
    DBEdit1->setFrame(false);
    DBEdit1->setAlignment(Qt::AlignCenter);
    DBEdit1->setFont(kit::makeFont("Arial Rounded MT Bold", 15));
    kit::colourText(DBEdit1, kit::kNavy);
    DBEdit1->setGeometry(6, 6, 566, 51);
    DBEdit1->setReadOnlyField(true);
    DBEdit1->setFocusPolicy(Qt::NoFocus);

    DBRichEdit1 = new QPlainTextEdit(this);
    DBRichEdit1->setObjectName(QStringLiteral("DBRichEdit1"));
    DBRichEdit1->setFrameShape(QFrame::NoFrame);
    DBRichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DBRichEdit1->setFont(kit::makeFont("Arial", 13));
    kit::colourText(DBRichEdit1, kit::kNavy);
    DBRichEdit1->setGeometry(6, 64, 566, 140);
    DBRichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBRichEdit1, &QPlainTextEdit::textChanged, this, guard([this] { pageTextChanged(); }));

    pageMenu = new QMenu(this);
    addPageAction = pageMenu->addAction(QStringLiteral("Incluir nova página"));
    deletePageAction = pageMenu->addAction(QStringLiteral("Excluir página corrente"));
    connect(addPageAction, &QAction::triggered, this, guard([this] { addPage(); }));
    connect(deletePageAction, &QAction::triggered, this, guard([this] { deletePage(); }));
    connect(DBRichEdit1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { pageMenu->popup(DBRichEdit1->viewport()->mapToGlobal(pos)); });

    auto arrow = [this](const char *name, QStyle::StandardPixmap icon) {
        auto *b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(style()->standardIcon(icon));
        // The page text keeps the focus while the user leafs through.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    BitBtn2 = arrow("BitBtn2", QStyle::SP_ArrowLeft);
    BitBtn1 = arrow("BitBtn1", QStyle::SP_ArrowRight);
    connect(BitBtn2, &QPushButton::clicked, this, guard([this] { priorPage(); }));
    connect(BitBtn1, &QPushButton::clicked, this, guard([this] { nextPage(); }));

    Aviso = new QFrame(this);
    Aviso->setObjectName(QStringLiteral("Aviso"));
    kit::paint(Aviso, QColor(255, 255, 0));
    Aviso->setGeometry(5, 4, 242, 173);
    auto *warning = new QLabel(Aviso);
    warning->setFont(kit::makeFont("MS Sans Serif", 13, true));
    kit::colourText(warning, Qt::black);
    warning->setText(QStringLiteral("PROBLEMA:\nFoi ultrapassado o limite de\n1000 caracteres por página.\n"
                                    "O texto excedente não será\ngravado no tutorial.\nSOLUÇAO:\n"
                                    "Crie uma nova página e \ncole nela o texto excedente."));
    auto *layout = new QVBoxLayout(Aviso);
    layout->addWidget(warning);
    Aviso->hide();

    if (m_pages) {
        CachedDataset &pages = *m_pages;
        DBEdit1->bind(&pages, QStringLiteral("ASSUNTO"));
        // Before every post of the page, whoever starts it.
        pages.addRecordWriter(this, [this] { writePage(); });
    }
}

void TForm2::openManual(CachedDataset *pages, PlainQuery *lastPage, QWidget *parent)
{
    TForm2 manual(pages, lastPage, parent);
    manual.exec();
}

QString TForm2::storedText() const
{
    return DBRichEdit1->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// ---------------------------------------------------------------- activation

void TForm2::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Once per opening: an error box closing over the window must not fetch
    // the pages again and drop the page being edited.
    if (!m_activated && m_pages) {
        m_activated = true;
        activate();
    }
}

void TForm2::activate()
{
    ++m_activations;
    CachedDataset &pages = *m_pages;
    const auto noPage = [this] {
        showCurrentPage();
        updateArrows();
    };
    try {
        setOuterGeometry(m_ini.readOrCreate());
        pages.close();
        // The manual's file is on this workstation: what is wrong with it is
        // told as such, the engine's own words kept for the details.
        m_pages->connection()->open();
        pages.setSql(kPagesSql, {help::subject()});
        pages.open();
        pages.first();
        if (pages.isEmpty()) {
            pages.insert();
            pages.setValue(QStringLiteral("ASSUNTO"), help::subject());
            pages.setValue(QStringLiteral("PAGINA"), qint64(1));
            DBRichEdit1->setFocus();
        }
        updateArrows();
        if (pages.state() == DatasetState::Browse)
            pages.edit();
        showCurrentPage();
        DBRichEdit1->setFocus();
    } catch (const fb::DatabaseError &e) {
        noPage();
        reportError(e.typeName(), manualDatabaseProblem(m_pages->connection()->database(), e), e.message());
    } catch (const std::exception &e) {
        noPage();
        reportError(e);
    }
}

void TForm2::setOuterGeometry(const TutorialGeometry &g)
{
    m_placed = g;
    m_margins = currentFrameMargins();
    // No frame yet: the window manager frames the window after it is shown.
    m_awaitingFrame = m_margins.isNull();
    applyPlacement();
}

QMargins TForm2::currentFrameMargins() const
{
    return frameMargins();
}

void TForm2::applyPlacement()
{
    const TutorialGeometry &g = *m_placed;
    const QMargins &m = m_margins;
    setGeometry(g.left + m.left(), g.top + m.top(), g.width - m.left() - m.right(), g.height - m.top() - m.bottom());
}

bool TForm2::event(QEvent *e)
{
    const bool result = QDialog::event(e);
    if (m_placed
        && (e->type() == QEvent::Move || e->type() == QEvent::Resize || e->type() == QEvent::WindowActivate))
        frameMayHaveChanged();
    return result;
}

void TForm2::frameMayHaveChanged()
{
    const QMargins now = currentFrameMargins();
    if (now.isNull() || now == m_margins)
        return;
    // The place is written with the frame it has.
    m_margins = now;
    if (m_awaitingFrame) {
        // The stored numbers are the outer edges: once the frame is known the
        // place is taken again, or every opening would creep by the frame's
        // size. Only this once: after that the window stays where the user
        // moves it.
        m_awaitingFrame = false;
        applyPlacement();
    }
}

TutorialGeometry TForm2::outerGeometry() const
{
    // With the frame the place was taken with: a frame the window manager
    // never told of must not move the window a little at every opening.
    const QRect r = m_placed ? geometry().marginsAdded(m_margins) : frameGeometry();
    return {r.top(), r.left(), r.height(), r.width()};
}

void TForm2::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const QRect outer = frameGeometry();
    const ManualLayout l = manualLayout(outer.width(), outer.height());
    DBRichEdit1->resize(l.textWidth, l.textHeight);
    DBEdit1->resize(l.textWidth, DBEdit1->height());
    BitBtn2->setGeometry(2, l.buttonTop, l.buttonWidth, 21);
    BitBtn1->setGeometry(l.nextLeft, l.buttonTop, l.buttonWidth, 21);
}

// ---------------------------------------------------------------- the page text

void TForm2::showCurrentPage()
{
    const CachedDataset *pages = m_pages;
    const bool hasPage = pages && pages->isOpen() && (!pages->isEmpty() || changing(*pages));
    QString text = hasPage ? pages->text(QStringLiteral("TEXTO")) : QString();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_loading = true;
    if (text != DBRichEdit1->toPlainText())
        DBRichEdit1->setPlainText(text);
    // Nothing typed may be lost silently: with no page there is nowhere to keep it.
    DBRichEdit1->setReadOnly(!hasPage);
    m_loading = false;
    pageTextChanged();
}

void TForm2::pageTextChanged()
{
    const int length = static_cast<int>(storedText().size());
    DBRichEdit1->setToolTip(QString::number(length));
    if (length > PageLimit) {
        beep();
        Aviso->show();
        Aviso->raise();
    } else {
        Aviso->hide();
    }
    if (m_loading || !m_pages)
        return;
    CachedDataset &pages = *m_pages;
    if (pages.state() == DatasetState::Browse && !pages.isEmpty()) {
        try {
            pages.edit();
        } catch (const std::exception &e) {
            tellFailure(e);
        }
    }
}

void TForm2::writePage()
{
    CachedDataset &pages = *m_pages;
    if (!changing(pages))
        return;
    QString text = storedText();
    if (text.size() > PageLimit) {
        text.truncate(PageLimit);
        // Half a line break would be a stray CR in the stored page.
        if (text.endsWith(QLatin1Char('\r')))
            text.chop(1);
    }
    pages.setValue(QStringLiteral("TEXTO"), text);
}

void TForm2::postPending()
{
    CachedDataset &pages = *m_pages;
    if (changing(pages))
        pages.post();
}

bool TForm2::postTyped()
{
    try {
        postPending();
        return true;
    } catch (const std::exception &e) {
        // The page on screen keeps what was typed: showing the row again
        // would drop it.
        tellPostFailure(e);
        return !changing(*m_pages);
    }
}

void TForm2::tellPostFailure(const std::exception &e)
{
    const auto *refused = dynamic_cast<const SaveRefused *>(&e);
    if (!refused) {
        tellFailure(e);
        return;
    }
    Messages::instance().show(Messages::Kind::Error,
                              refusedPageMessage(*refused)
                                  + QStringLiteral("\n\nO texto continua na tela: grave de novo fechando a janela ou "
                                                   "mudando de página."));
}

QString TForm2::refusedPageMessage(const SaveRefused &refused) const
{
    // The file is this workstation's, but another program of the suite may
    // hold the page; the refused page is back on screen as typed.
    const CachedDataset &pages = *m_pages;
    return QStringLiteral("Não foi possível gravar a página %1 do manual (assunto \"%2\"): %3.")
        .arg(pages.text(QStringLiteral("PAGINA")), pages.text(QStringLiteral("ASSUNTO")), refused.reason());
}

void TForm2::updateArrows()
{
    const CachedDataset &pages = *m_pages;
    const bool several = pages.isOpen() && pages.recordCount() >= 2;
    BitBtn1->setEnabled(several);
    BitBtn2->setEnabled(several);
}

// ---------------------------------------------------------------- pages

void TForm2::addPage()
{
    if (!m_pages)
        return;
    CachedDataset &pages = *m_pages;
    if (!pages.isOpen())
        return; // no page could be read: nowhere to add one
    if (!postTyped())
        return;
    try {
        const QString subject = help::subject();
        m_lastPage->run(kLastPageSql, {subject});
        const Value last = m_lastPage->value(QStringLiteral("QdePaginas"));
        const qint64 next = (isNull(last) ? 0 : valueToString(last).toLongLong()) + 1;
        pages.insert();
        pages.setValue(QStringLiteral("ASSUNTO"), subject);
        pages.setValue(QStringLiteral("PAGINA"), next);
        m_loading = true;
        DBRichEdit1->clear();
        m_loading = false;
        pages.post();
    } catch (const std::exception &e) {
        tellFailure(e);
    }
    showCurrentPage();
    DBRichEdit1->setFocus();
    updateArrows();
}

void TForm2::deletePage()
{
    if (!m_pages || !m_pages->isOpen())
        return;
    CachedDataset &pages = *m_pages;
    try {
        if (pages.state() == DatasetState::Insert) {
            pages.cancel(); // never stored
        } else if (!pages.isEmpty()) {
            if (pages.state() == DatasetState::Edit)
                pages.cancel();
            pages.remove();
        }
    } catch (const std::exception &e) {
        tellFailure(e);
    }
    showCurrentPage();
    updateArrows();
}

void TForm2::priorPage()
{
    movePage(false);
}

void TForm2::nextPage()
{
    movePage(true);
}

void TForm2::movePage(bool forward)
{
    if (!m_pages || !m_pages->isOpen() || !postTyped())
        return;
    try {
        forward ? m_pages->next() : m_pages->prior();
    } catch (const std::exception &e) {
        tellFailure(e);
    }
    showCurrentPage();
}

// ---------------------------------------------------------------- closing

void TForm2::done(int result)
{
    if (m_pages && !m_closing) {
        m_closing = true;
        CachedDataset &pages = *m_pages;
        // A page being typed is stored. One whose text cannot be stored is
        // told, and the window stays open with it for the user to correct.
        // One the database refuses (held elsewhere, maybe for long) stays
        // unless the user chooses to close without it.
        try {
            postPending();
        } catch (const SaveRefused &e) {
            if (changing(pages)
                && !Messages::instance().ask(refusedPageMessage(e)
                                             + QStringLiteral("\n\nFechar o manual sem gravar o texto digitado?"))) {
                m_closing = false;
                DBRichEdit1->setFocus();
                return;
            }
        } catch (const std::exception &e) {
            tellFailure(e);
            if (isInputError(e) && changing(pages)) {
                m_closing = false;
                DBRichEdit1->setFocus();
                return;
            }
        }
        // The window closes even when its place cannot be kept.
        try {
            m_ini.write(outerGeometry());
            m_placed.reset();
        } catch (const std::exception &e) {
            reportError(e);
        }
        try {
            if (changing(pages))
                pages.cancel();
            pages.close();
        } catch (const std::exception &e) {
            reportError(e);
        }
    }
    QDialog::done(result);
}

} // namespace cadv
