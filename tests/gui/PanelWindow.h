#pragma once

// The main window over a demo database of its own, working as after a
// login, and a Messages double that answers every box: what the tests of
// the vehicle's sub-panels start from.

#include "core/data/TDM.h"
#include "gui/app/TFormCadCaps.h"
#include "gui/base/Messages.h"
#include "gui/controls/DBNavigator.h"
#include "gui/registry/PainelComponentes.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace cadv::test {

// What every test of a panel sets up around each case: the boxes answered
// and recorded, and a suite folder of its own.
struct PanelTestEnvironment {
    void init()
    {
        messages.clear();
        messages.confirmationsShown = true;
        Messages::install(&messages);
        qputenv("MIROVANT_DIR", suite.path().toUtf8());
    }
    void cleanup() { Messages::install(nullptr); }

    RecordingMessages messages;
    QTemporaryDir suite;
};

struct PanelWindow {
    // `server`: through the private test server instead of the embedded engine.
    explicit PanelWindow(const QString &server = {}) : db(DemoData::Demo, server)
    {
        const QString ini = dir.filePath(QStringLiteral("MIROVANT.INI"));
        QFile f(ini);
        f.open(QIODevice::WriteOnly);
        f.write("IP DO SERVIDOR CENTRAL.........................: 127.0.0.1\r\n");
        f.close();
        dm.sqlcon1.setDatabase(db.path());
        dm2.SQLConnection1.setDatabase(db.path());
        form = std::make_unique<TFormCadCaps>(ini);
        form->attach(&dm, &dm2);
        form->loginStep = [this] { form->enterWorkingState(); };
        form->show();
        form->activateWindow();
    }
    // Shown, activated and logged in.
    bool ready()
    {
        return QTest::qWaitForWindowActive(form.get()) && QTest::qWaitFor([this] { return form->activationCount() == 1; });
    }
    PainelComponentes *panel() const { return form->PainelComponentes_; }
    QToolButton *nav(DBNavigator::Button b) const { return panel()->DBNavigator1->button(b); }
    QString server(const QString &sql, const std::vector<Value> &params = {})
    {
        return scalar(db.attachment(), sql, params);
    }
    void run(const QString &sql, const std::vector<Value> &params = {})
    {
        db.attachment().executeCommitted(sql, params);
    }

    QTemporaryDir dir;
    ScratchDatabase db;
    TDM dm;
    TDM2 dm2;
    std::unique_ptr<TFormCadCaps> form;
};

} // namespace cadv::test
