#pragma once

#include "core/suite/TutorialGeometry.h"

#include <QDialog>
#include <QMargins>
#include <exception>
#include <functional>
#include <optional>

class QAction;
class QFrame;
class QMenu;
class QPlainTextEdit;
class QPushButton;

namespace cadv {

class DBEdit;
class SaveRefused;
class CachedDataset;
class PlainQuery;

// The manual window: the pages of the current help subject, one at a time,
// ready for typing; the user leafs through them with the two arrows and adds
// or deletes pages from the page text's menu. Its place and size are kept in
// Tutorial.ini between openings. One is made hidden at start-up and never
// shown; every opening of the manual makes a fresh one (openManual).
class TForm2 : public QDialog {
    Q_OBJECT
public:
    static constexpr int PageLimit = 1000; // characters of TEXTO, a line break as stored (CR LF)

    explicit TForm2(QWidget *parent = nullptr);
    // `pages` (`Tutorial`) and `lastPage`, a query on the same connection,
    // reach the manual's database; `iniPath` defaults to Tutorial.ini in the
    // suite's folder.
    TForm2(CachedDataset *pages, PlainQuery *lastPage, QWidget *parent, const QString &iniPath = {});

    // Creates a window, shows it modally at the current help subject and
    // releases it when it closes.
    static void openManual(CachedDataset *pages, PlainQuery *lastPage, QWidget *parent);

    DBEdit *DBEdit1 = nullptr;               // ASSUNTO
    QPlainTextEdit *DBRichEdit1 = nullptr;   // TEXTO
    QPushButton *BitBtn2 = nullptr;          // previous page
    QPushButton *BitBtn1 = nullptr;          // next page
    QFrame *Aviso = nullptr;
    QMenu *pageMenu = nullptr;
    QAction *addPageAction = nullptr;        // "Incluir nova página"
    QAction *deletePageAction = nullptr;     // "Excluir página corrente"

    void addPage();
    void deletePage();
    void priorPage();
    void nextPage();

    // The page text as TEXTO stores it (lines ended by CR LF).
    QString storedText() const;
    int activationCount() const { return m_activations; }

    // The platform's beep while the page is too long; tests listen here.
    std::function<void()> beep;
    // The frame the window manager has put around the window, as far as it
    // has told; tests stand in for a window manager here.
    std::function<QMargins()> frameMargins;

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

public:
    void done(int result) override;

private:
    void build();
    void activate();
    void setOuterGeometry(const TutorialGeometry &g);
    QMargins currentFrameMargins() const;
    void applyPlacement();
    void frameMayHaveChanged();
    TutorialGeometry outerGeometry() const;
    void pageTextChanged();
    void showCurrentPage();
    void updateArrows();
    // Writes the page text, cut to the limit, into the row being changed.
    void writePage();
    void postPending();
    // Posts the page being typed before the window leaves it; a failure is
    // told and answers false while the page is still being changed.
    bool postTyped();
    // A page the database did not keep is named with the reason; any other
    // failure goes to the general report.
    void tellPostFailure(const std::exception &e);
    QString refusedPageMessage(const SaveRefused &refused) const;
    // On the first or last page the move does nothing.
    void movePage(bool forward);

    CachedDataset *m_pages = nullptr;
    PlainQuery *m_lastPage = nullptr;
    TutorialIni m_ini;
    std::optional<TutorialGeometry> m_placed; // the outer place read at activation
    QMargins m_margins;                        // the window's frame, as last told
    bool m_awaitingFrame = false;              // placed before the frame was known
    bool m_activated = false;
    bool m_loading = false;
    bool m_closing = false;
    int m_activations = 0;
};

} // namespace cadv
