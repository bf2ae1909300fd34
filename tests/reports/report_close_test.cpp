// Closing the report form's window while results are typed: asked as Esc asks.
#include "reports/load_fixture.h"

#include "platform/forms/VbEvents.h"

using namespace kesta;
using namespace kesta::test;

class ReportClosing : public ReportLoadFixture {
protected:
    FRMRP* openLoaded()
    {
        FRMRP* f = openReportDeskOnBill(QStringLiteral("05/03/2024"), QStringLiteral("17"));
        if (!f)
            return nullptr;
        EXPECT_TRUE(f->billLoaded());
        return f;
    }
};

TEST_F(ReportClosing, TheWindowAsksOnlyWhileResultsAreTyped)
{
    addPrintValue(QStringLiteral("HB"), QStringLiteral("PATHOLOGY"));
    addTemplate({.test = QStringLiteral("HB"), .tsCode = QStringLiteral("41"), .tCode = 1,
                 .description = QStringLiteral("HAEMOGLOBIN"), .normal = QStringLiteral("12-15"),
                 .type = QStringLiteral(" "), .unit = QStringLiteral("g/dl"), .style = QStringLiteral("N"),
                 .reportName = QStringLiteral("PATHOLOGY REPORT")});
    addSale({.billNo = 7, .ref = QStringLiteral("17"), .item = QStringLiteral("HB"), .tsCode = QStringLiteral("41")});

    // Loaded and nothing typed: the window closes without a question.
    FRMRP* f = openLoaded();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->outerWindow()->close());
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMRP::Name));

    f = openLoaded();
    ASSERT_NE(f, nullptr);
    int row = 0;
    for (int r = 1; r < f->MF3->Rows() && row == 0; ++r)
        if (f->MF3->TextMatrix(r, 1) == QLatin1String("HAEMOGLOBIN"))
            row = r;
    ASSERT_GT(row, 0);
    f->MF3->setFocus();
    f->MF3->setCell(row, 3);
    typeKeys(QStringLiteral("13"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->MF3->TextMatrix(row, 3), QStringLiteral("13"));
    prompts.answer(QStringLiteral("DO WANT TO QUIT "), false);
    EXPECT_FALSE(f->outerWindow()->close());
    flushDeletes();
    ASSERT_TRUE(Forms().isLoaded(FRMRP::Name));
    EXPECT_EQ(f->MF3->TextMatrix(row, 3), QStringLiteral("13"));
    prompts.answer(QStringLiteral("DO WANT TO QUIT "), true);
    EXPECT_TRUE(f->outerWindow()->close());
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMRP::Name));
}
