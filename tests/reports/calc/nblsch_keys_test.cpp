// The NBLSCH row worked out by Enter on it at the report desk: a typed 0 or an empty NBIR
// adds nothing to the 100, and the result stands; without an NBFR there is none.
#include "reports/load_fixture.h"

using namespace kesta;
using namespace kesta::test;

namespace {

// The grid of a single test loaded into an empty grid: heading, spacer, then the template.
constexpr int kNbir = 3;
constexpr int kNbfr = 4;
constexpr int kNblsch = 5;

class NblschKeys : public ReportLoadFixture {
protected:
    void SetUp() override
    {
        ReportLoadFixture::SetUp();
        setSetting("D_BLD_SCH", 2);
        addTemplate({.test = "BLOOD SCH", .tsCode = "8", .tCode = 1, .description = "NBIR", .type = " ",
                     .style = "NBIR"});
        addTemplate({.test = "BLOOD SCH", .tsCode = "8", .tCode = 2, .description = "NBFR", .type = " ",
                     .style = "NBFR"});
        addTemplate({.test = "BLOOD SCH", .tsCode = "8", .tCode = 3, .description = "NBLSCH", .type = " ",
                     .style = "NBLSCH"});
        addSale({.billNo = 4, .ref = "17", .item = "BLOOD SCH", .tsCode = "8", .name = "ROHAN DAS", .title = "Mr. ",
                 .sex = "Yrs./M"});
    }
};

TEST_F(NblschKeys, EnterOnTheRowWorksItOutFromWhatWasTyped)
{
    const struct {
        const char *nbir, *nbfr, *shown;
    } cases[] = {{"30", "2", "65.0"}, {"0", "2", "50.0"}, {"", "4", "25.0"}, {"30", "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.nbir) + "/" + c.nbfr);
        FRMRP* f = openReportDeskOnBill("05/03/2024", "17");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->MF3->TextMatrix(kNblsch, 1), "NBLSCH");
        for (const auto& [row, value] : {std::pair{kNbir, c.nbir}, std::pair{kNbfr, c.nbfr}}) {
            if (!*value)
                continue;
            f->MF3->setFocus();
            f->MF3->setCell(row, 3);
            typeKeys(QString::fromLatin1(value));
            pressKey(Qt::Key_Return);
        }
        f->MF3->setFocus();
        f->MF3->setCell(kNblsch, 3);
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->MF3->TextMatrix(kNblsch, 3), QString::fromLatin1(c.shown));
        prompts.answer(QStringLiteral("DO WANT TO QUIT "), true);  // nothing of it is to be kept
        f->close();
        flushDeletes();
    }
}

}  // namespace
