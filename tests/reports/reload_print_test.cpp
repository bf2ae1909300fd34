// A bill printed, loaded again and printed again: the grid and the printed report are the
// same both times. A sub-heading inside a test (a line coded Y) keeps nothing beside it, and
// the line under it keeps its own method and out-of-range mark.
#include "reports/load_fixture.h"

#include "labtests/FRMNT.h"
#include "platform/report/ReportOutput.h"

#include <QGroupBox>

using namespace kesta;
using namespace kesta::test;

namespace {

// The grid of a single test loaded into an empty grid: heading, spacer, then the template.
constexpr int kHaemoglobin = 3;
constexpr int kDifferential = 4;
constexpr int kNeutrophils = 5;
constexpr int kLymphocytes = 6;

}  // namespace

class ReportReloadPrint : public ReportLoadFixture {
protected:
    void SetUp() override
    {
        ReportLoadFixture::SetUp();
        Forms().add(FRMNT::Name, [] { return new FRMNT; });
        setSetting("D_RPT_TY_RNTM", 0);
        setSetting("D_BL_CL", 0);
        setSetting("D_DUE_RPT", 0);
        setSetting("D_END_RPT", 0);
        setSetting("D_PRINT_MOD", "L");
        setSetting("D_MTHD_SHOW", 1);
        setSetting("D_VL_UN", 0);
        setSetting("D_BG", 0);
        setSetting("D_RPT_TY", 0);
        setSetting("d_kot_printer", "");
        reportoutput::setSystemPrinters(reportoutput::SystemPrinters{{"REPORT-Q"}, "REPORT-Q"});
        reportoutput::setPrintSink([this](const PageModel& m, const QString& printer) {
            printed.append(m);
            PrintResult r;
            r.ok = !m.pages.isEmpty();
            r.printer = printer;
            r.pages = int(m.pages.size());
            return r;
        });

        addTemplate({.test = "CBC", .tsCode = "5", .tCode = 1, .description = "HAEMOGLOBIN", .normal = "12 - 16",
                     .type = " ", .unit = "g/dl", .style = "N", .method = "Colorimetry"});
        addTemplate({.test = "CBC", .tsCode = "5", .tCode = 2, .description = "DIFFERENTIAL COUNT", .type = " ",
                     .style = "Y"});
        addTemplate({.test = "CBC", .tsCode = "5", .tCode = 3, .description = "NEUTROPHILS", .normal = "40 - 75",
                     .type = " ", .unit = "%", .style = "N", .method = "Microscopy"});
        addTemplate({.test = "CBC", .tsCode = "5", .tCode = 4, .description = "LYMPHOCYTES", .normal = "20 - 45",
                     .type = " ", .unit = "%", .style = "N", .method = "Microscopy"});
        addSale({.billNo = 4, .ref = "17", .item = "CBC", .tsCode = "5", .name = "ROHAN DAS", .title = "Mr. ",
                 .sex = "Yrs./M"});
    }
    void TearDown() override
    {
        reportoutput::setPrintSink({});
        reportoutput::setSystemPrinters(std::nullopt);
        ReportLoadFixture::TearDown();
    }

    void typeValue(FRMRP* f, int row, const char* value)
    {
        f->MF3->setFocus();
        f->MF3->setCell(row, 3);
        typeKeys(value);
        pressKey(Qt::Key_Return);
        ASSERT_EQ(f->MF3->TextMatrix(row, 3), QString::fromUtf8(value));
    }

    // PRINT, every test chosen, OK: the page printed.
    PageModel printAll(FRMRP* f)
    {
        f->MF3->setFocus();
        pressKey(Qt::Key_F10);
        EXPECT_EQ(QApplication::focusWidget(), f->Command1);
        pressKey(Qt::Key_Return);
        EXPECT_TRUE(f->Frame1->isVisible());
        for (int i = 0; i < f->RLIST->count(); ++i)
            f->RLIST->item(i)->setSelected(true);
        const qsizetype before = printed.size();
        f->CMDOK->click();
        EXPECT_EQ(printed.size(), before + 1);
        return printed.isEmpty() ? PageModel{} : printed.last();
    }

    // Every grid row down to the end marker: cells 1 to 14 and whether the value is marked.
    static QStringList gridRows(FRMRP* f)
    {
        QStringList out;
        for (int r = 1; r < f->MF3->Rows(); ++r) {
            QStringList cells = cellsOf(f->MF3, r).mid(1);
            cells << (f->MF3->CellFontBold(r, 3) ? QStringLiteral("marked") : QStringLiteral("plain"));
            out << cells.join(QLatin1Char('|'));
            if (f->MF3->TextMatrix(r, 1) == QLatin1String("END"))
                break;
        }
        return out;
    }

    // The printed line of a description: the texts of its detail row, "control=text", blank
    // texts left out.
    static QStringList printedLine(const PageModel& m, const QString& description)
    {
        for (const Page& p : m.pages)
            for (const PageItem& it : p.items)
                if (it.section == 3 && it.text == description) {
                    QStringList out;
                    for (const PageItem& other : p.items)
                        if (other.section == 3 && other.row == it.row && !other.text.trimmed().isEmpty())
                            out << other.control + QLatin1Char('=') + other.text;
                    return out;
                }
        return {};
    }

    QList<PageModel> printed;
};

TEST_F(ReportReloadPrint, ASubHeadingPrintsAloneBeforeAndAfterTheBillIsLoadedAgain)
{
    const QStringList heading = {"TXTDESC=DIFFERENTIAL COUNT"};
    const struct {
        const char* what;
        QList<std::pair<int, const char*>> values;
        const char* firstUnder;      // the first printed line under the sub-heading
        QStringList firstUnderLine;  // and how it prints
    } cases[] = {
        // Both values lie outside their ranges, so both are marked.
        {"every line under the sub-heading filled",
         {{kHaemoglobin, "13.5"}, {kNeutrophils, "80"}, {kLymphocytes, "18"}},
         "NEUTROPHILS",
         {"TXTDESC=NEUTROPHILS", "TXTVAL=80", "TXTABN=*", "TXTUNIT=%", "TXTNV=40 - 75", "TXTMETH=Microscopy"}},
        // The sub-heading is then kept under the number of the empty line between them.
        {"the line under the sub-heading left empty",
         {{kHaemoglobin, "13.5"}, {kLymphocytes, "18"}},
         "LYMPHOCYTES",
         {"TXTDESC=LYMPHOCYTES", "TXTVAL=18", "TXTABN=*", "TXTUNIT=%", "TXTNV=20 - 45", "TXTMETH=Microscopy"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sql(QStringLiteral("DELETE FROM PER_DT"));
        FRMRP* f = openReportDeskOnBill("05/03/2024", "17");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->MF3->TextMatrix(kDifferential, 1), "DIFFERENTIAL COUNT");
        ASSERT_EQ(f->MF3->TextMatrix(kNeutrophils, 1), "NEUTROPHILS");
        for (const auto& [row, value] : c.values)
            typeValue(f, row, value);
        const QStringList typed = gridRows(f);

        const PageModel first = printAll(f);
        EXPECT_EQ(printedLine(first, "DIFFERENTIAL COUNT"), heading);
        EXPECT_EQ(printedLine(first, c.firstUnder), c.firstUnderLine);

        // The bill loaded again shows the grid as it was printed: the sub-heading and the
        // empty lines without the method, value or mark of a line under them.
        loadBillByKeys(f, "05/03/2024", "17");
        ASSERT_EQ(f->MF3->TextMatrix(kDifferential, 1), "DIFFERENTIAL COUNT");
        EXPECT_EQ(gridRows(f), typed);

        const PageModel second = printAll(f);
        EXPECT_EQ(printedLine(second, "DIFFERENTIAL COUNT"), heading);
        EXPECT_EQ(printedLine(second, c.firstUnder), c.firstUnderLine);
        f->close();
        flushDeletes();
    }
}
