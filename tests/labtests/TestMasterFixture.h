#pragma once
// Fixture of the test master's tests: the forms registered, the data file in the program
// folder, a desk user, and helpers that drive the screen with keys and read tables back.
#include "support/DeskTest.h"
#include "support/TestServer.h"

#include "common/Globals.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "data/Settings.h"
#include "labtests/FRMAUTOENT.h"
#include "labtests/FRMNT.h"
#include "labtests/FRMTEJ.h"
#include "labtests/FRMTEJE.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace kesta::test {

class TestMasterFixture : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        Forms().add(FRMTEJE::Name, [] { return new FRMTEJE; });
        Forms().add(FRMNT::Name, [] { return new FRMNT; });
        Forms().add(FRMTEJ::Name, [] { return new FRMTEJ; });
        Forms().add(FRMAUTOENT::Name, [] { return new FRMAUTOENT; });
        S().G_D_DATA_FL = home.filePath(QStringLiteral("ZORIVA.db"));
        G().CUR_USER_NAME = QStringLiteral("DESK");
        G().CUR_USER_TYPE = QStringLiteral("ADM");
        G().LOGIN_USER_TYPE = QStringLiteral("ADM");
        NOTE_LINES().fill(QString());
    }

    // A test's head row as the test-name master creates it.
    void addHead(const QString& name, int code, const QString& akey = QStringLiteral("X"),
                 const QVariant& dv = QStringLiteral("DV"), const QVariant& pv = QStringLiteral("PV"))
    {
        sql(QStringLiteral("INSERT INTO TNMK (TEST_NAME, T_CODE, AKEY, DV, PV) VALUES (?, ?, ?, ?, ?)"),
            {name, code, akey, dv, pv});
    }
    void addGroup(const QString& name, double code)
    {
        sql(QStringLiteral("INSERT INTO TMGP (TEST_GROUP, TEST_GROUP_CODE) VALUES (?, ?)"), {name, code});
    }
    // A stored template line: name, code text, line number, description, value, group.
    void addLine(const char* table, const QString& name, const QVariant& code, int lineNo, const QString& description,
                 const QVariant& value = QStringLiteral("V"), const QVariant& group = QStringLiteral("GRP"),
                 const QVariant& type = QStringLiteral("Single"))
    {
        sql(QStringLiteral("INSERT INTO %1 (TEST_NAME, TS_CODE, T_CODE, DESCRIPTION, TEST_V, NORMAL_R, TEST_GROUP, "
                           "TEST_GROUP_CODE, TS_TYPE, PRICE, DSHORT_DES) VALUES (?, ?, ?, ?, ?, 'N', ?, '7', ?, 0, '0')")
                .arg(QString::fromLatin1(table)),
            {name, code, lineNo, description, value, group, type});
    }

    // Opens the screen afresh on a test, as the utility menu does.
    FRMTEJE* openTest(const QString& name)
    {
        if (Forms().isLoaded(FRMTEJE::Name)) {
            Forms().unload(FRMTEJE::Name);
            flushDeletes();
        }
        G().CUR_TEST_NAME = name;
        auto* f = qobject_cast<FRMTEJE*>(Forms().show(FRMTEJE::Name));
        EXPECT_NE(f, nullptr);
        if (f)
            showActive(f);
        return f;
    }

    // Types a cell on the grid as a user does: the first character opens the editor, the
    // rest goes into it, Enter writes it.
    void typeCell(FRMTEJE* f, int row, int col, const QString& text)
    {
        f->MF3->setFocus();
        f->MF3->setCell(row, col);
        QTest::keyClicks(f->MF3, text.left(1));
        ASSERT_TRUE(f->TEXT2->isVisible());
        QTest::keyClicks(f->TEXT2, text.mid(1));
        pressEnter(f->TEXT2);
    }
    void typeLine(FRMTEJE* f, int row, const QStringList& cells)
    {
        for (int c = 0; c < cells.size(); ++c)
            if (!cells[c].isEmpty())
                typeCell(f, row, c + 1, cells[c]);
    }
    // F10 on the grid, answering the save question; then the message the save shows, if any.
    void saveByKey(FRMTEJE* f, bool yes = true, const QString& message = QString())
    {
        f->MF3->setFocus();
        prompts.answer(QStringLiteral("SAVE TEST"), yes);
        if (!message.isEmpty())
            prompts.expect(message);
        QTest::keyClick(f->MF3, Qt::Key_F10);
        flushDeletes();
    }

    // F10 on the grid refused with a message before any question is asked.
    void refuseByKey(FRMTEJE* f, const QString& message)
    {
        f->MF3->setFocus();
        prompts.expect(message);
        QTest::keyClick(f->MF3, Qt::Key_F10);
        flushDeletes();
    }

    // Every row of a table in stored order, each value as text (Null as "<null>"), the save
    // time replaced by "<time>" once it is checked to be a time of day.
    QList<QStringList> table(const QString& name, const QString& where = QString(), const QVariantList& values = {})
    {
        QList<QStringList> rows;
        // The table's own columns by name: the server adds a row key of its own at the end.
        QStringList quoted;
        for (const QString& c : columns(name))
            quoted << QLatin1Char('"') + c + QLatin1Char('"');
        QSqlQuery q = db::exec(programDb(),
                               QStringLiteral("SELECT %3 FROM %1 %2 ORDER BY rowid").arg(name, where, quoted.join(u',')),
                               values);
        const QSqlRecord rec = q.record();
        const int timeCol = rec.indexOf(QStringLiteral("ENTRY_TIME"));
        while (q.next()) {
            QStringList r;
            for (int i = 0; i < rec.count(); ++i) {
                const QVariant v = q.value(i);
                if (i == timeCol && !v.isNull()) {
                    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"))
                                    .match(v.toString())
                                    .hasMatch())
                        << v.toString().toStdString();
                    r << QStringLiteral("<time>");
                } else {
                    r << (v.isNull() ? QStringLiteral("<null>") : v.toString());
                }
            }
            rows << r;
        }
        return rows;
    }
    QStringList columns(const QString& name)
    {
        // The columns as the table stores them, without the server's own row key.
        QStringList c;
        const QSqlRecord rec = db::tableRecord(programDb(), name);
        const bool server = db::engineOf(programDb()) == db::Engine::Postgres;
        for (int i = 0; i < rec.count(); ++i) {
            const QString field = schema::fieldName(rec, i);
            if (!(server && field == QLatin1String(schema::kServerRowKey)))
                c << field;
        }
        return c;
    }
    // Takes away a refusal made by test::refuseRows.
    void dropRefusal(const QString& name, const QString& table)
    {
        if (db::engineOf(programDb()) == db::Engine::Postgres)
            sql(QStringLiteral("DROP TRIGGER %1 ON %2").arg(name, table));
        else
            sql(QStringLiteral("DROP TRIGGER %1").arg(name));
    }
    int count(const QString& sqlText, const QVariantList& values = {})
    {
        QSqlQuery q = db::exec(programDb(), sqlText, values);
        return q.next() ? q.value(0).toInt() : -1;
    }
    // The whole test data, to show a refused or failed save changed nothing.
    QList<QList<QStringList>> snapshot()
    {
        QList<QList<QStringList>> all;
        for (const char* t : {"TNMK", "BNMK", "TSDT", "DNOTE"})
            all << table(QString::fromLatin1(t));
        return all;
    }
};

}  // namespace kesta::test
