// A test's code given to another test by another desk after this desk's screen checked it:
// the store checks the code again under the write lock, refuses, and the other test keeps
// its lines and notes (the store deletes rows by code).
#include "labtests/TestMasterFixture.h"

#include "labtests/TestStore.h"

using namespace kesta;
using namespace kesta::test;

namespace {

class TestMasterCodeRace : public TestMasterFixture {};

}  // namespace

TEST_F(TestMasterCodeRace, ACodeTakenMeanwhileIsRefusedAndTheOtherTestKeepsItsRows)
{
    // What this desk's screen checked and built: ESR under code 9.
    labtests::TestDefinition t;
    t.name = QStringLiteral("ESR");
    t.code = 9;
    t.type = QStringLiteral("Single");
    t.price = QStringLiteral("150");
    std::array<QString, 13> line;
    line[0] = QStringLiteral("1");
    line[labtests::ColDescription] = QStringLiteral("RATE");
    t.grid << line;
    const labtests::TestRows rows =
        labtests::buildTestRows(t, QStringLiteral("DESK"), QStringLiteral("ADM"), QStringLiteral("10:00:00"));

    // Meanwhile another desk stores PCV under code 9.
    addHead(QStringLiteral("PCV"), 9);
    addLine("TSDT", QStringLiteral("PCV"), QStringLiteral("9"), 1, QStringLiteral("PACKED CELL VOLUME"));
    sql(QStringLiteral("INSERT INTO DNOTE (TS_CODE, DNT1) VALUES ('9', 'PCV NOTE')"));

    QString error;
    EXPECT_FALSE(labtests::storeTest(programDb(), t, rows, Edition::Barcode, &error));
    EXPECT_EQ(error, QStringLiteral(" THIS TEST CODE IS ALREADY FOR OTHER TEST"));
    EXPECT_EQ(column(QStringLiteral("SELECT DESCRIPTION FROM TSDT WHERE TS_CODE = '9'")),
              QStringList{QStringLiteral("PACKED CELL VOLUME")});
    EXPECT_EQ(column(QStringLiteral("SELECT DNT1 FROM DNOTE WHERE TS_CODE = '9'")), QStringList{QStringLiteral("PCV NOTE")});
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM TNMK WHERE TEST_NAME = 'ESR'")), QStringList{QStringLiteral("0")});
}
