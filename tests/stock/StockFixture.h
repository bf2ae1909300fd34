#pragma once
// One small book of purchases, bills, formulations and issues that every stock register is
// checked against, with the figures worked by hand in the tests.
//
// Range: 01/04/2024 to 30/04/2024.
// Raw materials (SCHEEMR): 1 SUGAR (KG, price 12, minimum 12), 2 SALT (no minimum),
//   3 Rice (KG, price 40, minimum 20).
// Purchases (PUR): SUGAR 10 for 100 on 10/03 (before), 10 for 120 on 01/04 (first day);
//   Rice 12.5 for 500 on 30/04 (last day); SALT 4 for 40 on 01/05 (after the range).
// Formulation (frmu): 1 GLUCOSE uses 2 SUGAR.
// Bills (the name on the lines): 1 on 15/03 (GLUCOSE x3, RAVI), 2 on 30/04 (GLUCOSE x2 for
//   300, RAVI), 3 on 10/04 cancelled (GLUCOSE x5 for 750, RAVI), 4 on 20/04 (LIPID x1 for 150,
//   ANIL). Waiter names (WTM): RAVI, ANIL, MOHAN.
// Issues (RMOUT): SUGAR 6 on 20/03, 4 on 15/04.
// Item master (SCHEEM, PGP): group TESTS with GLUCOSE (code 7, price 150) and LIPID (code 8,
//   price 150).
// Purchase bills (DPUR): 1 on 01/04 gross 220, discount 20, service 10, net 210.
#include "support/DeskTest.h"

#include "stock/StockRegisters.h"

namespace kesta::test {

class StockBook : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        const auto material = [this](const char* code, const char* name, const char* unit, double price,
                                     const QVariant& minimum) {
            sql(QStringLiteral("INSERT INTO SCHEEMR (SG_CODE, SG_NAME, GR_NAME, PRICE, TAX, OD_QTY) VALUES (?,?,?,?,0,?)"),
                {QString::fromLatin1(code), QString::fromLatin1(name), QString::fromLatin1(unit), price, minimum});
        };
        material("1", "SUGAR", "KG", 12, 12);
        material("2", "SALT", "", 5, QVariant());
        material("3", "Rice", "KG", 40, 20);
        const auto bought = [this](int bill, const char* day, const char* item, double qty, double amount) {
            sql(QStringLiteral("INSERT INTO PUR (BILL_NO, BILL_DT, ITEM, QTY, RATE, AMOUNT) VALUES (?,?,?,?,?,?)"),
                {bill, QString::fromLatin1(day), QString::fromLatin1(item), qty, amount / qty, amount});
        };
        bought(1, "2024-03-10", "SUGAR", 10, 100);
        bought(2, "2024-04-01", "sugar", 10, 120);  // names match whatever their letter case
        bought(3, "2024-04-30", "Rice", 12.5, 500);
        bought(4, "2024-05-01", "SALT", 4, 40);
        sql(QStringLiteral("INSERT INTO frmu (item, qty, UNIT, rm_name, rm_qty, rm_RATE, rm_amount, rm_unIT) "
                           "VALUES ('GLUCOSE', '1', 'TEST', 'SUGAR', '2', '12', '24', 'KG')"));
        const auto line = [this](int bill, const char* day, const char* item, double qty, double amount,
                                 const char* person, const char* remark) {
            sql(QStringLiteral("INSERT INTO SALES (BILL_NO, BILL_DT, WT_NAME, SL, ITEM, QTY, RATE, AMOUNT, RPT_REM) "
                               "VALUES (?,?,?,1,?,?,?,?,?)"),
                {bill, QString::fromLatin1(day), QString::fromLatin1(person), QString::fromLatin1(item), qty,
                 amount / qty, amount, QString::fromLatin1(remark)});
        };
        line(1, "2024-03-15", "GLUCOSE", 3, 450, "RAVI", "");
        line(2, "2024-04-30", "GLUCOSE", 2, 300, "RAVI", "");
        line(3, "2024-04-10", "GLUCOSE", 5, 750, "RAVI", "CANCELLED");
        line(4, "2024-04-20", "LIPID", 1, 150, "ANIL", "");
        const auto bill = [this](int no, const char* day, double gross, double discount, double net) {
            sql(QStringLiteral("INSERT INTO DSALE (BILL_NO, BILL_DT, NAME, GROSS, DISCOUNT, NET_AMOUNT, PAYMENT) "
                               "VALUES (?,?,'PATIENT',?,?,?,?)"),
                {no, QString::fromLatin1(day), gross, discount, net, net});
        };
        bill(1, "2024-03-15", 450, 0, 450);
        bill(2, "2024-04-30", 1000, 100, 900);
        bill(3, "2024-04-10", 750, 0, 750);
        bill(4, "2024-04-01", 150, 0, 150);
        sql(QStringLiteral("INSERT INTO RMOUT (BILL_DT, ITEM, QTY, AMOUNT) VALUES ('2024-03-20', 'SUGAR', 6, 60), "
                           "('2024-04-15', 'SUGAR', 4, 48)"));
        sql(QStringLiteral("INSERT INTO PGP (GR_NAME) VALUES ('TESTS')"));
        sql(QStringLiteral("INSERT INTO SCHEEM (SG_CODE, SG_NAME, GR_NAME, PRICE) VALUES ('7', 'GLUCOSE', 'TESTS', 150), "
                           "('8', 'LIPID', 'TESTS', 150)"));
        sql(QStringLiteral("INSERT INTO WTM (WT_NAME) VALUES ('RAVI'), ('ANIL'), ('MOHAN')"));
        sql(QStringLiteral("INSERT INTO DPUR (BILL_NO, BILL_DT, WT_NAME, GROSS, DISCOUNT, SV_AMT, NET_AMOUNT) "
                           "VALUES (1, '2024-04-01', 'SUPPLIER', 220, 20, 10, 210)"));
    }

    static stock::RegisterRun april(double percent = 100)
    {
        stock::RegisterRun r;
        r.from = QDate(2024, 4, 1);
        r.to = QDate(2024, 4, 30);
        r.fromText = QStringLiteral("01/04/2024");
        r.toText = QStringLiteral("30/04/2024");
        r.percent = percent;
        return r;
    }
};

}  // namespace kesta::test
