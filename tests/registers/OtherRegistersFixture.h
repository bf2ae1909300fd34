#pragma once
// The month of bills of RegisterFixture with what the other registers read besides: the
// commission per cent stored on each bill line, quantities, medical dates, the test master,
// the doctor master and purchase and expense bills.
//
//  commission: DR. RAO's bill 101 at 10 %, bill 104 at 5 %; DR. SEN's bills at 10 %.
//  purchases:  1  03/04  MEDI SUPPLY   REAGENT A 1200.50, TUBES 300      1500.50
//              2  10/04  ELECTRICITY   POWER 2000                        2000
//              3  02/05  MEDI SUPPLY   TUBES 999 (after April)
//  tests:      CBC 110, ESR 30, MRI 1000, TSH 300, X-RAY 500, BLOOD SUGAR 200 (LIPID is in no master)
#include "platform/workbook/XlsxReadBack.h"
#include "registers/RegisterFixture.h"

#include "registers/FRMSLR.h"
#include "registers/OtherSheets.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace kesta::test {

class OtherRegistersFixture : public RegisterFixture {
protected:
    void SetUp() override
    {
        RegisterFixture::SetUp();
        sql(QStringLiteral("UPDATE SALES SET QTY = 1, CPER = 10"));
        sql(QStringLiteral("UPDATE SALES SET CPER = 5 WHERE BILL_NO = 104"));
        sql(QStringLiteral("UPDATE SALES SET M_DT = '2024-04-09' WHERE BILL_NO = 104"));
        const struct {
            const char* name;
            double price;
        } tests[] = {{"CBC", 110}, {"ESR", 30}, {"MRI", 1000}, {"TSH", 300}, {"X-RAY", 500}, {"BLOOD SUGAR", 200}};
        for (const auto& t : tests)
            sql(QStringLiteral("INSERT INTO BNMK (TEST_NAME, PRICE) VALUES (?, ?)"), {QString::fromLatin1(t.name), t.price});
        sql(QStringLiteral("INSERT INTO DNMK (DR_NAME, SN, CPER) VALUES ('RAO', 'DR.', 10), ('SEN', 'DR.', 10)"));
        addPurchase(1, "2024-04-03", "MEDI SUPPLY", 1, "REAGENT A", 1200.5);
        addPurchase(1, "2024-04-03", "MEDI SUPPLY", 2, "TUBES", 300);
        addPurchase(2, "2024-04-10", "ELECTRICITY", 1, "POWER", 2000);
        addPurchase(3, "2024-05-02", "MEDI SUPPLY", 1, "TUBES", 999);
    }
    void addPurchase(int billNo, const char* day, const char* name, int sl, const char* item, double amount)
    {
        sql(QStringLiteral("INSERT INTO PUR (BILL_NO, BILL_DT, WT_NAME, SL, ITEM, QTY, RATE, AMOUNT) "
                           "VALUES (?, ?, ?, ?, ?, 1, ?, ?)"),
            {billNo, QString::fromLatin1(day), QString::fromLatin1(name), sl, QString::fromLatin1(item), amount, amount});
    }
    static registers::Range aprilRange() { return {QDate(2024, 4, 1), QDate(2024, 4, 30)}; }

    // The register form open on April, its dates typed: the doctor box has the focus.
    FRMSLR* openRegisterOnApril()
    {
        auto* f = qobject_cast<FRMSLR*>(Forms().show(FRMSLR::Name));
        if (!f)
            return nullptr;
        showActive(f);
        for (auto [box, digits] : {std::pair{f->TXTDT1, "01042024"}, std::pair{f->TXTDT2, "30042024"}}) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Home);
            typeInto(box, QString::fromLatin1(digits));
        }
        pressEnter(f->TXTDT2);
        return f;
    }

    // April's bill-wise register with its cash columns, made with the keys of the form (Enter
    // from the doctor box and the sales-person box to its button, Space), read back from the
    // workbook the form opened.
    std::optional<QList<ReadSheet>> cashRegisterOfApril()
    {
        S().G_D_CASH_RPT = 1;
        FRMSLR* f = openRegisterOnApril();
        EXPECT_NE(f, nullptr);
        if (!f)
            return std::nullopt;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(f->Command5));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        prompts.verifyDone();
        EXPECT_EQ(opened.size(), 1);
        if (opened.isEmpty())
            return std::nullopt;
        QString error;
        auto sheets = readXlsx(opened.last(), &error);
        EXPECT_TRUE(sheets.has_value()) << error.toStdString();
        return sheets;
    }
};

}  // namespace kesta::test
