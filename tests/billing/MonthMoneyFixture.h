#pragma once
// A month of the desk's work done through the screens with keys: new bills on the bill
// screen (its date box set to the bill's day), receipts on the dues screen, a cancellation
// and a deletion on their screens. Every print is caught; the bill and receipt prints are
// kept by bill number for the checks.
#include "billing/StoredBillFixture.h"
#include "support/PrintCapture.h"
#include "support/RecordingPrompter.h"

#include "billing/FRMBILLD.h"
#include "billing/FRMDUECOL.h"
#include "billing/rm.h"
#include "common/Dates.h"
#include "common/FormNames.h"
#include "platform/report/ReportPages.h"

#include <QRegularExpression>

#include <map>
#include <optional>

namespace kesta::test {

class MonthMoneyTest : public StoredBillScreenTest {
protected:
    void SetUp() override
    {
        StoredBillScreenTest::SetUp();
        price("CALCIUM", "104", 36.5, 30, 25, "6", "BIOCHEMISTRY", "2", "CA");
        sql(QStringLiteral("INSERT INTO TNMK (TEST_NAME, T_CODE, TS_TYPE) VALUES ('CALCIUM', 6, 'Single')"));
        caught.emplace(pages);
    }
    void TearDown() override
    {
        caught.reset();
        StoredBillScreenTest::TearDown();
    }

    struct NewBill {
        int day;                 // of March 2026
        const char* ref;         // typed into the reference box
        const char* name;
        QStringList tests;       // typed into the name cells, each followed by Enter
        bool discountIsPercent;  // the discount setting the desk works with
        const char* discount;    // typed into the discount box ("" for none)
        const char* charge;      // typed into the collection charge box ("" for none)
        const char* payment;     // typed into the amount paid box
    };

    static QDate march(int day) { return QDate(2026, 3, day); }

    // Types over the box's text, as a user who selects it first, and presses Enter.
    static void typeOver(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        if (!text.isEmpty())
            typeKeys(text);
        pressKey(Qt::Key_Return);
    }

    // The bill typed on the bill screen and saved with F2, its print answered Yes. Gives the
    // bill number stored under the bill's reference and day.
    qint64 billByKeys(const NewBill& b)
    {
        setSetting(QStringLiteral("D_DIS_PER"), b.discountIsPercent ? 1 : 0);
        FRMBILL* f = open();
        if (!f)
            return 0;
        f->TXTRDT->setText(dmySlash(march(b.day)));
        f->TXTREF->setText(QString::fromLatin1(b.ref));
        readyForTests(f);
        for (const QString& t : b.tests) {
            typeKeys(t);
            pressKey(Qt::Key_Return);
        }
        f->txtname->setText(QString::fromLatin1(b.name));
        typeOver(f->txtdisp, QString::fromLatin1(b.discount));
        typeOver(f->TXTCOL_CH, QString::fromLatin1(b.charge));
        typeOver(f->txtpay, QString::fromLatin1(b.payment));
        shownAtBilling[QString::fromLatin1(b.name)] = {f->LBLTOT->text(), f->lbldisamt->text(), f->LBLDISTOT->text(),
                                                       f->lbldue->text(), f->lblrefund->text()};
        const int printsBefore = int(pages.size());
        f->txtdisp->setFocus();
        prompts.answer(QStringLiteral("PRINT BILL"), true);
        pressKey(Qt::Key_F2);
        prompts.verifyDone();
        Forms().unload(FRMBILL::Name);
        flushDeletes();
        const qint64 billNo = billNamed(QString::fromLatin1(b.name));
        EXPECT_GT(billNo, 0) << b.name << " was not stored";
        EXPECT_EQ(int(pages.size()), printsBefore + 1) << b.name << ": the bill was not printed once";
        if (billNo > 0 && int(pages.size()) > printsBefore)
            printedBills[billNo] = pages.last();
        return billNo;
    }

    // The bill stored for the patient (one bill each in the month) and its reference. On a
    // database server the numbers are drawn as the bill is saved, so they are read back.
    qint64 billNamed(const QString& name)
    {
        const QStringList n = column(QStringLiteral("SELECT BILL_NO FROM DSALE WHERE NAME = ?"), {name});
        return n.size() == 1 ? n.first().toLongLong() : 0;
    }
    QString refOf(const QString& name)
    {
        const QStringList n = column(QStringLiteral("SELECT DREF FROM DSALE WHERE NAME = ?"), {name});
        return n.size() == 1 ? n.first() : QString();
    }

    // The patient's bill taken up on the dues screen by its day and reference, the amount
    // typed and PRINT pressed; the receipt's print kept.
    void receiptByKeys(const QString& name, const QDate& billDay, const QDate& on, const QString& amount)
    {
        const QString ref = refOf(name);
        ASSERT_FALSE(ref.isEmpty()) << name.toStdString();
        FRMDUECOL* f = openDues();
        if (!f)
            return;
        f->TXTRDT->setFocus();
        f->TXTRDT->setText(dmySlash(billDay));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->TXTREF);
        f->TXTREF->selectAll();
        typeKeys(ref);
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->TXTRDT1) << "bill " << ref.toStdString() << " not loaded for collection";
        typeKeys(on.toString(QStringLiteral("ddMMyyyy")));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->txtpay);
        f->txtpay->selectAll();
        typeKeys(amount);
        pressKey(Qt::Key_Return);
        const int printsBefore = int(pages.size());
        f->Command3->setFocus();
        pressKey(Qt::Key_Space);
        ASSERT_TRUE(f->savedReceipt()) << "no receipt stored for " << ref.toStdString();
        ASSERT_EQ(int(pages.size()), printsBefore + 1) << "the receipt was not printed once";
        printedReceipts.push_back({billNamed(name), pages.last()});
        Forms().unload(FRMDUECOL::Name);
        flushDeletes();
    }

    // The bill cancelled on the cancellation screen: its number typed, Enter, CANCEL, Yes.
    void cancelByKeys(qint64 billNo)
    {
        auto* f = qobject_cast<rm*>(Forms().show(forms::rm));
        ASSERT_NE(f, nullptr);
        showActive(f);
        typeKeys(QString::number(billNo));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(f->loadedBillNo(), billNo);
        RecordingPrompter yes(true);
        Prompter::install(&yes);
        f->Command3->click();
        Prompter::install(&prompts);
        ASSERT_FALSE(yes.shown.isEmpty());
        EXPECT_TRUE(yes.shown.last().startsWith(QStringLiteral("BILL IS CANCELLED SUCCESSFULY")))
            << yes.shown.join(QLatin1Char('/')).toStdString();
        Forms().unload(forms::rm);
        flushDeletes();
    }

    // The patient's bill deleted on the bill-delete screen: its day and reference typed,
    // Enter, DELETE, Yes.
    void deleteByKeys(const QString& name, const QDate& day)
    {
        const QString ref = refOf(name);
        ASSERT_FALSE(ref.isEmpty()) << name.toStdString();
        FRMBILLD* f = openDelete();
        ASSERT_NE(f, nullptr);
        f->TXTRDT->setFocus();
        f->TXTRDT->selectAll();
        typeKeys(day.toString(QStringLiteral("ddMMyyyy")));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->TXTREF);
        f->TXTREF->selectAll();
        typeKeys(ref);
        pressKey(Qt::Key_Return);
        ASSERT_GT(f->loadedBillNo(), 0);
        ASSERT_EQ(focus(), f->Command6);
        RecordingPrompter yes(true);
        Prompter::install(&yes);
        pressKey(Qt::Key_Return);
        Prompter::install(&prompts);
        ASSERT_FALSE(yes.shown.isEmpty());
        EXPECT_TRUE(yes.shown.last().contains(QStringLiteral("IS DELETED"))) << yes.shown.join(QLatin1Char('/')).toStdString();
        Forms().unload(forms::FRMBILLD);
        flushDeletes();
    }

    QList<PageModel> pages;
    std::optional<CaughtPrints> caught;
    std::map<qint64, PageModel> printedBills;
    // What the bill screen showed as the bill was saved, by patient.
    struct Shown {
        QString gross, discount, net, due, refund;
    };
    std::map<QString, Shown> shownAtBilling;
    struct PrintedReceipt {
        qint64 billNo;
        PageModel model;
    };
    QList<PrintedReceipt> printedReceipts;
};

}  // namespace kesta::test
