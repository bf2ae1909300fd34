/*
 * Drives the printer setup form with clicks and keys and follows a printer name through the places
 * that hold it: the form's boxes, the RPTSS row, the settings in force in S(), and the current
 * printer of reportoutput. Saving moves the names from the boxes to the row and then to S(); Enter
 * in the printer list fills a box and can change the current printer without storing anything. A
 * fake spooler stands in for the driver where the form describes a printer's device settings. The
 * closing tests print a bill and a result report and check which queue was asked for, then try a
 * queue that does not exist.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>

#include "billing/BillPrint.h"
#include "billing/SampleDraft.h"
#include "common/FormNames.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "platform/report/ReportOutput.h"
#include "reports/print/PrintTestSupport.h"
#include "service/FRMPRINTER.h"
#include "service/ServiceStore.h"
#include "support/PrintCapture.h"
#include "support/TestServer.h"

#include <QtEndian>

using namespace kesta;

namespace {

// Gives the tests a system with two known queues, so that what counts as installed does not depend
// on the machine they run on.
class PrinterSetupTest : public kesta::test::PrintCaptureTest {
protected:
    void SetUp() override
    {
        PrintCaptureTest::SetUp();
        reportoutput::setSystemPrinters(reportoutput::SystemPrinters{{"BILL-Q", "REPORT-Q"}, "BILL-Q"});
    }
    void TearDown() override
    {
        // The current printer outlives the form by design; the next test starts without one.
        reportoutput::setPrinterName(QString());
        PrintCaptureTest::TearDown();
    }
    // Null if the form shown is not an FRMPRINTER, which is why the tests assert the result first.
    // The pointer is of no use after Forms().unload(); a test that goes on must call open() again.
    FRMPRINTER* open() { return qobject_cast<FRMPRINTER*>(Forms().show(forms::FRMPRINTER)); }
};

}  // namespace

// Follows both names from the boxes to the row, to S() and back into a newly opened form.
TEST_F(PrinterSetupTest, SavedNamesAreStoredInForceAtOnceAndShownAgain)
{
    auto* f = open();
    ASSERT_TRUE(f);
    // The apostrophe is deliberate: it would end a quoted SQL string if the name were pasted into
    // the statement, so the row must come back with the name whole.
    f->TXT_KOT->setText(QStringLiteral("Lab's report laser"));
    // An emptied box is stored and put in force as a single blank, and the reopened form shows
    // that blank. The message below does not list it among the printers that are not installed.
    f->TXT_BILL->setText(QString());
    // A name typed by hand is kept as typed; the desk is told that no such printer is here.
    prompts.expect(QStringLiteral("PRINTER SETUP UPDATED\n\nNOT INSTALLED ON THIS COMPUTER (PRINTS TO IT WILL FAIL): "
                                  "Lab's report laser"));
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    prompts.verifyDone();
    EXPECT_EQ(column(QStringLiteral("SELECT D_KOT_PRINTER FROM RPTSS")), QStringList{"Lab's report laser"});
    EXPECT_EQ(column(QStringLiteral("SELECT D_BILL_PRINTER FROM RPTSS")), QStringList{" "});
    EXPECT_EQ(S().G_D_KOT_PRINTER, QStringLiteral("Lab's report laser"));
    EXPECT_EQ(S().G_D_BILL_PRINTER, QStringLiteral(" "));

    // Without the unload the boxes could still hold the typed texts; a fresh form has to take them
    // from the row.
    Forms().unload(forms::FRMPRINTER);
    f = open();
    EXPECT_EQ(f->TXT_KOT->text(), QStringLiteral("Lab's report laser"));
    EXPECT_EQ(f->TXT_BILL->text(), QStringLiteral(" "));
}

// Two files hold an RPTSS row here, each with its own marker name, so that every check can tell
// which row was read or written.
TEST_F(PrinterSetupTest, WithTheDataInAnotherFileTheNamesGoWhereTheNextStartReadsThem)
{
    if (kesta::test::serverUnderTest())
        GTEST_SKIP() << "with a server the settings and the data are one database";
    QTemporaryDir elsewhere;
    const QString lab = QDir(elsewhere.path()).filePath(QStringLiteral("LAB.db"));
    // In WAL mode recent writes may still sit in the log beside the database. QFile::copy takes
    // the main file alone, so the log is written back into it first; otherwise the copy could lack
    // rows.
    ASSERT_TRUE(db::exec(programDb(), QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).isActive());
    ASSERT_TRUE(QFile::copy(db::programFolderFile(), lab));
    ASSERT_TRUE(db::exec(db::fileConnection(lab), QStringLiteral("UPDATE RPTSS SET D_KOT_PRINTER = 'DATA-FILE-Q'"))
                    .isActive());
    // From here the data file setting names the copy, while the program folder's own row carries
    // FOLDER-Q.
    setSetting(QStringLiteral("D_DATA_FL"), lab);
    setSetting(QStringLiteral("D_KOT_PRINTER"), QStringLiteral("FOLDER-Q"));

    auto* f = open();
    ASSERT_TRUE(f);
    // FOLDER-Q and not DATA-FILE-Q: the form reads the program folder's row even though the data
    // is set to another file.
    EXPECT_EQ(f->TXT_KOT->text(), QStringLiteral("FOLDER-Q"));
    f->TXT_KOT->setText(QStringLiteral("REPORT-Q"));
    f->TXT_BILL->setText(QStringLiteral("BILL-Q"));
    prompts.expect(QStringLiteral("PRINTER SETUP UPDATED"));
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    prompts.verifyDone();

    // The next start: the settings come from the program folder's row.
    S().G_D_KOT_PRINTER.clear();
    // With both names emptied, the values checked next can come from nowhere but loadSettings.
    S().G_D_BILL_PRINTER.clear();
    ASSERT_TRUE(loadSettings(programDb(), S()));
    EXPECT_EQ(S().G_D_KOT_PRINTER, QStringLiteral("REPORT-Q"));
    EXPECT_EQ(S().G_D_BILL_PRINTER, QStringLiteral("BILL-Q"));
    // The copy still has its marker, so the save did not write to the data file's row.
    QSqlQuery q = db::exec(db::fileConnection(lab), QStringLiteral("SELECT D_KOT_PRINTER FROM RPTSS"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("DATA-FILE-Q"));
}

TEST_F(PrinterSetupTest, AFailedSaveSaysSoAndChangesNothingInForce)
{
    auto* f = open();
    ASSERT_TRUE(f);
    // The row goes after the form has opened, so loading succeeds and it is the save that finds
    // nothing to update. OLD is set after opening too, because opening the form puts the stored
    // names in force.
    sql(QStringLiteral("DELETE FROM RPTSS"));
    S().G_D_KOT_PRINTER = QStringLiteral("OLD");
    f->TXT_KOT->setText(QStringLiteral("NEW"));
    prompts.expect(QStringLiteral("PRINTER SETUP NOT SAVED: the settings row is missing"));
    QTest::mouseClick(f->Command1, Qt::LeftButton);
    EXPECT_EQ(S().G_D_KOT_PRINTER, QStringLiteral("OLD"));
}

// Option2 directs Enter to the bill box. Row 1 is the second entry, DESK-B, and KEEP in the other
// box shows that it was not touched.
TEST_F(PrinterSetupTest, EnterInTheListFillsOnlyTheBoxOfTheChosenKind)
{
    auto* f = open();
    ASSERT_TRUE(f);
    f->List2->clear();
    f->List2->addItems({QStringLiteral("DESK-A"), QStringLiteral("DESK-B")});
    f->TXT_KOT->setText(QStringLiteral("KEEP"));
    f->Option2->setChecked(true);
    f->List2->setCurrentRow(1);
    kesta::test::showActive(f);
    f->List2->setFocus();
    QTest::keyClick(f->List2, Qt::Key_Return);
    EXPECT_EQ(f->TXT_BILL->text(), QStringLiteral("DESK-B"));
    EXPECT_EQ(f->TXT_KOT->text(), QStringLiteral("KEEP"));
    // No printer of the system has that name: the current printer stays as it was.
    EXPECT_EQ(reportoutput::printerName(), QString());
}

// The cases build on one another: the current printer left by one is the starting point of the
// next, so their order matters. After BILL-Q is taken, "report-q" still goes into the box, but the
// match is case-sensitive and BILL-Q stays current. With the empty list Enter clears the box and
// again leaves BILL-Q.
TEST_F(PrinterSetupTest, EnterMakesTheTakenPrinterCurrentUntilAnotherIsTaken)
{
    // Read before the form opens, to compare with the row at the end.
    const QStringList stored = column(QStringLiteral("SELECT D_KOT_PRINTER FROM RPTSS"));
    auto* f = open();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->List2->count(), 2);
    kesta::test::showActive(f);
    f->List2->setFocus();
    const struct {
        const char* what;
        QString entry;    // the list entry Enter is pressed on; empty: the list is empty
        QString current;  // the current printer afterwards
    } cases[] = {
        {"a printer of the system", QStringLiteral("REPORT-Q"), QStringLiteral("REPORT-Q")},
        {"another one", QStringLiteral("BILL-Q"), QStringLiteral("BILL-Q")},
        {"a name in other letter case is none of them", QStringLiteral("report-q"), QStringLiteral("BILL-Q")},
        {"an empty list", QString(), QStringLiteral("BILL-Q")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        f->List2->clear();
        if (!c.entry.isEmpty()) {
            f->List2->addItem(c.entry);
            f->List2->setCurrentRow(0);
        }
        QTest::keyClick(f->List2, Qt::Key_Return);
        EXPECT_EQ(f->TXT_KOT->text(), c.entry);
        EXPECT_EQ(reportoutput::printerName(), c.current);
    }
    // It stays the current printer after the form is closed; nothing is stored by it.
    Forms().unload(forms::FRMPRINTER);
    EXPECT_EQ(reportoutput::printerName(), QStringLiteral("BILL-Q"));
    EXPECT_EQ(column(QStringLiteral("SELECT D_KOT_PRINTER FROM RPTSS")), stored);
}

namespace {

// A printer driver as the spooler reaches it: what each call answers, and which handles
// are still open.
class FakeSpooler : public service::PrintSpooler {
public:
    // The defaults describe a printer that works; a test changes one of them to make the matching
    // call fail.
    bool opens = true;
    int size = service::devmode::kSize;
    int readResult = 1;
    QByteArray settings;  // copied into the caller's buffer, as far as it reaches
    // Goes up on a successful open and down on a close, so 0 after a call means that every handle
    // was given back exactly once.
    int openHandles = 0;

    bool openPrinter(const QString&, quintptr* handle) override
    {
        // A refused open hands out no handle and counts none, so the caller must not close
        // anything afterwards.
        if (!opens)
            return false;
        ++openHandles;
        *handle = 7;
        return true;
    }
    // Answers the two-step exchange with a driver: without a buffer it tells the size needed, and
    // with one in DM_OUT_BUFFER mode it fills it and returns readResult. Another mode gets -1, so
    // a caller that asks wrongly fails the test.
    int documentProperties(quintptr, const QString&, QByteArray* out, int mode) override
    {
        if (!out)
            return size;
        if (mode != service::devmode::DM_OUT_BUFFER)
            return -1;
        // Copies no more than the smaller of the two sizes, so a short buffer is not overrun.
        std::copy_n(settings.constData(), std::min(settings.size(), out->size()), out->data());
        return readResult;
    }
    void closePrinter(quintptr) override { --openHandles; }
};

// Builds a settings block of kSize zero bytes with the name at its start, cut at 32 bytes, and the
// numbers in little-endian order. A value not listed stays 0. The values are written whether or
// not their flag is in fields, which lets a test set one without the other.
QByteArray deviceSettings(const QByteArray& name, quint32 fields, std::initializer_list<std::pair<int, qint16>> values)
{
    QByteArray b(service::devmode::kSize, '\0');
    std::copy_n(name.constData(), std::min<qsizetype>(name.size(), 32), b.data());
    qToLittleEndian<quint32>(fields, b.data() + service::devmode::kFields);
    for (const auto& [offset, v] : values)
        qToLittleEndian<qint16>(v, b.data() + offset);
    return b;
}

}  // namespace

TEST_F(PrinterSetupTest, APrintersDeviceSettingsAreDescribedInTenLines)
{
    namespace dm = service::devmode;
    FakeSpooler spooler;
    // In place before the form opens, so that no call reaches a real printer.
    service::setPrintSpooler(&spooler);
    auto* f = open();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->List1->isHidden());

    // Exactly 32 characters fill the name field and leave no room for a closing null; the reader
    // has to stop at the field's end.
    const QByteArray name32("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    // The flags decide what is supported, the values what is set. In the second case kCollate is 1
    // but DM_COLLATE is missing, so collating is unsupported. In the third the block is cut just
    // before kColor: the quality of -4 lies ahead of the cut and reads HIGH, the flag still says
    // collating is supported, and its value reads as 0, hence turned off.
    const struct {
        const char* what;
        QByteArray settings;
        QStringList lines;
    } cases[] = {
        {"a laser printer with every field",
         deviceSettings("  Lab Laser  ", dm::DM_COLLATE | dm::DM_DUPLEX,
                        {{dm::kOrientation, 1}, {dm::kPrintQuality, 600}, {dm::kTTOption, 1}, {dm::kColor, 1},
                         {dm::kScale, 100}, {dm::kCollate, 1}, {dm::kDuplex, 2}, {dm::kYResolution, 600},
                         {dm::kCopies, 2}}),
         {"Printer Name: Lab Laser", "Orientation: LANDSCAPE", "Print Quality: 600 dpi",
          "TrueType Option: TrueType fonts as graphics", "Color or Monochrome: MONOCHROME", "Scale Factor: 100",
          "Collating is supported and turned on", "Duplex is set to VERTICAL (2)", "Y Resolution: 600 dpi",
          "Copies: 2"}},
        {"a draft printer: a 32-character name, no collating flag, an odd duplex value",
         deviceSettings(name32, dm::DM_DUPLEX | dm::DM_COLOR,
                        {{dm::kPrintQuality, -1}, {dm::kTTOption, 3}, {dm::kColor, 2}, {dm::kCollate, 1},
                         {dm::kDuplex, 9}, {dm::kYResolution, -300}, {dm::kCopies, 1}}),
         {"Printer Name: " + QString::fromLatin1(name32), "Orientation: LANDSCAPE", "Print Quality: DRAFT",
          "TrueType Option: Substitute device fonts for TrueType fonts", "Color or Monochrome: COLOR",
          "Scale Factor: NONE", "Collating is unsupported", "Duplex is set to undefined value of 9",
          "Y Resolution: -300 dpi", "Copies: 1"}},
        {"a driver that gives a short buffer: what lies past its end reads as nothing",
         deviceSettings("Tiny", dm::DM_COLLATE, {{dm::kPrintQuality, -4}}).left(dm::kColor),
         {"Printer Name: Tiny", "Orientation: LANDSCAPE", "Print Quality: HIGH", "TrueType Option: UNDEFINED",
          "Color or Monochrome: UNDEFINED", "Scale Factor: NONE", "Collating is supported, but turned off",
          "Duplex is unsupported", "Y Resolution: 0 dpi", "Copies: 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        spooler.settings = c.settings;
        // The size told to the form follows the block, so the cut case really gives it a shorter
        // buffer.
        spooler.size = int(c.settings.size());
        ASSERT_TRUE(f->GetPrinterSettings(QStringLiteral("any")));
        QStringList shown;
        for (int i = 0; i < f->List1->count(); ++i)
            shown << f->List1->item(i)->text();
        // Compares the whole list, so the lines of the printer described before must be gone, not
        // added to.
        EXPECT_EQ(shown, c.lines);
        EXPECT_EQ(spooler.openHandles, 0);
    }

    // A printer that cannot be described leaves the list as it was and no handle open.
    const int before = f->List1->count();
    // One failure for each step, in the order the steps are taken. In the last two the printer has
    // been opened already, so the handle must be closed on the way out as well.
    const struct {
        const char* what;
        bool opens;
        int size;
        int readResult;
    } failures[] = {
        {"the printer does not open", false, dm::kSize, 1},
        {"the driver gives no size", true, 0, 1},
        {"reading the settings fails", true, dm::kSize, -1},
    };
    for (const auto& c : failures) {
        SCOPED_TRACE(c.what);
        spooler.opens = c.opens;
        spooler.size = c.size;
        spooler.readResult = c.readResult;
        EXPECT_FALSE(f->GetPrinterSettings(QStringLiteral("any")));
        EXPECT_EQ(f->List1->count(), before);
        EXPECT_EQ(spooler.openHandles, 0);
    }
    // The fake is a local of this test and must not stay installed after it is gone.
    service::setPrintSpooler(nullptr);
}

// The cut comes first and the trimming second, and bytes are read as Latin-1, so 0xE9 becomes é.
// "\0rest" is given its length of 5 because a QByteArray made from a plain literal would end at
// the null.
TEST(PrinterNameText, NullsCutTheNameAndBlanksAroundItGo)
{
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {QByteArray("HP LaserJet\0\0garbage", 22), QStringLiteral("HP LaserJet")},
        {QByteArray("  Padded  "), QStringLiteral("Padded")},
        {QByteArray("\0rest", 5), QString()},
        {QByteArray("Caf\xe9 Printer"), QStringLiteral("Caf\u00e9 Printer")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FRMPRINTER::ByteToString(c.bytes), c.text) << c.bytes.toStdString();

    // StripNulls works on its argument as well: the text is cut at the null but keeps its outer
    // blanks, " A B ", while the result is trimmed to "A B".
    QString text = QStringLiteral(" A B \u0000 C ");
    EXPECT_EQ(FRMPRINTER::StripNulls(text), QStringLiteral("A B"));
    EXPECT_EQ(text, QStringLiteral(" A B "));
}

// The two settings name different queues, so a mix-up would show in asked. The current printer is
// empty before the print and must be empty again after it: the bill printer is chosen for that
// print alone.
TEST_F(PrinterSetupTest, TheBillPrintsOnTheBillPrinterAndTheCurrentPrinterComesBack)
{
    const billing::SaveResult saved = billing::saveBill(programDb(), kesta::test::sampleDraft(), {});
    ASSERT_TRUE(saved.ok()) << saved.error.toStdString();
    S().G_D_BILL_PRINTER = QStringLiteral("BILL-Q");
    S().G_D_KOT_PRINTER = QStringLiteral("REPORT-Q");
    S().G_D_BILL_PP = 0;
    const billing::BillPrintResult r = billing::printBill(programDb(), saved.billNo, Edition::Barcode);
    ASSERT_EQ(r.outcome, billing::BillPrintResult::Outcome::Printed) << r.error.toStdString();
    EXPECT_EQ(asked, QStringList{"BILL-Q"});
    EXPECT_EQ(reportoutput::printerName(), QString());
}

// The counterpart for reports: the same two names are in force, and the print must ask for the one
// in G_D_KOT_PRINTER.
TEST_F(PrinterSetupTest, AResultReportPrintsOnTheReportPrinter)
{
    S().G_D_BILL_PRINTER = QStringLiteral("BILL-Q");
    S().G_D_KOT_PRINTER = QStringLiteral("REPORT-Q");
    const reports::ResultReport report = printtest::sampleReport(QStringLiteral("CBC"));
    const reports::ResultPrintOutcome r =
        reports::printResultReport(report, reports::DesignerSet{reports::SizeSet::Size10, true}, printtest::allOn());
    ASSERT_EQ(r.outcome, reports::ResultPrintOutcome::Outcome::Printed) << r.error.toStdString();
    EXPECT_EQ(asked, QStringList{"REPORT-Q"});
}

// Runs without the fixture, so no print is captured and the queue name is checked by
// reportoutput::print itself.
TEST(PrinterQueue, APrintToAQueueThatDoesNotExistIsAnError)
{
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "no printer queue on this machine: with none, prints go to a PDF";
    // Chosen for the life of this object, so the name does not stay current for later tests.
    const reportoutput::ScopedPrinter chosen(QStringLiteral("no-such-queue-4711"));
    PageModel m;
    m.name = QStringLiteral("TEST");
    m.pageSize = QSize(11906, 16838);
    // One empty page gives the model something to print, so the error can be put down to the
    // queue.
    m.pages.append(Page{});
    const PrintResult r = reportoutput::print(m);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, QStringLiteral("The printer \"no-such-queue-4711\" is not installed."));
}
