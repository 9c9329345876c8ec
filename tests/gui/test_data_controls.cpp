/*
 * Exercises the data-bound controls against a scratch copy of the demo database. DBEdit,
 * DBComboBox and DBMemo are bound to columns of a cached dataset of vehicles, DBNavigator drives
 * and follows that dataset, and DBGrid shows it. One database and connection serve the whole case;
 * init opens a fresh dataset and an empty window whose first widget, a plain line edit, is where
 * focus goes to leave a bound control. Typing starts an edit, leaving writes into the row,
 * refusals go through the recording Messages, and a post leaves one pending change.
 * Decimal{4520000, 8} reads as 0,0452.
 */
#include "gui/controls/DBComboBox.h"
#include "gui/controls/DBEdit.h"
#include "gui/controls/DBGrid.h"
#include "gui/controls/DBMemo.h"
#include "gui/controls/DBNavigator.h"
#include "gui/base/Messages.h"
#include "core/data/CachedDataset.h"
#include "core/data/ConnectionSetup.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <optional>

using namespace cadv;

namespace {

// Anything but a Decimal comes back as Decimal{-1, 0}, a value no expectation uses, so a wrong
// type fails the comparison instead of throwing.
Decimal decimalOf(const Value &v)
{
    const auto *d = std::get_if<Decimal>(&v);
    return d ? *d : Decimal{-1, 0};
}

DisplayColumn column(const QString &field, const QString &title = {}, const QString &format = {})
{
    // Only the field, title and format vary between the tests; the two trailing members stay at
    // true and 0.
    return {field, title, format, true, 0};
}

// As typed on a keyboard, characters beyond ASCII included.
void typeInto(QWidget *widget, const QString &text)
{
    // ASCII characters go through keyClick, which maps them to keys; others, such as U+2603 in the
    // Windows-1252 row, are sent as a key event with no key code and the character as its text.
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

QString str(const char *utf8)
{
    // Literals holding accented text are read as UTF-8.
    return QString::fromUtf8(utf8);
}

} // namespace

// The vehicles of the demo database, ordered by description; 000001 is
// "Creme nao ionico", unit "g", unit cost 0.0452, a technical sheet of
// several CR LF lines.
class DataControlsTest : public QObject {
    Q_OBJECT
private:
    test::RecordingMessages messages;
    QTemporaryDir suite;
    std::unique_ptr<test::ScratchDatabase> db;
    std::unique_ptr<DatabaseConnection> connection;
    // Recreated by init for every test, so the edits and pending changes of one test never reach
    // the next.
    std::unique_ptr<CachedDataset> vehicles;
    std::unique_ptr<QWidget> window;
    QVBoxLayout *layout = nullptr;
    QLineEdit *elsewhere = nullptr; // a plain field to leave the bound ones for

    template <typename W>
    W *add(W *widget)
    {
        // The layout reparents the widget to window, which then owns and deletes it; widgets join
        // the focus chain in the order they are added.
        layout->addWidget(widget);
        return widget;
    }

    bool showWindow()
    {
        window->show();
        return QTest::qWaitForWindowActive(window.get());
    }

    QStringList enabledButtons(const DBNavigator &nav) const
    {
        QStringList on;
        // Walks the Button values from 0 to kButtonCount - 1, so the names come out in that order,
        // the order the expected lists are written in.
        for (int i = 0; i < DBNavigator::kButtonCount; ++i) {
            const QToolButton *b = nav.button(static_cast<DBNavigator::Button>(i));
            if (b->isEnabled())
                on << b->objectName();
        }
        return on;
    }

    static QColor pixelIn(const QImage &image, const QRect &cell)
    {
        // Right end of the visible cell: away from the text and the grid lines.
        const QRect shown = cell.intersected(image.rect());
        // Intersecting first keeps the sample inside the image when a cell runs past the
        // viewport's edge; the point is four pixels in from the right, at mid-height.
        return image.pixelColor(shown.right() - 4, shown.center().y());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(suite.isValid());
        // Points MIROVANT_DIR at the case's temporary folder before the database or connection is
        // set up.
        qputenv("MIROVANT_DIR", suite.path().toUtf8());
        Messages::install(&messages);
        db = std::make_unique<test::ScratchDatabase>(DemoData::Demo);
        // One connection, opened on the scratch database, is shared by the datasets of all the
        // tests.
        connection = std::make_unique<DatabaseConnection>(QStringLiteral("MiroDados"));
        connection->setDatabase(db->path());
    }

    void init()
    {
        messages.clear();
        // Five columns, the vehicles group only, in description order; row 0 is therefore the
        // first vehicle by name, which the navigator and grid tests start from.
        vehicles = std::make_unique<CachedDataset>(
            QStringLiteral("Componentes"), connection.get(),
            QStringLiteral("select CODIGO, COMPONENTE, UNID, CUSTOUNITR, FICHATECNICA from COMPONEN "
                           "where GRUPO = 'VEI' order by COMPONENTE"),
            TableDeclaration(QStringLiteral("COMPONEN"), {QStringLiteral("CODIGO")}, {QStringLiteral("COMPONENTE")}), RowFinding::KeyOnly);
        vehicles->open();
        window = std::make_unique<QWidget>();
        layout = new QVBoxLayout(window.get());
        // Added first, so Tab from it reaches the controls each test adds after it.
        elsewhere = add(new QLineEdit);
    }

    void cleanup()
    {
        // The window, and every bound control with it, goes before the dataset those controls
        // point at.
        window.reset();
        vehicles.reset();
    }

    void cleanupTestCase()
    {
        Messages::install(nullptr);
        // The connection is closed before the scratch database it is opened on is removed.
        connection.reset();
        db.reset();
    }

    // The controls receive events while their own constructors still run (a
    // child added). One that reads its helper before setting it reads what
    // the memory held: here a control built on memory filled with garbage
    // is sent a key override at that moment, which only an unset helper
    // would try to take.
    void eventsSentWhileBeingBuiltAreTheBaseClassesOwn()
    {
        const auto buildOnGarbage = [](auto *tag) {
            using Control = std::remove_pointer_t<decltype(tag)>;
            alignas(Control) unsigned char storage[sizeof(Control)];
            // A fixed non-zero pattern, so any member read before it is set holds that pattern
            // instead of zero.
            std::memset(storage, 0xA5, sizeof storage);
            struct Sender : QObject {
                void *target = nullptr;
                int sent = 0;
                // metaObject() is virtual, so it returns Control's own only once Control's
                // constructor itself is running; before that the object's dynamic type is a base
                // class. The first ChildAdded after that point is the moment chosen, and sent
                // keeps it to a single event.
                bool eventFilter(QObject *watched, QEvent *e) override
                {
                    // Once the control's own class is being built.
                    if (static_cast<void *>(watched) == target && e->type() == QEvent::ChildAdded && sent == 0 &&
                        watched->metaObject() == &Control::staticMetaObject) {
                        ++sent;
                        QKeyEvent escape(QEvent::ShortcutOverride, Qt::Key_Escape, Qt::NoModifier);
                        QCoreApplication::sendEvent(watched, &escape);
                    }
                    return false;
                }
            } sender;
            // Addresses are compared because the object in this storage is not yet a complete
            // Control when the events arrive.
            sender.target = storage;
            qApp->installEventFilter(&sender);
            // Placement new builds the control inside the pattern-filled storage, with the
            // application-wide filter watching every event sent during construction.
            auto *control = new (storage) Control();
            qApp->removeEventFilter(&sender);
            // Exactly one override was sent, so the moment was reached; getting here without a
            // crash shows that the control dealt with it.
            QCOMPARE(sender.sent, 1);
            // Destroyed by hand, since nothing else owns a control built by placement new.
            control->~Control();
        };
        buildOnGarbage(static_cast<DBEdit *>(nullptr));
        buildOnGarbage(static_cast<DBMemo *>(nullptr));
        buildOnGarbage(static_cast<DBComboBox *>(nullptr));
    }

    void editShowsTheDisplayFormatUnlessFocused()
    {
        auto *edit = add(new DBEdit);
        edit->bind(vehicles.get(), QStringLiteral("CUSTOUNITR"), QStringLiteral("#,##0.0000"));
        QVERIFY(showWindow());
        QVERIFY(vehicles->locate(QStringLiteral("CODIGO"), QStringLiteral("000001")));
        // The stored 0.0452 shows through the display format with a decimal comma.
        QCOMPARE(edit->text(), QStringLiteral("0,0452"));

        // A value set by the program shows at once, grouped.
        vehicles->edit();
        // 123450000000 at scale 8 is 1234,5; the format groups thousands with a point and pads to
        // four places.
        vehicles->setValue(QStringLiteral("CUSTOUNITR"), Decimal{123450000000, 8});
        QCOMPARE(edit->text(), QStringLiteral("1.234,5000"));
        vehicles->post();

        // Focused, the number reads as it would be typed.
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        // With focus, the grouping and trailing zeros go: 1.234,5000 reads 1234,5.
        QCOMPARE(edit->text(), QStringLiteral("1234,5"));
        elsewhere->setFocus();
        QTRY_VERIFY(elsewhere->hasFocus());
        QCOMPARE(edit->text(), QStringLiteral("1.234,5000"));
        QCOMPARE(vehicles->state(), DatasetState::Browse);
        // Leaving without typing writes nothing and starts no edit; the one pending change is the
        // post above.
        QCOMPARE(vehicles->pendingChanges(), 1);
    }

    void typingInBrowseStateEditsTheRowThatIsPosted()
    {
        auto *edit = add(new DBEdit);
        edit->bind(vehicles.get(), QStringLiteral("CUSTOUNITR"), QStringLiteral("#,##0.0000"));
        QVERIFY(showWindow());
        QVERIFY(vehicles->locate(QStringLiteral("CODIGO"), QStringLiteral("000001")));
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());

        // With the field read-only, typed keys are ignored and no edit starts.
        edit->setReadOnlyField(true);
        QTest::keyClicks(edit, QStringLiteral("9"));
        QCOMPARE(vehicles->state(), DatasetState::Browse);
        QCOMPARE(edit->text(), QStringLiteral("0,0452"));

        edit->setReadOnlyField(false);
        edit->selectAll();
        // The first key typed over the selection puts the row into edit.
        QTest::keyClick(edit, Qt::Key_1);
        QCOMPARE(vehicles->state(), DatasetState::Edit);
        QTest::keyClicks(edit, QStringLiteral("234,5"));
        QVERIFY(edit->modified());
        // Only the typing is dropped; the row stays in edit.
        QTest::keyClick(edit, Qt::Key_Escape);
        QCOMPARE(edit->text(), QStringLiteral("0,0452"));
        QVERIFY(!edit->modified());
        QCOMPARE(vehicles->state(), DatasetState::Edit);

        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("1234,5"));
        // The program's post takes the edit's text into the row first: 1234,5 is stored as
        // Decimal{123450000000, 8}, and CODIGO shows that the same row was changed.
        vehicles->post();
        QCOMPARE(vehicles->state(), DatasetState::Browse);
        QCOMPARE(decimalOf(vehicles->value(QStringLiteral("CUSTOUNITR"))), (Decimal{123450000000, 8}));
        QCOMPARE(vehicles->text(QStringLiteral("CODIGO")), QStringLiteral("000001"));
        QCOMPARE(vehicles->pendingChanges(), 1);
    }

    void leavingARefusedTextKeepsItForCorrection_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // Each row names the bound column, the label used in messages, the text typed, and the one
        // message expected when the field is left.
        QTest::newRow("not a number")
            << "CUSTOUNITR" << "Custo Unit. R$" << "12,3,4"
            << str("Valor inválido para Custo Unit. R$: \"12,3,4\". Digite um número, como 1.234,56.");
        QTest::newRow("beyond the column")
            << "CUSTOUNITR" << "Custo Unit. R$" << "99999999999,5"
            << str("Valor fora do limite para Custo Unit. R$: \"99999999999,5\".");
        // 71 characters, one over the 70 that the message gives for COMPONENTE.
        QTest::newRow("too long") << "COMPONENTE" << str("Descrição") << QString(71, QLatin1Char('a'))
                                  << str("O texto de Descrição tem 71 caracteres, mas cabem no máximo 70: nada foi gravado.");
        QTest::newRow("outside Windows-1252")
            << "COMPONENTE" << str("Descrição") << str("Creme \u2603")
            << str("O texto de Descrição contém o caractere \"\u2603\" (U+2603), que não pode ser gravado: "
                   "use somente caracteres do padrão Windows-1252.");
    }

    void leavingARefusedTextKeepsItForCorrection()
    {
        QFETCH(QString, field);
        QFETCH(QString, label);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        auto *edit = add(new DBEdit);
        edit->bind(vehicles.get(), field, QStringLiteral("#,##0.0000"));
        edit->setFieldLabel(label);
        QVERIFY(showWindow());
        QVERIFY(vehicles->locate(QStringLiteral("CODIGO"), QStringLiteral("000001")));
        const Value before = vehicles->value(field);
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        edit->selectAll();
        typeInto(edit, typed);

        // Asked to move away, the focus comes back to the edit because the text is refused; the
        // message shows once, the text stays, and the row stays in edit with its value untouched.
        elsewhere->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        QCOMPARE(messages.shown, QStringList{message});
        QCOMPARE(edit->text(), typed);
        QCOMPARE(vehicles->state(), DatasetState::Edit);
        QVERIFY(vehicles->value(field) == before);
    }

    void badNumberKeepsTheRowInEditAndSaysWhy()
    {
        auto *edit = add(new DBEdit);
        edit->bind(vehicles.get(), QStringLiteral("CUSTOUNITR"), QStringLiteral("#,##0.0000"));
        edit->setFieldLabel(QStringLiteral("Custo Unit. R$"));
        auto *nav = add(new DBNavigator);
        nav->setDataset(vehicles.get());
        QVERIFY(showWindow());
        QVERIFY(vehicles->locate(QStringLiteral("CODIGO"), QStringLiteral("000001")));
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("12,3,4"));
        const QString why = str("Valor inválido para Custo Unit. R$: \"12,3,4\". Digite um número, como 1.234,56.");

        // The navigator's post cannot take the focus, so it does not run.
        QTest::mouseClick(nav->button(DBNavigator::Button::Post), Qt::LeftButton);
        QCOMPARE(messages.shown, QStringList{why});
        QVERIFY(edit->hasFocus());
        QCOMPARE(vehicles->state(), DatasetState::Edit);
        QCOMPARE(edit->text(), QStringLiteral("12,3,4"));

        // A post from the program meets the same refusal.
        QVERIFY_THROWS_EXCEPTION(ConvertError, vehicles->post());
        QCOMPARE(vehicles->state(), DatasetState::Edit);
        // Nothing was written: the row still holds 0,0452 and no change is pending.
        QCOMPARE(decimalOf(vehicles->value(QStringLiteral("CUSTOUNITR"))), (Decimal{4520000, 8}));
        QCOMPARE(vehicles->pendingChanges(), 0);

        // Corrected, the field is left before the post runs: its exit rules
        // see the row still in edit, with the value written.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("0,05"));
        std::optional<Decimal> seenOnExit;
        // Connected only now, so it sees just the exit caused by the post click below, and it
        // records the value only if the row is still in edit at that moment.
        connect(edit, &DBEdit::exited, this, [&] {
            if (vehicles->state() == DatasetState::Edit)
                seenOnExit = decimalOf(vehicles->value(QStringLiteral("CUSTOUNITR")));
        });
        QTest::mouseClick(nav->button(DBNavigator::Button::Post), Qt::LeftButton);
        // 0,05 is Decimal{5000000, 8}; the exit saw it already written while the row was in edit,
        // and the post that followed moved the row to Browse.
        QCOMPARE(seenOnExit, std::optional<Decimal>(Decimal{5000000, 8}));
        QCOMPARE(vehicles->state(), DatasetState::Browse);
        QCOMPARE(decimalOf(vehicles->value(QStringLiteral("CUSTOUNITR"))), (Decimal{5000000, 8}));
        // Out of focus again, the display format pads to four places.
        QCOMPARE(edit->text(), QStringLiteral("0,0500"));
    }

    void controlsFollowTheFieldsTheProgramChanges()
    {
        auto *edit = add(new DBEdit);
        edit->bind(vehicles.get(), QStringLiteral("CUSTOUNITR"), QStringLiteral("#,##0.0000"));
        auto *combo = add(new DBComboBox);
        combo->bind(vehicles.get(), QStringLiteral("UNID"));
        // With these items, the combo shows the "g" of row 000001.
        combo->setItems({QStringLiteral("g"), QStringLiteral("kg"), QStringLiteral("ml"), QStringLiteral("L")});
        QVERIFY(showWindow());
        QVERIFY(vehicles->locate(QStringLiteral("CODIGO"), QStringLiteral("000001")));
        QCOMPARE(combo->currentText(), QStringLiteral("g"));

        combo->setFocus();
        QTRY_VERIFY(combo->hasFocus());
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo, QStringLiteral("ml"));
        // Typing in the combo starts the edit.
        QCOMPARE(vehicles->state(), DatasetState::Edit);

        // A rule setting another column must not wipe what is being typed here.
        vehicles->setValue(QStringLiteral("CUSTOUNITR"), Decimal{7000000, 8});
        // 7000000 at scale 8 is 0,07, which the edit shows at once in its format, while the combo
        // keeps its unwritten ml.
        QCOMPARE(edit->text(), QStringLiteral("0,0700"));
        QCOMPARE(combo->currentText(), QStringLiteral("ml"));
        QVERIFY(combo->modified());

        // The post also writes the combo's unwritten ml.
        vehicles->post();
        QCOMPARE(vehicles->text(QStringLiteral("UNID")), QStringLiteral("ml"));
        QCOMPARE(decimalOf(vehicles->value(QStringLiteral("CUSTOUNITR"))), (Decimal{7000000, 8}));

        // Moving on shows the next row and forgets nothing of this one.
        vehicles->next();
        QCOMPARE(combo->currentText(), vehicles->text(QStringLiteral("UNID")));
        QVERIFY(!combo->modified());
    }

    void comboAndMemoWriteWhenLeftAndPosted()
    {
        auto *combo = add(new DBComboBox);
        combo->bind(vehicles.get(), QStringLiteral("UNID"));
        combo->setItems({QStringLiteral("g"), QStringLiteral("kg"), QStringLiteral("ml"), QStringLiteral("L")});
        auto *memo = add(new DBMemo);
        memo->bind(vehicles.get(), QStringLiteral("FICHATECNICA"));
        QVERIFY(showWindow());
        QVERIFY(vehicles->locate(QStringLiteral("CODIGO"), QStringLiteral("000001")));
        const QString stored = vehicles->text(QStringLiteral("FICHATECNICA"));
        QVERIFY(stored.contains(QStringLiteral("\r\n")));
        // The memo shows the stored CR LF line breaks as plain LF.
        QCOMPARE(memo->toPlainText(), QString(stored).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

        // Choosing the next entry from the keyboard starts the edit.
        combo->setFocus();
        QTRY_VERIFY(combo->hasFocus());
        // Down moves from g to the next item, kg.
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentText(), QStringLiteral("kg"));
        QCOMPARE(vehicles->state(), DatasetState::Edit);

        // Leaving it writes it.
        memo->setFocus();
        QTRY_VERIFY(memo->hasFocus());
        // Focus leaving the combo writes kg into the row before any post.
        QCOMPARE(vehicles->text(QStringLiteral("UNID")), QStringLiteral("kg"));

        memo->moveCursor(QTextCursor::End);
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, QStringLiteral("Lote piloto."));
        vehicles->post();
        // On post, the memo's text goes back with CR LF, so the Return typed becomes "\r\n" ahead
        // of the added line.
        QCOMPARE(vehicles->text(QStringLiteral("FICHATECNICA")), stored + QStringLiteral("\r\nLote piloto."));
        QCOMPARE(vehicles->text(QStringLiteral("UNID")), QStringLiteral("kg"));
    }

    void navigatorButtonsFollowTheState()
    {
        auto *nav = add(new DBNavigator);
        QVERIFY(showWindow());
        // Without a dataset, every button is disabled.
        QCOMPARE(enabledButtons(*nav), QStringList{});

        // At the first row First and Prior are off, and at the last Next and Last; Post and Cancel
        // come on only while editing or inserting, and then they are the only ones on.
        const QStringList atFirst{"nbNext", "nbLast", "nbInsert", "nbDelete", "nbEdit", "nbRefresh"};
        const QStringList atLast{"nbFirst", "nbPrior", "nbInsert", "nbDelete", "nbEdit", "nbRefresh"};
        const QStringList between{"nbFirst", "nbPrior", "nbNext",   "nbLast",
                                  "nbInsert", "nbDelete", "nbEdit", "nbRefresh"};
        const QStringList changing{"nbPost", "nbCancel"};
        auto click = [nav](DBNavigator::Button b) { QTest::mouseClick(nav->button(b), Qt::LeftButton); };

        nav->setDataset(vehicles.get());
        QCOMPARE(enabledButtons(*nav), atFirst);
        click(DBNavigator::Button::Last);
        QCOMPARE(vehicles->currentIndex(), vehicles->recordCount() - 1);
        QCOMPARE(enabledButtons(*nav), atLast);
        click(DBNavigator::Button::Prior);
        QCOMPARE(enabledButtons(*nav), between);
        click(DBNavigator::Button::Edit);
        QCOMPARE(vehicles->state(), DatasetState::Edit);
        QCOMPARE(enabledButtons(*nav), changing);
        click(DBNavigator::Button::Cancel);
        QCOMPARE(vehicles->state(), DatasetState::Browse);
        QTRY_COMPARE(enabledButtons(*nav), between);
        click(DBNavigator::Button::Insert);
        QCOMPARE(vehicles->state(), DatasetState::Insert);
        QCOMPARE(enabledButtons(*nav), changing);
        click(DBNavigator::Button::Cancel);

        // Moves made elsewhere count too.
        vehicles->first();
        QTRY_COMPARE(enabledButtons(*nav), atFirst);
        // A closed dataset disables every button again.
        vehicles->close();
        QTRY_COMPARE(enabledButtons(*nav), QStringList{});

        // Only Refresh stays visible; neither the navigator nor that button carries a tooltip.
        nav->setVisibleButtons({DBNavigator::Button::Refresh});
        QStringList shown;
        for (auto *b : nav->findChildren<QToolButton *>()) {
            if (b->isVisible())
                shown << b->objectName();
        }
        QCOMPARE(shown, QStringList{QStringLiteral("nbRefresh")});
        QVERIFY(nav->toolTip().isEmpty() && nav->button(DBNavigator::Button::Refresh)->toolTip().isEmpty());
    }

    void navigatorIsOneTabStopWorkedByArrowsAndSpace()
    {
        auto *nav = add(new DBNavigator);
        nav->setDataset(vehicles.get());
        auto *after = add(new QLineEdit);
        QVERIFY(showWindow());
        elsewhere->setFocus();
        QTRY_VERIFY(elsewhere->hasFocus());

        // At the first row the first usable button takes the focus.
        QTest::keyClick(elsewhere, Qt::Key_Tab);
        // hasFocus holds for the navigator while one of its buttons is the focus widget.
        QTRY_VERIFY(nav->hasFocus());
        QCOMPARE(QApplication::focusWidget(), nav->button(DBNavigator::Button::Next));
        // The right arrow moves the focus to the next button without pressing it; Space presses
        // the focused one.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), nav->button(DBNavigator::Button::Last));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(vehicles->currentIndex(), vehicles->recordCount() - 1);
        // Last is now disabled: the focus stays in the navigator, on a usable button.
        QVERIFY(nav->hasFocus());
        QVERIFY(QApplication::focusWidget()->isEnabled());

        // One Tab leaves the whole navigator for the next widget, however many buttons it has.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_VERIFY(after->hasFocus());
    }

    void deleteAsksFirst()
    {
        auto *nav = add(new DBNavigator);
        nav->setDataset(vehicles.get());
        QVERIFY(showWindow());
        const int count = vehicles->recordCount();
        const QString code = vehicles->text(QStringLiteral("CODIGO"));

        // The recorder answers the confirmation with no: the row, the count and the pending
        // changes stay as they were.
        messages.answer = false;
        QTest::mouseClick(nav->button(DBNavigator::Button::Delete), Qt::LeftButton);
        QCOMPARE(messages.asked, QStringList{QStringLiteral("Excluir o registro?")});
        QCOMPARE(vehicles->recordCount(), count);
        QCOMPARE(vehicles->text(QStringLiteral("CODIGO")), code);
        QCOMPARE(vehicles->pendingChanges(), 0);

        messages.answer = true;
        // Answered yes, the current row goes: one row fewer, one pending change, and its code is
        // no longer found.
        QTest::mouseClick(nav->button(DBNavigator::Button::Delete), Qt::LeftButton);
        QCOMPARE(messages.asked.size(), 2);
        QCOMPARE(vehicles->recordCount(), count - 1);
        QCOMPARE(vehicles->pendingChanges(), 1);
        QVERIFY(!vehicles->locate(QStringLiteral("CODIGO"), code));
    }

    void gridAndDatasetFollowEachOther()
    {
        auto *grid = add(new DBGrid);
        // The cells are read-only; the grid's current row and the dataset's current index follow
        // each other both ways.
        grid->setDataset(vehicles.get(), {column(QStringLiteral("COMPONENTE")), column(QStringLiteral("CODIGO"))},
                         DatasetModel::Access::ReadOnly);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        auto *nav = add(new DBNavigator);
        nav->setDataset(vehicles.get());
        QVERIFY(showWindow());
        QCOMPARE(grid->currentIndex().row(), 0);

        // Clicking a cell of row 3 moves the dataset to its fourth record.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(3, 1)).center());
        QTRY_COMPARE(vehicles->currentIndex(), 3);

        QTest::mouseClick(nav->button(DBNavigator::Button::Last), Qt::LeftButton);
        const int last = vehicles->recordCount() - 1;
        QCOMPARE(grid->currentIndex().row(), last);

        grid->setFocus();
        QTRY_VERIFY(grid->hasFocus());
        QTest::keyClick(grid, Qt::Key_Up);
        QTest::keyClick(grid, Qt::Key_Up);
        // Two presses of Up from the last row leave both at last - 2.
        QTRY_COMPARE(vehicles->currentIndex(), last - 2);
        QCOMPARE(grid->currentIndex().row(), last - 2);

        // Ctrl+Delete asks before it deletes, even where cells cannot be edited.
        messages.answer = false;
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(messages.asked, QStringList{QStringLiteral("Excluir o registro?")});
        QCOMPARE(vehicles->recordCount(), last + 1);
        messages.answer = true;
        // Once confirmed, the row is removed and the grid's current row stays on the dataset's
        // current record.
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(vehicles->recordCount(), last);
        QCOMPARE(grid->currentIndex().row(), vehicles->currentIndex());
    }

    void gridKeepsARefusedValueForCorrection()
    {
        auto *grid = add(new DBGrid);
        grid->setDataset(vehicles.get(), {column(QStringLiteral("COMPONENTE")),
                                          column(QStringLiteral("CUSTOUNITR"), QStringLiteral("Custo"),
                                                 QStringLiteral("#,##0.0000"))});
        QVERIFY(showWindow());
        QVERIFY(vehicles->locate(QStringLiteral("CODIGO"), QStringLiteral("000001")));
        // Column 1 holds CUSTOUNITR, shown in the column's format.
        const QModelIndex cell = grid->model()->index(vehicles->currentIndex(), 1);
        QCOMPARE(cell.data().toString(), QStringLiteral("0,0452"));
        grid->setFocus();
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        QTRY_VERIFY(grid->isEditing());
        // The cell editor is a QLineEdit and holds the focus.
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor);

        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("abc"));
        // Return with refused text shows one message and keeps the editor open with the text; the
        // row does not go into edit.
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.shown[0].startsWith(str("Valor inválido para Custo")), qPrintable(messages.shown[0]));
        QVERIFY(grid->isEditing());
        QCOMPARE(editor->text(), QStringLiteral("abc"));
        QCOMPARE(vehicles->state(), DatasetState::Browse);

        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("0,06"));
        // Accepted, 0,06 closes the editor and writes Decimal{6000000, 8} into the row, now in
        // edit, with no further message.
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!grid->isEditing());
        QCOMPARE(vehicles->state(), DatasetState::Edit);
        QCOMPARE(decimalOf(vehicles->value(QStringLiteral("CUSTOUNITR"))), (Decimal{6000000, 8}));
        QCOMPARE(messages.shown.size(), 1);
    }

    void paintingRulesColourTheCells()
    {
        auto *grid = add(new DBGrid);
        grid->setDataset(vehicles.get(), {column(QStringLiteral("COMPONENTE")), column(QStringLiteral("CODIGO"))},
                         DatasetModel::Access::ReadOnly);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        // The rule colours rows 1 and 3, the second and fourth records, with the tooltip base
        // colour; rows 0 and 2 keep the base colour.
        grid->setCellColorRule(&DBGrid::evenRowsInTooltipColours);
        grid->setColumnWidth(0, 150);
        grid->setColumnWidth(1, 80);
        QPalette palette = grid->palette();
        // The palette colours are all distinct, so each sampled pixel shows which colour was used.
        const QColor base(250, 250, 250), highlight(0, 0, 160), tipBase(255, 255, 225), tipText(40, 0, 0);
        palette.setColor(QPalette::Base, base);
        palette.setColor(QPalette::Highlight, highlight);
        palette.setColor(QPalette::ToolTipBase, tipBase);
        palette.setColor(QPalette::ToolTipText, tipText);
        grid->setPalette(palette);
        QVERIFY(showWindow());
        auto cell = [grid](int row, int column) { return grid->visualRect(grid->model()->index(row, column)); };

        // Record 1 current: the standard highlight; record 2 on the tooltip colour.
        QImage image = grid->viewport()->grab().toImage();
        // Row 0 is current, so it shows the highlight instead of its rule colour.
        QCOMPARE(pixelIn(image, cell(0, 0)), highlight);
        QCOMPARE(pixelIn(image, cell(1, 0)), tipBase);
        QCOMPARE(pixelIn(image, cell(2, 0)), base);

        vehicles->moveTo(1);
        image = grid->viewport()->grab().toImage();
        QCOMPARE(pixelIn(image, cell(0, 0)), base);
        // When the current row is a tooltip-coloured one, its pixel is a third colour, different
        // from both the highlight and tipBase.
        QCOMPARE(pixelIn(image, cell(1, 0)), QColor(255, 255, 151));
        QCOMPARE(pixelIn(image, cell(3, 0)), tipBase);

        // A painter that takes a cell over leaves the others to the rule.
        int calls = 0;
        // Called for every cell painted; setting handled for column 1 takes those cells over,
        // while column 0 is still painted by the rule.
        grid->setCellPainter([&calls](QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index,
                                      bool &handled) {
            ++calls;
            if (index.column() == 1) {
                p->fillRect(option.rect, QColor(10, 200, 30));
                handled = true;
            }
        });
        image = grid->viewport()->grab().toImage();
        QVERIFY(calls > 0);
        QCOMPARE(pixelIn(image, cell(2, 1)), QColor(10, 200, 30));
        QCOMPARE(pixelIn(image, cell(3, 0)), tipBase);
    }
};

QTEST_MAIN(DataControlsTest)
#include "test_data_controls.moc"
