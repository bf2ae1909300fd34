// The report form's print choice on the named print layouts, its questions and keys, and the
// notice buttons beside the grid.
#include "reports/load_fixture.h"
#include "support/BillChanges.h"
#include "support/RecordingPrompter.h"
#include "support/Retype.h"
#include "support/TestServer.h"

#include "billing/BillCancel.h"
#include "billing/FRMBILL.h"
#include "billing/StoredBill.h"
#include "common/AppPaths.h"
#include "platform/forms/VbEvents.h"
#include "reports/printlayout/PrintChoice.h"
#include "reports/save/ReportNotice.h"
#include "platform/report/ReportPreview.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QToolButton>

using namespace kesta;
using namespace kesta::test;

namespace {

constexpr int kHaemoglobin = 3;

}  // namespace

class ReportPrintChoice : public ReportLoadFixture {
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
        setSetting("D_MTHD_SHOW", 0);
        setSetting("D_BG", 0);
        setSetting("D_RPT_TY", 0);
        setSetting("d_kot_printer", "");
    }

    // A bill of two tests: CBC (code 5) and ESR (code 9), each of one result line.
    FRMRP* openBill()
    {
        addTemplate({.test = "CBC", .tsCode = "5", .tCode = 1, .description = "HAEMOGLOBIN", .normal = "12 - 16",
                     .type = " ", .unit = "g/dl", .style = "N", .reportName = "HAEMATOLOGY"});
        addTemplate({.test = "ESR", .tsCode = "9", .tCode = 1, .description = "ESR", .normal = "0 - 20",
                     .type = " ", .unit = "mm", .style = "N", .reportName = "HAEMATOLOGY"});
        addSale({.billNo = 4, .ref = "17", .sl = 1, .item = "CBC", .tsCode = "5", .name = "ROHAN DAS",
                 .title = "Mr. ", .sex = "Yrs./M"});
        addSale({.billNo = 4, .ref = "17", .sl = 2, .item = "ESR", .tsCode = "9", .name = "ROHAN DAS",
                 .title = "Mr. ", .sex = "Yrs./M"});
        // Another day's bill under the same reference number.
        addSale({.billNo = 2, .date = QDate(2024, 3, 4), .ref = "17", .item = "CBC", .tsCode = "5"});
        FRMRP* f = openReportDeskOnBill("05/03/2024", "17");
        if (!f)
            return nullptr;
        EXPECT_EQ(f->MF3->TextMatrix(kHaemoglobin, 1), "HAEMOGLOBIN");
        f->MF3->setFocus();
        f->MF3->setCell(kHaemoglobin, 3);
        typeKeys("13.5");
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->MF3->TextMatrix(kHaemoglobin, 3), "13.5");
        return f;
    }

    static void pressOn(QWidget* w, Qt::Key key)
    {
        w->setFocus();
        pressKey(key);
    }
    static void chooseAll(FRMRP* f)
    {
        for (int i = 0; i < f->RLIST->count(); ++i)
            f->RLIST->item(i)->setSelected(false);
        f->XMD_SEL->click();
    }
    QStringList marks(int billNo)
    {
        return column("SELECT RPT_REM FROM SALES WHERE BILL_NO = ? ORDER BY SL", {billNo});
    }
};

TEST_F(ReportPrintChoice, OkPrintsOnTheLayoutAndMarksOnlyThisBillsLines)
{
    FRMRP* f = openBill();
    ASSERT_NE(f, nullptr);
    f->MF3->setFocus();
    pressKey(Qt::Key_F10);
    ASSERT_EQ(QApplication::focusWidget(), f->Command1);
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(f->Frame1->isVisible());
    // PRINT keeps the investigation box; the rows keep the group order the save gave them.
    EXPECT_EQ(f->TXTINV->text(), "CBC, LFT");
    ASSERT_EQ(f->RLIST->count(), 2);
    chooseAll(f);

    RecordingPrompter log(true);
    Prompter::install(&log);
    pressOn(f->CMDOK, Qt::Key_Space);
    Prompter::install(&prompts);
    ASSERT_EQ(log.shown.size(), 1) << log.shown.join('/').toStdString();
    const QString prefix = QStringLiteral("NO PRINTER FOUND: THE PRINT IS SAVED AS ");
    ASSERT_TRUE(log.shown.at(0).startsWith(prefix)) << log.shown.at(0).toStdString();
    const QFileInfo pdf(log.shown.at(0).mid(prefix.size()));
    EXPECT_TRUE(pdf.exists());
    EXPECT_EQ(pdf.absolutePath(), QFileInfo(AppPaths::printsDir()).absoluteFilePath());
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf.absoluteFilePath(), QStringLiteral("-")});
        p.waitForFinished(30000);
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(text.contains("ROHAN DAS")) << text.toStdString();
        EXPECT_TRUE(text.contains("13.5")) << text.toStdString();
    }
    EXPECT_EQ(f->TXTINV->text(), "CBC ,ESR ");
    EXPECT_EQ(marks(4), (QStringList{reports::kPrintedMark, reports::kPrintedMark}));
    // The other day's bill of the same number is not touched.
    EXPECT_EQ(marks(2), QStringList{" "});
    EXPECT_FALSE(f->Frame1->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->TXTRDT);
}

TEST_F(ReportPrintChoice, HeaderAnswerChangesThePaperInMemoryOnly)
{
    setSetting("D_RPT_TY_RNTM", 1);
    setSetting("D_BL_CL", 1);
    setSetting("D_DUE_RPT", 0);
    FRMRP* f = openBill();
    ASSERT_NE(f, nullptr);
    f->BILL_DUE = 15000;
    f->MF3->setFocus();
    pressKey(Qt::Key_F11);
    ASSERT_EQ(QApplication::focusWidget(), f->Command6);
    f->Command6->click();
    ASSERT_TRUE(f->Frame1->isVisible());
    chooseAll(f);

    // Both questions come before the dues rule; No to the header means letterhead paper.
    prompts.answer(reports::kPrintWithHeader, false);
    prompts.answer(reports::kColourPrint, true);
    prompts.expect(QStringLiteral("YOUR REPORT IS PENDING CLEAR DUES  Rs./ 150"));
    pressOn(f->CMDOK, Qt::Key_Space);
    prompts.verifyDone();
    EXPECT_EQ(S().G_D_RPT_TY, 1);
    EXPECT_FALSE(f->PLAIN_PRINT_FLAG);
    EXPECT_EQ(column("SELECT D_RPT_TY FROM RPTSS"), QStringList{"0"});
    // Nothing printed: the choice closes over the results.
    EXPECT_FALSE(f->Frame1->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->MF3);
    EXPECT_EQ(marks(4), (QStringList{" ", " "}));
    EXPECT_EQ(column("SELECT COUNT(*) FROM TEMP_DT_PRINT"), QStringList{"0"});
}

TEST_F(ReportPrintChoice, DescriptiveWithoutItsLayoutTellsWhyAndMarksNothing)
{
    setSetting("D_RPT_DES", 1);
    FRMRP* f = openBill();
    ASSERT_NE(f, nullptr);
    f->Command1->click();
    ASSERT_TRUE(f->Frame1->isVisible());
    f->RLIST->item(0)->setSelected(true);
    RecordingPrompter log(true);
    Prompter::install(&log);
    f->CMD_R_C->click();
    Prompter::install(&prompts);
    // The test's report name picks the layout, which this lab does not have.
    ASSERT_EQ(log.shown.size(), 1) << log.shown.join('/').toStdString();
    EXPECT_TRUE(log.shown.at(0).contains("HAEMATOLOGY")) << log.shown.at(0).toStdString();
    EXPECT_TRUE(f->DESCRIPTIVE_FLAG);
    EXPECT_EQ(f->DES_RPT_NAME, "HAEMATOLOGY");
    EXPECT_EQ(marks(4), (QStringList{" ", " "}));
    EXPECT_FALSE(f->Frame1->isVisible());
}

// Each descriptive print takes its layout from the tests it prints: a test whose rows name no
// layout is not printed on the one the test before it used. Only a print with no rows at all
// keeps the name of the last one.
TEST_F(ReportPrintChoice, DescriptiveLayoutIsTheTestsOwnEveryTime)
{
    addTemplate({.test = "LFT", .tsCode = "5", .tCode = 1, .description = "BILIRUBIN", .normal = "0.2 - 1.2",
                 .type = " ", .unit = "mg/dl", .style = "N", .reportName = "RPTBIO"});
    addTemplate({.test = "WIDAL", .tsCode = "9", .tCode = 1, .description = "TYPHI O", .normal = "< 1:80",
                 .type = " ", .unit = " ", .style = "N", .reportName = " "});
    addSale({.billNo = 4, .sl = 1, .item = "LFT", .tsCode = "5", .name = "ROHAN DAS"});
    addSale({.billNo = 4, .sl = 2, .item = "WIDAL", .tsCode = "9", .name = "ROHAN DAS"});
    FRMRP* f = openReportDeskOnBill("05/03/2024", "17");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->RLIST->count(), 2);
    // A result on each test's line, so that each test has rows to print.
    for (int row : {3, 8}) {
        f->MF3->setFocus();
        f->MF3->setCell(row, 3);
        typeKeys("4");
        pressKey(Qt::Key_Return);
    }
    const auto descriptive = [&](int entry) {
        f->Command1->click();
        EXPECT_TRUE(f->Frame1->isVisible());
        for (int i = 0; i < f->RLIST->count(); ++i)
            f->RLIST->item(i)->setSelected(i == entry);
        RecordingPrompter log(true);
        Prompter::install(&log);
        f->CMD_R_C->click();
        Prompter::install(&prompts);
        EXPECT_EQ(log.shown.size(), 1) << log.shown.join('/').toStdString();
        return log.shown.value(0);
    };

    const QString printed = descriptive(0);
    EXPECT_TRUE(printed.startsWith("NO PRINTER FOUND") && printed.contains("RPTBIO_B")) << printed.toStdString();
    EXPECT_EQ(f->DES_RPT_NAME, "RPTBIO");
    EXPECT_EQ(marks(4), (QStringList{reports::kPrintedMark, " "}));

    EXPECT_EQ(descriptive(1), "NO PRINT LAYOUT FITS THIS REPORT");
    EXPECT_EQ(f->DES_RPT_NAME.trimmed(), "");
    EXPECT_EQ(marks(4), (QStringList{reports::kPrintedMark, " "}));

    // Nothing chosen: no rows, and the last layout's name stays.
    f->DES_RPT_NAME = QStringLiteral("RPTBIO");
    EXPECT_EQ(descriptive(-1), "NOTHING TO PRINT");
    EXPECT_EQ(f->DES_RPT_NAME, "RPTBIO");
}

TEST_F(ReportPrintChoice, EscOnTheChoiceAsksToQuit)
{
    FRMRP* f = openBill();
    ASSERT_NE(f, nullptr);
    f->Command1->click();
    for (QWidget* w : std::initializer_list<QWidget*>{f->RLIST, f->CMDOK, f->Command6}) {
        prompts.answer(QStringLiteral("DO WANT TO QUIT "), false);
        pressOn(w, Qt::Key_Escape);
        prompts.verifyDone();
        EXPECT_FALSE(f->isUnloading());
    }
}

TEST_F(ReportPrintChoice, NoticeButtons)
{
    FRMRP* f = openBill();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->TXT_MSG->toPlainText().isEmpty());
    f->cmd_clear->click();
    EXPECT_TRUE(f->TXT_MSG->toPlainText().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), f->TXT_MSG);

    // A number that is not ten digits is refused before anything is sent; SEND stays usable.
    f->txtmob->setText("98765");
    prompts.expect(reports::kMobileNotCorrect);
    f->SEND->click();
    prompts.verifyDone();
    EXPECT_TRUE(f->SEND->isEnabled());
}

TEST_F(ReportPrintChoice, PreviewStampsTheGroupNamesAndPrintDoesNot)
{
    sql("INSERT INTO TMGP (TEST_GROUP_CODE, TEST_GROUP_PRINT_NAME, TEST_GROUP_SL) VALUES (1, 'HAEMATOLOGY DEPT', 7)");
    FRMRP* f = openBill();
    ASSERT_NE(f, nullptr);
    const QString groups = QStringLiteral("SELECT DISTINCT TEST_GROUP || '/' || TEST_GROUP_SL FROM TEMP_DT");
    f->Command1->click();
    EXPECT_EQ(column(groups), QStringList{" /1"});
    f->Command6->click();
    EXPECT_EQ(column(groups), QStringList{"HAEMATOLOGY DEPT/7"});
    EXPECT_EQ(f->PREVIEW_FLAG, -1);
    f->Command1->click();
    EXPECT_EQ(f->PREVIEW_FLAG, 0);
    EXPECT_EQ(column(groups), QStringList{" /1"});
}

TEST_F(ReportPrintChoice, RefusedSaveIsToldAndEndsThePrint)
{
    FRMRP* f = openBill();
    ASSERT_NE(f, nullptr);
    f->txtname->setEnabled(true);
    f->txtname->clear();
    prompts.expect(reports::kNameRequired);
    f->Command1->click();
    prompts.verifyDone();
    EXPECT_EQ(column("SELECT COUNT(*) FROM PER_DT"), QStringList{"0"});
    // No choice to print a report whose results are not stored.
    EXPECT_FALSE(f->Frame1->isVisible());
}

TEST_F(ReportPrintChoice, AFailedSaveEndsThePrint)
{
    FRMRP* f = openBill();
    ASSERT_NE(f, nullptr);
    pressKey(Qt::Key_F10);
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(f->Frame1->isVisible());
    const QString saved = QStringLiteral("SELECT DESCRIPTION || '|' || TEST_V FROM PER_DT ORDER BY GRID_ROW");
    ASSERT_EQ(column(saved), QStringList{"HAEMOGLOBIN|13.5"});

    // A corrected result whose save the database refuses, with the choice still open from
    // the print before.
    test::refuseRows(programDb(), "no_results", "INSERT", "PER_DT", {}, "disk full");
    f->MF3->setFocus();
    retypeCell(f->MF3, kHaemoglobin, 3, "14.2");
    ASSERT_EQ(f->MF3->TextMatrix(kHaemoglobin, 3), "14.2");
    RecordingPrompter log(true);
    Prompter::install(&log);
    pressKey(Qt::Key_F10);
    pressKey(Qt::Key_Return);
    Prompter::install(&prompts);
    ASSERT_EQ(log.shown.size(), 1) << log.shown.join('/').toStdString();
    EXPECT_TRUE(log.shown.at(0).startsWith("COULD NOT SAVE: ")) << log.shown.at(0).toStdString();
    EXPECT_TRUE(log.shown.at(0).contains("disk full")) << log.shown.at(0).toStdString();
    // The print ends there: no choice to press OK on, nothing marked printed, and the stored
    // result is the one saved before.
    EXPECT_FALSE(f->Frame1->isVisible());
    EXPECT_EQ(marks(4), (QStringList{" ", " "}));
    EXPECT_EQ(column(saved), QStringList{"HAEMOGLOBIN|13.5"});
}

TEST_F(ReportPrintChoice, PrintRowsThatCannotBeMadeEndThePrint)
{
    FRMRP* f = openBill();
    ASSERT_NE(f, nullptr);
    // The preview's group names cannot be read: its print rows are not what it would show.
    sql("DROP TABLE TMGP");
    RecordingPrompter log(true);
    Prompter::install(&log);
    pressKey(Qt::Key_F11);
    ASSERT_EQ(QApplication::focusWidget(), f->Command6);
    f->Command6->click();
    Prompter::install(&prompts);
    ASSERT_EQ(log.shown.size(), 1) << log.shown.join('/').toStdString();
    EXPECT_TRUE(log.shown.at(0).contains("TMGP", Qt::CaseInsensitive)) << log.shown.at(0).toStdString();
    EXPECT_FALSE(f->Frame1->isVisible());
    EXPECT_EQ(column("SELECT COUNT(*) FROM PER_DT"), QStringList{"0"});
}

TEST_F(ReportPrintChoice, ResultsAndPrintKeepTheLoadedBillsDayWhateverTheDateBoxShows)
{
    FRMRP* f = openBill();
    ASSERT_NE(f, nullptr);
    // Yesterday's list looked at while today's bill stays on the form with its result.
    retypeBox(f->TXTRDT, "04032024");
    ASSERT_EQ(f->TXTRDT->displayText(), "04/03/2024");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF2->TextMatrix(1, 2), "04/03/2024");
    EXPECT_EQ(f->MF3->TextMatrix(kHaemoglobin, 3), "13.5");

    f->MF3->setFocus();
    pressKey(Qt::Key_F10);
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(f->Frame1->isVisible());
    EXPECT_EQ(column("SELECT DISTINCT BILL_NO || '|' || REC_DT FROM PER_DT"), QStringList{"4|2024-03-05"});
    EXPECT_EQ(column("SELECT DISTINCT D_DATE FROM TEMP_DT"), QStringList{"05/03/2024"});

    chooseAll(f);
    RecordingPrompter log(true);
    Prompter::install(&log);
    pressOn(f->CMDOK, Qt::Key_Space);
    Prompter::install(&prompts);
    // The report carries the bill's own day as the day of collection.
    EXPECT_EQ(column("SELECT DISTINCT D_DATE FROM TEMP_DT_PRINT"), QStringList{"05/03/2024"});
    EXPECT_EQ(marks(4), (QStringList{reports::kPrintedMark, reports::kPrintedMark}));
    EXPECT_EQ(marks(2), QStringList{" "});

    // Loaded again on its day, the bill shows the result it was printed with.
    loadBillByKeys(f, "05/03/2024", "17");
    ASSERT_TRUE(f->billLoaded());
    EXPECT_EQ(f->MF3->TextMatrix(kHaemoglobin, 3), "13.5");
}

// ---- a bill changed by another desk while this one holds it -------------------------------

class ReportSaveOfABillChangedElsewhere : public ReportPrintChoice,
                                          public ::testing::WithParamInterface<BillChangeElsewhere> {};

TEST_P(ReportSaveOfABillChangedElsewhere, PrintIsRefusedAndNothingIsWritten)
{
    FRMRP* f = openBill();
    ASSERT_NE(f, nullptr);
    pressKey(Qt::Key_F10);
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(f->Frame1->isVisible());
    const QString results = QStringLiteral(
        "SELECT BILL_NO || '|' || REF_NO || '|' || REC_DT || '|' || DESCRIPTION || '|' || TEST_V FROM PER_DT "
        "ORDER BY BILL_NO, GRID_ROW");
    const QString notes = QStringLiteral("SELECT BILL_NO || '|' || DREF FROM DNOTE_PER ORDER BY BILL_NO");
    ASSERT_EQ(column(results), QStringList{"4|17|2024-03-05|HAEMOGLOBIN|13.5"});
    ASSERT_EQ(column(notes), QStringList{"4|17"});

    // A corrected result typed while the other desk changes the bill.
    f->MF3->setFocus();
    retypeCell(f->MF3, kHaemoglobin, 3, "14.2");
    ASSERT_EQ(f->MF3->TextMatrix(kHaemoglobin, 3), "14.2");
    QString error;
    ASSERT_TRUE(changeBillElsewhere(anotherDesk(), GetParam(), 4, &error)) << error.toStdString();

    prompts.expect(GetParam().message);
    pressKey(Qt::Key_F10);
    pressKey(Qt::Key_Return);
    prompts.verifyDone();
    EXPECT_FALSE(f->Frame1->isVisible());
    // Neither the earlier rows nor new ones under any bill number.
    EXPECT_EQ(column(results), QStringList{"4|17|2024-03-05|HAEMOGLOBIN|13.5"});
    EXPECT_EQ(column(notes), QStringList{"4|17"});
}

INSTANTIATE_TEST_SUITE_P(, ReportSaveOfABillChangedElsewhere, ::testing::ValuesIn(billChangesElsewhere()),
                         [](const ::testing::TestParamInfo<BillChangeElsewhere>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(ReportPrintChoice, BrowserButtonsOpenTheConfiguredAddresses)
{
    QStringList started;
    net::BrowserLauncher rec;
    rec.startDetached = [&](const QString& program, const QStringList& args) {
        started << program + QLatin1Char('|') + args.join(QLatin1Char(' '));
        return true;
    };
    rec.openUrl = [&](const QString& url) {
        started << QStringLiteral("desktop|") + url;
        return true;
    };
    net::setBrowserLauncher(rec);
    struct PutBack {
        ~PutBack() { net::setBrowserLauncher({}); }
    } putBack;
    FRMRP* f = openBill();
    ASSERT_NE(f, nullptr);

    // Nothing configured: the chat tells why, the other two open nothing.
    prompts.expect(reports::kNoChatAddress);
    f->CMDEXTR->click();
    prompts.verifyDone();
    f->CMDBILL->click();
    f->CMDUT->click();
    EXPECT_TRUE(started.isEmpty()) << started.join('/').toStdString();

    {
        QSettings ini(AppPaths::iniPath(), QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("Links"));
        ini.setValue(QStringLiteral("WhatsAppChat"), QStringLiteral("https://chat.example/send?phone="));
        ini.setValue(QStringLiteral("WebMail"), QStringLiteral("https://mail.example/"));
        ini.setValue(QStringLiteral("MakerPage"), QStringLiteral("https://maker.example/"));
    }
    S().G_D_CROM_FL = QStringLiteral("/usr/bin/browser");
    f->txtmob->setText(" 9876543210 ");
    f->CMDEXTR->click();
    f->CMDBILL->click();
    f->CMDUT->click();
    EXPECT_EQ(started, (QStringList{"/usr/bin/browser|https://chat.example/send?phone=919876543210",
                                    "/usr/bin/browser|https://mail.example/", "/usr/bin/browser|https://maker.example/"}));
}

namespace {

// The preview windows open now (modeless, top-level).
QList<ReportPreview*> openPreviews()
{
    QList<ReportPreview*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<ReportPreview*>(w); p && p->isVisible())
            out << p;
    return out;
}

QToolButton* buttonOf(QWidget* window, const QString& text)
{
    for (QToolButton* b : window->findChildren<QToolButton*>())
        if (b->text() == text)
            return b;
    return nullptr;
}

}  // namespace

TEST_F(ReportPrintChoice, TheChoiceShowsOnlyWhilePrintingIsChosen)
{
    // Placed over the VALUE column, as labs set it up beside the grid.
    setSetting("D_LEFT_CHW", 3000);
    setSetting("D_TOP_CHW", 2600);
    FRMRP* f = openBill();
    ASSERT_NE(f, nullptr);
    // The result typed and entered stays in view: nothing covers the grid.
    EXPECT_FALSE(f->Frame1->isVisible());
    EXPECT_TRUE(f->Frame1->geometry().intersects(f->MF3->geometry()));

    pressKey(Qt::Key_F10);
    ASSERT_EQ(QApplication::focusWidget(), f->Command1);
    pressKey(Qt::Key_Return);
    EXPECT_TRUE(f->Frame1->isVisible());
    f->RLIST->item(0)->setSelected(true);
    RecordingPrompter log(true);
    Prompter::install(&log);
    pressOn(f->CMDOK, Qt::Key_Space);
    Prompter::install(&prompts);
    EXPECT_FALSE(f->Frame1->isVisible());

    // Loading the bill again shows its results, with no choice over them.
    ASSERT_EQ(QApplication::focusWidget(), f->TXTRDT);
    f->Command1->click();
    ASSERT_TRUE(f->Frame1->isVisible());
    pressKey(Qt::Key_Return);  // the day's list takes its highlighted bill
    EXPECT_EQ(f->TXTREF->text(), "17");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtname->text(), "ROHAN DAS");
    EXPECT_FALSE(f->Frame1->isVisible());
    EXPECT_EQ(f->MF3->TextMatrix(kHaemoglobin, 3), "13.5");
}

TEST_F(ReportPrintChoice, TabbingAcrossQuitReachesThePrintList)
{
    FRMRP* f = openBill();
    ASSERT_NE(f, nullptr);
    pressKey(Qt::Key_F10);
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(f->Frame1->isVisible());
    // From the print button, past QUIT, back to the list.
    f->Command1->setFocus();
    bool passedQuit = false;
    for (int i = 0; i < 30 && QApplication::focusWidget() != f->RLIST; ++i) {
        pressKey(Qt::Key_Tab);
        ASSERT_TRUE(Forms().isLoaded(FRMRP::Name)) << "closed after tab " << i + 1;
        passedQuit = passedQuit || QApplication::focusWidget() == f->Command4;
    }
    EXPECT_TRUE(passedQuit);
    EXPECT_EQ(QApplication::focusWidget(), f->RLIST);
    EXPECT_EQ(f->MF3->TextMatrix(kHaemoglobin, 3), "13.5");

    // QUIT still closes when it is pressed.
    f->Command4->setFocus();
    pressKey(Qt::Key_Space);
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMRP::Name));
}

TEST_F(ReportPrintChoice, PrintFromThePreviewMarksTheTestsAndClosingUnprintedDoesNot)
{
    FRMRP* f = openBill();
    ASSERT_NE(f, nullptr);
    auto preview = [&](int row) {
        f->Command6->click();
        EXPECT_TRUE(f->Frame1->isVisible());
        for (int i = 0; i < f->RLIST->count(); ++i)
            f->RLIST->item(i)->setSelected(i == row);
        f->CMDOK->click();
        const QList<ReportPreview*> open = openPreviews();
        EXPECT_EQ(open.size(), 1);
        return open.isEmpty() ? nullptr : open.first();
    };

    // Looked at and closed: nothing is marked.
    ReportPreview* first = preview(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(marks(4), (QStringList{" ", " "}));
    first->close();
    flushDeletes();
    EXPECT_EQ(marks(4), (QStringList{" ", " "}));
    showActive(f);

    // Printed from the preview's own button: the chosen test is marked as a direct print is.
    ReportPreview* second = preview(0);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(marks(4), (QStringList{" ", " "}));
    QToolButton* print = buttonOf(second, QStringLiteral("Print"));
    ASSERT_NE(print, nullptr);
    print->click();
    EXPECT_FALSE(second->statusText().startsWith(QStringLiteral("Not done"))) << second->statusText().toStdString();
    EXPECT_EQ(marks(4), (QStringList{reports::kPrintedMark, " "}));
    EXPECT_EQ(marks(2), QStringList{" "});
    second->close();
    flushDeletes();
}

TEST_F(ReportPrintChoice, SavedRowsKeepTheirOwnTestAndTheReportsDoctor)
{
    FRMRP* f = openBill();
    ASSERT_NE(f, nullptr);
    int esr = -1;
    for (int r = 1; r < f->MF3->Rows() && esr < 0; ++r)
        if (f->MF3->TextMatrix(r, 1) == QLatin1String("ESR"))
            esr = r;
    ASSERT_GT(esr, 0);
    f->MF3->setFocus();
    f->MF3->setCell(esr, 3);
    typeKeys("12");
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->MF3->TextMatrix(esr, 3), "12");

    // Meanwhile a bill screen takes another doctor for a new bill.
    FRMBILL bill;
    bill.takeNewDoctor(QStringLiteral("Dr. DR. OTHER"), QStringLiteral("DR. OTHER"));

    pressKey(Qt::Key_F10);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(column("SELECT DESCRIPTION || '|' || TEST_V || '|' || TEST_NAME || '|' || DR_NAME FROM PER_DT "
                     "ORDER BY GRID_ROW"),
              (QStringList{"HAEMOGLOBIN|13.5|CBC|DR. MEHTA", "ESR|12|ESR|DR. MEHTA"}));
    EXPECT_EQ(f->TXTDR->text(), "DR. MEHTA");
}

TEST_F(ReportPrintChoice, AfterNextNoSaveOrPrintReachesTheEarlierBill)
{
    FRMRP* f = openBill();
    ASSERT_NE(f, nullptr);
    f->txtmob->setText("9876543210");
    f->Command1->click();
    const QString savedRows = "SELECT REF_NO || '|' || BILL_NO || '|' || P_NAME || '|' || TEST_V FROM PER_DT ORDER BY GRID_ROW";
    ASSERT_EQ(column(savedRows), QStringList{"17|4|ROHAN DAS|13.5"});
    ASSERT_GT(f->RLIST->count(), 0);

    // NEXT for a walk-in patient: a name and a result typed, then PRINT.
    f->txtname->setEnabled(true);
    f->Command3->click();
    typeKeys("NEW PATIENT");
    f->MF3->setFocus();
    f->MF3->setCell(1, 3);
    typeKeys("9.9");
    pressKey(Qt::Key_Return);
    EXPECT_FALSE(f->billLoaded());
    for (QLineEdit* e : {f->TXTBILL, f->txtdue, f->txtmob})
        EXPECT_EQ(e->text(), "") << e->objectName().toStdString();
    EXPECT_EQ(f->RLIST->count(), 0);
    EXPECT_EQ(f->TXT_MSG->toPlainText(), "");

    for (QPushButton* button : {f->Command1, f->Command6}) {
        prompts.expect(reports::kNoBillLoaded);
        button->click();
        prompts.verifyDone();
        EXPECT_FALSE(f->Frame1->isVisible());
    }
    EXPECT_EQ(column(savedRows), QStringList{"17|4|ROHAN DAS|13.5"});

    // Giving the reference again loads the bill, and its save works as before.
    f->Command5->click();
    f->TXTREF->selectAll();
    typeKeys("17");
    pressEnter(f->TXTREF);
    EXPECT_TRUE(f->billLoaded());
    EXPECT_EQ(f->txtname->text(), "ROHAN DAS");
}

// The choice is worked from the keys: the list takes the focus on its first test, Space ticks
// and unticks the test under the cursor, Tab leads on to OK, where Enter prints what is ticked.
// Enter in the list itself prints nothing: a key meant for the next field must not send a
// report to the printer and mark it printed.
TEST_F(ReportPrintChoice, TheChoiceIsWorkedWithTheKeys)
{
    FRMRP* f = openBill();
    ASSERT_NE(f, nullptr);
    f->MF3->setFocus();
    pressKey(Qt::Key_F10);
    ASSERT_EQ(QApplication::focusWidget(), f->Command1);
    pressKey(Qt::Key_Return);
    ASSERT_TRUE(f->Frame1->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), f->RLIST);
    ASSERT_EQ(f->RLIST->count(), 2);
    EXPECT_EQ(f->RLIST->currentRow(), 0);
    EXPECT_TRUE(f->RLIST->selectedItems().isEmpty());
    pressKey(Qt::Key_Space);
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Space);
    pressKey(Qt::Key_Space);  // unticked again
    EXPECT_TRUE(f->RLIST->item(0)->isSelected());
    EXPECT_FALSE(f->RLIST->item(1)->isSelected());
    EXPECT_TRUE(f->Frame1->isVisible());

    RecordingPrompter log(true);
    Prompter::install(&log);
    pressKey(Qt::Key_Return);
    EXPECT_TRUE(log.shown.isEmpty()) << log.shown.join('/').toStdString();
    EXPECT_EQ(marks(4), (QStringList{" ", " "}));
    EXPECT_TRUE(f->Frame1->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->RLIST);
    EXPECT_TRUE(f->RLIST->item(0)->isSelected());
    EXPECT_FALSE(f->RLIST->item(1)->isSelected());

    pressKey(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), f->CMDOK);
    pressKey(Qt::Key_Return);
    Prompter::install(&prompts);
    ASSERT_EQ(log.shown.size(), 1) << log.shown.join('/').toStdString();
    EXPECT_TRUE(log.shown.at(0).startsWith(QStringLiteral("NO PRINTER FOUND: THE PRINT IS SAVED AS ")));
    EXPECT_EQ(marks(4), (QStringList{reports::kPrintedMark, " "}));
    EXPECT_FALSE(f->Frame1->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->TXTRDT);
}
