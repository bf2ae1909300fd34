// The older edition's test master on its own table layout: a test opened, lines copied from
// another test, saved and opened again; and a data file of the other edition's layout refused
// at save before any stored row is touched.
#include "labtests/TestMasterFixture.h"

#include "labtests/TestStore.h"
#include "platform/forms/Twips.h"

using namespace kesta;
using namespace kesta::test;

namespace {

class OlderTestMaster : public TestMasterFixture {
protected:
    Edition edition() const override { return Edition::Sms; }
};

}  // namespace

TEST_F(OlderTestMaster, ATestWithCopiedLinesRoundTripsThroughTheOlderLayout)
{
    sql(QStringLiteral("INSERT INTO BNMK (TEST_NAME, TS_CODE, TS_TYPE, PRICE, DLINE) VALUES "
                       "('CBC', '12', 'Single', 150, 3), ('LIPID', '40', 'Multi', 0, 0)"));
    addHead(QStringLiteral("CBC"), 12, QStringLiteral("C"));
    addLine("TSDT", QStringLiteral("CBC"), QStringLiteral("12"), 2, QStringLiteral("WBC"), QStringLiteral("V2"),
            QStringLiteral("HAEMATOLOGY"));
    addLine("TSDT", QStringLiteral("CBC"), QStringLiteral("12"), 1, QStringLiteral("HB"), QStringLiteral("V1"),
            QStringLiteral("HAEMATOLOGY"));
    addLine("TSDT", QStringLiteral("LIPID"), QStringLiteral("40"), 1, QStringLiteral("TOTAL CHOL"), QStringLiteral("L1"),
            QStringLiteral("BIOCHEMISTRY"), QStringLiteral("Multi"));

    FRMTEJE* f = openTest(QStringLiteral("CBC"));
    ASSERT_NE(f, nullptr);
    // The older form: no report name, no copy from another data file, NOTES further right.
    EXPECT_FALSE(f->TXT_RPT_NM->isVisibleTo(f));
    EXPECT_FALSE(f->Frame2->isVisibleTo(f));
    EXPECT_EQ(f->CMDNT->x(), tw(6120));
    EXPECT_EQ(f->TCODE->text(), QStringLiteral("12"));
    EXPECT_EQ(f->TXTPR->text(), QStringLiteral("150"));
    EXPECT_EQ(f->MF3->TextMatrix(1, 2), QStringLiteral("HB"));
    EXPECT_EQ(f->MF3->TextMatrix(2, 2), QStringLiteral("WBC"));

    // Lines of another test, picked in the copy list with the keys.
    f->TXTF->setFocus();
    typeKeys(QStringLiteral("li"));
    ASSERT_TRUE(f->List2->isVisible());
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF3->TextMatrix(3, 2), QStringLiteral("TOTAL CHOL"));
    typeCell(f, 4, 2, QStringLiteral("END"));
    f->txt_test_place->setText(QStringLiteral("IN SIDE"));
    f->TXTTY->setText(QStringLiteral("Single"));
    saveByKey(f);
    EXPECT_FALSE(Forms().isLoaded(FRMTEJE::Name));

    // Stored in the older layout, one value fewer than the newer one, and read back the same.
    EXPECT_FALSE(columns(QStringLiteral("TNMK")).contains(QStringLiteral("RPT_NM")));
    EXPECT_EQ(column(QStringLiteral("SELECT DESCRIPTION FROM TSDT WHERE TEST_NAME = 'CBC' ORDER BY T_CODE")),
              (QStringList{"HB", "WBC", "TOTAL CHOL", "END"}));
    f = openTest(QStringLiteral("CBC"));
    EXPECT_EQ(f->TCODE->text(), QStringLiteral("12"));
    EXPECT_EQ(f->TXTPR->text(), QStringLiteral("150"));
    EXPECT_EQ(f->txt_test_place->text(), QStringLiteral("IN SIDE"));
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(f->MF3->TextMatrix(r, 2), (QStringList{"HB", "WBC", "TOTAL CHOL"}[r - 1]));
    EXPECT_EQ(f->MF3->TextMatrix(3, 4), QStringLiteral("L1"));
}

// Each program on a file laid out for the other one: the save is refused with a message, the
// screen stays open with what was typed, and not one stored row changes.
struct LayoutCase {
    Edition program;
    const char* alter;  // turns this program's test table into the other edition's layout
    const char* message;
};

class TestMasterOtherLayout : public TestMasterFixture, public ::testing::WithParamInterface<LayoutCase> {
protected:
    Edition edition() const override { return GetParam().program; }
};

TEST_P(TestMasterOtherLayout, SaveIsRefusedBeforeAnythingIsDeleted)
{
    sql(QString::fromLatin1(GetParam().alter));
    sql(QStringLiteral("INSERT INTO BNMK (TEST_NAME, TS_CODE, TS_TYPE, PRICE, TEST_PLACE) VALUES "
                       "('CBC', '12', 'Single', 150, 'IN SIDE')"));
    addHead(QStringLiteral("CBC"), 12, QStringLiteral("C"));
    addLine("TSDT", QStringLiteral("CBC"), QStringLiteral("12"), 1, QStringLiteral("HB"));
    sql(QStringLiteral("INSERT INTO DNOTE (TS_CODE, DNT1) VALUES ('12', 'FASTING')"));
    const auto stored = snapshot();

    FRMTEJE* f = openTest(QStringLiteral("CBC"));
    ASSERT_NE(f, nullptr);
    if (!f->TXT_RPT_NM->isHidden())
        f->TXT_RPT_NM->setText(QStringLiteral("CBC REPORT"));
    f->TXTTY->setText(QStringLiteral("Single"));
    f->txt_test_place->setText(QStringLiteral("IN SIDE"));
    typeCell(f, 2, 2, QStringLiteral("POTASSIUM"));
    typeCell(f, 3, 2, QStringLiteral("END"));
    saveByKey(f, true, QStringLiteral("COULD NOT SAVE: ") + QString::fromLatin1(GetParam().message));

    EXPECT_TRUE(Forms().isLoaded(FRMTEJE::Name));
    EXPECT_EQ(f->MF3->TextMatrix(2, 2), QStringLiteral("POTASSIUM"));
    EXPECT_EQ(snapshot(), stored);
}

INSTANTIATE_TEST_SUITE_P(
    Editions, TestMasterOtherLayout,
    ::testing::Values(
        LayoutCase{Edition::Sms, "ALTER TABLE TNMK ADD COLUMN RPT_NM TEXT",
                   "THIS DATA FILE IS LAID OUT FOR THE NEWER EDITION, kesta_barcode (TABLE TNMK): NOTHING WAS CHANGED"},
        LayoutCase{Edition::Barcode, "ALTER TABLE TSDT DROP COLUMN RPT_NM",
                   "THIS DATA FILE IS LAID OUT FOR THE OLDER EDITION, kesta_sms (TABLE TSDT): NOTHING WAS CHANGED"}));

// Putting spare template lines back replaces the test's lines; on a file of the newer layout
// the older program refuses it before its delete.
TEST_F(OlderTestMaster, SpareLinesAreNotPutBackIntoAFileOfTheNewerLayout)
{
    sql(QStringLiteral("ALTER TABLE TSDT ADD COLUMN RPT_NM TEXT"));
    sql(QStringLiteral("ALTER TABLE TSDT1 ADD COLUMN RPT_NM TEXT"));
    addLine("TSDT", QStringLiteral("CBC"), QStringLiteral("12"), 1, QStringLiteral("HB"));
    addLine("TSDT1", QStringLiteral("CBC"), QStringLiteral("12"), 1, QStringLiteral("OLD HB"));
    const auto stored = table(QStringLiteral("TSDT"));
    QString error;
    EXPECT_EQ(labtests::restoreTemplate(programDb(), 12, Edition::Sms, &error), -1);
    EXPECT_EQ(error, QStringLiteral("THIS DATA FILE IS LAID OUT FOR THE NEWER EDITION, kesta_barcode (TABLE TSDT): "
                                    "NOTHING WAS CHANGED"));
    EXPECT_EQ(table(QStringLiteral("TSDT")), stored);
}
