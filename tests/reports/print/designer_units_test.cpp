// Units on the report designer's result column, through the report desk's keys: the result
// prints as the save stored it, so the value-with-unit setting alone decides whether the unit
// stands beside it, and the haemoglobin per-cent text carries its one unit.
#include "reports/load_fixture.h"

#include "common/FormNames.h"
#include "config/FRM_CONFO.h"
#include "data/Users.h"
#include "labtests/FRMNT.h"
#include "platform/report/ReportOutput.h"

#include <QGroupBox>

using namespace kesta;
using namespace kesta::test;

namespace {

// The grid of a single test loaded into an empty grid: heading, spacer, then the template.
constexpr int kHaemoglobin = 3;
constexpr int kHbPerCent = 4;
constexpr int kNeutrophils = 5;

class DesignerUnits : public ReportLoadFixture {
protected:
    void SetUp() override
    {
        ReportLoadFixture::SetUp();
        Forms().add(FRMNT::Name, [] { return new FRMNT; });
        setSetting("D_RPT_TY_RNTM", 0);
        setSetting("D_BL_CL", 0);
        setSetting("D_DUE_RPT", 0);
        setSetting("D_END_RPT", 0);
        setSetting("D_PRINT_MOD", "D");
        setSetting("D_MTHD_SHOW", 0);
        setSetting("D_FT_SZ", 10);
        setSetting("D_HB_P", 1);
        setSetting("D_HB_CNVF", 14.8);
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
                     .type = " ", .unit = "gm/dl", .style = "NHB"});
        addTemplate({.test = "CBC", .tsCode = "5", .tCode = 2, .description = "HB PER CENT", .type = " ",
                     .style = "HBC"});
        addTemplate({.test = "CBC", .tsCode = "5", .tCode = 3, .description = "NEUTROPHILS", .normal = "40 - 75",
                     .type = " ", .unit = "%", .style = "N"});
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

    // The texts printed on the detail row of a description after it, blank texts left out.
    static QStringList printedLine(const PageModel& m, const QString& description)
    {
        for (const Page& p : m.pages)
            for (const PageItem& it : p.items)
                if (it.section == 3 && it.text == description) {
                    QStringList out;
                    for (const PageItem& other : p.items)
                        if (other.section == 3 && other.row == it.row && !other.text.trimmed().isEmpty()
                            && other.text != description)
                            out << other.text;
                    return out;
                }
        return {};
    }

    QList<PageModel> printed;
};

TEST_F(DesignerUnits, TheResultPrintsAsSavedUnderTheValueWithUnitSetting)
{
    const struct {
        int valueWithUnit;
        QStringList haemoglobin, neutrophils;
    } cases[] = {
        {0, {"11.6  gm/dl    78.38 %", "12 - 16"}, {"60", "40 - 75"}},
        {1, {"11.6  gm/dl    78.38 %", "12 - 16"}, {"60 %", "40 - 75"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.valueWithUnit);
        setSetting("D_VL_UN", c.valueWithUnit);
        sql(QStringLiteral("DELETE FROM PER_DT"));
        FRMRP* f = openReportDeskOnBill("05/03/2024", "17");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->MF3->TextMatrix(kHaemoglobin, 1), "HAEMOGLOBIN");
        typeValue(f, kHaemoglobin, "11.6");
        // Enter on the per-cent row works the haemoglobin out in per cent of 14.8.
        f->MF3->setCell(kHbPerCent, 3);
        pressKey(Qt::Key_Return);
        ASSERT_EQ(f->MF3->TextMatrix(kHaemoglobin, 3), "11.6  gm/dl    78.38 %");
        typeValue(f, kNeutrophils, "60");

        const PageModel m = printAll(f);
        EXPECT_EQ(printedLine(m, "HAEMOGLOBIN"), c.haemoglobin);
        EXPECT_EQ(printedLine(m, "NEUTROPHILS"), c.neutrophils);
        f->close();
        flushDeletes();
    }
}

// A new folder prints the result with its unit; "VALUE WITH  UNIT" on the configuration form
// switches that off, and the next report prints the bare value.
TEST_F(DesignerUnits, ANewFolderPrintsTheUnitAndTheConfigurationFormSwitchesItOff)
{
    // The setting as the new folder's settings row holds it, as the main screen loads it.
    S().G_D_VL_UN = static_cast<int16_t>(column(QStringLiteral("SELECT D_VL_UN FROM RPTSS")).value(0).toInt());
    const auto printNeutrophils = [this] {
        sql(QStringLiteral("DELETE FROM PER_DT"));
        FRMRP* f = openReportDeskOnBill("05/03/2024", "17");
        EXPECT_NE(f, nullptr);
        if (!f)
            return QStringList();
        typeValue(f, kNeutrophils, "60");
        const QStringList line = printedLine(printAll(f), "NEUTROPHILS");
        f->close();
        flushDeletes();
        return line;
    };
    EXPECT_EQ(printNeutrophils(), (QStringList{"60 %", "40 - 75"}));

    G().LOGIN_USER_TYPE = users::SUADM;
    auto* config = qobject_cast<FRM_CONFO*>(Forms().show(forms::FRM_CONFO));
    ASSERT_NE(config, nullptr);
    showActive(config);
    QLineEdit* box = config->box(QStringLiteral("TXT_UN"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("1"));
    box->setFocus();
    pressKey(Qt::Key_A, Qt::ControlModifier);
    typeKeys(QStringLiteral("0"));
    pressKey(Qt::Key_Return);
    config->Command7->setFocus();
    prompts.expect(QStringLiteral("DATA UPDATED SUCESSFULLY"));
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    Forms().unload(forms::FRM_CONFO);
    EXPECT_EQ(column(QStringLiteral("SELECT D_VL_UN FROM RPTSS")), QStringList{"0"});
    EXPECT_EQ(printNeutrophils(), (QStringList{"60", "40 - 75"}));
}

}  // namespace
