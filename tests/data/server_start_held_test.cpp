// A desk started while its server database is held (a copy into it running, or the owner's
// preparing) waits no longer than a save waits, names the server database and why, and
// changes nothing: no local file plays a part there.
#include "support/DeskTest.h"
#include "support/TestServer.h"

#include "data/Bootstrap.h"
#include "data/Database.h"

#include <QSqlQuery>

using namespace kesta;
using namespace kesta::test;

namespace {

class StartOnAHeldServer : public DeskTest {
protected:
    void SetUp() override
    {
        if (!serverUnderTest())
            GTEST_SKIP() << "needs a database server (scripts/test starts one)";
        DeskTest::SetUp();
        db::setServerLimits({500, 5000});
    }
    void TearDown() override
    {
        if (serverUnderTest())
            db::setServerLimits({});
        DeskTest::TearDown();
    }
};

}  // namespace

TEST_F(StartOnAHeldServer, TheStartNamesTheServerDatabaseAndTheReasonAndChangesNothing)
{
    const struct {
        const char* what;
        bool settingsRowGone;  // the start has a row to write
        const char* held;      // what the other session holds besides the write lock
        const char* verb;
    } cases[] = {
        // A copy or a preparing writing with the write lock, the start having a row to write.
        {"the write lock", true, nullptr, "write"},
        // The owner's copy, which holds the tables whose keys and indexes it builds anew.
        {"the tables", false, "LOCK TABLE RPTSS IN ACCESS EXCLUSIVE MODE", "read"},
    };
    const QString name = serverUnderTest()->name;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.settingsRowGone)
            sql(QStringLiteral("DELETE FROM RPTSS"));
        QString error;
        QSqlDatabase holder = db::openServer(*serverOwner(), &error);
        ASSERT_TRUE(holder.isOpen()) << error.toStdString();
        ASSERT_TRUE(db::beginWrite(holder, &error)) << error.toStdString();
        if (c.held)
            ASSERT_TRUE(QSqlQuery(holder).exec(QString::fromLatin1(c.held)));

        EXPECT_FALSE(ensureProgramDatabase(Edition::Barcode, &error));
        EXPECT_EQ(error, QStringLiteral("cannot %1 the server database %2: database is locked. Nothing was changed.")
                             .arg(QString::fromLatin1(c.verb), name));
        holder.rollback();
        holder.close();

        // Once the work holding it is done, the desk starts.
        EXPECT_TRUE(ensureProgramDatabase(Edition::Barcode, &error)) << error.toStdString();
        EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM RPTSS")), QStringList{"1"});
    }
}
