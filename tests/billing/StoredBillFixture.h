#pragma once
// The screens that take up a stored bill (modification, bill edit) on the bill screen's small
// price list, with a stored bill to load and helpers that drive them with keys.
#include "billing/BillFormFixture.h"

#include "billing/BillLine.h"
#include "billing/BillModifyScreen.h"
#include "billing/FRMBILLE.h"
#include "billing/FRMBILLed.h"

#include <QSqlRecord>

namespace kesta::test {

using namespace kesta::billing;

inline const QString kNoBill = QStringLiteral("NO BILL IS LOADED: ENTER THE BILL DATE AND REF NO FIRST");

class StoredBillScreenTest : public BillFormTest {
protected:
    void SetUp() override
    {
        BillFormTest::SetUp();
        if (edition() == Edition::Barcode)  // the older edition's settings row has no such column
            setSetting(QStringLiteral("D_EDFM"), 1);
        setSetting(QStringLiteral("D_REQ_P"), 0);
        setSetting(QStringLiteral("D_BILL_PP"), 0);
        G().LOGIN_USER_NAME = QStringLiteral("EDITOR");
    }
    // Bill 57, reference 17 of 05/03/2024: ALKALINE PHOSPHATASE 150 and BLOOD SUGAR 60 for a
    // GENERAL patient, 100 paid at billing.
    void storeBill(const QString& billNo = QStringLiteral("57"), const QString& ref = QStringLiteral("17"),
                   const QString& date = QStringLiteral("05/03/2024"))
    {
        BillDraft d;
        d.billNo = billNo;
        d.billDate = date;
        d.medDate = date;
        d.ref = ref;
        d.name = QStringLiteral("RAVI");
        d.title = QStringLiteral("Mr.");
        d.age = QStringLiteral("35");
        d.sex = QStringLiteral("Yrs./M");
        d.mobile = QStringLiteral("9876543210");
        d.patientType = QStringLiteral("GENERAL");
        d.doctor = QStringLiteral("Dr. RAMAN");
        d.salesPerson = QStringLiteral("AGENT ONE");
        d.uhid = QStringLiteral("5705032024171035");
        for (const char* name : {"ALKALINE PHOSPHATASE", "BLOOD SUGAR"}) {
            const auto t = findTestByName(programDb(), QString::fromLatin1(name));
            ASSERT_TRUE(t);
            d.rows << lineCells(*t, *rateFor(*t, QStringLiteral("GENERAL")), 12);
        }
        d.gross = QStringLiteral("210");
        d.discountTyped = QStringLiteral("0");
        d.collection = QStringLiteral("0");
        d.payment = QStringLiteral("100");
        d.net = QStringLiteral("210");
        d.due = QStringLiteral("110");
        d.investigation = QStringLiteral("ALP,BS,");
        d.userName = QStringLiteral("CREATOR");
        d.userType = QStringLiteral("ADM");
        d.time = QTime(10, 35, 0);
        d.today = QDate(2024, 3, 5);
        const SaveResult r = saveBill(programDb(), d, SaveOptions{});
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
    }
    StoredBillScreen* openModify(const QString& name = FRMBILLed::Name)
    {
        auto* f = qobject_cast<StoredBillScreen*>(Forms().show(name));
        EXPECT_NE(f, nullptr);
        if (f)
            showActive(f);
        return f;
    }
    // The bill date typed, the reference typed and Enter.
    void loadByKeys(StoredBillScreen* f, const QString& ref, const QString& date = QStringLiteral("05/03/2024"))
    {
        f->TXTRDT->setText(date);
        f->TXTREF->setFocus();
        f->TXTREF->selectAll();
        typeKeys(ref);
        pressKey(Qt::Key_Return);
    }
    // Every column of every row of a table, one text per row, in stored order.
    QStringList everyRow(const QString& table)
    {
        QSqlQuery q = db::exec(programDb(), QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3").arg(table));
        QStringList out;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i)
                cells << q.value(i).toString();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    QStringList storedLines(qint64 billNo = 57)
    {
        return column(QStringLiteral("SELECT ITEM || '|' || CAST(AMOUNT AS INTEGER) || '|' || USER_NAME || '|' || RPT_REM FROM SALES "
                                     "WHERE BILL_NO = ? ORDER BY SL"),
                      {billNo});
    }
};

}  // namespace kesta::test
