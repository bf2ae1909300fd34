#pragma once
// Fixture of the report-loading tests: the report form registered, the saved-result tables
// in the data file, and helpers that write bill lines, templates and saved results the way
// the bill screen, the test master and the report save store them.
#include "support/DeskTest.h"
#include "support/ReportDesk.h"

#include "common/FormNames.h"
#include "common/HandOver.h"
#include "common/Dates.h"
#include "common/Globals.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "data/Settings.h"
#include "labtests/FRMNT.h"
#include "platform/forms/VbForm.h"
#include "reports/general/FRMGN.h"
#include "platform/grid/FlexGrid.h"
#include "reports/FRMRP.h"
#include "reports/ReportLoad.h"
#include "reports/ReportLoadState.h"

#include <QApplication>
#include <functional>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>

#include <cmath>

namespace kesta::test {

// The three ways a user goes back to a box from the one after it: the Down arrow, Shift+Tab
// and a click.
struct WayBack {
    const char* how;
    std::function<void()> back;
};
inline QList<WayBack> waysBackTo(QWidget* box)
{
    return {{"Down", [] { pressKey(Qt::Key_Down); }},
            {"Shift+Tab", [] { pressKey(Qt::Key_Backtab, Qt::ShiftModifier); }},
            {"click", [box] { box->setFocus(Qt::MouseFocusReason); }}};
}

// One SALES line, with the header values a bill repeats on every line.
struct SaleLine {
    int billNo = 1;
    QDate date{2024, 3, 5};
    QString ref = QStringLiteral("17");
    int sl = 1;
    QString item;
    QString tsCode;
    QString tsType = QStringLiteral("Single");
    QString tCode = QStringLiteral("1");
    int group = 1;
    double dline = 1;
    QVariant gsCode = QStringLiteral(" ");
    QString remark = QStringLiteral(" ");
    QString name = QStringLiteral("ASHA RAO");
    QString title = QStringLiteral("Mrs. ");
    QString age = QStringLiteral("40");
    QString sex = QStringLiteral("Yrs./F");
    QString doctor = QStringLiteral("DR. MEHTA");
    QString inv = QStringLiteral("CBC, LFT");
    QString uhid = QStringLiteral(" ");
    QString mobile = QStringLiteral(" 9876543210");
    QVariant due = 0.0;
    // The line's rate and amount; none: the bill's whole gross stands on its first line.
    QVariant amount;
};

// One template line of TSDT.
struct Template {
    QString test;
    QString tsCode;
    int tCode = 1;
    QVariant description;
    QVariant value = QStringLiteral("");
    QVariant normal = QStringLiteral("");
    QVariant type = QStringLiteral("N");
    QVariant unit = QStringLiteral(" ");
    QVariant style = QStringLiteral("N");
    QVariant gsCode;
    QVariant groupCode = QStringLiteral("1");
    QVariant tsType = QStringLiteral("Single");
    QVariant method = QStringLiteral(" ");
    QVariant reportName = QStringLiteral(" ");
};

// One saved result of PER_DT.
struct Saved {
    int ref = 17;
    QDate date{2024, 3, 5};
    QString tsCode;
    int tCode = 1;
    QVariant value;
    QVariant method;
    QVariant flag;
    int billNo = 1;
    QVariant specimen;
    QVariant title;
    QVariant age;
    QVariant ageUnitSex;
    QVariant card;
};

class ReportLoadFixture : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        G().RDT_FLAG = -1;
        Forms().add(FRMRP::Name, [] { return new FRMRP; });
        standIns({QStringLiteral("FRMRPL")}, VbForm::Kind::MdiChild);
    }

    QSqlDatabase data() const { return programDb(); }

    // The general report form, with the test it reports on (GENERAL, test code 7) and that
    // test's two template lines.
    void addGeneralReport()
    {
        Forms().add(forms::FRMGN, [] { return new FRMGN; });
        sql(QStringLiteral("INSERT INTO TNMK (T_CODE, AKEY, TEST_NAME, DV, PV, RPT_TYPE) VALUES (7, 'G', 'GENERAL', "
                           "'GENERAL EXAMINATION', 'GENERAL', 'Descriptive')"));
        addTemplate({.test = "GENERAL", .tCode = 1, .description = "Colour", .style = " "});
        addTemplate({.test = "GENERAL", .tCode = 2, .description = "END", .style = " "});
    }

    void addSale(const SaleLine& l)
    {
        sql(QStringLiteral("INSERT INTO SALES (BILL_NO, BILL_DT, WT_NAME, SL, ITEM, QTY, RATE, AMOUNT, DR_NAME, "
                           "TS_CODE, GS_CODE, TS_TYPE, RPT_REM, T_CODE, USER_NAME, USER_PASS, USER_TYPE, TIME, "
                           "DREF, S_NAME, AGE, SEX, DUE_AMT, TOT_AMT, DISCOUNT, DLINE, TEST_GROUP_CODE, DINV, DUHID, "
                           "DMBN) "
                           "VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, 'DESK', '', 'SADM', '10:35:12', "
                           "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {l.billNo, isoDate(l.date), l.name, l.sl, l.item, lineAmount(l), lineAmount(l), l.doctor, l.tsCode,
             l.gsCode, l.tsType, l.remark, l.tCode, l.ref, l.title, l.age, l.sex, l.due, gross(l.due),
             discount(l.due), l.dline, l.group, l.inv, l.uhid, l.mobile});
    }
    // Nothing was paid on these bills: the gross less the discount is the due. The gross is a
    // whole amount, as bills store it; a due with a fraction comes from the discount. Unless a
    // line is given its own amount, the first line carries the whole gross and the others are
    // billed at nothing, so the lines add up to the gross however many a bill has.
    static double lineAmount(const SaleLine& l)
    {
        if (!l.amount.isNull())
            return l.amount.toDouble();
        return l.sl == 1 ? gross(l.due).toDouble() : 0.0;
    }
    static QVariant gross(const QVariant& due) { return due.isNull() ? QVariant() : QVariant(std::ceil(due.toDouble())); }
    static QVariant discount(const QVariant& due)
    {
        return due.isNull() ? QVariant() : QVariant(std::ceil(due.toDouble()) - due.toDouble());
    }
    void addTemplate(const Template& t)
    {
        sql(QStringLiteral("INSERT INTO TSDT (TEST_NAME, DESCRIPTION, TEST_V, NORMAL_R, T_TYPE, T_CODE, f_type, "
                           "S_TYPE, TS_CODE, GS_CODE, PRICE, TS_TYPE, TEST_GROUP_CODE, DMETHOD, RPT_NM) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?)"),
            {t.test, t.description, t.value, t.normal, t.type, t.tCode, t.unit, t.style, t.tsCode, t.gsCode, t.tsType,
             t.groupCode, t.method, t.reportName});
    }
    void addPrintValue(const QString& test, const QVariant& pv)
    {
        sql(QStringLiteral("INSERT INTO TNMK (TEST_NAME, PV) VALUES (?, ?)"), {test, pv});
    }
    void addSaved(const Saved& s)
    {
        sql(QStringLiteral("INSERT INTO PER_DT (REF_NO, REC_DT, TS_CODE, T_CODE, TEST_V, DMETHOD, D_BL_YN, BILL_NO, "
                           "SPECI, S_NAME, AGE, L_AGE, DCARD) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {s.ref, isoDate(s.date), s.tsCode, s.tCode, s.value, s.method, s.flag, s.billNo, s.specimen, s.title,
             s.age, s.ageUnitSex, s.card});
    }
    void addNotes(const QString& table, const QString& keyColumn, const QVariant& key, const QString& first)
    {
        sql(QStringLiteral("INSERT INTO %1 (%2, DNT1, DNT2) VALUES (?, ?, 'second line')").arg(table, keyColumn),
            {key, first});
    }

    // The grid rows a bill loads, as the pure load builds them.
    reports::LoadedBill load(const QString& ref, const QString& date = QStringLiteral("05/03/2024"),
                             const QString& testName = {})
    {
        return reports::loadBill(data(), ref, date, testName);
    }

    // Opens the report form as the main screen does and makes its window active.
    FRMRP* openForm() { return openReportDesk(); }
};

// A grid row written as its 15 cells; cell 0 is the row number.
inline QStringList cellsOf(const FlexGrid* g, int r)
{
    QStringList out;
    for (int c = 0; c < g->Cols(); ++c)
        out << g->TextMatrix(r, c);
    return out;
}

inline QStringList cellsOf(const reports::GridRow& row)
{
    QStringList out;
    for (const QString& c : row.cells)
        out << c;
    return out;
}

}  // namespace kesta::test
