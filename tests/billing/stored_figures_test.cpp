// The screens that take up a stored bill show the figures the bill was stored with and what
// was received on it since, driven with keys: a bill only loaded is not changed by the load,
// its save stores the same figures, and a doctor changed on it brings his own commission.
#include "billing/StoredBillFixture.h"
#include "support/RecordingPrompter.h"

#include "billing/BillTotals.h"
#include "billing/FRMBILLD.h"
#include "billing/FRMDUECOL.h"
#include "billing/rm.h"
#include "common/Dates.h"
#include "common/FormNames.h"

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

class StoredFigures : public StoredBillScreenTest {
protected:
    // Bill 57 (150 + 60 = 210) stored under a per-cent discount whose amount was stored whole
    // in another way than the per cent now reckons: 10 % typed, 22 off (10 % is 21), net 188,
    // 200.25 paid, 12.25 given back.
    void storeOddDiscount()
    {
        setSetting(QStringLiteral("D_DIS_PER"), 1);
        storeBill();
        sql("UPDATE SALES SET DISCP = 10, DISCOUNT = 22, PAYMENT = 200.25, DUE_AMT = 0 WHERE BILL_NO = 57");
        sql("UPDATE DSALE SET DISCOUNT = 10, NET_AMOUNT = 188, PAYMENT = 200.25, DUES = 0, AMT_REFUND = 12.25 "
            "WHERE BILL_NO = 57");
    }
    static QString figures(StoredBillScreen* f)
    {
        return QStringList{f->LBLTOT->text(), f->txtdisp->text(), f->lbldisamt->text(), f->LBLDISTOT->text(),
                           f->lbldue->text(), f->lblrefund->text()}
            .join(QLatin1Char('|'));
    }
    // SALES: DISCP|DISCOUNT of every line; DSALE: NET_AMOUNT|DUES|AMT_REFUND.
    QString storedFigures()
    {
        auto numbers = [this](const QString& sql) {
            QStringList out;
            QSqlQuery q = db::exec(programDb(), sql, {57});
            while (q.next()) {
                QStringList row;
                for (int i = 0; i < q.record().count(); ++i)
                    row << QString::number(q.value(i).toDouble());
                out << row.join(QLatin1Char('|'));
            }
            return out.join(QLatin1Char(','));
        };
        return numbers(QStringLiteral("SELECT DISCP, DISCOUNT FROM SALES WHERE BILL_NO = ? ORDER BY SL")) + QLatin1Char('/')
               + numbers(QStringLiteral("SELECT NET_AMOUNT, DUES, AMT_REFUND FROM DSALE WHERE BILL_NO = ?"));
    }
    // PRINT PREVIEW: the modification screen asks whether to print, the edit form does not.
    void saveWithPreview(StoredBillScreen* f, const QString& form)
    {
        if (form == FRMBILLed::Name)
            prompts.answer(QStringLiteral("PRINT BILL"), false);
        f->Command6->click();
        prompts.verifyDone();
    }
    void forgetBills(const QString& form)
    {
        Forms().unload(form);
        flushDeletes();
        sql("DELETE FROM SALES");
        sql("DELETE FROM DSALE");
        sql("DELETE FROM RECEIVE");
    }
};

}  // namespace

TEST_F(StoredFigures, ABillOnlyLoadedShowsAndStoresItsFiguresAndQuitsWithoutAsking)
{
    for (const QString& form : {FRMBILLed::Name, FRMBILLE::Name}) {
        SCOPED_TRACE(form.toStdString());
        storeOddDiscount();
        ASSERT_EQ(storedFigures(), "10|22,10|22/188|0|12.25");
        auto* f = openModify(form);
        loadByKeys(f, QStringLiteral("17"));
        ASSERT_EQ(f->txtkot->text(), "57");
        EXPECT_EQ(figures(f), "210.00|10|22.00|188.00||12.25");
        EXPECT_FALSE(f->changedSinceLoad());

        // QUIT on a bill only looked at asks nothing.
        f->Command2->click();
        prompts.verifyDone();
        flushDeletes();
        EXPECT_FALSE(Forms().isLoaded(form));

        // Enter through the discount, charge and payment boxes without changing them, then
        // save: the figures shown and stored stay the bill's own.
        f = openModify(form);
        loadByKeys(f, QStringLiteral("17"));
        for (QLineEdit* box : {f->txtdisp, f->TXTCOL_CH, f->txtpay}) {
            box->setFocus();
            pressKey(Qt::Key_Return);
        }
        EXPECT_EQ(figures(f), "210.00|10|22.00|188.00||12.25");
        EXPECT_FALSE(f->changedSinceLoad());
        saveWithPreview(f, form);
        EXPECT_EQ(storedFigures(), "10|22,10|22/188|0|12.25");

        // A payment changed is a changed bill: the figures are reckoned again, QUIT asks, and
        // a save stores what the screen then shows.
        f = openModify(form);
        loadByKeys(f, QStringLiteral("17"));
        f->txtpay->setFocus();
        f->txtpay->selectAll();
        typeKeys(QStringLiteral("250"));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(figures(f), "210.00|10|21.00|189.00||61.00");
        EXPECT_TRUE(f->changedSinceLoad());
        prompts.answer(QStringLiteral("DO WANT TO QUIT "), false);
        f->Command2->click();
        prompts.verifyDone();
        ASSERT_TRUE(Forms().isLoaded(form));
        saveWithPreview(f, form);
        EXPECT_EQ(storedFigures(), "10|21,10|21/189|0|61");
        forgetBills(form);
    }
}

TEST_F(StoredFigures, EveryScreenShowsTheDueTheReceiptsLeave)
{
    // 210 net, 100 paid at billing and 110 collected since: nothing is due, though the
    // bill's summary still holds the due at billing.
    storeBill();
    sql("INSERT INTO RECEIVE (DREC_NO, DREF, DUES_RECE, DUES_BAL, REC_DT) VALUES (57, '17', 110, 0, '2024-03-06')");
    sql("UPDATE SALES SET DUE_AMT = 0 WHERE BILL_NO = 57");
    ASSERT_EQ(column("SELECT CAST(DUES AS INTEGER) FROM DSALE WHERE BILL_NO = 57"), QStringList{"110"});

    for (const QString& form : {FRMBILLed::Name, FRMBILLE::Name}) {
        SCOPED_TRACE(form.toStdString());
        auto* f = openModify(form);
        loadByKeys(f, QStringLiteral("17"));
        ASSERT_EQ(f->txtkot->text(), "57");
        EXPECT_EQ(f->LBLDISTOT->text(), "210.00");
        EXPECT_EQ(f->lbldue->text(), "");
        EXPECT_EQ(f->lblrefund->text(), "");
        Forms().unload(form);
        flushDeletes();
    }

    auto* d = openDelete();
    ASSERT_TRUE(d);
    d->TXTRDT->setFocus();
    d->TXTRDT->selectAll();
    typeKeys(QStringLiteral("05032024"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), d->TXTREF);
    typeKeys(QStringLiteral("17"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(d->txtname->text(), "RAVI");
    EXPECT_EQ(d->LBLDISTOT->text(), "210.00");
    EXPECT_EQ(d->lbldue->text(), "");
    EXPECT_EQ(d->lblrefund->text(), "");
    // The totals reckoned again on the screen count the receipts too.
    d->txtdisp->setFocus();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(d->lbldue->text(), "");
    Forms().unload(forms::FRMBILLD);
    flushDeletes();

    auto* c = qobject_cast<rm*>(Forms().show(forms::rm));
    ASSERT_TRUE(c);
    showActive(c);
    c->txtkot->setFocus();
    typeKeys(QStringLiteral("57"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(c->loadedBillNo(), 57);
    EXPECT_EQ(c->LBLDISTOT->text(), "210.00");
    EXPECT_EQ(c->lbldue->text(), "");
    EXPECT_EQ(c->lblrefund->text(), "");
    c->txtdisp->setFocus();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(c->lbldue->text(), "");
}

TEST_F(StoredFigures, TheCancelQuestionNamesTheMoneyTakenOnTheBill)
{
    struct Case {
        const char* what;
        double payment;
        double received;  // 0: no receipt
        const char* taken;
    };
    const Case cases[] = {
        {"paid at billing and received since", 100, 60.5, "160.50"},
        {"more paid than the net: the refund is handed back at billing", 250, 0, "210.00"},
        {"nothing paid", 0, 0, "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        storeBill();
        sql("UPDATE SALES SET PAYMENT = ? WHERE BILL_NO = 57", {c.payment});
        if (c.received > 0)
            sql("INSERT INTO RECEIVE (DREC_NO, DREF, DUES_RECE, DUES_BAL, REC_DT) VALUES (57, '17', ?, 0, '2024-03-06')",
                {c.received});
        const QString line = QStringLiteral("MONEY TAKEN ON THE BILL: Rs.") + QLatin1String(c.taken);

        auto* f = openModify();
        loadByKeys(f, QStringLiteral("17"));
        ASSERT_EQ(f->txtkot->text(), "57");
        prompts.answer(QStringLiteral("ARE YOU SURE TO CANCEL THIS BILL\n") + line, false);
        f->CMDDEL->click();
        prompts.verifyDone();
        Forms().unload(FRMBILLed::Name);
        flushDeletes();

        auto* r = qobject_cast<rm*>(Forms().show(forms::rm));
        ASSERT_TRUE(r);
        showActive(r);
        r->txtkot->setFocus();
        typeKeys(QStringLiteral("57"));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(r->loadedBillNo(), 57);
        const QString question = QStringLiteral("CANCELLATION CONFIRMED\n\nBILL NO 57, REF. NO 17 OF 05/03/2024\nRAVI\n") + line;
        prompts.answer(question, false);
        r->Command3->click();
        prompts.verifyDone();
        EXPECT_EQ(prompts.askedDefaultNo.value(prompts.askedDefaultNo.size() - 1), question);
        EXPECT_EQ(column("SELECT COUNT(*) FROM SALES WHERE RPT_REM = 'CANCELLED'"), QStringList{"0"});
        forgetBills(forms::rm);
    }
}

TEST_F(StoredFigures, ADoctorChangedOnAStoredBillBringsHisOwnCommissionToItsLines)
{
    for (const QString& form : {FRMBILLed::Name, FRMBILLE::Name}) {
        SCOPED_TRACE(form.toStdString());
        storeBill();  // Dr. RAMAN's bill, his 12 % on both lines
        auto* f = openModify(form);
        loadByKeys(f, QStringLiteral("17"));
        ASSERT_EQ(f->txtkot->text(), "57");
        ASSERT_EQ(f->MF2->TextMatrix(1, ColDrcp), "12");
        f->TXTINV->setFocus();
        f->TXTINV->selectAll();
        if (form == FRMBILLed::Name) {
            // Typing finds the doctor in the list; Enter takes him.
            typeKeys(QStringLiteral("anil"));
            pressKey(Qt::Key_Return);
        } else {
            // The edit form's box takes typing as a plain box: Backspace lets the bill's
            // doctor go, Enter opens the list, and Enter there takes the doctor chosen.
            pressKey(Qt::Key_Backspace);
            pressKey(Qt::Key_Return);
            ASSERT_EQ(focus(), f->DLIST);
            const auto found = f->DLIST->findItems(QStringLiteral("ANIL KUMAR"), Qt::MatchStartsWith);
            ASSERT_EQ(found.size(), 1);
            f->DLIST->setCurrentItem(found.first());
            pressKey(Qt::Key_Return);
        }
        ASSERT_EQ(f->TXTINV->text(), "Dr. ANIL KUMAR");
        // Dr. ANIL KUMAR's 13.5 % is 14 on the lines (a half to the even neighbour).
        EXPECT_EQ(f->MF2->TextMatrix(1, ColDrcp), "14");
        EXPECT_EQ(f->MF2->TextMatrix(2, ColDrcp), "14");
        saveWithPreview(f, form);
        EXPECT_EQ(column("SELECT DISTINCT DR_NAME || '|' || CPER FROM SALES WHERE BILL_NO = 57"),
                  QStringList{"Dr. ANIL KUMAR|14"});
        forgetBills(form);
    }
}

TEST_F(StoredFigures, TheEditFormShowsTheCollectionChargeOfABillThatHasOne)
{
    // 210 less 5 and a charge of 50: 255.
    storeBill();
    sql("UPDATE SALES SET DISCP = 5, DISCOUNT = 5, D_COL_CH = 50 WHERE BILL_NO = 57");
    storeBill(QStringLiteral("58"), QStringLiteral("30"));
    auto* f = openModify(FRMBILLE::Name);
    EXPECT_FALSE(f->LBLCOL_CH->isVisible());
    loadByKeys(f, QStringLiteral("17"));
    ASSERT_EQ(f->txtkot->text(), "57");
    EXPECT_EQ(QStringList({f->LBLTOT->text(), f->lbldisamt->text(), f->LBLCOL_CH->text(), f->LBLDISTOT->text(),
                           f->lbldue->text()}),
              (QStringList{"210.00", "5.00", "50.00", "255.00", "155.00"}));
    for (QWidget* w : std::initializer_list<QWidget*>{f->Label27, f->LBLCOL_CH})
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_EQ(f->Label27->text(), "Collection Charge");
    // Shown, not typed over: no box takes it, and the discount's Enter goes on to the
    // amount paid.
    EXPECT_FALSE(f->TXTCOL_CH->isVisible());
    f->txtdisp->setFocus();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(focus(), f->txtpay);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->LBLDISTOT->text(), "255.00");
    // Saved as it stands, the charge stays the bill's.
    f->Command6->click();
    prompts.verifyDone();
    EXPECT_EQ(column("SELECT DISTINCT CAST(D_COL_CH AS INTEGER) FROM SALES WHERE BILL_NO = 57"), QStringList{"50"});
    EXPECT_EQ(column("SELECT CAST(NET_AMOUNT AS INTEGER) FROM DSALE WHERE BILL_NO = 57"), QStringList{"255"});

    // A bill without a charge shows no charge.
    loadByKeys(f, QStringLiteral("30"));
    ASSERT_EQ(f->txtkot->text(), "58");
    for (QWidget* w : std::initializer_list<QWidget*>{f->Label27, f->LBLCOL_CH})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
}

TEST_F(StoredFigures, TheDuesScreenShowsTheBillAsTheOtherScreensDoAndTakesAnyDue)
{
    struct Case {
        const char* what;
        double discount;  // SALES.DISCOUNT as stored
        double received;       // 0: no receipt
        const char *net, *due;
        bool takesPayment;
    };
    const Case cases[] = {
        // 210 less 5.5 stored with its paise, 100 paid at billing.
        {"a discount stored with paise", 5.5, 0, "204.50", "104.50", true},
        {"paid off by a receipt", 0, 110, "210.00", "0", false},
        {"paise still owed after a receipt", 0, 109.5, "210.00", "0.50", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        storeBill();
        sql("UPDATE SALES SET DISCP = ?, DISCOUNT = ? WHERE BILL_NO = 57", {c.discount, c.discount});
        if (c.received > 0)
            sql("INSERT INTO RECEIVE (DREC_NO, DREF, DUES_RECE, DUES_BAL, REC_DT) VALUES (57, '17', ?, 0, '2024-03-06')",
                {c.received});

        auto* m = openModify();
        loadByKeys(m, QStringLiteral("17"));
        ASSERT_EQ(m->txtkot->text(), "57");
        const QString modifyNet = m->LBLDISTOT->text();
        const QString modifyDue = m->lbldue->text();
        Forms().unload(FRMBILLed::Name);
        flushDeletes();
        EXPECT_EQ(modifyNet, QLatin1String(c.net));

        FRMDUECOL* f = openDues();
        ASSERT_TRUE(f);
        f->TXTRDT->setFocus();
        f->TXTRDT->setText(QStringLiteral("05/03/2024"));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->TXTREF);
        f->TXTREF->selectAll();
        typeKeys(QStringLiteral("17"));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->TXTRDT1);
        EXPECT_EQ(f->LBLDISTOT->text(), modifyNet);
        EXPECT_EQ(f->lbldue->text(), QLatin1String(c.due));
        if (QLatin1String(c.due) != QLatin1String("0"))
            EXPECT_EQ(QString::number(amountOf(f->lbldue->text()), 'f', 2), QString::number(amountOf(modifyDue), 'f', 2));
        EXPECT_EQ(f->txtpay->isEnabled(), c.takesPayment);
        forgetBills(FRMDUECOL::Name);
    }
}

TEST_F(StoredFigures, AChangedBillIsStoredWithTheFiguresTheScreenShows)
{
    // An older bill whose second line holds 60.5: 210.50 with no discount, 100 paid.
    storeBill();
    sql("UPDATE SALES SET AMOUNT = 60.5, RATE = 60.5 WHERE BILL_NO = 57 AND ITEM = 'BLOOD SUGAR'");
    for (const QString& form : {FRMBILLed::Name, FRMBILLE::Name}) {
        SCOPED_TRACE(form.toStdString());
        auto* f = openModify(form);
        loadByKeys(f, QStringLiteral("17"));
        ASSERT_EQ(f->txtkot->text(), "57");
        EXPECT_EQ(figures(f), "210.50|0|" + QString(form == FRMBILLE::Name ? ".00" : "") + "|210.50|110.50|");
        f->txtpay->setFocus();
        f->txtpay->selectAll();
        typeKeys(QStringLiteral("150"));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->LBLDISTOT->text(), "210.50");
        EXPECT_EQ(f->lbldue->text(), "60.50");
        saveWithPreview(f, form);
        EXPECT_EQ(storedFigures(), "0|0,0|0/210.5|60.5|0");
        Forms().unload(form);
        flushDeletes();
        // The 50 more was taken today, after the bill's day: a receipt of today.
        EXPECT_EQ(column("SELECT REC_DT || '|' || CAST(DUES_RECE AS INTEGER) FROM RECEIVE WHERE DREC_NO = 57"),
                  QStringList{isoDate(QDate::currentDate()) + "|50"});
        sql("DELETE FROM RECEIVE");
        sql("UPDATE SALES SET PAYMENT = 100 WHERE BILL_NO = 57");
    }
}

// A fraction typed into the discount and left by Tab (past the box's own Enter) is refused by
// the save, which names the box and the bill it does not store, and stores nothing.
TEST_F(StoredFigures, AFractionalDiscountLeftByTabIsRefusedByTheSave)
{
    storeBill();
    const QString before = storedFigures();
    for (const bool percent : {false, true}) {
        setSetting(QStringLiteral("D_DIS_PER"), percent ? 1 : 0);
        for (const QString& form : {FRMBILLed::Name, FRMBILLE::Name}) {
            SCOPED_TRACE(form.toStdString() + (percent ? " per cent" : " amount"));
            auto* f = openModify(form);
            loadByKeys(f, QStringLiteral("17"));
            ASSERT_EQ(f->txtkot->text(), "57");
            f->txtdisp->setFocus();
            f->txtdisp->selectAll();
            typeKeys(QStringLiteral("10.5"));
            pressKey(Qt::Key_Tab);
            prompts.expect(refusedBySave(percent ? QStringLiteral("DISCOUNT % MUST BE A WHOLE NUMBER")
                                                 : QStringLiteral("DISCOUNT MUST BE A WHOLE NUMBER"),
                                         f));
            f->Command6->click();
            prompts.verifyDone();
            EXPECT_EQ(storedFigures(), before);
            prompts.answer(QStringLiteral("DO WANT TO QUIT "), true);
            f->Command2->click();
            flushDeletes();
        }
    }
}
