// The register form's small commands and its search boxes: QUIT back to the utility menu,
// the order-slip commands that only preview, CLEAR EXCEL SHEET, and the doctor, sales-person
// and test boxes, which take only what some entry of their list holds.
#include "registers/OtherRegistersFixture.h"

#include "common/AppPaths.h"
#include "common/FormNames.h"
#include "common/Globals.h"
#include "platform/grid/FlexGrid.h"
#include "platform/report/ReportPreview.h"
#include "registers/FRMSLR.h"
#include "support/RecordingPrompter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <functional>

using namespace kesta;
using namespace kesta::test;

namespace {

class RegisterFormCommands : public OtherRegistersFixture {
protected:
    void SetUp() override
    {
        OtherRegistersFixture::SetUp();
        S().G_D_SLREG_OD_SU = S().G_D_SLREG_OD_D = S().G_D_SLREG_OD_IT = 1;
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<ReportPreview*>(w))
                w->close();
        flushDeletes();
        OtherRegistersFixture::TearDown();
    }
    FRMSLR* openForm()
    {
        auto* f = qobject_cast<FRMSLR*>(Forms().show(FRMSLR::Name));
        EXPECT_NE(f, nullptr);
        if (!f)
            return nullptr;
        showActive(f);
        for (auto [box, digits] : {std::pair{f->TXTDT1, "01042024"}, std::pair{f->TXTDT2, "30042024"}}) {
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Home);
            typeInto(box, QString::fromLatin1(digits));
        }
        return f;
    }
    static QStringList exportedFiles() { return QDir(AppPaths::exportsDir()).entryList(QDir::Files); }
};

}  // namespace

TEST_F(RegisterFormCommands, QuitAfterAReportReleasesTheConnectionAndShowsTheUtilityMenu)
{
    standIns({forms::FRMUT});
    FRMSLR* f = openForm();
    ASSERT_NE(f, nullptr);
    pressEnter(f->Command8);  // the summary leaves the form's connection open
    EXPECT_EQ(G().CONN_OPEN, -1);
    pressEnter(f->Command2);
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMSLR::Name));
    EXPECT_EQ(G().CONN_OPEN, 0);
    // The program left the user on the main screen here.
    EXPECT_TRUE(Forms().isLoaded(forms::FRMUT));
}

TEST_F(RegisterFormCommands, ItemWiseOrderSlipShowsTheTestBoxAndForgetsTheCurrentTest)
{
    FRMSLR* f = openForm();
    ASSERT_NE(f, nullptr);
    ASSERT_FALSE(f->Frame2->isVisible());
    // Twice: the second press, with the panel already shown, empties the name again and
    // brings the focus back to the box.
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE(press);
        G().CUR_TEST_NAME = QStringLiteral("CBC");  // as the utility menu's test list leaves it
        f->TXTDT1->setFocus();
        pressEnter(f->Command10);
        EXPECT_TRUE(f->Frame2->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), f->TEXT2);
        EXPECT_EQ(G().CUR_TEST_NAME, QString());  // the program kept "CBC"
    }
}

TEST_F(RegisterFormCommands, OrderSlipCommandsAndATestPickOnlyPreviewTheirReport)
{
    const struct {
        const char* what;
        std::function<void(FRMSLR*)> run;
        bool details;
    } cases[] = {
        {"ORDER SLIP SUMMERY", [](FRMSLR* f) { pressEnter(f->Command8); }, false},
        {"ORDER SLIP DETAILS", [](FRMSLR* f) { pressEnter(f->Command9); }, true},
        {"a test picked in the test box",
         [](FRMSLR* f) {
             pressEnter(f->Command10);
             typeKeys(QStringLiteral("cbc"));
             pressKey(Qt::Key_Return);
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FRMSLR* f = openForm();
        ASSERT_NE(f, nullptr);
        c.run(f);
        prompts.verifyDone();
        ReportPreview* shown = c.details ? f->itemDetailsPreview() : f->itemPreview();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(shown->isVisible());
        // The program also wrote a workbook into exports/, opened it and filled the grid.
        EXPECT_EQ(opened, QStringList());
        EXPECT_EQ(exportedFiles(), QStringList());
        EXPECT_EQ(f->MF3->TextMatrix(1, 1), QString());
        EXPECT_EQ(f->MF3->TextMatrix(1, 3), QString());
        pressEnter(f->Command2);
        flushDeletes();
    }
}

TEST_F(RegisterFormCommands, ClearExcelSheetEmptiesTheDuesListBlockInPlainArial)
{
    // A lab without a dues-list workbook of its own gets a new blank sheet.
    ASSERT_FALSE(QFileInfo::exists(AppPaths::file(QStringLiteral("AS21.xls"))));
    FRMSLR* f = openForm();
    ASSERT_NE(f, nullptr);
    RecordingPrompter told;
    Prompter::install(&told);
    pressEnter(f->Command7);
    Prompter::install(&prompts);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(f->lastWorkbook(), opened.first());
    // The user is told that the sheet is a new one.
    EXPECT_EQ(told.shown, QStringList{QStringLiteral("A NEW BLANK SHEET WAS WRITTEN: ") + opened.first()});
    EXPECT_TRUE(QFileInfo(opened.first()).fileName().startsWith(QStringLiteral("AS21"))) << opened.first().toStdString();

    QString error;
    const auto sheets = readXlsx(opened.first(), &error);
    ASSERT_TRUE(sheets.has_value()) << error.toStdString();
    const ReadSheet& s = sheets->first();
    // The corners and the middle of A1:F200: empty, "arial" 10, not bold. The program wrote
    // a workbook without a single cell.
    for (const char* ref : {"A1", "F1", "C100", "A200", "F200"}) {
        SCOPED_TRACE(ref);
        ASSERT_TRUE(s.cells.contains(QString::fromLatin1(ref)));
        const ReadCell cell = s.at(QString::fromLatin1(ref));
        EXPECT_FALSE(cell.value.isValid());
        EXPECT_EQ(cell.fontName, QStringLiteral("arial"));
        EXPECT_EQ(cell.fontSize, 10.0);
        EXPECT_FALSE(cell.bold);
    }
    // Nothing beyond the block.
    for (const char* ref : {"G1", "A201", "G200"})
        EXPECT_FALSE(s.cells.contains(QString::fromLatin1(ref))) << ref;
    EXPECT_EQ(s.cells.size(), 200 * 6);
}

TEST_F(RegisterFormCommands, SearchBoxesRefuseACharacterNoEntryHolds)
{
    FRMSLR* f = openForm();
    ASSERT_NE(f, nullptr);
    pressEnter(f->TXTDT2);    // shows the doctor panel
    pressEnter(f->Command10);  // shows the test panel
    const struct {
        QLineEdit* box;
        QListWidget* list;
        const char* keys;
        const char* shown;     // what the box holds after the keys
        const char* selected;  // the list's entry then
    } cases[] = {
        {f->TXTINV, f->DLIST, "rax", "ra", "RAO"},
        {f->TXTINV, f->DLIST, "eNx", "eN", "SEN"},   // any letter case, anywhere in the entry
        {f->TXT_SALES_PER, f->DLIST, "senz", "sen", "SEN"},
        {f->TXT_SALES_PER, f->DLIST, "q", "", nullptr},
        {f->TEXT2, f->List1, "tshq", "tsh", "TSH"},
        {f->TEXT2, f->List1, "ugarx", "ugar", "BLOOD SUGAR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box->objectName().toStdString()) + " " + c.keys);
        c.box->setFocus();
        typeKeys(QString::fromLatin1(c.keys));
        EXPECT_EQ(c.box->text(), QString::fromLatin1(c.shown));  // the program showed every key
        EXPECT_TRUE(c.list->isVisible());
        if (c.selected)
            EXPECT_EQ(c.list->currentItem() ? c.list->currentItem()->text() : QString(), QString::fromLatin1(c.selected));
        // An edit that bypasses the typing is undone.
        if (!c.box->text().isEmpty()) {
            pressKey(Qt::Key_Home);
            pressKey(Qt::Key_Delete);
            EXPECT_EQ(c.box->text(), QString::fromLatin1(c.shown));
        }
        for (int i = 0; i < 8; ++i)
            pressKey(Qt::Key_Backspace);
        EXPECT_EQ(c.box->text(), QString());
    }
    // What the typing found is what Enter takes.
    f->TXTINV->setFocus();
    typeKeys(QStringLiteral("raoq"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTINV->text(), QStringLiteral("DR. RAO"));
}
