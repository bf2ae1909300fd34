#pragma once
// The report desk of the older edition (kesta_sms) on its own database layout: templates
// without a report name, the same bill lines and saved results as the newer edition's desk.
#include "reports/load_fixture.h"

namespace kesta::test {

class OlderDeskFixture : public ReportLoadFixture {
protected:
    Edition edition() const override { return Edition::Sms; }

    // A template line as the older test master stores it: no report-name column.
    void addOlderTemplate(const Template& t)
    {
        sql(QStringLiteral("INSERT INTO TSDT (TEST_NAME, DESCRIPTION, TEST_V, NORMAL_R, T_TYPE, T_CODE, f_type, "
                           "S_TYPE, TS_CODE, GS_CODE, PRICE, TS_TYPE, TEST_GROUP_CODE, DMETHOD) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?)"),
            {t.test, t.description, t.value, t.normal, t.type, t.tCode, t.unit, t.style, t.tsCode, t.gsCode, t.tsType,
             t.groupCode, t.method});
    }

    // One bill (no. 1, ref 17 of 05/03/2024) with a single test of three lines coded by `codes`.
    void addOneTestBill(const QStringList& codes, const QString& tsCode = QStringLiteral("12"))
    {
        addSale({.item = QStringLiteral("LFT"), .tsCode = tsCode});
        addPrintValue(QStringLiteral("LFT"), QStringLiteral("BIOCHEMISTRY"));
        int t = 1;
        for (const QString& c : codes)
            addOlderTemplate({.test = QStringLiteral("LFT"), .tsCode = tsCode, .tCode = t++,
                              .description = QStringLiteral("LINE ") + c, .normal = QStringLiteral("1-2"),
                              .type = QStringLiteral(" "),
                              .style = c});
    }
};

}  // namespace kesta::test
