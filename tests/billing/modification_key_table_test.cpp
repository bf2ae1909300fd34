// The modification screen driven through its key table, a stored bill loaded; then what the
// table cannot say: the numbers offered at opening and after a bill, the captions, leaving the
// bill date or the sales person with the mouse, the cancellation's text, the prints, QUIT, a
// test typed over a line, and the title list and password box of the four screens that take up
// a stored bill.
#include "billing/StoredBillFixture.h"

#include "support/BillKeyTable.h"

#include "billing/BillCancel.h"
#include "billing/FRMBILLD.h"
#include "billing/FRMDUECOL.h"
#include "common/AppPaths.h"
#include "common/FormNames.h"
#include "common/Globals.h"
#include "data/Settings.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/FlexGrid.h"
#include "platform/report/ReportPreview.h"
#include "reports/ReportLoadState.h"
#include "support/PrintCapture.h"

#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using namespace kesta;
using namespace kesta::test;

namespace {

// The cancel question names the money taken on the bill: the 100 paid at billing.
const QString kCancelQuestion = QStringLiteral("ARE YOU SURE TO CANCEL THIS BILL\nMONEY TAKEN ON THE BILL: Rs.100.00");

class FRMBILLedKeyTable : public StoredBillScreenTest {
protected:
    QListWidget* titleList(BillScreen* f) { return f->findChild<QListWidget*>(QStringLiteral("List4")); }
};

QStringList entries(QListWidget* l)
{
    QStringList out;
    for (int i = 0; l && i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

}  // namespace

TEST_F(FRMBILLedKeyTable, EveryKeyOfTheTableDoesWhatItsRowSays)
{
    storeBill();
    KeyTableScreen screen;
    screen.open = [this]() -> BillScreen* {
        S().G_D_LIC_MOD = 0;
        // The test-group box stands on the screen.
        S().G_D_TEST_GP = 1;
        StoredBillScreen* f = openModify();
        if (f)
            loadByKeys(f, QStringLiteral("17"));
        return f;
    };
    screen.before = [](BillScreen* f, const KeyRow& row) {
        const auto typeOnFreeLine = [f, &row] {
            // A test name typed on the first free line: the editor and the test list open,
            // for Down on a test the list shows chosen with others below it.
            f->MF2->setFocus();
            f->MF2->setCell(3, 1);
            typeKeys(row.toShownEntry ? QStringLiteral("hae") : QStringLiteral("s"));
        };
        if (endsLinesOnEmptyName(row)) {
            f->MF2->setFocus();
            f->MF2->setCell(3, 1);  // the line after the bill's two
        } else if (row.place == QLatin1String("TEXT2:1")) {
            typeOnFreeLine();
        } else if (row.place == QLatin1String("List1")) {
            typeOnFreeLine();
            pressKey(Qt::Key_Down);
        } else if (row.place == QLatin1String("DLIST")) {
            f->TXTINV->setFocus();
            typeKeys(QStringLiteral("r"));
            f->DLIST->setFocus();
        } else if (row.place == QLatin1String("List4")) {
            f->txtmr->setFocus();
            pressKey(Qt::Key_Escape);
            pressKey(Qt::Key_Down);
        } else if (row.key == Qt::Key_Down && row.toShownEntry
                   && (row.place == QLatin1String("TXT_SALES_PER") || row.place == QLatin1String("TXTGP"))) {
            // A name typed: the list shows the entry it reached chosen, one that has another
            // below it.
            auto* box = f->findChild<QLineEdit*>(row.place);
            box->selectAll();
            typeKeys(QString::fromLatin1(row.place == QLatin1String("TXTGP") ? "b" : "an"));
        } else if (row.place == QLatin1String("SAMPLIST")) {
            f->TXTSAMP->setFocus();
            pressKey(Qt::Key_Down);
        } else if (row.place == QLatin1String("TXTMDT")) {
            // The medical date box of the insurance-medical mode.
            f->TXTMDT->show();
            f->TXTMDT->setEnabled(true);
            f->TXTMDT->setFocus();
        } else if (row.place == QLatin1String("MF2")) {
            // A row for any column is tried off the test name, on the quantity.
            f->MF2->setCell(f->MF2->Row(), 2);
            // F2 leads to the discount in the insurance-medical mode too.
            S().G_D_LIC_MOD = 1;
        }
        QApplication::processEvents();
    };
    screen.close = [](BillScreen*) {
        Forms().unload(FRMBILLed::Name);
        S().G_D_LIC_MOD = 0;
        S().G_D_TEST_GP = 0;
    };
    driveKeyTable(prompts, modificationKeys(), screen);
}

TEST_F(FRMBILLedKeyTable, TheNextNumbersAreOfferedAtOpeningAndAfterEachBill)
{
    storeBill();
    storeBill(QStringLiteral("40"), QStringLiteral("12A"), QStringLiteral("04/03/2024"));
    // References restarting by day do not make the screen offer the day's next one.
    setSetting(QStringLiteral("D_REF_DT"), 1);
    setSetting(QStringLiteral("D_TEST_GP"), 0);
    auto* f = openModify();
    EXPECT_EQ(f->txtkot->text(), "58");
    EXPECT_EQ(f->TXTREF->text(), "18");
    EXPECT_EQ(focus(), f->TXTREF);
    auto* frame = f->findChild<QGroupBox*>(QStringLiteral("Frame2"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->title(), "Previous Ref");
    EXPECT_TRUE(frame->isVisible());
    auto* lblrefpp = frame->findChild<QLabel*>(QStringLiteral("lblrefpp"));
    ASSERT_NE(lblrefpp, nullptr);
    EXPECT_EQ(lblrefpp->text(), "18");
    EXPECT_EQ(f->Label9->text(), "ADVANCE");
    // The group box is set aside, its caption stays.
    EXPECT_FALSE(f->TXTGP->isVisible());
    EXPECT_TRUE(f->lbl_ts_gp->isVisible());
    EXPECT_EQ(f->lbl_ts_gp->text(), "Test Group");

    // Leaving the box on the number offered looks nothing up and says nothing.
    f->txtmob->setFocus();
    QApplication::processEvents();
    prompts.verifyDone();
    EXPECT_EQ(f->txtkot->text(), "58");

    // The bill taken up, saved by the save key: the next numbers again, the bill date first.
    // The bill date, Enter: the number offered gives way to the reference typed.
    f->TXTRDT->setFocus();
    f->TXTRDT->selectAll();
    typeKeys(QStringLiteral("05032024"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->TXTREF);
    typeKeys(QStringLiteral("17"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->txtkot->text(), "57");
    EXPECT_EQ(lblrefpp->text(), "18");
    f->txtdisp->setFocus();
    prompts.answer(QStringLiteral("PRINT BILL"), false);
    pressKey(Qt::Key_F2);
    prompts.verifyDone();
    EXPECT_EQ(column("SELECT COUNT(DISTINCT BILL_NO) FROM SALES"), QStringList{"2"});
    EXPECT_EQ(f->txtkot->text(), "58");
    EXPECT_EQ(f->TXTREF->text(), "18");
    EXPECT_EQ(lblrefpp->text(), "18");
    EXPECT_TRUE(f->txtname->text().isEmpty());
    EXPECT_EQ(focus(), f->TXTRDT);
    // Nothing is on the screen to save or cancel under the numbers offered.
    prompts.expect(kNoBill);
    f->Command6->click();
    prompts.verifyDone();
}

TEST_F(FRMBILLedKeyTable, LeavingTheBillDateAnyWayLeadsOnToTheReference)
{
    storeBill();
    struct Case {
        int licMode, medDate;
        const char* clickedInto;
        const char* endsIn;
    };
    const Case cases[] = {
        {0, 0, "txtname", "TXTREF"},
        {0, 1, "txtname", "TXTREF"},
        {0, 0, "LBLTOT", "TXTREF"},
        {1, 1, "txtname", "TXTMDT"},
        // The medical date box set aside in that mode: the focus stays where it was put.
        {1, 0, "txtname", "txtname"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clickedInto) + " " + std::to_string(c.licMode) + std::to_string(c.medDate));
        setSetting(QStringLiteral("D_LIC_MOD"), c.licMode);
        setSetting(QStringLiteral("D_MED_DT"), c.medDate);
        auto* f = openModify();
        loadByKeys(f, QStringLiteral("17"));
        f->TXTRDT->setFocus();
        auto* target = f->findChild<QWidget*>(QString::fromLatin1(c.clickedInto));
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(focus()->objectName(), QString::fromLatin1(c.endsIn));
        Forms().unload(FRMBILLed::Name);
        flushDeletes();
    }

    // The Up arrow of a user who may unlock the bill number keeps the password box.
    setSetting(QStringLiteral("D_LIC_MOD"), 0);
    G().CUR_USER_TYPE = QStringLiteral("ADM");
    auto* f = openModify();
    f->TXTRDT->setFocus();
    pressKey(Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(focus(), f->TXTPASS);
}

TEST_F(FRMBILLedKeyTable, CancellingSaysSoInTheScreensOwnWords)
{
    storeBill();
    auto* f = openModify();
    loadByKeys(f, QStringLiteral("17"));
    ASSERT_EQ(f->txtkot->text(), "57");
    prompts.answer(kCancelQuestion, true);
    prompts.expect(QStringLiteral("BILL IS CAMNCELLED SUCCESSFULLY"));
    f->CMDDEL->click();
    prompts.verifyDone();
    EXPECT_EQ(column("SELECT DISTINCT RPT_REM FROM SALES WHERE BILL_NO = 57"), QStringList{"CANCELLED"});
    // A second time the bill stands cancelled as before, told in the same words.
    prompts.answer(kCancelQuestion, true);
    prompts.expect(QStringLiteral("BILL IS CAMNCELLED SUCCESSFULLY"));
    f->CMDDEL->click();
    prompts.verifyDone();
}

// The preview of a bill shown again carries the logo by D_LOGO_PRINT, and never the signature
// picture or the bar code, whatever the settings and the bill's UHID hold.
TEST_F(FRMBILLedKeyTable, TheBillReprintedShowsItsLogoOnlyWhenTheSettingSaysSoAndNoSignatureOrBarCode)
{
    storeBill();
    QImage logo(60, 40, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(AppPaths::file(QStringLiteral("logo.png"))));
    ASSERT_TRUE(logo.save(AppPaths::file(QStringLiteral("sign.png"))));
    setSetting(QStringLiteral("D_LOGO_FL"), QStringLiteral("logo.png"));
    setSetting(QStringLiteral("D_LOGO_WD"), 1000);
    setSetting(QStringLiteral("D_LOGO_HT"), 600);
    setSetting(QStringLiteral("D_DIGIT_SIG_FL"), QStringLiteral("sign.png"));
    setSetting(QStringLiteral("D_DG_LEFT"), 6900);
    setSetting(QStringLiteral("D_DG_WD"), 1100);
    setSetting(QStringLiteral("D_DG_HT"), 700);
    for (const int logoPrint : {0, 1}) {
        SCOPED_TRACE(logoPrint);
        setSetting(QStringLiteral("D_LOGO_PRINT"), logoPrint);
        auto* f = openModify();
        loadByKeys(f, QStringLiteral("17"));
        prompts.answer(QStringLiteral("PRINT BILL"), true);
        f->Command6->click();
        prompts.verifyDone();
        ASSERT_EQ(previews().size(), 1);
        const Page& page = previews().first()->model().pages.first();
        EXPECT_EQ(page.item("IMG1") != nullptr, logoPrint == 1);
        EXPECT_FALSE(page.item("IMG2"));
        EXPECT_FALSE(page.item("LBL_BARCODE"));
        EXPECT_FALSE(page.item("lbln") == nullptr);
        for (ReportPreview* p : previews())
            p->close();
        Forms().unload(FRMBILLed::Name);
        flushDeletes();
    }
}

TEST_F(FRMBILLedKeyTable, TheOtherStoredBillScreensTakeTheirTitlesFromTheFixedList)
{
    storeBill();
    // The title master says otherwise: these screens do not read it.
    sql("INSERT INTO GN_MAST (GN_NAME, GN_CODE, GN_SL) VALUES ('Mrs. ', 'M', 0)");
    const QStringList fixed{" ", "Mr. ", "Mrs. ", "Miss ", "Md. ", "Baby ", "Master "};
    struct Screen {
        QString name;
        BillScreenKeys keys;
    };
    const Screen screens[] = {{FRMBILLE::Name, billEditKeys()},
                              {FRMDUECOL::Name, duesKeys()},
                              {forms::FRMBILLD, deleteScreenKeys()}};
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name.toStdString());
        // The title box's rows of the screen's table.
        BillScreenKeys titleRows;
        for (const KeyRow& r : s.keys.rows())
            if (r.place == QLatin1String("txtmr"))
                titleRows.add(r);
        ASSERT_FALSE(titleRows.rows().isEmpty());
        KeyTableScreen screen;
        screen.open = [&s]() -> BillScreen* {
            auto* f = qobject_cast<BillScreen*>(Forms().show(s.name));
            if (f)
                showActive(f);
            return f;
        };
        screen.close = [&s](BillScreen*) { Forms().unload(s.name); };
        driveKeyTable(prompts, titleRows, screen);
        flushDeletes();

        auto* f = screen.open();
        ASSERT_NE(f, nullptr);
        f->txtyfm->setText(QStringLiteral("Yrs."));
        f->txtmr->setFocus();
        typeKeys(QStringLiteral("m"));
        QListWidget* list = titleList(f);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(entries(list), fixed);
        EXPECT_EQ(focus(), list);
        EXPECT_EQ(list->currentRow(), 0);
        list->setCurrentRow(fixed.indexOf("Mrs. "));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->txtmr->text(), "Mrs. ");
        EXPECT_EQ(f->txtyfm->text(), "Yrs./F");
        EXPECT_EQ(focus(), f->txtname);
        Forms().unload(s.name);
        flushDeletes();
    }
}

TEST_F(FRMBILLedKeyTable, AWrongPasswordStaysInItsBoxToBeMended)
{
    storeBill();
    for (const QString& name : {FRMBILLed::Name, FRMBILLE::Name, FRMDUECOL::Name, forms::FRMBILLD}) {
        SCOPED_TRACE(name.toStdString());
        auto* f = qobject_cast<BillScreen*>(Forms().show(name));
        ASSERT_NE(f, nullptr);
        showActive(f);
        f->txtname->setEnabled(true);
        f->txtname->setFocus();
        pressKey(Qt::Key_F10);
        ASSERT_EQ(focus(), f->TXTPASS);
        typeKeys(QStringLiteral("wrong"));
        prompts.expect(QStringLiteral("YOUR ARE NOT AUTHORISED"));
        pressKey(Qt::Key_Return);
        prompts.verifyDone();
        EXPECT_EQ(f->TXTPASS->text(), "wrong");
        EXPECT_EQ(f->TXTPASS->selectedText(), "wrong");
        EXPECT_TRUE(f->Frame1->isVisible());
        EXPECT_EQ(focus(), f->TXTPASS);
        EXPECT_FALSE(f->txtkot->isEnabled() && f->txtkot->hasFocus());
        Forms().unload(name);
        flushDeletes();
    }
}

TEST_F(FRMBILLedKeyTable, EscInTheNameBoxLeavesForTheMainScreenAskingOnlyWhenTheBillWasChanged)
{
    storeBill();
    auto* f = openModify();
    loadByKeys(f, QStringLiteral("17"));
    f->txtname->setFocus();
    f->txtname->end(false);
    typeKeys(QStringLiteral(" K"));
    // Changed: asked first, No keeps the screen and the change.
    prompts.answer(QStringLiteral("DO WANT TO QUIT "), false);
    pressKey(Qt::Key_Escape);
    prompts.verifyDone();
    EXPECT_EQ(prompts.askedDefaultNo, QStringList{"DO WANT TO QUIT "});
    ASSERT_TRUE(Forms().loadedForms().contains(FRMBILLed::Name));
    EXPECT_EQ(f->txtname->text(), "RAVI K");
    EXPECT_FALSE(Forms().loadedForms().contains(QStringLiteral("FRMI")));

    // As loaded: closed at once, onto the main screen.
    prompts.answer(QStringLiteral("THE CHANGES TO THE BILL ON THE SCREEN ARE NOT SAVED: LEAVE THEM AND LOAD ANOTHER BILL?"),
                   true);
    loadByKeys(f, QStringLiteral("17"));
    prompts.verifyDone();
    ASSERT_EQ(f->txtname->text(), "RAVI");
    f->txtname->setFocus();
    pressKey(Qt::Key_Escape);
    flushDeletes();
    EXPECT_FALSE(Forms().loadedForms().contains(FRMBILLed::Name));
    EXPECT_TRUE(Forms().loadedForms().contains(QStringLiteral("FRMI")));
    prompts.verifyDone();
}

// The reference box turns red when entered, white at the first key that changes it, and
// stays as it is when left.
TEST_F(FRMBILLedKeyTable, TheReferenceBoxStaysRedWhenLeftWithoutTyping)
{
    storeBill();
    StoredBillScreen* f = openModify();
    ASSERT_TRUE(f);
    f->TXTRDT->setFocus();
    QApplication::processEvents();
    f->TXTREF->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), f->TXTREF);
    EXPECT_EQ(backColor(f->TXTREF), kFocusRed);
    f->TXTRDT->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(backColor(f->TXTREF), kFocusRed);
    f->TXTREF->setFocus();
    typeKeys(QStringLiteral("1"));
    EXPECT_EQ(backColor(f->TXTREF), kWhite);
}

// A test typed over a line of the loaded bill goes on that line without a question, also when
// the bill holds it already; taken in the editor the cursor then stands on the first line
// without an amount (after the bill's lines), taken from the list on the line after it.
TEST_F(FRMBILLedKeyTable, ATestTypedOverALineReplacesItWithoutAQuestion)
{
    storeBill();
    struct Case {
        const char* typed;
        bool fromList;
        const char* lineOne;
        int cursorOn;
    };
    const Case cases[] = {
        {"phor", false, "PHOSPHORUS", 3},
        // BLOOD SUGAR is line 2 already.
        {"sug", false, "BLOOD SUGAR", 3},
        {"phor", true, "PHOSPHORUS", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.fromList ? " list" : " editor"));
        auto* f = openModify();
        loadByKeys(f, QStringLiteral("17"));
        ASSERT_EQ(focus(), f->MF2);
        ASSERT_EQ(f->MF2->Row(), 1);
        typeKeys(QString::fromLatin1(c.typed));
        ASSERT_EQ(focus(), f->TEXT2);
        if (c.fromList) {
            pressKey(Qt::Key_Down);
            ASSERT_EQ(focus(), f->List1);
        }
        pressKey(Qt::Key_Return);
        prompts.verifyDone();
        EXPECT_EQ(f->MF2->TextMatrix(1, ColName), QString::fromLatin1(c.lineOne));
        EXPECT_EQ(f->MF2->TextMatrix(2, ColName), "BLOOD SUGAR");
        EXPECT_TRUE(f->MF2->TextMatrix(3, ColName).isEmpty());
        EXPECT_EQ(focus(), f->MF2);
        EXPECT_EQ(f->MF2->Row(), c.cursorOn);
        EXPECT_EQ(f->MF2->Col(), ColName);
        Forms().unload(FRMBILLed::Name);
        flushDeletes();
    }
}

// Leaving the sales person by the mouse leads on as Enter does: to the discount, or under the
// party setting to PRINT PREVIEW; the box's own list keeps the focus it was given.
TEST_F(FRMBILLedKeyTable, LeavingTheSalesPersonByTheMouseLeadsOnAsEnterDoes)
{
    storeBill();
    for (const int party : {0, 1}) {
        SCOPED_TRACE(party);
        setSetting(QStringLiteral("D_P_P"), party);
        auto* f = openModify();
        loadByKeys(f, QStringLiteral("17"));
        f->TXT_SALES_PER->setFocus();
        QApplication::processEvents();
        QTest::mouseClick(f->TXTRDT, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(focus(), party ? static_cast<QWidget*>(f->Command6) : f->txtdisp);
        // The bill keeps its own amounts.
        EXPECT_EQ(f->txtpay->text(), "100");
        EXPECT_EQ(f->TXT_SALES_PER->text(), "AGENT ONE");
        Forms().unload(FRMBILLed::Name);
        flushDeletes();
    }
}

// Esc in the name box of a screen reached from the report list takes the list and the menu
// under it along; the desk is back on the main screen.
TEST_F(FRMBILLedKeyTable, EscInTheNameBoxClosesTheReportListItWasReachedFrom)
{
    storeBill();
    Forms().add(QStringLiteral("FRMRPL"), [] { return new ProbeForm(QStringLiteral("FRMRPL")); });
    for (const int fromList : {-1, 0}) {
        SCOPED_TRACE(fromList);
        Forms().show(QStringLiteral("FRMRPL"));
        Forms().show(QStringLiteral("FRMUT"));
        RP().FROM_RPT_LIST = static_cast<int16_t>(fromList);
        auto* f = openModify();
        loadByKeys(f, QStringLiteral("17"));
        f->txtname->setFocus();
        pressKey(Qt::Key_Escape);
        flushDeletes();
        EXPECT_FALSE(Forms().isLoaded(FRMBILLed::Name));
        EXPECT_TRUE(Forms().isLoaded(QStringLiteral("FRMI")));
        EXPECT_EQ(Forms().isLoaded(QStringLiteral("FRMRPL")), fromList == 0);
        EXPECT_EQ(Forms().isLoaded(QStringLiteral("FRMUT")), fromList == 0);
        EXPECT_EQ(RP().FROM_RPT_LIST, 0);
        Forms().unload(QStringLiteral("FRMRPL"));
        Forms().unload(QStringLiteral("FRMUT"));
        flushDeletes();
    }
}

// PRINT sends the bill alone, named by its bill number, asking nothing; the bill stays.
TEST_F(FRMBILLedKeyTable, PrintSendsTheBillAloneNamedByItsNumber)
{
    storeBill();
    QImage logo(60, 40, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(AppPaths::file(QStringLiteral("logo.png"))));
    setSetting(QStringLiteral("D_LOGO_FL"), QStringLiteral("logo.png"));
    setSetting(QStringLiteral("D_LOGO_WD"), 1000);
    setSetting(QStringLiteral("D_LOGO_HT"), 600);
    setSetting(QStringLiteral("D_LOGO_PRINT"), 1);
    setSetting(QStringLiteral("D_COMP_NAME"), QStringLiteral("CITY LAB"));
    QList<PageModel> printed;
    CaughtPrints caught(printed);
    auto* f = openModify();
    loadByKeys(f, QStringLiteral("17"));
    f->Command3->setFocus();
    pressKey(Qt::Key_Space);
    prompts.verifyDone();
    ASSERT_EQ(printed.size(), 1);
    ASSERT_FALSE(printed.first().pages.isEmpty());
    const Page& page = printed.first().pages.first();
    const auto text = [&page](const char* name) {
        const auto* item = page.item(QLatin1String(name));
        return item ? item->text.trimmed() : QString();
    };
    EXPECT_EQ(text("lblref"), "57");
    for (const char* gone : {"LBLHD1", "LBLHD2", "LBLAGE", "LBLFOR"})
        EXPECT_TRUE(text(gone).isEmpty()) << gone;
    EXPECT_EQ(page.item(QStringLiteral("IMG1")), nullptr);
    EXPECT_EQ(text("LBLAMT"), "210.00");
    EXPECT_EQ(f->txtname->text(), "RAVI");
    EXPECT_FALSE(f->MF2->isEnabled());
}

// QUIT asks only when the bill on the screen was changed since it was taken up or saved.
TEST_F(FRMBILLedKeyTable, QuitAsksOnlyWhenTheBillWasChanged)
{
    storeBill();
    struct Case {
        bool load, change, answer;
        bool asked, closed;
    };
    // Without a bill loaded nothing typed could be saved: nothing to lose.
    const Case cases[] = {
        {false, false, false, false, true},
        {false, true, false, false, true},
        {true, false, false, false, true},
        {true, true, false, true, false},
        {true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.load) + std::to_string(c.change) + std::to_string(c.answer));
        auto* f = openModify();
        if (c.load)
            loadByKeys(f, QStringLiteral("17"));
        if (c.change) {
            f->txtname->setFocus();
            f->txtname->end(false);
            typeKeys(QStringLiteral(" K"));
        }
        if (c.asked)
            prompts.answer(QStringLiteral("DO WANT TO QUIT "), c.answer);
        f->Command2->click();
        prompts.verifyDone();
        flushDeletes();
        EXPECT_EQ(!Forms().isLoaded(FRMBILLed::Name), c.closed);
        Forms().unload(FRMBILLed::Name);
        flushDeletes();
    }
}

// After a bill is saved the next reference is offered again; the first key typed replaces it
// however the box is reached.
TEST_F(FRMBILLedKeyTable, TheReferenceOfferedGivesWayToTheFirstKeyAfterASave)
{
    storeBill();
    storeBill(QStringLiteral("40"), QStringLiteral("12"), QStringLiteral("05/03/2024"));
    for (const char* way : {"enter", "tab", "click"}) {
        SCOPED_TRACE(way);
        auto* f = openModify();
        loadByKeys(f, QStringLiteral("17"));
        ASSERT_EQ(f->txtkot->text(), "57");
        f->txtdisp->setFocus();
        prompts.answer(QStringLiteral("PRINT BILL"), false);
        pressKey(Qt::Key_F2);
        prompts.verifyDone();
        ASSERT_EQ(f->TXTREF->text(), "18");
        ASSERT_EQ(focus(), f->TXTRDT);
        f->TXTRDT->selectAll();
        typeKeys(QStringLiteral("05032024"));
        if (std::string(way) == "enter")
            pressKey(Qt::Key_Return);
        else if (std::string(way) == "tab")
            pressKey(Qt::Key_Tab);
        else
            QTest::mouseClick(f->TXTREF, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(focus(), f->TXTREF);
        typeKeys(QStringLiteral("12"));
        EXPECT_EQ(f->TXTREF->text(), "12");
        pressKey(Qt::Key_Return);
        prompts.verifyDone();
        EXPECT_EQ(f->txtkot->text(), "40");
        Forms().unload(FRMBILLed::Name);
        flushDeletes();
    }
}
