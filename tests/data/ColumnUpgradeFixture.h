#pragma once
// A server database made by an earlier version, whose money columns held whole rupees: the
// columns are narrowed back as that version made them, and the owner prepares the database
// again as after an upgrade of the program.
#include "support/DeskTest.h"
#include "support/TestServer.h"

#include "data/Bootstrap.h"
#include "data/Database.h"

namespace kesta::test {

class ColumnUpgradeFixture : public DeskTest {
protected:
    void SetUp() override
    {
        if (!serverUnderTest())
            GTEST_SKIP() << "a file keeps paise in any column; this concerns a database server";
        DeskTest::SetUp();
    }
    // Each "TABLE.COLUMN" made a whole-number column again, and the schema version set back.
    void narrowAsVersion(const QStringList& columns, int version)
    {
        for (const QString& c : columns) {
            QString error;
            EXPECT_TRUE(runAsOwner(QStringLiteral("ALTER TABLE \"%1\" ALTER COLUMN \"%2\" TYPE BIGINT")
                                       .arg(c.section(QLatin1Char('.'), 0, 0), c.section(QLatin1Char('.'), 1)),
                                   &error))
                << error.toStdString();
        }
        EXPECT_TRUE(runAsOwner(QStringLiteral("UPDATE kesta_schema_version SET version = %1").arg(version)));
    }
    // The owner prepares the database again, and the desk starts on it.
    void prepareAgain()
    {
        db::closeAll();
        QString error;
        ASSERT_TRUE(prepareServerDatabase(serverOwner()->user, serverOwner()->password, edition(), &error))
            << error.toStdString();
        db::closeAll();
        ASSERT_TRUE(ensureProgramDatabase(edition(), &error)) << error.toStdString();
    }
    // "table.column.type" of each column asked, as the server names them (lower case).
    QStringList typesOf(const QString& tables, const QString& columns)
    {
        return column(QStringLiteral("SELECT table_name || '.' || column_name || '.' || data_type FROM "
                                     "information_schema.columns WHERE table_schema = current_schema() AND "
                                     "table_name IN (%1) AND column_name IN (%2) ORDER BY table_name, column_name")
                          .arg(tables, columns));
    }
};

}  // namespace kesta::test
