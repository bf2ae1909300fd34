// The older edition's test-name and specimen masters over an older-layout database: the
// test table has no report-name column, the test-name master offers no price list, and both
// masters round-trip what the desk types.
#include "support/DeskTest.h"
#include "support/Retype.h"

#include "common/Globals.h"
#include "data/Database.h"
#include "masters/FRMSPD.h"
#include "masters/FRMTADD.h"
#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QPushButton>
#include <QSqlRecord>

using namespace kesta;
using namespace kesta::test;

namespace {

class OlderMasters : public DeskTest {
protected:
    Edition edition() const override { return Edition::Sms; }
    void SetUp() override
    {
        DeskTest::SetUp();
        Forms().add(FRMTADD::Name, [] { return new FRMTADD; });
        Forms().add(FRMSPD::Name, [] { return new FRMSPD; });
        standIns({QStringLiteral("FRMUT"), QStringLiteral("FRMI")});
        G().CUR_USER_NAME = QStringLiteral("DESK");
        G().CUR_USER_TYPE = QStringLiteral("ADM");
    }
    template <class F> F* open(const QString& name)
    {
        auto* f = qobject_cast<F*>(Forms().show(name));
        EXPECT_NE(f, nullptr);
        if (f) {
            showActive(f);
            f->MF3->setFocus();
        }
        return f;
    }
};

}  // namespace

TEST_F(OlderMasters, TestNamesRoundTripInFourteenColumnsWithoutAPriceList)
{
    sql(QStringLiteral("INSERT INTO TNMK (TEST_NAME, T_CODE, AKEY, DV, PV, TS_TYPE, T_PRICE, RPT_TYPE) "
                       "VALUES ('CBC', 4, 'C', 'd', 'p', 'Routine', 250, 'Haemogram')"));
    // The table's own columns, without the row key a server adds to every table.
    EXPECT_EQ(db::tableRecord(programDb(), QStringLiteral("TNMK")).count()
                  - (db::engineOf(programDb()) == db::Engine::Sqlite ? 0 : 1),
              14);

    auto* f = open<FRMTADD>(FRMTADD::Name);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Command3, nullptr);
    EXPECT_EQ(f->TEXTA, nullptr);
    for (const QPushButton* b : f->findChildren<QPushButton*>())
        EXPECT_NE(b->text(), QStringLiteral("PRICE LIST"));
    EXPECT_EQ(f->MF3->TextMatrix(1, 2), QStringLiteral("CBC"));
    // A blank line for a new test, then the marker.
    EXPECT_EQ(f->MF3->TextMatrix(2, 2), QString());
    EXPECT_EQ(f->MF3->TextMatrix(3, 2), QStringLiteral("END"));

    // On the blank line and over the marker: a test named "End" (no marker), a row without a
    // name, a test without an access key, then the marker.
    retypeCell(f->MF3, 2, 2, QStringLiteral("End"));
    retypeCell(f->MF3, 2, 1, QStringLiteral("7"));
    retypeCell(f->MF3, 3, 2, QString());
    retypeCell(f->MF3, 3, 1, QStringLiteral("8"));
    retypeCell(f->MF3, 4, 2, QStringLiteral("ESR"));
    retypeCell(f->MF3, 4, 1, QStringLiteral("12"));
    retypeCell(f->MF3, 4, 4, QStringLiteral("mm"));
    retypeCell(f->MF3, 5, 2, QStringLiteral("END"));
    pressKey(Qt::Key_F10);
    ASSERT_EQ(QApplication::focusWidget(), f->Command1);
    pressEnter(f->Command1);
    flushDeletes();
    EXPECT_TRUE(Forms().isLoaded(FRMTADD::Name));  // the marker ended the walk

    EXPECT_EQ(column(QStringLiteral("SELECT TEST_NAME || '|' || T_CODE || '|' || AKEY || '|' || DV || '|' || PV || '|' "
                                    "|| COALESCE(TS_TYPE, '') || '|' || COALESCE(RPT_TYPE, '') || '|' || ENTRY_USER "
                                    "FROM TNMK ORDER BY T_CODE")),
              (QStringList{"CBC|4|C|d|p|Routine|Haemogram|DESK", "End|7| | | | | |DESK", "ESR|12| |mm| | | |DESK"}));

    // Loaded again, the grid shows what was saved.
    Forms().unload(FRMTADD::Name);
    f = open<FRMTADD>(FRMTADD::Name);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->MF3->TextMatrix(2, 2), QStringLiteral("End"));
    EXPECT_EQ(f->MF3->TextMatrix(3, 2), QStringLiteral("ESR"));
    EXPECT_EQ(f->MF3->TextMatrix(3, 4), QStringLiteral("mm"));
    EXPECT_EQ(f->MF3->TextMatrix(4, 2), QString());
    EXPECT_EQ(f->MF3->TextMatrix(5, 2), QStringLiteral("END"));
}

TEST_F(OlderMasters, SpecimensLoadInNameOrderAndRoundTrip)
{
    for (const char* s : {"urine", "Blood", "Serum"})
        sql(QStringLiteral("INSERT INTO DSPECIMAN (DSP_NAME) VALUES (?)"), {QString::fromLatin1(s)});
    auto* f = open<FRMSPD>(FRMSPD::Name);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->MF3->TextMatrix(1, 1), QStringLiteral("Blood"));
    EXPECT_EQ(f->MF3->TextMatrix(2, 1), QStringLiteral("Serum"));
    EXPECT_EQ(f->MF3->TextMatrix(3, 1), QStringLiteral("urine"));
    retypeCell(f->MF3, 4, 1, QStringLiteral("Swab"));
    f->Command1->click();
    flushDeletes();
    EXPECT_EQ(column(QStringLiteral("SELECT DSP_NAME FROM DSPECIMAN ORDER BY DSP_NAME")),
              (QStringList{"Blood", "Serum", "Swab", "urine"}));
}
