#pragma once

// The main window over a demo database of its own, working as after a login,
// and what a GUI test sets up around each case. Message boxes are answered
// by the recording double.

#include "core/data/TDM.h"
#include "gui/app/TFormCadCaps.h"
#include "gui/base/Messages.h"
#include "gui/controls/DBNavigator.h"
#include "gui/registry/PainelComponentes.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>

namespace cadv::test {

// Around each case: the boxes answered and recorded afresh, and a suite
// folder of its own. For suites that check everything the user was told
// among `shown`, confirmations included.
struct PanelTestEnvironment {
    void init()
    {
        messages.confirmationsShown = true;
        messages.begin(suite);
    }
    void cleanup() { Messages::install(nullptr); }

    RecordingMessages messages;
    QTemporaryDir suite;
};

struct WindowOptions {
    // Runs on the database before the window opens it, after `statements`.
    std::function<void(fb::Attachment &)> prepare{};
    // Committed one by one on the database before the window opens it.
    QStringList statements{};
    // No units at all, as in a database nobody has filled yet.
    bool emptyUnits = false;
    // Through the private test server instead of the embedded engine.
    QString server{};
    // The login panel and the shared login files, instead of straight into work.
    bool realLogin = false;
};

struct Window {
    explicit Window(WindowOptions options) : db(DemoData::Demo, options.server)
    {
        for (const QString &sql : options.statements)
            db.attachment().executeCommitted(sql);
        if (options.emptyUnits)
            db.attachment().executeCommitted(QStringLiteral("delete from UNIDADES"));
        if (options.prepare)
            options.prepare(db.attachment());
        const QString ini = dir.filePath(QStringLiteral("MIROVANT.INI"));
        QFile f(ini);
        f.open(QIODevice::WriteOnly);
        f.write("IP DO SERVIDOR CENTRAL.........................: 127.0.0.1\r\n"
                "TEMPO PARA LOGOFF AUTOMATICO...................: 30\r\n");
        f.close();
        dm.sqlcon1.setDatabase(db.path());
        dm2.SQLConnection1.setDatabase(db.path());
        form = std::make_unique<TFormCadCaps>(ini);
        form->attach(&dm, &dm2);
        if (!options.realLogin)
            form->loginStep = [this] { form->enterWorkingState(); };
        form->show();
        form->activateWindow();
    }
    Window() : Window(WindowOptions{}) {}
    explicit Window(std::function<void(fb::Attachment &)> prepare) : Window(WindowOptions{std::move(prepare)}) {}
    // The database on the private test server at `server`.
    explicit Window(const QString &server) : Window(WindowOptions{.server = server}) {}

    // Shown, activated and logged in.
    bool ready() const
    {
        return QTest::qWaitForWindowActive(form.get()) && QTest::qWaitFor([this] { return form->activationCount() == 1; });
    }
    PainelComponentes *panel() const { return form->PainelComponentes_; }
    QToolButton *nav(const char *name) const
    {
        return panel()->DBNavigator1->findChild<QToolButton *>(QString::fromLatin1(name));
    }
    QToolButton *nav(DBNavigator::Button b) const { return panel()->DBNavigator1->button(b); }
    QString server(const QString &sql, const std::vector<Value> &params = {})
    {
        return scalar(db.attachment(), sql, params);
    }
    void run(const QString &sql, const std::vector<Value> &params = {})
    {
        db.attachment().executeCommitted(sql, params);
    }
    // A column of the vehicle on screen.
    QString current(const char *column) const { return dm.Componentes.text(QString::fromLatin1(column)); }
    bool mainButtonsEnabled() const
    {
        for (QPushButton *b : panel()->mainButtons()) {
            if (!b->isEnabled())
                return false;
        }
        return true;
    }
    // "Si&nônimos" aside, which the record-field lock enables.
    bool mainButtonsDisabled() const
    {
        for (QPushButton *b : panel()->mainButtons()) {
            if (b->isEnabled() && b != panel()->botsinonimos)
                return false;
        }
        return true;
    }

    QTemporaryDir dir;
    ScratchDatabase db;
    TDM dm;
    TDM2 dm2;
    std::unique_ptr<TFormCadCaps> form;
};

} // namespace cadv::test
