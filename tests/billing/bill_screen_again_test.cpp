// The new-bill screen opened again in a running desk: it keeps its controls between openings,
// and each opening shows what a screen built anew would, whatever the one before did and
// whatever changed since (settings, masters, numbers).
#include "billing/BillFormFixture.h"

#include "shell/frmlogin.h"
#include "support/TestServer.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QScrollBar>

using namespace kesta;
using namespace kesta::test;

namespace {

QString colourText(const QColor& c) { return c.name(QColor::HexArgb); }

// What the screen shows and holds, control by control: place, visibility, enabled, colours,
// type, texts and entries, every grid cell with its colours, the grid's columns and the
// control with the focus.
QStringList lookOf(BillScreen* f)
{
    QStringList look;
    QList<QWidget*> controls = f->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    controls += f->Frame1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* w : controls) {
        if (w->objectName() == QLatin1String("deskFocusMark") || w->objectName() == QLatin1String("refusedKeyNote"))
            continue;
        const QPalette p = w->palette();
        QString line = QStringLiteral("%1 %2 at %3,%4 %5x%6 shown %7 enabled %8 colours %9 %10 %11 %12 type %13")
                           .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName())
                           .arg(w->x())
                           .arg(w->y())
                           .arg(w->width())
                           .arg(w->height())
                           .arg(w->isVisible())
                           .arg(w->isEnabled())
                           .arg(colourText(p.color(QPalette::Base)), colourText(p.color(QPalette::Window)),
                                colourText(p.color(QPalette::Text)), colourText(p.color(QPalette::WindowText)),
                                w->font().toString());
        if (auto* e = qobject_cast<QLineEdit*>(w))
            line += QStringLiteral(" text '%1' read-only %2 validator %3")
                        .arg(e->text())
                        .arg(e->isReadOnly())
                        .arg(e->validator() != nullptr);
        else if (auto* l = qobject_cast<QLabel*>(w))
            line += QStringLiteral(" text '%1'").arg(l->text());
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            line += QStringLiteral(" text '%1'").arg(b->text());
        else if (auto* t = qobject_cast<QPlainTextEdit*>(w))
            line += QStringLiteral(" text '%1'").arg(t->toPlainText());
        else if (auto* list = qobject_cast<QListWidget*>(w)) {
            QStringList entries;
            for (int i = 0; i < list->count(); ++i)
                entries << list->item(i)->text();
            line += QStringLiteral(" entries '%1' at %2").arg(entries.join(QLatin1Char('|'))).arg(list->currentRow());
        }
        look << line;
    }
    FlexGrid* g = f->MF2;
    for (int r = 0; r < g->Rows(); ++r)
        for (int c = 0; c < g->Cols(); ++c)
            if (r == 0 || c == 0)
                look << QStringLiteral("cell %1,%2 '%3'").arg(r).arg(c).arg(g->TextMatrix(r, c));
            else
                look << QStringLiteral("cell %1,%2 '%3' %4 on %5 data %6")
                            .arg(r)
                            .arg(c)
                            .arg(g->TextMatrix(r, c), colourText(g->CellForeColor(r, c)),
                                 colourText(g->CellBackColor(r, c)))
                            .arg(g->RowData(r));
    for (int c = 0; c < g->Cols(); ++c)
        look << QStringLiteral("column %1 width %2 hidden %3").arg(c).arg(g->ColWidth(c)).arg(g->isColumnHidden(c - 1));
    look << QStringLiteral("grid at %1,%2 scrolled %3,%4")
                .arg(g->Row())
                .arg(g->Col())
                .arg(g->verticalScrollBar()->value())
                .arg(g->horizontalScrollBar()->value());
    QWidget* focused = QApplication::focusWidget();
    look << QStringLiteral("focus %1").arg(focused ? focused->objectName() : QStringLiteral("none"));
    return look;
}

// The lines where two looks differ, each as "was / is".
QStringList differences(const QStringList& was, const QStringList& is)
{
    QStringList out;
    for (int i = 0; i < std::max(was.size(), is.size()); ++i)
        if (was.value(i) != is.value(i))
            out << was.value(i) + QStringLiteral("  /  ") + is.value(i);
    return out;
}

}  // namespace

class BillScreenAgain : public BillFormTest {
protected:
    // The look of the screen built anew, as the first opening of a run shows it.
    QStringList lookOfNewScreen()
    {
        Forms().unloadAll();
        flushDeletes();
        FRMBILL* f = open();
        const QStringList look = f ? lookOf(f) : QStringList();
        Forms().unloadAll();
        flushDeletes();
        return look;
    }
    // Leaves the screen as the cashier does, by Esc and Yes.
    void quitByEsc(FRMBILL* f)
    {
        f->TXTRDT->setFocus();
        prompts.answer(QStringLiteral("DO WANT TO QUIT "), true);
        pressKey(Qt::Key_Escape);
        prompts.verifyDone();
        flushDeletes();
        EXPECT_FALSE(Forms().isLoaded(FRMBILL::Name));
    }
    // A bill worked on as far as its payment, with a look into every list on the way, the
    // supervisor's frame opened and a line's commission marked, and not saved.
    void workABill(FRMBILL* f)
    {
        pressKey(Qt::Key_Return);  // the date
        if (focus() == f->TXTREF)
            pressKey(Qt::Key_Return);  // the reference, on a screen that offers it
        ASSERT_EQ(focus(), f->txtmob);
        typeKeys(QStringLiteral("9876543210"));
        pressKey(Qt::Key_Return);
        typeKeys(QStringLiteral("c"));
        pressKey(Qt::Key_Return);
        typeKeys(QStringLiteral("M"));
        pressKey(Qt::Key_Down);
        pressKey(Qt::Key_Return);
        typeKeys(QStringLiteral("RAVI SHANKAR"));
        pressKey(Qt::Key_Return);
        typeKeys(QStringLiteral("35"));
        pressKey(Qt::Key_Return);
        pressKey(Qt::Key_Return);
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->TXTINV);
        typeKeys(QStringLiteral("ram"));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->MF2);
        for (const char* typed : {"alk", "tsh"}) {
            typeKeys(QString::fromLatin1(typed));
            pressKey(Qt::Key_Return);
        }
        // A line's commission marked, and a test name left half typed in the editor.
        f->MF2->setCell(1, billing::ColName);
        pressKey(Qt::Key_F12);
        f->MF2->setCell(3, billing::ColName);
        typeKeys(QStringLiteral("pho"));
        ASSERT_EQ(focus(), f->TEXT2);
        pressKey(Qt::Key_F2);
        ASSERT_EQ(focus(), f->txtdisp);
        typeKeys(QStringLiteral("15"));
        pressKey(Qt::Key_Return);
        typeKeys(QStringLiteral("50"));
        pressKey(Qt::Key_Return);
        typeKeys(QStringLiteral("100"));
        pressKey(Qt::Key_Return);
        // A test group taken: the test list narrowed to it.
        f->TXTGP->setFocus();
        typeKeys(QStringLiteral("ho"));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(entries(f->List1), QStringList{"TSH"});
        // The supervisor's frame, shown.
        f->Frame1->show();
        f->TXTPASS->setFocus();
        typeKeys(QStringLiteral("wrong"));
        ASSERT_FALSE(f->MF2->TextMatrix(2, billing::ColName).isEmpty());
    }
};

// Opened again after a bill was worked on and left unsaved, the screen is the one the first
// opening built, and it shows and holds what a screen built anew does: no box, list entry,
// colour, grid cell or mark of the earlier bill.
TEST_F(BillScreenAgain, OpenedAgainAfterAWorkedBillItIsAsBuiltAnew)
{
    if (numbersDrawnAtSaveOnServer())
        GTEST_SKIP() << "the screen offers numbers on opening on a single PC only";
    setSetting(QStringLiteral("D_TEST_GP"), 1);
    const QStringList built = lookOfNewScreen();
    ASSERT_FALSE(built.isEmpty());

    FRMBILL* first = open();
    ASSERT_NE(first, nullptr);
    QPointer<FRMBILL> kept = first;
    workABill(first);
    quitByEsc(first);

    FRMBILL* again = open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again, kept.data()) << "the controls were built again";
    EXPECT_EQ(differences(built, lookOf(again)), QStringList());
    EXPECT_EQ(again->BILL_DRCP, 0);
    EXPECT_TRUE(again->SEL_TEXT.isEmpty());

    // And the bill typed on it now is this bill alone: no commission, doctor, group, amount
    // or line of the earlier one.
    again->TXTSAMP->setFocus();
    typeKeys(QStringLiteral("g"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(again->TXTSAMP->text(), QStringLiteral("GENERAL"));
    again->txtname->setFocus();
    typeKeys(QStringLiteral("SITA"));
    again->txtage->setText(QStringLiteral("30"));
    again->txtyfm->setText(QStringLiteral("Yrs./F"));
    again->TXTINV->setFocus();
    typeKeys(QStringLiteral("ani"));
    EXPECT_EQ(entries(again->DLIST), (QStringList{" SELF", "ANIL KUMAR", "RAMAN", "SEEMA"}));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(again->TXTINV->text(), QStringLiteral("Dr. ANIL KUMAR"));
    ASSERT_EQ(focus(), again->MF2);
    EXPECT_EQ(again->List1->count(), 7);
    typeKeys(QStringLiteral("blood"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(lineOf(again, 1), QStringLiteral("BLOOD SUGAR|1|60|60|14"));
    EXPECT_TRUE(again->MF2->TextMatrix(2, billing::ColName).isEmpty());
    pressKey(Qt::Key_F2);
    ASSERT_EQ(focus(), again->txtdisp);
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_Return);
    typeKeys(QStringLiteral("60"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), again->Command6);
    saveRecorded(again);
    EXPECT_EQ(rows(QStringLiteral("SELECT BILL_NO, SL, ITEM, CPER, WT_NAME, S_NAME, DMBN, DR_NAME, DSAMP FROM SALES")),
              QStringList{"1|1|BLOOD SUGAR|14|SITA| | |Dr. ANIL KUMAR|GENERAL"});
    EXPECT_EQ(rows(QStringLiteral("SELECT GROSS, DISCOUNT, NET_AMOUNT, PAYMENT, DUES FROM DSALE")),
              QStringList{"60.0|0|60.0|60.0|0.0"});
}

// A setting changed between two openings shapes the screen opened again as it shapes one
// built anew: boxes shown or hidden, captions, numbering, the discount's caption.
TEST_F(BillScreenAgain, ASettingChangedBetweenOpeningsTakesEffect)
{
    struct Case {
        const char* what;
        QList<std::pair<const char*, QVariant>> settings;
    };
    setSetting(QStringLiteral("D_TEST_GP"), 1);
    const QList<Case> cases{
        {"licence mode, medical date, groups, the extra field and the discount in per cent",
         {{"D_LIC_MOD", 1}, {"D_MED_DT", 1}, {"D_TEST_GP", 1}, {"D_OTH_FLD_RPT", 1}, {"D_EXF", "CARD NO"}, {"D_DIS_PER", 1}}},
        {"all of them off again",
         {{"D_LIC_MOD", 0}, {"D_MED_DT", 0}, {"D_TEST_GP", 0}, {"D_OTH_FLD_RPT", 0}, {"D_DIS_PER", 0}}},
        {"the extra field named otherwise", {{"D_OTH_FLD_RPT", 1}, {"D_EXF", "IP NO"}}},
        {"network numbering", {{"D_BILL_NETWORK", 1}}},
        {"numbers drawn on opening again", {{"D_BILL_NETWORK", 0}, {"D_LIC_MOD", 1}}},
    };
    FRMBILL* f = open();
    ASSERT_NE(f, nullptr);
    workABill(f);
    quitByEsc(f);
    for (const Case& c : cases) {
        for (const auto& [column, value] : c.settings)
            setSetting(QString::fromLatin1(column), value);
        FRMBILL* again = open();
        ASSERT_NE(again, nullptr) << c.what;
        const QStringList shown = lookOf(again);
        // Typed into, so that the next case opens on a used screen.
        again->txtname->setFocus();
        typeKeys(QStringLiteral("GITA"));
        quitByEsc(again);
        const QStringList built = lookOfNewScreen();
        EXPECT_EQ(differences(built, shown), QStringList()) << c.what;
        FRMBILL* kept = open();
        ASSERT_NE(kept, nullptr);
        kept->txtname->setFocus();
        typeKeys(QStringLiteral("GITA"));
        quitByEsc(kept);
    }
}

// What another desk added to the masters, and the bill it saved, while the screen was closed
// shows on the screen opened again: the doctor, title, group and test in their lists (each
// list used before), and the next numbers after that bill.
TEST_F(BillScreenAgain, WhatAnotherDeskAddedShowsOnTheScreenOpenedAgain)
{
    if (numbersDrawnAtSaveOnServer())
        GTEST_SKIP() << "the screen offers numbers on opening on a single PC only";
    setSetting(QStringLiteral("D_TEST_GP"), 1);
    FRMBILL* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->txtkot->text(), QStringLiteral("1"));
    workABill(f);
    quitByEsc(f);

    QSqlDatabase other = anotherDesk();
    QSqlQuery q(other);
    for (const char* statement :
         {"INSERT INTO DNMK (DR_NAME, SN, CPER) VALUES ('ZUBAIR', 'Dr.', 5)",
          "INSERT INTO GN_MAST (GN_CODE, GN_NAME, GN_SL) VALUES ('F', 'Smt.', 7)",
          "INSERT INTO TMGP (TEST_GROUP) VALUES ('SEROLOGY')",
          "INSERT INTO BNMK (TEST_NAME, T_CODE, TEST_CODE, PRICE, TS_TYPE, TS_CODE, GS_CODE, DLINE, TEST_HEADING, "
          "TEST_GROUP, TEST_GROUP_CODE, DSHORT_DES, PRICE_CGS, PRICE_LAB) VALUES ('WIDAL', 6, '401', 90, 'Single', "
          "'6', 'G', 0, 'SEROLOGY', 'SEROLOGY', '5', 'WID', 80, 70)"})
        ASSERT_TRUE(q.exec(QString::fromLatin1(statement))) << q.lastError().text().toStdString();
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO SALES (BILL_NO, BILL_DT, DREF) VALUES (41, '%1', '40')")
                           .arg(isoDate(QDate::currentDate()))));

    FRMBILL* again = open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->txtkot->text(), QStringLiteral("42"));
    EXPECT_EQ(again->TXTREF->text(), QStringLiteral("41"));
    EXPECT_EQ(entries(again->DLIST), (QStringList{" SELF", "ANIL KUMAR", "RAMAN", "SEEMA", "ZUBAIR"}));
    EXPECT_EQ(entries(again->List4), (QStringList{" ", "Mr.", "Mrs.", "Miss", "Master", "Baby", "Dr.", "Smt."}));
    EXPECT_EQ(entries(again->List6), (QStringList{"BIOCHEMISTRY", "HAEMATOLOGY", "HORMONES", "SEROLOGY"}));
    EXPECT_EQ(again->List1->count(), 8);
    EXPECT_TRUE(entries(again->List1).contains(QStringLiteral("WIDAL")));
}

// While the login window waits for the user, the new-bill screen is built: the first opening
// after the start takes that screen up, and it shows what a screen built then would.
TEST_F(BillScreenAgain, TheScreenBuiltWhileTheLoginWaitsIsTheFirstOpening)
{
    const QStringList built = lookOfNewScreen();
    ASSERT_NE(Forms().show(frmlogin::Name), nullptr);
    QApplication::processEvents();
    QPointer<FRMBILL> waiting;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<FRMBILL*>(w))
            waiting = b;
    ASSERT_NE(waiting, nullptr);
    EXPECT_FALSE(waiting->isVisible());
    EXPECT_FALSE(Forms().isLoaded(FRMBILL::Name));
    Forms().unload(frmlogin::Name);
    flushDeletes();

    FRMBILL* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f, waiting.data());
    EXPECT_EQ(differences(built, lookOf(f)), QStringList());
}
