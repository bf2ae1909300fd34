#pragma once
// Fixture of the report list tests: the report form and the report list registered, bill
// lines written as the bill save writes them and saved results with the columns the list
// reads, and stand-ins of the general and histopathology forms that record the bill they
// were opened on.
#include "reports/load_fixture.h"

#include "reports/FRMRPL.h"
#include "reports/OpensOnBill.h"
#include "reports/list/ReportList.h"

#include <QDate>

namespace kesta::test {

// A report form that can be opened on a bill and only remembers on which.
class BillFormDouble : public VbForm, public OpensOnBill {
public:
    explicit BillFormDouble(const QString& name) : VbForm(name, Kind::MdiChild) {}
    bool openOnBill(const QString& ref, const QDate& billDate) override
    {
        opened().append({formName(), ref, billDate});
        return true;
    }
    struct Opening {
        QString form;
        QString ref;
        QDate date;
        bool operator==(const Opening&) const = default;
    };
    static QList<Opening>& opened()
    {
        static QList<Opening> list;
        return list;
    }
};

inline void PrintTo(const BillFormDouble::Opening& o, std::ostream* os)
{
    *os << o.form.toStdString() << " ref " << o.ref.toStdString() << " on " << o.date.toString(Qt::ISODate).toStdString();
}

// One saved result line as the report save writes it.
struct Result {
    int ref = 17;
    QDate date{2024, 3, 5};
    int billNo = 1;
    QString name = QStringLiteral("ASHA RAO");
    QString test;
    QString tsCode;
    int tCode = 1;
    QString inv = QStringLiteral("CBC, LFT");
};

class ReportListFixture : public ReportLoadFixture {
protected:
    void SetUp() override
    {
        ReportLoadFixture::SetUp();
        Forms().add(FRMRPL::Name, [] { return new FRMRPL; });
        for (const QString& name : {QStringLiteral("FRMGN"), QStringLiteral("FRMHIST")})
            Forms().add(name, [name] { return new BillFormDouble(name); });
        BillFormDouble::opened().clear();
    }

    void addResult(const Result& r)
    {
        sql(QStringLiteral("INSERT INTO PER_DT (REF_NO, REC_DT, P_NAME, INV, TEST_NAME, TS_CODE, T_CODE, TEST_V, "
                           "USER_NAME, TIME, BILL_NO) VALUES (?, ?, ?, ?, ?, ?, ?, '1', 'LABDESK', '11:00:00', ?)"),
            {r.ref, isoDate(r.date), r.name, r.inv, r.test, r.tsCode, r.tCode, r.billNo});
    }

    // A bill of one or more tests (one SALES line each).
    void addBill(int billNo, const QString& ref, QDate date, const QString& name, const QString& mobile,
                 const QStringList& items)
    {
        int sl = 1;
        for (const QString& item : items)
            addSale({.billNo = billNo, .date = date, .ref = ref, .sl = sl++, .item = item, .tsCode = QStringLiteral("1"),
                     .name = name, .mobile = mobile, .amount = 100});
    }

    int count(const QString& table, int billNo)
    {
        return column(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BILL_NO = ?").arg(table), {billNo}).value(0).toInt();
    }

    FRMRPL* openList()
    {
        auto* f = qobject_cast<FRMRPL*>(Forms().show(FRMRPL::Name));
        EXPECT_NE(f, nullptr);
        if (f)
            showActive(f);
        return f;
    }
};

}  // namespace kesta::test
