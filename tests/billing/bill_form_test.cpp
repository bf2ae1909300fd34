// The new-bill screen driven by keys as a cashier drives it.
#include "billing/BillFormFixture.h"

#include "common/Dates.h"
#include "platform/forms/VbEvents.h"

using namespace kesta;
using namespace kesta::test;

TEST_F(BillFormTest, OpensWithTheNextNumbersTheListsAndAnEmptyGrid)
{
    if (numbersDrawnAtSaveOnServer())
        GTEST_SKIP() << "the screen offers numbers on opening on a single PC only";
    sql(QStringLiteral("INSERT INTO SALES (BILL_NO, BILL_DT, DREF) VALUES (57, ?, '9'), (56, '2020-01-01', '10')"),
        {isoDate(QDate::currentDate())});
    FRMBILL* f = open();
    EXPECT_EQ(f->txtkot->text(), QStringLiteral("58"));
    EXPECT_FALSE(f->txtkot->isEnabled());
    EXPECT_EQ(f->TXTREF->text(), QStringLiteral("11"));
    EXPECT_EQ(f->TXTRDT->text(), dmySlash(QDate::currentDate()));
    EXPECT_EQ(focus(), f->TXTRDT);
    EXPECT_EQ(f->TXT_MSG->toPlainText(), QStringLiteral("Hi "));

    EXPECT_EQ(entries(f->SAMPLIST), (QStringList{"GENERAL", "CGS", "LAB"}));
    EXPECT_EQ(entries(f->List4), (QStringList{" ", "Mr.", "Mrs.", "Miss", "Master", "Baby", "Dr."}));
    EXPECT_EQ(entries(f->List2), (QStringList{"Yrs.", "Months", "Day", "Hours"}));
    EXPECT_EQ(entries(f->DLIST), (QStringList{" SELF", "ANIL KUMAR", "RAMAN", "SEEMA"}));
    EXPECT_EQ(entries(f->List6), (QStringList{"BIOCHEMISTRY", "HAEMATOLOGY", "HORMONES"}));
    EXPECT_EQ(entries(f->List5).last(), QStringLiteral("LIPID PROFILE"));
    EXPECT_EQ(f->List1->count(), 7);
    EXPECT_TRUE(f->List2->isVisible());
    for (QWidget* w : std::initializer_list<QWidget*>{f->SAMPLIST, f->List4, f->List3, f->DLIST, f->List1, f->TEXT2,
                                                      f->Frame1, f->TXTUHID})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    // The new-bill screen narrows its pick list by test group only: the profile list stays
    // hidden.
    EXPECT_FALSE(f->List5->isVisible());

    EXPECT_EQ(f->MF2->Rows(), 105);
    EXPECT_EQ(f->MF2->TextMatrix(104, 0), QStringLiteral(" 104"));
    EXPECT_EQ(f->MF2->TextMatrix(0, 1), QStringLiteral("TEST NAME"));
    EXPECT_EQ(f->MF2->TextMatrix(0, 13), QStringLiteral("T_G_CODE"));
    EXPECT_EQ(f->MF2->TextMatrix(0, 14), QString());
    EXPECT_EQ(f->LBL_DT->text(), QStringLiteral("Date"));
    EXPECT_EQ(f->LBL_MOB->text(), QStringLiteral("Mobile No"));
    EXPECT_EQ(f->LBLDIS_C->text(), QStringLiteral("DISCOUNT Rs."));
    // The window, frame included, lies on the desk's screen; the form keeps its controls' room.
    EXPECT_TRUE(f->screen()->availableGeometry().contains(f->outerWindow()->frameGeometry()));
    EXPECT_GE(f->width(), f->contentExtent().width());
    EXPECT_GE(f->height(), f->contentExtent().height());
}

TEST_F(BillFormTest, SettingsShapeTheScreen)
{
    setSetting(QStringLiteral("D_BILL_NETWORK"), 1);
    setSetting(QStringLiteral("D_LIC_MOD"), 1);
    setSetting(QStringLiteral("D_MED_DT"), 1);
    setSetting(QStringLiteral("D_TEST_GP"), 1);
    setSetting(QStringLiteral("D_OTH_FLD_RPT"), 1);
    setSetting(QStringLiteral("D_EXF"), QStringLiteral("CARD NO"));
    setSetting(QStringLiteral("D_DIS_PER"), 1);
    FRMBILL* f = open();
    // Network mode: the numbers are drawn when the bill is saved.
    EXPECT_FALSE(f->txtkot->isVisible());
    EXPECT_FALSE(f->TXTREF->isVisible());
    EXPECT_TRUE(f->txtkot->text().isEmpty());
    EXPECT_EQ(f->LBL_DT->text(), QStringLiteral("App. Date"));
    EXPECT_EQ(f->LBL_MOB->text(), QStringLiteral("Perposal No."));
    EXPECT_TRUE(f->TXTMDT->isVisible());
    EXPECT_TRUE(f->TXTMDT->isEnabled());
    EXPECT_TRUE(f->TXTGP->isVisible());
    EXPECT_EQ(f->LBL_EXFL->text(), QStringLiteral("CARD NO"));
    EXPECT_TRUE(f->TXTUHID->isVisible());
    EXPECT_EQ(f->LBLDIS_C->text(), QStringLiteral("DIS. % "));
    // The date walks through the medical date; with the reference hidden, on to the mobile.
    f->TXTRDT->setFocus();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(focus(), f->TXTMDT);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(focus(), f->txtmob);
}

// The whole bill from the keyboard: header, a doctor from the list, three tests by name,
// one by code, one of a group and the lines of a profile, the totals, and PRINT PREVIEW.
TEST_F(BillFormTest, AFullBillFromTheKeyboard)
{
    if (numbersDrawnAtSaveOnServer())
        GTEST_SKIP() << "the screen offers numbers on opening on a single PC only";
    setSetting(QStringLiteral("D_TEST_GP"), 1);
    setSetting(QStringLiteral("D_BILL_PP"), 1);
    setSetting(QStringLiteral("D_REQ_P"), 1);
    FRMBILL* f = open();
    ASSERT_EQ(focus(), f->TXTRDT);
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->TXTREF);
    EXPECT_EQ(f->TXTREF->text(), QStringLiteral("1"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->txtmob);
    typeKeys(QStringLiteral("9876543210"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->TXTSAMP);
    typeKeys(QStringLiteral("c"));
    EXPECT_TRUE(f->SAMPLIST->isVisible());
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTSAMP->text(), QStringLiteral("CGS"));
    ASSERT_EQ(focus(), f->txtmr);
    typeKeys(QStringLiteral("M"));
    pressKey(Qt::Key_Down);
    EXPECT_EQ(f->List4->currentItem()->text(), QStringLiteral("Mr."));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtmr->text(), QStringLiteral("Mr."));
    EXPECT_EQ(f->txtyfm->text(), QStringLiteral("/M"));
    ASSERT_EQ(focus(), f->txtname);
    typeKeys(QStringLiteral("RAVI SHANKAR"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXT_MSG->toPlainText(),
              QStringLiteral("Hi RAVI SHANKAR thanks for choosing ZEN LAB your Lab Id/ Ref. No. 1 - "));
    ASSERT_EQ(focus(), f->txtage);
    typeKeys(QStringLiteral("35"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->List2);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtyfm->text(), QStringLiteral("Yrs./M"));
    ASSERT_EQ(focus(), f->txtyfm);
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->TXTINV);

    // The doctor: any part of the name picks the first entry holding it.
    typeKeys(QStringLiteral("ram"));
    EXPECT_EQ(f->DLIST->currentItem()->text(), QStringLiteral("RAMAN"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTINV->text(), QStringLiteral("Dr. RAMAN"));
    EXPECT_EQ(f->BILL_DRCP, 12);  // 12.5 to the even neighbour
    ASSERT_EQ(focus(), f->MF2);
    EXPECT_EQ(f->MF2->Row(), 1);

    // Three tests by name: "phor" passes ALKALINE PHOSPHATASE, which holds "pho" too.
    for (const char* typed : {"alk", "blood", "phor"}) {
        typeKeys(QString::fromLatin1(typed));
        ASSERT_EQ(focus(), f->TEXT2) << typed;
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->MF2) << typed;
    }
    // One by its code, as a scanner types it.
    typeKeys(QStringLiteral("201"));
    pressKey(Qt::Key_Return);
    // A group narrows the pick list; its test goes on the next line. The group box follows
    // the doctor box in the Tab order.
    f->TXTINV->setFocus();
    pressKey(Qt::Key_Tab);
    ASSERT_EQ(focus(), f->TXTGP);
    typeKeys(QStringLiteral("ho"));
    EXPECT_EQ(f->TXTGP->text(), QStringLiteral("ho"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTGP->text(), QStringLiteral("HORMONES"));
    EXPECT_EQ(entries(f->List1), QStringList{"TSH"});
    ASSERT_EQ(focus(), f->MF2);
    EXPECT_EQ(f->MF2->Row(), 5);
    typeKeys(QStringLiteral("t"));
    pressKey(Qt::Key_Return);
    // Another group; Tab from the grid never reaches the hidden profile list.
    pressKey(Qt::Key_Tab);
    EXPECT_NE(focus(), f->List5);
    f->TXTINV->setFocus();
    pressKey(Qt::Key_Tab);
    ASSERT_EQ(focus(), f->TXTGP);
    // The box keeps HORMONES: selected, it gives way to the group typed over it.
    pressKey(Qt::Key_Home, Qt::ShiftModifier);
    typeKeys(QStringLiteral("b"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(entries(f->List1), (QStringList{"ALKALINE PHOSPHATASE", "BLOOD SUGAR", "CHOLESTEROL", "PHOSPHORUS",
                                              "TRIGLYCERIDES"}));
    ASSERT_EQ(focus(), f->MF2);
    EXPECT_EQ(f->MF2->Row(), 6);
    typeKeys(QStringLiteral("chol"));
    pressKey(Qt::Key_Return);
    typeKeys(QStringLiteral("tri"));
    pressKey(Qt::Key_Return);

    const QStringList expected{"ALKALINE PHOSPHATASE|1|120|120|12", "BLOOD SUGAR|1|50|50|12",
                               "PHOSPHORUS|1|180|180|12",           "HAEMOGLOBIN|1|55|55|12",
                               "TSH|1|350|350|12",                  "CHOLESTEROL|1|90|90|12",
                               "TRIGLYCERIDES|1|110|110|12"};
    for (int r = 1; r <= 7; ++r)
        EXPECT_EQ(lineOf(f, r), expected.at(r - 1)) << "line " << r;
    EXPECT_TRUE(f->MF2->TextMatrix(8, 1).isEmpty());
    EXPECT_EQ(f->MF2->Row(), 8);
    EXPECT_EQ(f->LBLTOT->text(), QStringLiteral("955.00"));
    EXPECT_EQ(f->TXTINVD->text(), QStringLiteral("ALP,BS,PHOS,HB,TSH,CHOL,TG,"));
    EXPECT_TRUE(f->TXT_MSG->toPlainText().endsWith(QStringLiteral(" - ALP, BS, PHOS, HB, TSH, CHOL, TG")));

    // The totals: F2 leaves the grid for the discount.
    pressKey(Qt::Key_F2);
    ASSERT_EQ(focus(), f->txtdisp);
    typeKeys(QStringLiteral("55"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->TXTCOL_CH);
    EXPECT_EQ(f->lbldisamt->text(), QStringLiteral("55.00"));
    EXPECT_EQ(f->LBLDISTOT->text(), QStringLiteral("900.00"));
    // The "0" the totals put in the box is replaced by what is typed.
    EXPECT_EQ(f->TXTCOL_CH->text(), QStringLiteral("0"));
    typeKeys(QStringLiteral("50"));
    EXPECT_EQ(f->TXTCOL_CH->text(), QStringLiteral("50"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->LBLDISTOT->text(), QStringLiteral("950.00"));
    EXPECT_TRUE(f->TXT_MSG->toPlainText().endsWith(
        QStringLiteral("CHOL, TG RS. 950.00 You will get a message when the report is ready")));
    ASSERT_EQ(focus(), f->txtpay);
    typeKeys(QStringLiteral("900"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->lbldue->text(), QStringLiteral("50.00"));
    EXPECT_TRUE(f->lblrefund->text().isEmpty());
    ASSERT_EQ(focus(), f->Command6);

    // PRINT PREVIEW saves the bill, shows it and the short slip, and starts the next one.
    prompts.answer(QStringLiteral("PRINT BILL"), true);
    prompts.answer(QStringLiteral("PRINT Requisition Slip"), true);
    prompts.answer(QStringLiteral("LONG REQUISITION"), false);
    pressKey(Qt::Key_Return);
    QStringList shown;
    ReportPreview* bill = nullptr;
    for (ReportPreview* p : previews()) {
        shown << p->model().title;
        if (p->model().title == QLatin1String("DataReport2"))
            bill = p;
    }
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"DataReport2", "REQUISITION"}));
    ASSERT_NE(bill, nullptr);
    ASSERT_NE(bill->model().pages.first().item("lbln"), nullptr);
    EXPECT_EQ(bill->model().pages.first().item("lbln")->text, QStringLiteral("RAVI SHANKAR"));
    EXPECT_EQ(rows(QStringLiteral("SELECT SL, ITEM, RATE, CPER, DSAMP FROM SALES WHERE BILL_NO = 1 ORDER BY SL"),
                   QLatin1Char(':')),
              (QStringList{"1:ALKALINE PHOSPHATASE:120.0:12:CGS", "2:BLOOD SUGAR:50.0:12:CGS",
                           "3:PHOSPHORUS:180.0:12:CGS", "4:HAEMOGLOBIN:55.0:12:CGS", "5:TSH:350.0:12:CGS",
                           "6:CHOLESTEROL:90.0:12:CGS", "7:TRIGLYCERIDES:110.0:12:CGS"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT WT_NAME, S_NAME, AGE, SEX, DR_NAME, DMBN, DREF, TOT_AMT, DUE_AMT "
                                  "FROM SALES")),
              QStringList{"RAVI SHANKAR|Mr.|35|Yrs./M|Dr. RAMAN|9876543210|1|955|50.0"});
    EXPECT_EQ(rows(QStringLiteral("SELECT GROSS, DISCOUNT, NET_AMOUNT, PAYMENT, DUES, D_OUT_AMT FROM DSALE")),
              QStringList{"955.0|55|950.0|900.0|50.0|350.0"});
    EXPECT_EQ(f->txtkot->text(), QStringLiteral("2"));
    EXPECT_EQ(f->TXTREF->text(), QStringLiteral("2"));
    EXPECT_TRUE(f->MF2->TextMatrix(1, 1).isEmpty());
    EXPECT_EQ(focus(), f->TXTRDT);
}

// A desk worked from the keys must show where the next key goes: every button of the bill
// screen, whatever its colour, draws a frame when it has the focus and none without it.
TEST_F(BillFormTest, TheButtonWithTheFocusShowsIt)
{
    FRMBILL* f = open();
    const auto framePixels = [](QPushButton* b) {
        const QImage img = b->grab().toImage();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixelColor(x, y) == QColor(0, 0, 128))
                    ++n;
        return n;
    };
    int buttons = 0;
    for (QPushButton* b : f->findChildren<QPushButton*>()) {
        if (!b->isVisible() || b->focusPolicy() == Qt::NoFocus)
            continue;
        ++buttons;
        f->TXTRDT->setFocus();
        const int unfocused = framePixels(b);
        b->setFocus();
        ASSERT_EQ(focus(), b) << b->objectName().toStdString();
        // A frame all round the button: at least its perimeter less the corners.
        EXPECT_GE(framePixels(b) - unfocused, b->width() + b->height()) << b->objectName().toStdString();
    }
    EXPECT_GE(buttons, 3);
}

// The pick lists hidden when the screen opens are made when a key first needs them, and are
// then what they would have been from the opening: the entries read when the screen opened,
// their events, and their place below the cell editor.
TEST_F(BillFormTest, HiddenPickListsAreMadeWhenFirstUsedWithWhatTheScreenReadOnOpening)
{
    FRMBILL* f = open();
    ASSERT_NE(f, nullptr);
    // The profile list is not shown on this screen either.
    for (const char* name : {"SAMPLIST", "List4", "List3", "DLIST", "List6", "List1", "List5"})
        EXPECT_EQ(f->findChild<QListWidget*>(QString::fromLatin1(name)), nullptr) << name;
    // A doctor another desk adds after the opening is not in this screen's list, as it was
    // not when the list was filled on opening.
    sql(QStringLiteral("INSERT INTO DNMK (DR_NAME, SN, CPER) VALUES ('ZUBAIR', 'Dr.', 5)"));

    f->TXTSAMP->setFocus();
    typeKeys(QStringLiteral("g"));
    pressKey(Qt::Key_Return);
    f->TXTINV->setFocus();
    pressKey(Qt::Key_Down);
    QListWidget* doctors = f->findChild<QListWidget*>(QStringLiteral("DLIST"));
    ASSERT_NE(doctors, nullptr);
    ASSERT_EQ(focus(), doctors);
    EXPECT_TRUE(doctors->isVisible());
    QStringList entries;
    for (int i = 0; i < doctors->count(); ++i)
        entries << doctors->item(i)->text();
    EXPECT_EQ(entries, (QStringList{QStringLiteral(" SELF"), QStringLiteral("ANIL KUMAR"), QStringLiteral("RAMAN"),
                                    QStringLiteral("SEEMA")}));
    // Its keys work: Enter takes the entry highlighted.
    doctors->setCurrentRow(2);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTINV->text(), QStringLiteral("Dr. RAMAN"));
    ASSERT_EQ(focus(), f->MF2);

    // The patient types' list, made by the key typed in its box, is hidden again once its
    // entry is taken, and takes the focus only from a click, as laid out.
    QListWidget* types = f->findChild<QListWidget*>(QStringLiteral("SAMPLIST"));
    ASSERT_NE(types, nullptr);
    EXPECT_FALSE(types->isVisible());
    EXPECT_EQ(types->focusPolicy(), Qt::ClickFocus);

    // The test-name list, in its colour, with the tests read on opening.
    typeKeys(QStringLiteral("tsh"));
    QListWidget* tests = f->findChild<QListWidget*>(QStringLiteral("List1"));
    ASSERT_NE(tests, nullptr);
    EXPECT_TRUE(tests->isVisible());
    EXPECT_NE(tests->palette().color(QPalette::Base), types->palette().color(QPalette::Base));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF2->TextMatrix(1, 1), QStringLiteral("TSH"));
    // Lists no key has opened are still not made.
    for (const char* name : {"List4", "List3", "List6"})
        EXPECT_EQ(f->findChild<QListWidget*>(QString::fromLatin1(name)), nullptr) << name;
}
