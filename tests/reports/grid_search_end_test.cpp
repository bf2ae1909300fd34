// The report desk's line search (F5 in the result grid) stops at the grid's end marker: the
// marker row is no line of the report and is never found, whatever the text typed.
#include "reports/load_fixture.h"

using namespace kesta;
using namespace kesta::test;

namespace {

class GridSearchEnd : public ReportLoadFixture {
protected:
    FRMRP* openLoaded()
    {
        addPrintValue("PANEL", "PATHOLOGY");
        int t = 1;
        for (const char* d : {"HAEMOGLOBIN", "PLATELETS"})
            addTemplate({.test = "PANEL", .tsCode = "41", .tCode = t++, .description = QString::fromLatin1(d),
                         .type = " ", .style = "N", .method = "M", .reportName = "PATHOLOGY REPORT"});
        addSale({.billNo = 7, .ref = "17", .item = "PANEL", .tsCode = "41"});
        return openReportDeskOnBill("05/03/2024", "17");
    }
};

}  // namespace

TEST_F(GridSearchEnd, TheEndMarkerIsNeverFound)
{
    FRMRP* f = openLoaded();
    ASSERT_NE(f, nullptr);
    int endRow = -1;
    for (int r = 1; r < f->MF3->Rows(); ++r)
        if (f->MF3->TextMatrix(r, 1) == QLatin1String("END")) {
            endRow = r;
            break;
        }
    ASSERT_GT(endRow, 0);

    // No line of the bill begins with these texts; only the end marker does.
    for (const QString& text : {QStringLiteral("e"), QStringLiteral("EN"), QStringLiteral("end")}) {
        SCOPED_TRACE(text.toStdString());
        f->MF3->setFocus();
        f->MF3->setCell(1, 3);
        pressKey(Qt::Key_F5);
        ASSERT_EQ(QApplication::focusWidget(), f->txts);
        f->txts->setText(text);
        pressKey(Qt::Key_Return);
        // Not found: the box stays for another try, the grid stopped on the marker row.
        EXPECT_TRUE(f->txts->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), f->txts);
        EXPECT_EQ(f->MF3->Row(), endRow);
        EXPECT_EQ(f->MF3->Col(), 1);
    }

    // A line of the bill is still found.
    f->txts->setText("plat");
    pressKey(Qt::Key_Return);
    EXPECT_FALSE(f->txts->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->MF3);
    EXPECT_EQ(f->MF3->TextMatrix(f->MF3->Row(), 1), "PLATELETS");
    EXPECT_EQ(f->MF3->Col(), 2);
}
