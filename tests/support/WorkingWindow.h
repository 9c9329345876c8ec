#pragma once

// The main window over a demo database of its own, as after a login, for the
// GUI tests of the panels; message boxes answered by a recording double.

#include "core/data/TDM.h"
#include "gui/app/TFormCadCaps.h"
#include "gui/base/Messages.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace cadv::test {

struct WorkingWindow {
    // `prepare` runs on the database before the window opens it.
    explicit WorkingWindow(const std::function<void(fb::Attachment &)> &prepare = {})
    {
        if (prepare)
            prepare(db.attachment());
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
    // The window is active and a user is in.
    bool ready() const
    {
        return QTest::qWaitForWindowActive(form.get()) && QTest::qWaitFor([this] { return form->activationCount() == 1; });
    }
    QString server(const QString &sql, const std::vector<Value> &params = {})
    {
        return scalar(db.attachment(), sql, params);
    }
    QString current(const char *column) const { return dm.Componentes.text(QString::fromLatin1(column)); }

    QTemporaryDir dir;
    ScratchDatabase db{DemoData::Demo};
    TDM dm;
    TDM2 dm2;
    std::unique_ptr<TFormCadCaps> form;
};

} // namespace cadv::test
