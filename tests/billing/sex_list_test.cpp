// The sex of a bill whose title says none: after the age unit the sex list asks for it, so no
// bill leaves the desk without one (the report desk reads a bill without an F as a male's).
#include "billing/BillFormFixture.h"

#include "data/Settings.h"
#include "platform/forms/VbEvents.h"

using namespace kesta;
using namespace kesta::test;

namespace {

class SexList : public BillFormTest, public ::testing::WithParamInterface<Edition> {
protected:
    Edition edition() const override { return GetParam(); }

    // From the patient type to the age unit by keys; the title typed (or none).
    void headerByKeys(FRMBILL* f, const QString& title, const QString& name)
    {
        f->TXTSAMP->setFocus();
        typeKeys(QStringLiteral("g"));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->txtmr);
        typeKeys(title);
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->txtname);
        typeKeys(name);
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->txtage);
        typeKeys(QStringLiteral("40"));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->List2);
        pressKey(Qt::Key_Return);  // Yrs.
    }
    // From the doctor box: SELF, a test, the save without a print.
    void finishByKeys(FRMBILL* f)
    {
        ASSERT_EQ(focus(), f->TXTINV);
        pressKey(Qt::Key_Return);
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->MF2);
        typeKeys(QStringLiteral("tsh"));
        pressKey(Qt::Key_Return);
        f->txtdisp->setFocus();
        prompts.answer(QStringLiteral("PRINT BILL"), false);
        pressKey(Qt::Key_F2);
        prompts.verifyDone();
    }
    QString storedSex(const QString& name)
    {
        return column(QStringLiteral("SELECT DISTINCT SEX FROM SALES WHERE WT_NAME = ?"), {name}).join('|');
    }
};

}  // namespace

TEST_P(SexList, ATitleThatGivesNoSexAsksForItAfterTheAgeUnit)
{
    // "Smt." typed, then the name, age and "Yrs.": the bill was stored as "Yrs.", no sex.
    struct Case {
        const char *title, *name;
        int down;  // Down presses in the sex list; -1: the list does not open
        const char* sex;
    };
    for (const Case& c : std::initializer_list<Case>{{"Smt.", "ASHA", 1, "Yrs./F"},
                                                     // Typed as its row writes it, a title gives
                                                     // that row's sex.
                                                     {"Dr.", "RAVI", -1, "Yrs./M"},
                                                     {"", "MEERA", 1, "Yrs./F"},
                                                     {"Mrs.", "SITA", -1, "Yrs./F"},
                                                     // A title's letters count as written.
                                                     {"mrs.", "LATA", 1, "Yrs./F"},
                                                     {"MR.", "GOPAL", 0, "Yrs./M"},
                                                     {"Master", "ARUN", -1, "Yrs./M"}}) {
        SCOPED_TRACE(c.title);
        FRMBILL* f = open();
        ASSERT_TRUE(f);
        headerByKeys(f, QString::fromLatin1(c.title), QString::fromLatin1(c.name));
        if (c.down < 0) {
            EXPECT_FALSE(f->List3->isVisible());
            EXPECT_EQ(focus(), f->txtyfm);
            pressKey(Qt::Key_Return);
        } else {
            ASSERT_EQ(focus(), f->List3);
            EXPECT_EQ(f->txtyfm->text(), QStringLiteral("Yrs."));
            EXPECT_EQ(f->List3->currentItem()->text(), QStringLiteral("/M"));
            for (int i = 0; i < c.down; ++i)
                pressKey(Qt::Key_Down);
            pressKey(Qt::Key_Return);
            EXPECT_FALSE(f->List3->isVisible());
        }
        EXPECT_EQ(f->txtyfm->text(), QString::fromLatin1(c.sex));
        finishByKeys(f);
        EXPECT_EQ(storedSex(QString::fromLatin1(c.name)), QString::fromLatin1(c.sex));
        Forms().unload(FRMBILL::Name);
    }
}

TEST_P(SexList, EnterInTheUnitBoxWithoutASexAsksForItToo)
{
    // Up from the unit list reaches the unit box; its Enter left for the doctor without a sex.
    setSetting(QStringLiteral("D_OTH_FLD_RPT"), 1);
    FRMBILL* f = open();
    ASSERT_TRUE(f);
    f->txtmr->setFocus();
    typeKeys(QStringLiteral("Smt."));
    pressKey(Qt::Key_Return);
    f->txtage->setFocus();
    typeKeys(QStringLiteral("40"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->List2);
    pressKey(Qt::Key_Up);
    ASSERT_EQ(focus(), f->txtyfm);
    EXPECT_EQ(f->txtyfm->text(), QString());
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->List3);
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtyfm->text(), QStringLiteral("/F"));
    // With the extra field shown, the sex list leads into it.
    EXPECT_EQ(focus(), f->TXTUHID);
    // A box that holds a sex walks on as ever.
    f->txtyfm->setFocus();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(focus(), f->TXTUHID);
    EXPECT_FALSE(f->List3->isVisible());
}

TEST_P(SexList, ThePatientTypeBoxTurnsWhiteAsItIsTypedIn)
{
    FRMBILL* f = open();
    ASSERT_TRUE(f);
    f->TXTSAMP->setFocus();
    EXPECT_EQ(backColor(f->TXTSAMP), kFocusRed);
    typeKeys(QStringLiteral("c"));
    EXPECT_EQ(f->TXTSAMP->text(), QStringLiteral("c"));
    EXPECT_EQ(backColor(f->TXTSAMP), kWhite);
}

namespace {

// The titles a new folder is given, as they stand in its title master.
class SexListOnANewFolder : public SexList {
protected:
    bool keepsNewFolderTitles() const override { return true; }
};

}  // namespace

TEST_P(SexListOnANewFolder, ATitleThatTellsNoSexTakenFromTheListAsksForIt)
{
    // A doctor or a baby may be a man or a woman, a boy or a girl: the sex list asks, and what
    // is chosen there is stored. The titles that tell the sex give it without a question.
    struct Case {
        int entry;  // of the title list: the blank title first, then the new folder's titles
        const char *title, *name;
        int down;  // Down presses in the sex list; -1: the list does not open
        const char* sex;
    };
    for (const Case& c : std::initializer_list<Case>{{6, "Dr. ", "REKHA", 1, "Yrs./F"},
                                                     {6, "Dr. ", "VIJAY", 0, "Yrs./M"},
                                                     {5, "Baby ", "ANU", 0, "Yrs./M"},
                                                     {5, "Baby ", "TARA", 1, "Yrs./F"},
                                                     {1, "Mr. ", "MOHAN", -1, "Yrs./M"},
                                                     {2, "Mrs. ", "GITA", -1, "Yrs./F"},
                                                     {3, "Miss ", "NILA", -1, "Yrs./F"},
                                                     {4, "Master ", "RAJU", -1, "Yrs./M"}}) {
        SCOPED_TRACE(c.name);
        FRMBILL* f = open();
        ASSERT_TRUE(f);
        f->TXTSAMP->setFocus();
        typeKeys(QStringLiteral("g"));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->txtmr);
        pressKey(Qt::Key_Down);
        ASSERT_EQ(focus(), f->List4);
        for (int i = 0; i < c.entry; ++i)
            pressKey(Qt::Key_Down);
        ASSERT_EQ(f->List4->currentItem()->text(), QString::fromLatin1(c.title));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->txtname);
        EXPECT_EQ(f->txtmr->text(), QString::fromLatin1(c.title));
        typeKeys(QString::fromLatin1(c.name));
        pressKey(Qt::Key_Return);
        typeKeys(QStringLiteral("4"));
        pressKey(Qt::Key_Return);
        ASSERT_EQ(focus(), f->List2);
        pressKey(Qt::Key_Return);  // Yrs.
        if (c.down < 0) {
            EXPECT_FALSE(f->List3->isVisible());
            EXPECT_EQ(focus(), f->txtyfm);
            pressKey(Qt::Key_Return);
        } else {
            ASSERT_EQ(focus(), f->List3);
            EXPECT_EQ(f->txtyfm->text(), QStringLiteral("Yrs."));
            for (int i = 0; i < c.down; ++i)
                pressKey(Qt::Key_Down);
            pressKey(Qt::Key_Return);
        }
        EXPECT_EQ(f->txtyfm->text(), QString::fromLatin1(c.sex));
        finishByKeys(f);
        EXPECT_EQ(storedSex(QString::fromLatin1(c.name)), QString::fromLatin1(c.sex));
        Forms().unload(FRMBILL::Name);
    }
}

TEST_P(SexListOnANewFolder, ATypedTitleGivesItsMasterRowsSexOrTheSexListAsks)
{
    // A title typed and confirmed gives the sex of its own row of the title master, and only
    // that: "Miss." (the master holds "Miss") once took the sex of the list's first title,
    // "Baby" the girl's by a rule of its own, though its row tells none.
    struct Case {
        const char *title, *name;
        int down;  // Down presses in the sex list; -1: the list does not open
        const char* sex;
    };
    for (const Case& c : std::initializer_list<Case>{{"Miss.", "KAVYA RAO", 1, "Yrs./F"},
                                                     {"Miss.", "KIRAN", 0, "Yrs./M"},
                                                     {"Baby", "ANU", 0, "Yrs./M"},
                                                     {"Baby", "TARA", 1, "Yrs./F"},
                                                     {"Dr.", "REKHA", 1, "Yrs./F"},
                                                     {"Miss", "NILA", -1, "Yrs./F"},
                                                     {"Mr.", "MOHAN", -1, "Yrs./M"},
                                                     {"Master", "RAJU", -1, "Yrs./M"},
                                                     // The letters count as the row writes them.
                                                     {"mrs.", "LATA", 1, "Yrs./F"}}) {
        SCOPED_TRACE(c.name);
        FRMBILL* f = open();
        ASSERT_TRUE(f);
        headerByKeys(f, QString::fromLatin1(c.title), QString::fromLatin1(c.name));
        EXPECT_EQ(f->txtmr->text(), QString::fromLatin1(c.title));
        if (c.down < 0) {
            EXPECT_FALSE(f->List3->isVisible());
            EXPECT_EQ(focus(), f->txtyfm);
            pressKey(Qt::Key_Return);
        } else {
            ASSERT_EQ(focus(), f->List3);
            EXPECT_EQ(f->txtyfm->text(), QStringLiteral("Yrs."));
            for (int i = 0; i < c.down; ++i)
                pressKey(Qt::Key_Down);
            pressKey(Qt::Key_Return);
        }
        EXPECT_EQ(f->txtyfm->text(), QString::fromLatin1(c.sex));
        finishByKeys(f);
        EXPECT_EQ(storedSex(QString::fromLatin1(c.name)), QString::fromLatin1(c.sex));
        Forms().unload(FRMBILL::Name);
    }
}

TEST_P(SexListOnANewFolder, ATitleMendedToOneOfNoSexDropsTheSexTheFirstGave)
{
    // "Mr." gave /M; the title mended to "Miss." gives none, and the /M was Mr.'s: it goes,
    // and the sex list asks. A sex the desk chose in the sex list stays whatever title follows.
    FRMBILL* f = open();
    ASSERT_TRUE(f);
    headerByKeys(f, QStringLiteral("Mr."), QStringLiteral("KAVYA RAO"));
    ASSERT_EQ(focus(), f->txtyfm);
    EXPECT_EQ(f->txtyfm->text(), QStringLiteral("Yrs./M"));
    f->txtmr->setFocus();
    f->txtmr->selectAll();
    pressKey(Qt::Key_Backspace);
    typeKeys(QStringLiteral("Miss."));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtmr->text(), QStringLiteral("Miss."));
    EXPECT_EQ(f->txtyfm->text(), QStringLiteral("Yrs."));
    f->txtyfm->setFocus();
    pressKey(Qt::Key_Return);
    ASSERT_EQ(focus(), f->List3);
    pressKey(Qt::Key_Down);
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtyfm->text(), QStringLiteral("Yrs./F"));

    f->txtmr->setFocus();
    f->txtmr->selectAll();
    pressKey(Qt::Key_Backspace);
    typeKeys(QStringLiteral("Dr."));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->txtyfm->text(), QStringLiteral("Yrs./F"));
    f->TXTINV->setFocus();
    finishByKeys(f);
    EXPECT_EQ(storedSex(QStringLiteral("KAVYA RAO")), QStringLiteral("Yrs./F"));
}

INSTANTIATE_TEST_SUITE_P(BothEditions, SexListOnANewFolder, ::testing::Values(Edition::Barcode, Edition::Sms),
                         [](const ::testing::TestParamInfo<Edition>& info) {
                             return info.param == Edition::Sms ? std::string("Older") : std::string("Newer");
                         });

INSTANTIATE_TEST_SUITE_P(BothEditions, SexList, ::testing::Values(Edition::Barcode, Edition::Sms),
                         [](const ::testing::TestParamInfo<Edition>& info) {
                             return info.param == Edition::Sms ? std::string("Older") : std::string("Newer");
                         });
