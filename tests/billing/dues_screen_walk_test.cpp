// The dues screen as the keyboard walks it: where Tab goes before and after a bill is loaded,
// where a doctor taken from the list leads, F2 out of the grid, the captions the screen shows
// and the receipts its two print buttons make.
#include "billing/BillFormFixture.h"
#include "billing/PrintedTotals.h"

#include "billing/FRMDUECOL.h"
#include "common/Vb.h"
#include "platform/forms/VbEvents.h"
#include "platform/widgets/TypeAhead.h"
#include "support/BillKeyTable.h"
#include "support/PrintCapture.h"

#include <QLabel>

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

class DuesScreenWalk : public BillFormTest {
protected:
    // The sample bill (bill 57, reference 17 of 05/03/2024, a collection charge of 50), or the
    // same bill without its charge as bill 58, reference 18.
    void storeSample(bool charged)
    {
        BillDraft d = sampleDraft();
        if (!charged) {
            d.billNo = QStringLiteral("58");
            d.ref = QStringLiteral("18");
            d.collection = QStringLiteral("0");
            d.net = QStringLiteral("290.00");
            d.due = QStringLiteral("139.50");
        }
        const SaveResult r = saveBill(programDb(), d, SaveOptions{});
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
    }
    static void load(FRMDUECOL* f, const char* ref = "17")
    {
        f->TXTRDT->setText(QStringLiteral("05/03/2024"));
        f->TXTREF->setFocus();
        f->TXTREF->selectAll();
        typeKeys(QString::fromLatin1(ref));
        pressKey(Qt::Key_Return);
    }
    // The places Tab visits from the focus as it stands, until it comes back there.
    static QStringList tabWalk(FRMDUECOL* f)
    {
        const QString start = focusedPlace(f);
        QStringList out{start};
        for (int i = 0; i < 40; ++i) {
            pressKey(Qt::Key_Tab);
            QApplication::processEvents();
            const QString at = focusedPlace(f).section(QLatin1Char(':'), 0, 0);
            if (at == start)
                break;
            out << at;
        }
        return out;
    }
    static QString textOf(const Page& page, const char* control)
    {
        const PageItem* it = page.item(QLatin1String(control));
        return it ? it->text.trimmed() : QString();
    }
};

}  // namespace

// Tab goes down the header to the doctor, then the grid and the total, which hands on to the
// discount, and from there to the collection date. With a bill loaded (grid, total and
// discount locked, the lists closed) it goes from the doctor to the buttons, PRINT PREVIEW and PRINT before QUIT,
// then the payment and the collection date.
TEST_F(DuesScreenWalk, TabFollowsTheScreensOwnColumn)
{
    storeSample(true);
    FRMDUECOL* f = openDues();
    ASSERT_TRUE(f);
    ASSERT_EQ(focus(), f->TXTRDT);
    EXPECT_EQ(tabWalk(f), (QStringList{"TXTRDT", "TXTREF", "TXTSAMP", "txtmr", "txtname", "txtage", "List2", "txtyfm",
                                       "TXTINV", "MF2", "LBLTOT", "txtdisp", "TXTRDT1"}));

    load(f);
    ASSERT_EQ(focus(), f->TXTRDT1);
    EXPECT_EQ(tabWalk(f), (QStringList{"TXTRDT1", "TXTRDT", "TXTREF", "TXTSAMP", "txtmr", "txtname", "txtage", "txtyfm",
                                       "TXTINV", "Command6", "Command3", "Command2", "txtpay"}));
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->loadedBill());
    prompts.verifyDone();
}

// Enter on a doctor in the list leads to the first line's test name, painted red, whichever
// line the cursor was on and however many lines are typed.
TEST_F(DuesScreenWalk, ADoctorTakenFromTheListLeadsToTheFirstLine)
{
    FRMDUECOL* f = openDues();
    ASSERT_TRUE(f);
    f->MF2->setFocus();
    f->MF2->setCell(1, 1);
    typeKeys(QStringLiteral("alk"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->MF2->TextMatrix(1, 1), "ALKALINE PHOSPHATASE");
    f->MF2->setCell(2, 3);
    f->TXTINV->setFocus();
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->DLIST.get());
    f->DLIST->setCurrentRow(1);
    const QString doctor = currentEntry(f->DLIST);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(Trim(f->TXTINV->text()).endsWith(Trim(doctor)), true) << f->TXTINV->text().toStdString();
    EXPECT_EQ(focus(), f->MF2);
    EXPECT_EQ(f->MF2->Row(), 1);
    EXPECT_EQ(f->MF2->Col(), 1);
    EXPECT_EQ(f->MF2->CellBackColor(1, 1), kFocusRed);
    prompts.verifyDone();
}

// F2 in the grid puts the focus in the discount box and paints it red; the first key typed
// there turns it white again. Down from a test typed enters the list on the test found.
TEST_F(DuesScreenWalk, F2LeavesTheGridForARedDiscountBoxAndDownEntersTheListOnTheTestFound)
{
    FRMDUECOL* f = openDues();
    ASSERT_TRUE(f);
    f->MF2->setFocus();
    f->MF2->setCell(1, 1);
    pressKey(Qt::Key_F2);
    ASSERT_EQ(focus(), f->txtdisp);
    EXPECT_EQ(backColor(f->txtdisp), kFocusRed);
    typeKeys(QStringLiteral("5"));
    EXPECT_EQ(backColor(f->txtdisp), kWhite);

    f->MF2->setFocus();
    f->MF2->setCell(1, 1);
    typeKeys(QStringLiteral("blo"));
    ASSERT_EQ(currentEntry(f->List1), "BLOOD SUGAR");
    pressKey(Qt::Key_Down);
    ASSERT_EQ(focus(), f->List1.get());
    EXPECT_EQ(currentEntry(f->List1), "BLOOD SUGAR");
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF2->TextMatrix(1, 1), "BLOOD SUGAR");
    prompts.verifyDone();
}

// The captions are the screen's own: beside the discount, rupees or per cent as the discount
// setting says, however often the screen is activated or its figures reckoned; "F3 TO ADD", in
// red as the doctor's, beside the collection centre; none of the new-bill screen's hints. The centre list, open
// until a bill is loaded, covers no caption or box shown.
TEST_F(DuesScreenWalk, TheCaptionsAreTheDuesScreensAndTheOpenCentreListCoversNothing)
{
    storeSample(true);
    for (const int percent : {0, 1}) {
        SCOPED_TRACE(percent);
        S().G_D_DIS_PER = percent;
        FRMDUECOL* f = openDues();
        ASSERT_TRUE(f);
        f->Form_Activate();
        EXPECT_EQ(f->LBLDIS_C->text(), percent ? "DIS. % " : "DISCOUNT Rs.");
        EXPECT_TRUE(f->Label19->isVisible());
        EXPECT_EQ(f->Label19->text(), "F3 TO ADD");
        for (QLabel* hint : {f->Label19, f->Label20})
            EXPECT_EQ(hint->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        EXPECT_EQ(f->Label16->text(), "Sample From");
        // Beside the centre box, on its line.
        EXPECT_GE(f->Label19->geometry().left(), f->TXTSAMP->geometry().right());
        EXPECT_TRUE(f->Label19->geometry().top() < f->TXTSAMP->geometry().bottom()
                    && f->Label19->geometry().bottom() > f->TXTSAMP->geometry().top());
        for (QLabel* hint : {f->Label23, f->Label24})
            EXPECT_FALSE(hint->isVisible()) << hint->text().toStdString();

        ASSERT_TRUE(f->SAMPLIST->isVisible());
        for (QWidget* w : f->findChildren<QWidget*>()) {
            if (w == f->SAMPLIST.get() || !w->isVisible() || w->parentWidget() != f)
                continue;
            EXPECT_FALSE(w->geometry().intersects(f->SAMPLIST->geometry())) << w->objectName().toStdString();
        }

        // The discount box's Enter reckons the figures before a bill is loaded.
        f->txtdisp->setFocus();
        typeKeys(QStringLiteral("5"));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->LBLDIS_C->text(), percent ? "DIS. % " : "DISCOUNT Rs.");
        load(f);
        f->Form_Activate();
        EXPECT_EQ(f->LBLDIS_C->text(), percent ? "DIS. % " : "DISCOUNT Rs.");
        Forms().unload(FRMDUECOL::Name);
        flushDeletes();
    }
    prompts.verifyDone();
}

// PRINT names the receipt by the bill number alone and PRINT PREVIEW by bill and reference;
// a bill without a collection charge prints no line for one, caption or amount.
TEST_F(DuesScreenWalk, TheReceiptsAreNamedAsTheirButtonsSayAndOnlyAChargePrintsItsLine)
{
    storeSample(true);
    storeSample(false);
    for (const bool charged : {false, true}) {
        SCOPED_TRACE(charged ? "with a charge" : "without a charge");
        const char* bill = charged ? "57" : "58";
        const char* ref = charged ? "17" : "18";
        FRMDUECOL* f = openDues();
        ASSERT_TRUE(f);
        load(f, ref);
        ASSERT_EQ(f->txtkot->text(), QString::fromLatin1(bill));
        ASSERT_EQ(focus(), f->TXTRDT1);
        typeKeys(QStringLiteral("09032024"));
        pressKey(Qt::Key_Return);
        typeKeys(QStringLiteral("100"));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->Command6);
        QList<PageModel> caught;
        {
            CaughtPrints printer(caught);
            pressKey(Qt::Key_Tab);
            ASSERT_EQ(focus(), f->Command3);
            pressKey(Qt::Key_Space);  // PRINT
        }
        f->Command6->setFocus();
        pressKey(Qt::Key_Space);  // PRINT PREVIEW, the same receipt
        ASSERT_EQ(caught.size(), 1);
        ASSERT_FALSE(caught.first().pages.isEmpty());
        ASSERT_EQ(previews().size(), 1);
        ASSERT_FALSE(previews().first()->model().pages.isEmpty());
        const Page atOnce = caught.first().pages.first();
        const Page shown = previews().first()->model().pages.first();
        EXPECT_EQ(textOf(atOnce, "lblref"), QString::fromLatin1(bill));
        EXPECT_EQ(textOf(shown, "lblref"), QStringLiteral("%1/%2").arg(QLatin1String(bill), QLatin1String(ref)));
        for (const Page* p : {&atOnce, &shown}) {
            SCOPED_TRACE(p == &shown ? "preview" : "print");
            bool chargeLine = false;
            for (const PageItem& it : p->items)
                chargeLine = chargeLine || it.text.contains(QStringLiteral("Collection Charge"));
            EXPECT_EQ(chargeLine, charged);
            EXPECT_EQ(printedTotals(*p).contains(QStringLiteral("Collection Charge 50.00")), charged)
                << printedTotals(*p).join(QLatin1Char('|')).toStdString();
        }
        for (ReportPreview* p : previews())
            p->close();
        Forms().unload(FRMDUECOL::Name);
        flushDeletes();
    }
    EXPECT_EQ(column("SELECT COUNT(*) FROM RECEIVE"), QStringList{"2"});
    prompts.verifyDone();
}
