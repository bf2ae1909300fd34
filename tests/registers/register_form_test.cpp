// The register form driven by keys: the date boxes, the filters and the two register
// commands, and the refusal of a range that is no range.
#include "registers/OtherRegistersFixture.h"

#include "support/RecordingPrompter.h"
#include "registers/FRMSLR.h"

#include "platform/grid/FlexGrid.h"

#include "common/AppPaths.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

using namespace kesta;
using namespace kesta::test;

namespace {

class RegisterForm : public RegisterFixture {
protected:
    FRMSLR* openForm()
    {
        auto* f = qobject_cast<FRMSLR*>(Forms().show(FRMSLR::Name));
        EXPECT_NE(f, nullptr);
        showActive(f);
        return f;
    }
    // Types a date over a date box's text, as a user does from its first place.
    static void typeDate(QLineEdit* box, const QString& digits)
    {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        typeInto(box, digits);
    }
    ReadSheet readBack(const QString& path)
    {
        QString error;
        const auto sheets = readXlsx(path, &error);
        EXPECT_TRUE(sheets.has_value()) << error.toStdString();
        return sheets ? sheets->first() : ReadSheet{};
    }
    int exportsCount() const { return QDir(AppPaths::exportsDir()).entryList(QDir::Files).size(); }
};

}  // namespace

TEST_F(RegisterForm, EnterLeadsFromTheDatesToTheFiltersAndTheBillAndItemRegisterTakesThem)
{
    sql(QStringLiteral("INSERT INTO DNMK (DR_NAME, SN) VALUES ('RAO', 'DR.')"));
    FRMSLR* f = openForm();
    ASSERT_NE(f, nullptr);
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(f->TXTDT1->text(), today);
    EXPECT_EQ(f->TXTDT2->text(), today);
    EXPECT_FALSE(f->Frame1->isVisible());

    typeDate(f->TXTDT1, QStringLiteral("01042024"));
    pressEnter(f->TXTDT1);
    EXPECT_EQ(QApplication::focusWidget(), f->TXTDT2);
    typeDate(f->TXTDT2, QStringLiteral("30042024"));
    pressEnter(f->TXTDT2);
    EXPECT_TRUE(f->Frame1->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), f->TXTINV);
    typeKeys(QStringLiteral("rao"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTINV->text(), QStringLiteral("DR. RAO"));
    EXPECT_EQ(QApplication::focusWidget(), f->TXT_SALES_PER);

    pressEnter(f->CMD_BL_IT);
    prompts.verifyDone();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(f->lastWorkbook(), opened.first());
    const ReadSheet s = readBack(opened.first());
    EXPECT_EQ(s.at(QStringLiteral("C2")).value,
              QVariant(QStringLiteral("SALES REPORT BILL & ITEM WISE FROM 01/04/2024 TO 30/04/2024")));
    // Only the doctor's bills 101 (reference 7) and 104 (reference 9).
    EXPECT_EQ(s.at(QStringLiteral("B5")).value, QVariant(7.0));
    EXPECT_EQ(s.at(QStringLiteral("B9")).value, QVariant(9.0));
    EXPECT_EQ(s.at(QStringLiteral("D12")).value, QVariant(QStringLiteral("GRAND TOTAL")));
    EXPECT_EQ(s.at(QStringLiteral("F12")).value, QVariant(1180.0));
}

TEST_F(RegisterForm, BillWiseRegisterTakesTheUserAndTheSwitchesOfTheSettings)
{
    S().G_D_CASH_RPT = 1;
    S().G_D_DR_SALES_RPT = 0;
    S().G_D_DIS_PER = 1;  // bill 102's discount was typed as a per cent
    FRMSLR* f = openForm();
    ASSERT_NE(f, nullptr);
    typeDate(f->TXTDT1, QStringLiteral("01042024"));
    typeDate(f->TXTDT2, QStringLiteral("30042024"));
    f->TXTUSER->setFocus();
    typeKeys(QStringLiteral("JOY"));
    pressEnter(f->Command5);
    ASSERT_EQ(opened.size(), 1);
    const ReadSheet s = readBack(opened.first());
    EXPECT_EQ(s.at(QStringLiteral("H2")).value, QVariant(QStringLiteral("USER NAME : JOY")));
    // SL, BIL NO, DATE, PATIENT NAME, AMOUNT, CASH REC., DUES, REFUND, REMARK.
    EXPECT_EQ(s.at(QStringLiteral("F4")).value, QVariant(QStringLiteral("CASH REC.")));
    EXPECT_EQ(s.at(QStringLiteral("H4")).value, QVariant(QStringLiteral("REFUND")));
    EXPECT_EQ(s.at(QStringLiteral("I4")).value, QVariant(QStringLiteral("REMARK")));
    EXPECT_EQ(s.at(QStringLiteral("D6")).value, QVariant(QStringLiteral("BINA")));
    EXPECT_EQ(s.at(QStringLiteral("G6")).value, QVariant(20.0));  // 300 less 10 per cent, 200 paid, 50 later
    EXPECT_EQ(s.at(QStringLiteral("D7")).value, QVariant(QStringLiteral("EVA")));
    EXPECT_EQ(s.at(QStringLiteral("E9")).value, QVariant(500.0));
    // Every collection of April, not only those of the user's bills: 25 for bill 90, 100 for
    // bill 104 (another user's) and 50 for bill 102; the total cash adds the user's 200.
    EXPECT_EQ(s.at(QStringLiteral("C11")).value,
              QVariant(QStringLiteral("DUES COLLECTION FROM 01/04/2024 TO 30/04/2024")));
    EXPECT_EQ(s.at(QStringLiteral("D14")).value, QVariant(QStringLiteral("DEV")));
    EXPECT_EQ(s.at(QStringLiteral("F17")).value, QVariant(QStringLiteral("TOTAL DUES COLLECTION")));
    EXPECT_EQ(s.at(QStringLiteral("I17")).value, QVariant(175.0));
    EXPECT_EQ(s.at(QStringLiteral("I19")).value, QVariant(375.0));
}

TEST_F(RegisterForm, ARangeThatIsNoRangeIsRefusedAtTheBoxToMend)
{
    const struct {
        const char* from;
        const char* to;
        bool fromWrong;
    } cases[] = {
        {"31022024", "30042024", true},    // no such day
        {"        ", "30042024", true},    // left empty
        {"01042024", "0104", false},       // half a date
        {"30042024", "01042024", false},   // ends before it starts
        {"01132024", "30042024", true},    // no such month
    };
    FRMSLR* f = openForm();
    ASSERT_NE(f, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        f->TXTDT1->clear();
        f->TXTDT2->clear();
        typeDate(f->TXTDT1, QString::fromLatin1(c.from));
        typeDate(f->TXTDT2, QString::fromLatin1(c.to));
        for (QPushButton* command : {f->CMD_BL_IT, f->Command5}) {
            prompts.expect(QStringLiteral("DATE IS NOT CORRECT"));
            pressEnter(command);
            prompts.verifyDone();
            EXPECT_EQ(QApplication::focusWidget(), c.fromWrong ? f->TXTDT1 : f->TXTDT2);
        }
    }
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(exportsCount(), 0);
}

TEST_F(RegisterForm, QuitUnloadsTheForm)
{
    FRMSLR* f = openForm();
    ASSERT_NE(f, nullptr);
    pressEnter(f->Command2);
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMSLR::Name));
}

TEST_F(RegisterForm, SettingsShowTheRegisterButtons)
{
    const struct {
        int value;
        bool shown;
    } cases[] = {{0, false}, {-1, false}, {1, true}, {2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        S().G_D_PP_SHOW = S().G_D_SLREG_DR = S().G_D_SLREG_OD_SU = S().G_D_SLREG_OD_D = S().G_D_SLREG_OD_IT =
            S().G_D_IT_BL = static_cast<int16_t>(c.value);
        FRMSLR* f = openForm();
        ASSERT_NE(f, nullptr);
        for (QPushButton* b : {f->Command1, f->Command3, f->Command11, f->Command6, f->Command8, f->Command9,
                               f->Command10, f->CMD_BL_IT})
            EXPECT_EQ(b->isVisible(), c.shown) << b->objectName().toStdString();
        for (QPushButton* b : {f->Command2, f->Command5, f->Command7})
            EXPECT_TRUE(b->isVisible());
        pressEnter(f->Command2);
        flushDeletes();
    }
}

namespace {
class RegisterFormOthers : public OtherRegistersFixture {};
}  // namespace

// A new folder's register form shows DOCTOr/COMPANY: the doctor-wise register is there for a
// lab that keeps doctors, reached from the sales-person box by Enter.
TEST_F(RegisterFormOthers, ANewFolderShowsTheDoctorWiseRegister)
{
    // The settings as the main screen loads them from the new folder's row (the data stays
    // where the test keeps it).
    const QString dataFile = S().G_D_DATA_FL;
    ASSERT_TRUE(loadSettings(programDb(), S()));
    S().G_D_DATA_FL = dataFile;
    FRMSLR* f = openRegisterOnApril();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->Command6->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), f->TXTINV);
    typeKeys(QStringLiteral("rao"));
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->Command6);
    pressKey(Qt::Key_Space);
    prompts.verifyDone();
    ASSERT_EQ(opened.size(), 1);
    QString error;
    const auto sheets = readXlsx(opened.first(), &error);
    ASSERT_TRUE(sheets.has_value()) << error.toStdString();
    EXPECT_EQ(sheets->first().at(QStringLiteral("C4")).value, QVariant(QStringLiteral("DOCTOR NAME DR. RAO")));
}

TEST_F(RegisterFormOthers, DoctorPickedByTypingGivesItsRegisterInTheGridAndTheWorkbook)
{
    S().G_D_SLREG_DR = 1;
    S().G_D_PP_SHOW = 1;
    FRMSLR* f = openRegisterOnApril();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), f->TXTINV);
    typeKeys(QStringLiteral("ra"));  // "RAO" holds it, "SELF" does not
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTINV->text(), QStringLiteral("DR. RAO"));
    EXPECT_EQ(QApplication::focusWidget(), f->TXT_SALES_PER);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->Command6);
    pressKey(Qt::Key_Space);
    prompts.verifyDone();
    ASSERT_EQ(opened.size(), 1);
    QString error;
    const auto sheets = readXlsx(opened.first(), &error);
    ASSERT_TRUE(sheets.has_value()) << error.toStdString();
    // The grid shows the workbook's rows from its headings on: row 6 is the grid's heading row.
    const ReadSheet& s = sheets->first();
    for (const char* ref : {"F6", "B8", "D8", "F8", "F9", "F11", "F13"}) {
        SCOPED_TRACE(ref);
        const int row = QString::fromLatin1(ref + 1).toInt();
        const int col = ref[0] - 'A' + 1;
        EXPECT_EQ(f->MF3->TextMatrix(row - 6, col), registers::cellText(s.at(QString::fromLatin1(ref)).value));
    }
    EXPECT_EQ(f->MF3->TextMatrix(5, 6), QStringLiteral("1059.5"));
    EXPECT_EQ(f->MF3->TextMatrix(7, 5), QStringLiteral("10 % "));   // DR. RAO's per cent in the master
    EXPECT_EQ(f->MF3->TextMatrix(7, 6), QStringLiteral("105.95"));  // of the grand total 1059.50

    // Neither box filled: nothing is read.
    f->TXTINV->clear();
    f->TXT_SALES_PER->clear();
    prompts.expect(QStringLiteral("DOCTOR/COMPANY NOT SELECTED "));
    pressEnter(f->Command6);
    prompts.verifyDone();

    // A table that cannot be read is told as such, never as an empty register.
    sql(QStringLiteral("DROP TABLE PUR"));
    QString reason;
    ASSERT_FALSE(registers::readPurchaseRegister(programDb(), QDate(2024, 4, 1), QDate(2024, 4, 30), &reason));
    ASSERT_FALSE(reason.isEmpty());
    // The engine's words name the table (the server's also quote the statement, which differs
    // from one register to the next).
    EXPECT_TRUE(reason.contains(QStringLiteral("PUR"), Qt::CaseInsensitive)) << reason.toStdString();
    for (QPushButton* command : {f->Command1, f->Command3, f->Command11}) {
        SCOPED_TRACE(command->objectName().toStdString());
        RecordingPrompter told;
        Prompter::install(&told);
        pressEnter(command);
        Prompter::install(&prompts);
        ASSERT_EQ(told.shown.size(), 1);
        EXPECT_TRUE(told.shown[0].startsWith(QStringLiteral("COULD NOT READ THE REGISTER: "))) << told.shown[0].toStdString();
        EXPECT_TRUE(told.shown[0].contains(QStringLiteral("PUR"), Qt::CaseInsensitive)) << told.shown[0].toStdString();
    }
    EXPECT_EQ(opened.size(), 1);
}
