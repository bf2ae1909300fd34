// The bill header under the keys: reference number, bar-code text, supervisor unlock,
// titles and age units, the doctor and the sales person, the add-doctor dialog.
#include "billing/BillFormFixture.h"

#include "billing/FRMDA.h"
#include "common/Dates.h"
#include "platform/forms/VbEvents.h"

#include <QTime>

using namespace kesta;
using namespace kesta::test;

TEST_F(BillFormTest, ReferenceNumberMustBeGivenAndFreeOnTheBillDate)
{
    if (numbersDrawnAtSaveOnServer())
        GTEST_SKIP() << "the screen offers numbers on opening on a single PC only";
    sql(QStringLiteral("INSERT INTO SALES (BILL_NO, BILL_DT, DREF) VALUES (5, ?, '17'), (6, '2020-01-01', '30')"),
        {isoDate(QDate::currentDate())});
    FRMBILL* f = open();
    f->TXTREF->setFocus();
    f->TXTREF->clear();
    prompts.expect(QStringLiteral("REF NO SHOULD NOT EMPTY"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(focus(), f->TXTREF);

    // Used today, also when typed with a leading zero: refused, the box keeps the focus.
    for (const char* used : {"17", "017"}) {
        f->TXTREF->setText(QString::fromLatin1(used));
        prompts.expect(QStringLiteral("REF NO ALREADY EXSIST PLEASE ENTER ANOTHER REF NO"));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(focus(), f->TXTREF) << used;
        EXPECT_TRUE(f->TXTUHID->text().isEmpty()) << used;
    }
    // Used only on another day: accepted, and the bar-code text is composed.
    f->TXTREF->setText(QStringLiteral("30"));
    const QTime before = QTime::currentTime();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(focus(), f->txtmob);
    const QDate today = QDate::currentDate();
    const QString prefix = QStringLiteral("7") + today.toString(QStringLiteral("ddMMyyyy")) + QStringLiteral("30");
    ASSERT_TRUE(f->TXTUHID->text().startsWith(prefix)) << f->TXTUHID->text().toStdString();
    const QTime composed = QTime::fromString(f->TXTUHID->text().mid(prefix.size()), QStringLiteral("HH:mm:ss"));
    ASSERT_TRUE(composed.isValid());
    EXPECT_LE(std::abs(before.secsTo(composed)), 2);
    // Up in the mobile box returns to the reference box.
    pressKey(Qt::Key_Up);
    EXPECT_EQ(focus(), f->TXTREF);
}

TEST_F(BillFormTest, OnlyTheSupervisorPasswordUnlocksTheBillNumber)
{
    if (numbersDrawnAtSaveOnServer())
        GTEST_SKIP() << "the screen offers numbers on opening on a single PC only";
    sql(QStringLiteral("UPDATE RPT SET DPASS = ?"), {makePasswordHash(QStringLiteral("Sup3r"))});
    FRMBILL* f = open();
    EXPECT_EQ(f->txtkot->text(), QStringLiteral("1"));
    // An ADM user's Up arrow in the date box leads to the password, not past it.
    G().CUR_USER_TYPE = QStringLiteral("ADM");
    f->TXTRDT->setFocus();
    pressKey(Qt::Key_Up);
    EXPECT_FALSE(f->txtkot->isEnabled());
    EXPECT_TRUE(f->Frame1->isVisible());
    EXPECT_EQ(focus(), f->TXTPASS);
    // Other users' Up arrow does nothing.
    f->Frame1->hide();
    G().CUR_USER_TYPE = QStringLiteral("SADM");
    f->TXTRDT->setFocus();
    pressKey(Qt::Key_Up);
    EXPECT_FALSE(f->Frame1->isVisible());

    // F10 in the name box asks for the password.
    f->txtname->setFocus();
    pressKey(Qt::Key_F10);
    ASSERT_EQ(focus(), f->TXTPASS);
    EXPECT_EQ(f->TXTPASS->echoMode(), QLineEdit::Password);
    for (const char* wrong : {"super", "", "Sup3r "}) {
        typeKeys(QString::fromLatin1(wrong));
        prompts.expect(QStringLiteral("YOUR ARE NOT AUTHORISED"));
        pressKey(Qt::Key_Return);
        EXPECT_FALSE(f->txtkot->isEnabled()) << wrong;
        EXPECT_TRUE(f->TXTPASS->text().isEmpty()) << wrong;
    }
    typeKeys(QStringLiteral("Sup3r"));
    pressKey(Qt::Key_Return);
    EXPECT_FALSE(f->Frame1->isVisible());
    EXPECT_TRUE(f->txtkot->isEnabled());
    EXPECT_EQ(focus(), f->txtkot);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(focus(), f->TXTRDT);
}

TEST_F(BillFormTest, WithoutAStoredSupervisorPasswordNothingUnlocks)
{
    sql(QStringLiteral("UPDATE RPT SET DPASS = NULL"));
    FRMBILL* f = open();
    f->txtname->setFocus();
    pressKey(Qt::Key_F10);
    prompts.expect(QStringLiteral("YOUR ARE NOT AUTHORISED"));
    pressKey(Qt::Key_Return);
    EXPECT_FALSE(f->txtkot->isEnabled());
}

TEST_F(BillFormTest, TitleAndAgeUnitGiveTheSexMark)
{
    setSetting(QStringLiteral("D_NM_CP"), 1);
    FRMBILL* f = open();
    // Down on the empty box opens the list on its first entry, the blank title.
    f->txtmr->setFocus();
    pressKey(Qt::Key_Down);
    ASSERT_EQ(focus(), f->List4);
    EXPECT_EQ(f->List4->currentRow(), 0);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtmr->text(), QStringLiteral(" "));
    EXPECT_TRUE(f->txtyfm->text().isEmpty());
    ASSERT_EQ(focus(), f->txtname);
    f->txtmr->setFocus();
    // Typing opens the title list on its first entry, with the focus; the letters go into
    // the box, and the arrows pick a title of the list.
    typeKeys(QStringLiteral("M"));
    EXPECT_TRUE(f->List4->isVisible());
    EXPECT_EQ(focus(), f->List4);
    EXPECT_EQ(f->List4->currentRow(), 0);
    typeKeys(QStringLiteral("ax"));
    EXPECT_EQ(f->txtmr->text(), QStringLiteral("Max"));
    pressKey(Qt::Key_Backspace);
    EXPECT_EQ(f->txtmr->text(), QStringLiteral("Ma"));
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Down);
    EXPECT_EQ(f->List4->currentItem()->text(), QStringLiteral("Mrs."));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtmr->text(), QStringLiteral("Mrs."));
    EXPECT_EQ(f->txtyfm->text(), QStringLiteral("/F"));
    EXPECT_FALSE(f->List4->isVisible());
    ASSERT_EQ(focus(), f->txtname);
    // Names are typed in capitals under that setting.
    typeKeys(QStringLiteral("asha"));
    EXPECT_EQ(f->txtname->text(), QStringLiteral("ASHA"));
    f->txtage->setFocus();
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtyfm->text(), QStringLiteral("Yrs./F"));
    // A unit is there already: the one taken replaces it.
    f->txtyfm->setFocus();
    typeKeys(QStringLiteral("m"));
    ASSERT_EQ(focus(), f->List2);
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtyfm->text(), QStringLiteral("Months/F"));

    // Down opens the list on the title in the box; the arrows move in it.
    f->txtmr->setFocus();
    pressKey(Qt::Key_Down);
    ASSERT_EQ(focus(), f->List4);
    EXPECT_EQ(f->List4->currentItem()->text(), QStringLiteral("Mrs."));
    for (int i = 0; i < 3; ++i)
        pressKey(Qt::Key_Down);
    EXPECT_EQ(f->List4->currentItem()->text(), QStringLiteral("Baby"));
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtmr->text(), QStringLiteral("Dr."));
    EXPECT_EQ(f->txtyfm->text(), QStringLiteral("Months/M"));  // the sex changes, the unit stays
    // A title confirmed in the box gives its sex only as it is written: "miss" leaves the sex
    // as it was (the sex list asks after the age unit when there is none).
    f->txtmr->setFocus();
    f->txtmr->setText(QStringLiteral("miss"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtyfm->text(), QStringLiteral("Months/M"));
    f->txtmr->setFocus();
    f->txtmr->setText(QStringLiteral("Miss"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtyfm->text(), QStringLiteral("Months/F"));
    EXPECT_EQ(focus(), f->txtname);
}

TEST_F(BillFormTest, DoctorsCommissionFollowsTheDoctorTaken)
{
    FRMBILL* f = open();
    f->TXTSAMP->setFocus();
    pressKey(Qt::Key_Return);  // GENERAL
    struct Case {
        const char* typed;  // typed into the doctor box; empty: Enter on an empty box
        const char* shown;
        int commission;
    };
    for (const Case& c : std::initializer_list<Case>{{"raman", "Dr. RAMAN", 12},
                                                     {"kum", "Dr. ANIL KUMAR", 14},
                                                     {"seem", "SEEMA", 0},
                                                     {"", " SELF", 0}}) {
        f->BILL_DRCP = 99;
        f->SEL_TEXT.clear();
        f->DLIST_FLAG = 0;
        f->TXTINV->setFocus();
        typeKeys(QString::fromLatin1(c.typed));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->TXTINV->text(), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(f->BILL_DRCP, c.commission) << c.typed;
    }
    // A letter no doctor holds with the others is refused.
    f->SEL_TEXT.clear();
    f->TXTINV->setFocus();
    typeKeys(QStringLiteral("ANx"));
    EXPECT_EQ(f->TXTINV->text(), QStringLiteral("AN"));
    EXPECT_EQ(f->DLIST->currentItem()->text(), QStringLiteral("ANIL KUMAR"));
    // Esc takes the highlighted entry as it stands, with that doctor's commission.
    pressKey(Qt::Key_Escape);
    EXPECT_EQ(f->TXTINV->text(), QStringLiteral("ANIL KUMAR"));
    EXPECT_EQ(f->BILL_DRCP, 14);
    EXPECT_EQ(focus(), f->MF2);

    // Down and Enter in the list; the grid then takes the next test with that commission.
    f->TXTINV->setFocus();
    pressKey(Qt::Key_Down);
    ASSERT_EQ(focus(), f->DLIST);
    f->DLIST->setCurrentRow(2);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTINV->text(), QStringLiteral("Dr. RAMAN"));
    ASSERT_EQ(focus(), f->MF2);
    typeKeys(QStringLiteral("tsh"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(lineOf(f, 1), QStringLiteral("TSH|1|400|400|12"));

    // With test-group picking on, taking a doctor also opens the group list beside the grid.
    S().G_TGP = 1;
    f->TXTINV->setFocus();
    pressKey(Qt::Key_Down);
    f->DLIST->setCurrentRow(2);  // a doctor of the master: SELF only fills the box
    pressKey(Qt::Key_Return);
    EXPECT_TRUE(f->List6->isVisible());
    EXPECT_EQ(f->List6->currentRow(), 0);
    EXPECT_EQ(focus(), f->MF2);
    EXPECT_EQ(f->MF2->Row(), 2);  // the next free line
}

TEST_F(BillFormTest, SalesPersonIsPickedFromTheSameList)
{
    setSetting(QStringLiteral("D_LIC_MOD"), 1);
    FRMBILL* f = open();
    readyForTests(f);
    // F2 in the grid leads to the sales person in insurance mode.
    pressKey(Qt::Key_F2);
    ASSERT_EQ(focus(), f->TXT_SALES_PER);
    pressKey(Qt::Key_Return);  // an empty box takes " SELF" without reading the master
    EXPECT_EQ(f->TXT_SALES_PER->text(), QStringLiteral(" SELF"));
    EXPECT_EQ(focus(), f->txtdisp);
    f->TXT_SALES_PER->setFocus();
    pressKey(Qt::Key_Home, Qt::ShiftModifier);  // " SELF" selected gives way to the typing
    typeKeys(QStringLiteral("ani"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXT_SALES_PER->text(), QStringLiteral("Dr. ANIL KUMAR"));
    // The doctor is left as it was, and so is the doctor's commission.
    EXPECT_EQ(f->TXTINV->text(), QStringLiteral(" SELF"));
    EXPECT_EQ(f->BILL_DRCP, 0);

    // Under the "DPP MODE" switch the amounts are zeroed and PRINT PREVIEW is next.
    setSetting(QStringLiteral("D_P_P"), 1);
    f->txtdisp->setText(QStringLiteral("30"));
    f->TXT_SALES_PER->setFocus();
    pressKey(Qt::Key_Down);
    ASSERT_EQ(focus(), f->DLIST);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtdisp->text(), QStringLiteral("0"));
    EXPECT_EQ(f->txtpay->text(), QStringLiteral("0"));
    EXPECT_EQ(focus(), f->Command6);
}

// The sales person taken on the bill screen stays for the rest of the run, also when the
// screen is closed and opened again; a stored bill's screen shows its own and leaves it.
TEST_F(BillFormTest, SalesPersonStaysWhenTheScreenIsOpenedAgain)
{
    FRMBILL* f = open();
    f->TXT_SALES_PER->setFocus();
    typeKeys(QStringLiteral("ani"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->TXT_SALES_PER->text(), QStringLiteral("Dr. ANIL KUMAR"));

    Forms().unload(FRMBILL::Name);
    flushDeletes();
    f = open();
    EXPECT_EQ(f->TXT_SALES_PER->text(), QStringLiteral("Dr. ANIL KUMAR"));
    f->txtname->setFocus();
    f->TXT_SALES_PER->setFocus();
    EXPECT_EQ(f->TXT_SALES_PER->text(), QStringLiteral("Dr. ANIL KUMAR"));
    EXPECT_EQ(f->SALES_PER_TXT, QStringLiteral("Dr. ANIL KUMAR"));

    // Another one taken replaces it for the next opening.
    pressKey(Qt::Key_Down);
    ASSERT_EQ(focus(), f->DLIST);
    f->DLIST->setCurrentRow(2);
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->TXT_SALES_PER->text(), QStringLiteral("Dr. RAMAN"));
    Forms().unload(FRMBILL::Name);
    flushDeletes();
    f = open();
    EXPECT_EQ(f->TXT_SALES_PER->text(), QStringLiteral("Dr. RAMAN"));
}

TEST_F(BillFormTest, AddDoctorDialogHandsTheNewDoctorToTheBill)
{
    G().CUR_USER_TYPE = QStringLiteral("ADM");
    FRMBILL* f = open();
    f->BILL_DRCP = 14;
    f->TXTINV->setFocus();
    pressKey(Qt::Key_Down);
    ASSERT_EQ(focus(), f->DLIST);
    pressKey(Qt::Key_F3);
    auto* da = Forms().form<FRMDA>(FRMDA::Name);
    ASSERT_NE(da, nullptr);
    showActive(da);
    EXPECT_EQ(f->DLIST_FLAG, -1);
    EXPECT_EQ(entries(da->List1), (QStringList{"  ", "Dr.", "Prof.", "Dr.(Mrs.)", "Prof.(Mrs.)", "Dr.(Ms.)", "M.O."}));

    // A name already in the master, whatever its letter case and trailing blanks.
    da->TXTD->setFocus();
    typeKeys(QStringLiteral("raman  "));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), da->List1);
    EXPECT_EQ(da->txtsn->text(), QStringLiteral("  "));
    pressKey(Qt::Key_Down);
    EXPECT_EQ(da->txtsn->text(), QStringLiteral("Dr."));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), da->txtsn);
    prompts.expect(QStringLiteral("DOCTOR ALREADY EXSIST"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM DNMK")), QStringList{"3"});
    EXPECT_TRUE(Forms().isLoaded(FRMDA::Name));

    da->TXTD->setText(QStringLiteral("VIKRAM"));
    da->txtsn->setFocus();
    pressKey(Qt::Key_Return);
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMDA::Name));
    const QStringList row = rows(QStringLiteral(
        "SELECT DR_NAME, SN, USER_NAME, USER_PASS, USER_TYPE, CPER FROM DNMK WHERE DR_NAME = 'VIKRAM'"));
    EXPECT_EQ(row, QStringList{"VIKRAM|Dr.|DESK||ADM|0.0"});
    EXPECT_EQ(f->TXTINV->text(), QStringLiteral("Dr. VIKRAM"));
    EXPECT_FALSE(f->DLIST->isVisible());
    // The open list keeps the entries it was loaded with.
    EXPECT_EQ(entries(f->DLIST), (QStringList{" SELF", "ANIL KUMAR", "RAMAN", "SEEMA"}));
    // The new doctor has no commission; the one taken before does not carry over.
    EXPECT_EQ(f->BILL_DRCP, 0);
    showActive(f);
    f->TXTINV->setFocus();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(focus(), f->MF2);
    // Opened again, the screen lists the new doctor in name order.
    Forms().unload(FRMBILL::Name);
    flushDeletes();
    f = open();
    EXPECT_EQ(entries(f->DLIST), (QStringList{" SELF", "ANIL KUMAR", "RAMAN", "SEEMA", "VIKRAM"}));
}

TEST_F(BillFormTest, AddDoctorDialogLeavesWithoutWriting)
{
    FRMBILL* f = open();
    f->SEL_TEXT = QStringLiteral("TYPED");
    auto* da = FRMDA::openFor(f, nullptr);
    ASSERT_NE(da, nullptr);
    showActive(da);
    // An empty name does nothing visible.
    da->txtsn->setFocus();
    pressKey(Qt::Key_Return);
    EXPECT_TRUE(Forms().isLoaded(FRMDA::Name));
    da->TXTD->setFocus();
    typeKeys(QStringLiteral("NOBODY"));
    pressKey(Qt::Key_F10);
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMDA::Name));
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM DNMK")), QStringList{"3"});
    EXPECT_EQ(f->SEL_TEXT, QStringLiteral("TYPED"));
}

// The doctor box takes what its list highlights, SELF included, and hands on to the grid.
TEST_F(BillFormTest, EnterInTheDoctorBoxTakesTheHighlightedDoctor)
{
    FRMBILL* f = open();
    f->TXTSAMP->setFocus();
    pressKey(Qt::Key_Return);  // GENERAL
    f->BILL_DRCP = 7;
    f->TXTINV->setFocus();
    typeKeys(QStringLiteral("S"));
    EXPECT_EQ(f->DLIST->currentItem()->text(), QStringLiteral(" SELF"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTINV->text(), QStringLiteral(" SELF"));
    EXPECT_EQ(f->BILL_DRCP, 0);
    EXPECT_FALSE(f->DLIST->isVisible());
    ASSERT_EQ(focus(), f->MF2);
    // The keys that follow reach the grid.
    typeKeys(QStringLiteral("tsh"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(lineOf(f, 1), QStringLiteral("TSH|1|400|400|0"));

    f->TXTINV->setFocus();
    pressKey(Qt::Key_Home, Qt::ShiftModifier);  // " SELF" selected gives way to the typing
    typeKeys(QStringLiteral("ra"));
    EXPECT_EQ(f->DLIST->currentItem()->text(), QStringLiteral("RAMAN"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTINV->text(), QStringLiteral("Dr. RAMAN"));
    EXPECT_EQ(f->BILL_DRCP, 12);
    ASSERT_EQ(focus(), f->MF2);
    EXPECT_EQ(f->MF2->Row(), 2);
}

// The dialog serves the form that opened it last: a report form that opened it before the
// bill screen gets nothing, and the bill screen's doctor box takes the new doctor.
TEST_F(BillFormTest, AddDoctorDialogHandsTheDoctorToTheScreenThatOpenedItOnly)
{
    FRMBILL* f = open();
    QObject earlier;
    QStringList reachedEarlier;
    FRMDA::openFor(&earlier, [&](const NewDoctor& d) { reachedEarlier << d.shown; });

    f->TXTINV->setFocus();
    pressKey(Qt::Key_Down);
    ASSERT_EQ(focus(), f->DLIST);
    pressKey(Qt::Key_F3);
    auto* da = Forms().form<FRMDA>(FRMDA::Name);
    ASSERT_NE(da, nullptr);
    showActive(da);
    da->TXTD->setText(QStringLiteral("VIKRAM"));
    da->txtsn->setText(QStringLiteral("Dr."));
    da->txtsn->setFocus();
    pressKey(Qt::Key_Return);
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(FRMDA::Name));
    EXPECT_EQ(f->TXTINV->text(), QStringLiteral("Dr. VIKRAM"));
    EXPECT_EQ(f->SEL_TEXT, QStringLiteral("Dr. VIKRAM"));
    EXPECT_EQ(f->SEL_DOCTOR, QStringLiteral("VIKRAM"));
    EXPECT_TRUE(reachedEarlier.isEmpty());

    // An opener that is gone gets nothing, and the dialog still adds the doctor.
    {
        QObject gone;
        FRMDA::openFor(&gone, [&](const NewDoctor& d) { reachedEarlier << d.shown; });
    }
    da = Forms().form<FRMDA>(FRMDA::Name);
    ASSERT_NE(da, nullptr);
    showActive(da);
    da->TXTD->setText(QStringLiteral("MEENA"));
    da->txtsn->setFocus();
    pressKey(Qt::Key_Return);
    flushDeletes();
    EXPECT_TRUE(reachedEarlier.isEmpty());
    EXPECT_EQ(f->TXTINV->text(), QStringLiteral("Dr. VIKRAM"));
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM DNMK WHERE DR_NAME = 'MEENA'")), QStringList{"1"});
}
