// Bad input typed into every text and number field of the window, the
// search, the login and the manual, as a user types it (keys into the
// control found by its name; a paste for what no keyboard types). Each case
// ends in one of two ways: a Portuguese message, the database as it was and
// the typed text still there to correct; or the value stored exactly, read
// back through a second attachment, with no other row changed. Either way
// a good value typed next is stored.

#include "core/data/TDM.h"
#include "core/rules/DatabaseCreator.h"
#include "core/text/DescriptionNormalization.h"
#include "gui/controls/DBGrid.h"
#include "gui/controls/DBMemo.h"
#include "gui/kit/ContextHelp.h"
#include "gui/kit/PickList.h"
#include "gui/lists/PainelFichaTecnica.h"
#include "gui/lists/PainelIncompat.h"
#include "gui/lists/PainelItens.h"
#include "gui/lists/PainelSinonimos.h"
#include "gui/lists/Panel9.h"
#include "gui/login/PainelLogin.h"
#include "gui/manual/TForm2.h"
#include "gui/registry/PainelDCB.h"
#include "tests/support/TableDump.h"
#include "tests/support/WindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace cadv;
using test::Window;

namespace {

// Creme d'agua: no synonym, no sheet in the demo data.
const QString kVehicle = QStringLiteral("000007");

enum class Kind { Text, Number, Combo, Memo, Synonym, Substance, Quantity };
enum class Way { Keys, Paste };

// A field that stores what is typed: its control, the column it is bound
// to, the column of that table holding the vehicle's code, and how its
// value reaches the database.
struct Field {
    const char *control;
    const char *table;
    const char *column;
    const char *owner;
    Kind kind;
};

const Field kFields[] = {
    {"DBEdit1", "COMPONEN", "COMPONENTE", "CODIGO", Kind::Text},
    {"DBEdit2", "COMPONEN", "CUSTOUNITR", "CODIGO", Kind::Number},
    {"DBEdit5", "COMPONEN", "MULTIPLICADOR", "CODIGO", Kind::Number},
    {"DBCBUnid", "COMPONEN", "UNID", "CODIGO", Kind::Combo},
    {"DBCBUnidVenda", "COMPONEN", "UNID_VENDA", "CODIGO", Kind::Combo},
    {"DBEdit6", "COMPONEN", "DIVISORUNID", "CODIGO", Kind::Number},
    {"DBEdit25", "COMPONEN", "ESTOQUECRITICO", "CODIGO", Kind::Number},
    {"DBEdit90", "COMPONEN", "ESTOQUEMAXIMO", "CODIGO", Kind::Number},
    {"DBEdit9", "COMPONEN", "FATORCORRECAO", "CODIGO", Kind::Number},
    {"DBDensidade", "COMPONEN", "DENSIDADE", "CODIGO", Kind::Number},
    {"DBEdit16", "COMPONEN", "CUSTOFIXO", "CODIGO", Kind::Number},
    {"DBComboBox2", "COMPONEN", "USAR_FORMPRECO", "CODIGO", Kind::Combo},
    {"DBEdit8", "COMPONEN", "PRECOR", "CODIGO", Kind::Number},
    {"DBFichaTec", "COMPONEN", "FICHATECNICA", "CODIGO", Kind::Memo},
    {"GradeSinonimos", "SINONIMO", "APELIDO", "CODIGO", Kind::Synonym},
    {"GradeIncompat", "INCOMPAT", "SUBSTANCIA", "CODIGO", Kind::Substance},
    {"GradeItens", "ITENSASS", "SUBSTANCIA", "CODIGOCOMP", Kind::Substance},
    {"GradeItens", "ITENSASS", "QUANTIDADE", "CODIGOCOMP", Kind::Quantity},
};

// A component every list may name.
const QString kSubstance = QStringLiteral("Ureia");

// Texts a user should not be able to spoil anything with. "width+1" is
// made to measure: one character more than the column holds.
struct Input {
    const char *name;
    QString text;
    Way way;
    bool mustBeTold; // no column of this kind can hold it
};

QString megabyte()
{
    QString s;
    s.reserve(1 << 20);
    const QString line = QStringLiteral("Linha de ficha técnica com acentuação, € e “aspas”. ");
    while (s.size() < (1 << 20))
        s += line;
    s.truncate(1 << 20);
    return s;
}

// `width` 0: no limit. Texts that could be stored are cut to the width, so
// that a narrow column gets them too.
QList<Input> textInputs(int width)
{
    const auto fit = [width](const QString &s) { return width > 0 ? s.left(width) : s; };
    return {
        {"quotes and SQL", fit(QStringLiteral("'\"; drop table COMPONEN; --")), Way::Keys, false},
        {"width", QString(width, QLatin1Char('w')), Way::Keys, false},
        {"width+1", QString(width + 1, QLatin1Char('w')), Way::Keys, true},
        {"omega", QStringLiteral("Gel Ω"), Way::Keys, true},
        {"emoji", QStringLiteral("Gel 😀"), Way::Keys, true},
        {"Windows-1252 beyond Latin-1", fit(QStringLiteral("€“”— Gel ‰ Œ")), Way::Keys, false},
        {"NUL and controls", fit(QStringLiteral("\u0000\u0001\u001b\ta")), Way::Paste, false},
    };
}

QList<Input> numberInputs()
{
    return {
        {"1.234,56", QStringLiteral("1.234,56"), Way::Keys, false},
        {"1,5", QStringLiteral("1,5"), Way::Keys, false},
        {"-1", QStringLiteral("-1"), Way::Keys, false},
        {"empty", QString(), Way::Keys, false},
        {"abc", QStringLiteral("abc"), Way::Keys, true},
        {"twenty digits", QStringLiteral("12345678901234567890"), Way::Keys, true},
        {"quotes and SQL", QStringLiteral("1' or '1'='1"), Way::Keys, true},
        {"omega", QStringLiteral("1Ω"), Way::Keys, true},
    };
}

// Types as a keyboard does: ASCII by its keys, other characters as the
// input method hands them over, one (or one surrogate pair) per event.
void typeKeys(QWidget *w, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString ch = text.mid(i, n);
        i += n - 1;
        const char16_t u = ch.at(0).unicode();
        if (n == 1 && u >= 0x20 && u < 0x7f)
            QTest::keyClick(w, static_cast<char>(u));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, ch, Qt::NoModifier);
    }
}

void paste(QWidget *w, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
}

// Replaces the control's whole text with `text`.
void replaceText(QWidget *w, const QString &text, Way way)
{
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Delete);
    if (way == Way::Paste)
        paste(w, text);
    else
        typeKeys(w, text);
}

// Words of the libraries' messages (Qt, the engine, the cache) that must
// not reach the user; what the user typed, quoted in the message, aside.
bool soundsEnglish(QString message, const QString &typed)
{
    static const char *const words[] = {"error", "cannot", "failed", "invalid", "exception", "overflow",
                                        "string", "truncat", "conversion", "arithmetic", "malformed",
                                        "transliterat", "column", "table", "dataset"};
    if (!typed.isEmpty())
        message.remove(typed, Qt::CaseInsensitive);
    const QString lower = message.toLower();
    for (const char *w : words) {
        if (lower.contains(QLatin1String(w)))
            return true;
    }
    return false;
}

// A stored number as plain text: "1234.56", "-1"; NULL as "<null>".
QString plainNumber(QString s)
{
    if (s.isEmpty())
        return QStringLiteral("<null>");
    if (s.contains(QLatin1Char('.')) && !s.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    return s;
}

// What a number field must store for a typed text that it accepts.
QString expectedNumber(const QString &control, const QString &typed)
{
    if (typed.isEmpty()) {
        // Left empty, the correction factor and the density become 1.
        if (control == QLatin1String("DBEdit9") || control == QLatin1String("DBDensidade"))
            return QStringLiteral("1");
        return QStringLiteral("<null>");
    }
    QString t = typed;
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t;
}

// The difference of two dumps outside the rows of the field's table that
// belong to the vehicle `code`.
QString otherChanges(test::TableDump before, test::TableDump after, const Field &f, const QString &code)
{
    const QString table = QString::fromLatin1(f.table);
    const QString mine = QStringLiteral("%1=%2|").arg(QLatin1String(f.owner), code);
    for (test::TableDump *dump : {&before, &after}) {
        QStringList &rows = (*dump)[table];
        rows.removeIf([&mine](const QString &row) { return row.contains(mine); });
    }
    return test::dumpDifferences(before, after);
}

} // namespace

class BadInputTest : public QObject {
    Q_OBJECT
    test::PanelTestEnvironment env;
    test::RecordingMessages &messages = env.messages;
    // The vehicle the case types for: the demo's, or the one it inserts.
    QString m_code = kVehicle;

    // The editor of the grid's current row in `column`: the one already open
    // (a refused value waits there for correction), else opened by F2 on
    // the current row or, when the list rests, on a new one.
    static QWidget *cellEditor(DBGrid *grid, int column)
    {
        if (grid->viewport()->isAncestorOf(QApplication::focusWidget()))
            return QApplication::focusWidget();
        grid->setFocus();
        if (grid->dataset()->state() == DatasetState::Browse && column == 0)
            QTest::keyClick(grid, Qt::Key_Insert);
        grid->setCurrentIndex(grid->model()->index(grid->dataset()->currentIndex(), column));
        QTest::keyClick(grid, Qt::Key_F2);
        QWidget *editor = QApplication::focusWidget();
        return editor && grid->viewport()->isAncestorOf(editor) ? editor : nullptr;
    }

    SubstanceListPanel *listPanel(Window &w, const Field &f) const
    {
        if (QLatin1String(f.table) == QLatin1String("INCOMPAT"))
            return w.form->PainelIncompat_;
        return w.form->PainelItens_;
    }

    // Opens what the field belongs to on the vehicle and puts the focus in
    // the control (for a grid: its cell editor), as a user gets there.
    QWidget *openField(Window &w, const Field &f)
    {
        PainelComponentes *p = w.panel();
        switch (f.kind) {
        case Kind::Text:
        case Kind::Number:
        case Kind::Combo: {
            auto *control = p->findChild<QWidget *>(QString::fromLatin1(f.control));
            if (w.dm.Componentes.state() == DatasetState::Browse) {
                // A description is typed for a new vehicle; entered any other
                // way the field is read-only.
                QTest::mouseClick(w.nav(f.kind == Kind::Text ? "nbInsert" : "nbEdit"), Qt::LeftButton);
                m_code = w.current("CODIGO");
            }
            if (f.kind != Kind::Text && !control->hasFocus())
                QTest::mouseClick(control, Qt::LeftButton);
            if (!QTest::qWaitFor([control] { return control->hasFocus(); }))
                return nullptr;
            if (auto *combo = qobject_cast<QComboBox *>(control))
                return combo->lineEdit();
            return control;
        }
        case Kind::Memo: {
            PainelFichaTecnica *sheet = w.form->PainelFichaTecnica_;
            if (!sheet->isVisible())
                QTest::mouseClick(p->BotFichaTec, Qt::LeftButton);
            return QTest::qWaitFor([sheet] { return sheet->DBFichaTec->hasFocus(); }) ? sheet->DBFichaTec : nullptr;
        }
        case Kind::Synonym: {
            PainelSinonimos *syn = w.form->PainelSinonimos_;
            if (!syn->isVisible())
                QTest::mouseClick(p->botsinonimos, Qt::LeftButton);
            return cellEditor(syn->grid(), 0);
        }
        case Kind::Substance:
        case Kind::Quantity: {
            SubstanceListPanel *list = listPanel(w, f);
            if (!list->isVisible())
                QTest::mouseClick(f.kind == Kind::Quantity || list == w.form->PainelItens_ ? p->BotItens
                                                                                              : p->BotIncompat,
                                  Qt::LeftButton);
            if (f.kind == Kind::Substance)
                return cellEditor(list->grid(), 0);
            // The percentage of a row that names its substance.
            CachedDataset &items = w.dm.ItensAss;
            if (items.text(QStringLiteral("SUBSTANCIA")) != kSubstance) {
                QWidget *name = cellEditor(list->grid(), 0);
                if (!name)
                    return nullptr;
                replaceText(name, kSubstance, Way::Keys);
                QTest::keyClick(name, Qt::Key_Return);
                QTest::qWait(20);
            }
            return cellEditor(list->grid(), 1);
        }
        }
        return nullptr;
    }

    // What the user does to store the field's text. A substance that names
    // nothing known opens the nearest options, which Esc leaves: `offered`.
    void store(Window &w, const Field &f, QWidget *control, bool *offered = nullptr)
    {
        switch (f.kind) {
        case Kind::Text:
        case Kind::Number:
        case Kind::Combo:
            QTest::mouseClick(w.nav("nbPost"), Qt::LeftButton);
            break;
        case Kind::Memo:
            QTest::mouseClick(w.form->PainelFichaTecnica_->BotFecharFT, Qt::LeftButton);
            break;
        case Kind::Synonym: {
            // The entry runs once the editor has handed over its text.
            const QString before = stored(w, f);
            QTest::keyClick(control, Qt::Key_Return);
            // Neither may come (a value refused without a word is caught by
            // the checks that follow), so the wait's answer is not the verdict.
            (void)QTest::qWaitFor([&] { return !messages.shown.isEmpty() || stored(w, f) != before; }, 1000);
            break;
        }
        case Kind::Substance:
        case Kind::Quantity: {
            SubstanceListPanel *list = listPanel(w, f);
            QTest::keyClick(control, Qt::Key_Return);
            QTest::qWait(20);
            if (list->pickList()->isVisible()) {
                if (offered)
                    *offered = true;
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                break;
            }
            // Items are stored by "&OK"; an incompatibility by its Enter.
            if (list == w.form->PainelItens_ && messages.shown.isEmpty())
                QTest::mouseClick(list->okButton(), Qt::LeftButton);
            break;
        }
        }
        QTest::qWait(20);
    }

    QString stored(Window &w, const Field &f)
    {
        const QString column = QString::fromLatin1(f.column);
        const QString where = QStringLiteral(" from %1 where %2 = ?").arg(QLatin1String(f.table), QLatin1String(f.owner));
        switch (f.kind) {
        case Kind::Synonym:
        case Kind::Substance:
            return w.server(QStringLiteral("select list(%1, '|')").arg(column) + where, {m_code});
        case Kind::Number:
            return plainNumber(w.server(QStringLiteral("select cast(%1 as varchar(60))").arg(column) + where, {m_code}));
        case Kind::Quantity:
            return plainNumber(w.server(QStringLiteral("select cast(%1 as varchar(60))").arg(column) + where +
                                            QStringLiteral(" and SUBSTANCIA = ?"),
                                        {m_code, kSubstance}));
        default:
            return w.server(QStringLiteral("select %1").arg(column) + where, {m_code});
        }
    }

    QString expected(const Field &f, const QString &typed)
    {
        switch (f.kind) {
        case Kind::Number:
        case Kind::Quantity:
            return expectedNumber(QString::fromLatin1(f.control), typed);
        case Kind::Memo:
            return QString(typed).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        case Kind::Combo:
            return typed;
        case Kind::Text:
        case Kind::Synonym:
        case Kind::Substance:
            return normalizeDescription(typed);
        }
        return {};
    }

    // A good value for the field, typed after the bad one.
    static QString good(const Field &f)
    {
        switch (f.kind) {
        case Kind::Number:
        case Kind::Quantity:
            return QStringLiteral("2,5");
        case Kind::Combo:
            return QLatin1String(f.column) == QLatin1String("USAR_FORMPRECO") ? QStringLiteral("N") : QStringLiteral("kg");
        case Kind::Substance:
            return kSubstance;
        default:
            return QStringLiteral("Base boa");
        }
    }

private Q_SLOTS:
    void init() { env.init(); }
    void cleanup() { env.cleanup(); }

    void aFieldTellsOrStoresExactly_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("way");
        QTest::addColumn<bool>("mustBeTold");
        // The widths as the database declares them.
        test::ScratchDatabase db(DemoData::None);
        auto width = [&db](const Field &f) {
            return test::scalar(db.attachment(),
                                QStringLiteral("select f.rdb$character_length from rdb$relation_fields r "
                                               "join rdb$fields f on f.rdb$field_name = r.rdb$field_source "
                                               "where r.rdb$relation_name = ? and r.rdb$field_name = ?"),
                                {QString::fromLatin1(f.table), QString::fromLatin1(f.column)})
                .toInt();
        };
        for (int i = 0; i < int(std::size(kFields)); ++i) {
            const Field &f = kFields[i];
            QList<Input> inputs;
            if (f.kind == Kind::Number || f.kind == Kind::Quantity) {
                inputs = numberInputs();
            } else {
                // A text blob has no width; a megabyte stands for "too much".
                const int w = f.kind == Kind::Memo ? 0 : width(f);
                for (const Input &in : textInputs(w)) {
                    if (w > 0 || !QByteArray(in.name).startsWith("width"))
                        inputs << in;
                }
                if (f.kind == Kind::Memo)
                    inputs << Input{"a megabyte pasted", megabyte(), Way::Paste, false};
            }
            for (const Input &in : inputs) {
                QTest::addRow("%s.%s %s", f.control, f.column, in.name)
                    << i << in.text << int(in.way) << in.mustBeTold;
            }
        }
    }

    void aFieldTellsOrStoresExactly()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(int, way);
        QFETCH(bool, mustBeTold);
        const Field &f = kFields[field];
        Window w;
        QVERIFY(w.ready());
        w.form->setFinancialRight(true);
        QVERIFY(w.dm.Componentes.locate(QStringLiteral("CODIGO"), kVehicle));
        m_code = kVehicle;
        // Opening stores nothing but, for a percentage, the row it belongs to.
        QWidget *control = openField(w, f);
        QVERIFY(control);
        const test::TableDump before = test::dumpTables(w.db.attachment());
        const QString storedBefore = stored(w, f);
        replaceText(control, text, Way(way));
        const QString typed = f.kind == Kind::Memo ? static_cast<QPlainTextEdit *>(control)->toPlainText()
                                                   : static_cast<QLineEdit *>(control)->text();
        // Every character reaches the control, pasted ones too.
        QCOMPARE(typed, text);
        bool offered = false;
        store(w, f, control, &offered);

        QVERIFY2(messages.reports.isEmpty(), qPrintable(messages.reports.join(QLatin1Char('\n'))));
        const test::TableDump after = test::dumpTables(w.db.attachment());
        const QString difference = test::dumpDifferences(before, after);
        qInfo("OUTCOME %s", offered ? "offered" : messages.shown.isEmpty() ? "stored" : "told");
        if (!messages.shown.isEmpty() || offered) {
            for (const QString &m : messages.shown)
                QVERIFY2(!soundsEnglish(m, text), qPrintable(m));
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
            QCOMPARE(stored(w, f), storedBefore);
        } else {
            QVERIFY2(!mustBeTold, qPrintable(QStringLiteral("stored silently: ") + stored(w, f).left(200)));
            const QString want = expected(f, typed);
            const QString got = stored(w, f);
            QVERIFY2(got == want, qPrintable(QStringLiteral("stored %1 (%2 chars) for %3 (%4 chars)")
                                                 .arg(got.left(80)).arg(got.size()).arg(want.left(80)).arg(want.size())));
            const QString others = otherChanges(before, after, f, m_code);
            QVERIFY2(others.isEmpty(), qPrintable(others));
        }

        // The program goes on: a good value typed next is stored.
        messages.clear();
        control = openField(w, f);
        QVERIFY(control);
        replaceText(control, good(f), Way::Keys);
        store(w, f, control);
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.join(QLatin1Char('\n'))));
        QVERIFY2(messages.reports.isEmpty(), qPrintable(messages.reports.join(QLatin1Char('\n'))));
        const QString want = expected(f, good(f));
        if (f.kind == Kind::Synonym || f.kind == Kind::Substance)
            QVERIFY2(stored(w, f).split(QLatin1Char('|')).contains(want), qPrintable(stored(w, f)));
        else
            QCOMPARE(stored(w, f), want);
    }

    // Fields that only look something up: whatever is typed, the database
    // stays as it was, and the field works for the next good text.
    void aLookupTellsAndChangesNothing_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("way");
        // The search reads descriptions (70) and synonyms (40); the login
        // names a user of up to 30 characters.
        // The DCB list is found by its description (70).
        const std::pair<const char *, int> lookups[] = {
            {"NomeComponente", 70}, {"EditDescr", 70}, {"EditNome", 30}, {"EditSenhaU", 30}};
        for (const auto &[control, w] : lookups) {
            for (const Input &in : textInputs(w))
                QTest::addRow("%s %s", control, in.name) << QString::fromLatin1(control) << in.text << int(in.way);
        }
    }
    void aLookupTellsAndChangesNothing()
    {
        QFETCH(QString, control);
        QFETCH(QString, text);
        QFETCH(int, way);
        const bool login = control.startsWith(QLatin1String("Edit")) && control != QLatin1String("EditDescr");
        const bool dcb = control == QLatin1String("EditDescr");
        Window w(test::WindowOptions{.realLogin = login});
        QVERIFY(w.ready());
        const test::TableDump before = test::dumpTables(w.db.attachment());
        PainelLogin *loginPanel = w.form->PainelLogin_;

        auto lookUp = [&](const QString &typed, Way how) {
            if (login) {
                const bool name = control == QLatin1String("EditNome");
                loginPanel->EditNome->setFocus();
                replaceText(loginPanel->EditNome, name ? typed : QStringLiteral("FARMACEUTICA"), name ? how : Way::Keys);
                QTest::keyClick(loginPanel->EditNome, Qt::Key_Tab);
                QTRY_VERIFY(loginPanel->EditSenhaU->hasFocus());
                replaceText(loginPanel->EditSenhaU, name ? QStringLiteral("123") : typed, name ? Way::Keys : how);
                QTest::mouseClick(loginPanel->BotOkSenha, Qt::LeftButton);
            } else if (dcb) {
                PainelDCB *list = w.form->PainelDCB_;
                if (!list->isVisible())
                    QTest::mouseDClick(w.panel()->descriptionLabel, Qt::LeftButton);
                QTRY_VERIFY(list->EditDescr->hasFocus());
                replaceText(list->EditDescr, typed, how);
                QTest::keyClick(list->EditDescr, Qt::Key_Return);
            } else {
                QTest::mouseClick(w.panel()->BotPesqcomp, Qt::LeftButton);
                QLineEdit *box = w.form->Panel9_->NomeComponente;
                QTRY_VERIFY(box->hasFocus());
                replaceText(box, typed, how);
                QTest::keyClick(box, Qt::Key_Return);
            }
            QTest::qWait(20);
        };
        lookUp(text, Way(way));
        QVERIFY2(messages.reports.isEmpty(), qPrintable(messages.reports.join(QLatin1Char('\n'))));
        for (const QString &m : messages.shown)
            QVERIFY2(!soundsEnglish(m, text), qPrintable(m));
        qInfo("OUTCOME %s", messages.shown.isEmpty() ? "nothing told" : "told");
        if (login) // no such user, whatever was typed
            QCOMPARE(messages.shown.size(), 1);
        const QString difference = test::dumpDifferences(before, test::dumpTables(w.db.attachment()));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));

        // The program goes on.
        messages.clear();
        if (login) {
            loginPanel->EditNome->setFocus();
            replaceText(loginPanel->EditNome, QStringLiteral("FARMACEUTICA"), Way::Keys);
            QTest::keyClick(loginPanel->EditNome, Qt::Key_Tab);
            replaceText(loginPanel->EditSenhaU, QStringLiteral("123"), Way::Keys);
            QTest::mouseClick(loginPanel->BotOkSenha, Qt::LeftButton);
            QTRY_VERIFY(w.panel()->isVisible());
            QVERIFY2(!loginPanel->isVisible(), "still on the login panel");
        } else if (dcb) {
            // Back in the box, a known description brings its row up.
            QTest::mouseClick(w.form->PainelDCB_->EditDescr, Qt::LeftButton);
            lookUp(QStringLiteral("Acido s"), Way::Keys);
            QVERIFY(w.dm2.DCB.text(QStringLiteral("DESCRICAO")).startsWith(QStringLiteral("Acido s"), Qt::CaseInsensitive));
        } else {
            if (w.form->Panel9_->isVisible())
                QTest::keyClick(w.form->Panel9_->NomeComponente, Qt::Key_Escape);
            lookUp(QStringLiteral("creme d'a"), Way::Keys);
            QTRY_COMPARE(w.current("CODIGO"), kVehicle);
        }
        QVERIFY2(messages.reports.isEmpty(), qPrintable(messages.reports.join(QLatin1Char('\n'))));
    }

    // A manual page: what is typed is stored when the window closes, the
    // first 1000 characters of a longer page under the warning panel.
    void aManualPageTellsOrStoresExactly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("way");
        QTest::addColumn<bool>("mustBeTold");
        for (const Input &in : textInputs(TForm2::PageLimit))
            QTest::addRow("%s", in.name) << in.text << int(in.way) << in.mustBeTold;
        QTest::addRow("a megabyte pasted") << megabyte() << int(Way::Paste) << true;
    }
    void aManualPageTellsOrStoresExactly()
    {
        QFETCH(QString, text);
        QFETCH(int, way);
        QFETCH(bool, mustBeTold);
        const QString path = env.suite.filePath(QStringLiteral("TUTORIAL.BD"));
        QFile::remove(path);
        createManualDatabase(test::client(), path);
        fb::ConnectParams p;
        p.database = path;
        auto db = fb::Attachment::attach(test::client(), p);
        db->executeCommitted(QStringLiteral("insert into TUTORIAL (ASSUNTO, PAGINA, TEXTO) values ('OUTRO', 1, 'x')"));
        const test::TableDump before = test::dumpTables(*db);
        const QString subject = QStringLiteral("NAVEGADOR");
        auto page = [&] {
            return test::scalar(*db, QStringLiteral("select TEXTO from TUTORIAL where ASSUNTO = ? and PAGINA = 1"),
                                {subject});
        };
        TDM dm;
        auto openAndType = [&](const QString &typed, Way how) -> std::pair<bool, QString> {
            help::setSubject(subject);
            TForm2 manual(&dm.Tutorial, &dm.SQLQueryTutorial, nullptr);
            manual.beep = [] {};
            manual.show();
            if (!QTest::qWaitFor([&] { return manual.DBRichEdit1->hasFocus(); }))
                return {false, QStringLiteral("<a página não recebeu o foco>")};
            replaceText(manual.DBRichEdit1, typed, how);
            const bool warned = manual.Aviso->isVisible();
            const QString shown = manual.DBRichEdit1->toPlainText();
            manual.close();
            return std::pair{warned, shown};
        };
        const auto [warned, shown] = openAndType(text, Way(way));
        QVERIFY2(messages.reports.isEmpty(), qPrintable(messages.reports.join(QLatin1Char('\n'))));
        for (const QString &m : messages.shown)
            QVERIFY2(!soundsEnglish(m, text), qPrintable(m));
        qInfo("OUTCOME %s", warned ? "warned" : messages.shown.isEmpty() ? "stored" : "told");
        const QString storedText = QString(shown).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        if (warned) {
            QCOMPARE(page(), storedText.left(TForm2::PageLimit));
        } else if (!messages.shown.isEmpty()) {
            const QString difference = test::dumpDifferences(before, test::dumpTables(*db));
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
        } else {
            QVERIFY2(!mustBeTold, qPrintable(QStringLiteral("stored silently: ") + page().left(200)));
            QCOMPARE(page(), storedText);
        }
        QCOMPARE(test::scalar(*db, QStringLiteral("select TEXTO from TUTORIAL where ASSUNTO = 'OUTRO'")), QStringLiteral("x"));

        messages.clear();
        openAndType(QStringLiteral("Página boa"), Way::Keys);
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.shown.join(QLatin1Char('\n'))));
        QCOMPARE(page(), QStringLiteral("Página boa"));
    }
};

QTEST_MAIN(BadInputTest)
#include "test_bad_input.moc"
