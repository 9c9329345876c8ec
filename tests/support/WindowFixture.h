#pragma once

// The main window over a demo database of its own, working as after a login,
// with the message boxes answered by a recording double. For GUI tests.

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
#include <memory>

namespace cadv::test {

struct Window {
    // `prepare` runs on the database before the window opens it.
    template <typename Prepare>
    explicit Window(Prepare &&prepare)
    {
        prepare(db.attachment());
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
        form->loginStep = [this] { form->enterWorkingState(); };
        form->show();
        form->activateWindow();
    }
    Window() : Window([](fb::Attachment &) {}) {}

    PainelComponentes *panel() const { return form->PainelComponentes_; }
    QToolButton *nav(const char *name) const
    {
        return panel()->DBNavigator1->findChild<QToolButton *>(QString::fromLatin1(name));
    }
    QString server(const QString &sql, const std::vector<Value> &params = {})
    {
        return scalar(db.attachment(), sql, params);
    }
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
    ScratchDatabase db{DemoData::Demo};
    TDM dm;
    TDM2 dm2;
    std::unique_ptr<TFormCadCaps> form;
};

} // namespace cadv::test
