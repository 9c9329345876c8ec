// The down arrow held through every vehicle of the table view, as a user
// does it: presses marked as key repeats, each one handled (painting
// included) before the next, then the release. Beside it, in the same run:
//  - the bare Qt baseline: the same keys on a plain QTableView over a plain
//    model holding the same texts, same size and columns;
//  - every step on its own (presses and releases, as when the key is
//    tapped), each moving the vehicle and reloading its three lists.
//
//   cadbench_heldkey <connection> [runs]      (scripts/bench.sh heldkey)
#include "core/data/TDM.h"
#include "gui/app/TFormCadCaps.h"
#include "gui/controls/DBGrid.h"
#include "gui/registry/PainelComponentes.h"
#include "gui/registry/pnlTabelaComp.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace cadv;

namespace {

bool waitFor(const std::function<bool()> &done, int ms = 10000)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void press(QWidget *w, bool repeat)
{
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), repeat);
    QApplication::sendEvent(w, &e);
}

void release(QWidget *w)
{
    QKeyEvent e(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Holds the key from the first row to the last: returns milliseconds.
double holdThrough(QTableView *view, int rows, const std::function<bool()> &settled)
{
    view->setCurrentIndex(view->model()->index(0, 0));
    QCoreApplication::processEvents();
    QElapsedTimer t;
    t.start();
    for (int i = 1; i < rows; ++i) {
        press(view, i > 1);
        QCoreApplication::processEvents();
    }
    release(view);
    waitFor(settled);
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "uso: cadbench_heldkey <banco> [repetições]\n");
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 3;

    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("MIROVANT.INI"));
    QFile f(ini);
    f.open(QIODevice::WriteOnly);
    f.write("IP DO SERVIDOR CENTRAL.........................: 127.0.0.1\r\n"
            "TEMPO PARA LOGOFF AUTOMATICO...................: 30\r\n");
    f.close();

    TDM dm;
    TDM2 dm2;
    dm.sqlcon1.setDatabase(QString::fromLocal8Bit(argv[1]));
    dm2.SQLConnection1.setDatabase(QString::fromLocal8Bit(argv[1]));
    TFormCadCaps form(ini);
    form.attach(&dm, &dm2);
    form.loginStep = [&] { form.enterWorkingState(); };
    form.show();
    form.activateWindow();
    if (!waitFor([&] { return form.activationCount() == 1; })) {
        std::fprintf(stderr, "a janela não abriu\n");
        return 1;
    }
    form.PainelComponentes_->botgradecomp->click();
    DBGrid *grid = form.pnlTabelaComp_->GradeComponentes;
    grid->setFocus();
    waitFor([&] { return grid->hasFocus(); });
    auto &vehicles = dm.Componentes;
    const int rows = vehicles.recordCount();
    int reloads = 0;
    dm.Sinonimos.afterOpen.add([&](CachedDataset &) { ++reloads; });

    // The bare baseline: the same texts in a plain model, the same view size.
    QStandardItemModel plain(rows, grid->model()->columnCount());
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < plain.columnCount(); ++c)
            plain.setItem(r, c, new QStandardItem(grid->model()->index(r, c).data().toString()));
    }
    QTableView bare;
    bare.setModel(&plain);
    bare.setSelectionBehavior(QAbstractItemView::SelectRows);
    bare.setGeometry(grid->geometry());
    for (int c = 0; c < plain.columnCount(); ++c)
        bare.setColumnWidth(c, grid->columnWidth(c));

    std::vector<double> held, baseline, tapped;
    std::vector<int> heldReloads, tappedReloads;
    for (int run = 0; run < runs; ++run) {
        grid->activateWindow();
        grid->setFocus();
        vehicles.first();
        waitFor([&] { return grid->currentIndex().row() == 0; });
        reloads = 0;
        held.push_back(holdThrough(grid, rows, [&] { return vehicles.currentIndex() == rows - 1; }));
        heldReloads.push_back(reloads);

        bare.show();
        bare.activateWindow();
        bare.setFocus();
        baseline.push_back(holdThrough(&bare, rows, [&] { return bare.currentIndex().row() == rows - 1; }));
        bare.hide();

        form.activateWindow();
        grid->setFocus();
        vehicles.first();
        waitFor([&] { return grid->currentIndex().row() == 0 && grid->hasFocus(); });
        reloads = 0;
        QElapsedTimer t;
        t.start();
        for (int i = 1; i < rows; ++i) {
            press(grid, false);
            release(grid);
            waitFor([&] { return vehicles.currentIndex() == i; });
        }
        tapped.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        tappedReloads.push_back(reloads);
    }

    const double h = median(held), b = median(baseline), s = median(tapped);
    std::printf("Down arrow through %d vehicles of the table view (median of %d runs, same run)\n", rows, runs);
    std::printf("%-34s %12s %14s %10s\n", "", "total ms", "per key us", "reloads");
    std::printf("%-34s %12.1f %14.1f %10d\n", "held (repeats, then release)", h, h * 1000 / (rows - 1),
                heldReloads.back());
    std::printf("%-34s %12.1f %14.1f %10s\n", "bare QTableView, same keys", b, b * 1000 / (rows - 1), "-");
    std::printf("%-34s %12.1f %14.1f %10d\n", "each step on its own", s, s * 1000 / (rows - 1),
                tappedReloads.back());
    std::printf("held / bare: %.2f   each step / held: %.1f\n", b > 0 ? h / b : 0.0, h > 0 ? s / h : 0.0);
    return 0;
}
