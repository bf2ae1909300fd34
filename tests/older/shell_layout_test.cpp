// A database file serves the edition whose layout it has: a start of the other program on it
// is refused with a message naming both, before anything is written.
#include "support/DeskTest.h"

#include "data/Bootstrap.h"
#include "data/Database.h"
#include "data/Schema.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace kesta;
using namespace kesta::test;

namespace {

class LayoutRefusal : public DeskTest, public ::testing::WithParamInterface<Edition> {
protected:
    Edition edition() const override { return GetParam(); }

    // What the database holds: on the file every byte of it; on a server, which has no file
    // of the program's, every permanent table's columns and rows (either edition's tables).
    QByteArray fileHash()
    {
        if (db::engineOf(programDb()) == db::Engine::Sqlite) {
            QFile f(db::programFolderFile());
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
        }
        QCryptographicHash hash(QCryptographicHash::Sha256);
        QStringList names;
        for (const Edition e : {Edition::Barcode, Edition::Sms})
            for (const TableDef& t : schema::tables(e))
                if (!t.working && !names.contains(t.name, Qt::CaseInsensitive))
                    names << t.name;
        for (const QString& name : names) {
            const QSqlRecord r = db::tableRecord(programDb(), name);
            hash.addData(name.toUtf8());
            for (int i = 0; i < r.count(); ++i)
                hash.addData(r.fieldName(i).toUtf8());
            if (r.isEmpty())
                continue;
            QSqlQuery q = db::exec(programDb(), QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1").arg(name));
            while (q.next())
                for (int i = 0; i < q.record().count(); ++i)
                    hash.addData((q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString()).toUtf8() + '|');
        }
        return hash.result();
    }
    QStringList settingsColumns()
    {
        QStringList names;
        const QSqlRecord r = db::tableRecord(programDb(), QStringLiteral("RPTSS"));
        for (int i = 0; i < r.count(); ++i)
            names << r.fieldName(i);
        return names;
    }
};

TEST_P(LayoutRefusal, TheOtherProgramIsRefusedBeforeWriting)
{
    const Edition own = GetParam();
    const Edition other = own == Edition::Sms ? Edition::Barcode : Edition::Sms;
    ASSERT_EQ(databaseLayout(programDb()), own);
    // Settle what the first start left in the write-ahead log, so the file holds it all.
    db::exec(programDb(), QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    const QByteArray before = fileHash();
    const QStringList settingsBefore = settingsColumns();
    ASSERT_FALSE(settingsBefore.isEmpty());

    QString error;
    EXPECT_FALSE(ensureProgramDatabase(other, &error));
    const QString ownName = own == Edition::Sms ? QStringLiteral("kesta_sms") : QStringLiteral("kesta_barcode");
    const QString otherName = own == Edition::Sms ? QStringLiteral("kesta_barcode") : QStringLiteral("kesta_sms");
    EXPECT_TRUE(error.contains(QStringLiteral("was made for ") + ownName)) << error.toStdString();
    EXPECT_TRUE(error.contains(otherName + QStringLiteral(" cannot open it"))) << error.toStdString();

    db::exec(programDb(), QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    EXPECT_EQ(fileHash(), before);
    EXPECT_EQ(settingsColumns(), settingsBefore);

    // Its own program still starts on it.
    EXPECT_TRUE(ensureProgramDatabase(own, &error)) << error.toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothEditions, LayoutRefusal, ::testing::Values(Edition::Barcode, Edition::Sms),
                         [](const auto& info) { return info.param == Edition::Sms ? "Older" : "Newer"; });

TEST(DatabaseLayout, NewFileHasNone)
{
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("layout-probe"));
    d.setDatabaseName(QStringLiteral(":memory:"));
    ASSERT_TRUE(d.open());
    EXPECT_EQ(databaseLayout(d), std::nullopt);
    // A settings table with only some of the newer columns belongs to neither yet.
    QSqlQuery q(d);
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE RPTSS (DTPM INTEGER, D_TOP_CHW INTEGER)")));
    EXPECT_EQ(databaseLayout(d), std::nullopt);
    d.close();
    d = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("layout-probe"));
}

}  // namespace
