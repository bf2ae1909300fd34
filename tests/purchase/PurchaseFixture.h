#pragma once
// A data file with a few raw materials, units and tests for the purchase and formulation
// screens.
#include "support/DeskTest.h"
#include "support/TestServer.h"

#include "data/Schema.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace kesta::test {

class PurchaseFixture : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        rawMaterial("RM01", "Glucose Kit", "KIT", 40);
        rawMaterial("RM02", "Gloves", "BOX", 2.4);
        rawMaterial("8901", "Reagent O'Neil", "ML", 12.3456);
        rawMaterial("RM04", "Alcohol Swab", "PCS", QVariant());
        for (const char* u : {"ML", "NOS", "TEST"})
            sql(QStringLiteral("INSERT INTO UNM (UN_NAME) VALUES (?)"), {QString::fromLatin1(u)});
    }
    void rawMaterial(const char* code, const char* name, const char* unit, const QVariant& price)
    {
        sql(QStringLiteral("INSERT INTO SCHEEMR (SG_CODE, SG_NAME, GR_NAME, PRICE) VALUES (?, ?, ?, ?)"),
            {QString::fromLatin1(code), QString::fromLatin1(name), QString::fromLatin1(unit), price});
    }
    QVariant price(const QString& name)
    {
        QSqlQuery q(programDb());
        q.prepare(QStringLiteral("SELECT PRICE FROM SCHEEMR WHERE SG_NAME = ?"));
        q.addBindValue(name);
        q.exec();
        return q.next() ? q.value(0) : QVariant();
    }
    // Every row of a query, its columns joined by "|".
    QStringList rows(const QString& query, const QVariantList& values = {})
    {
        QSqlQuery q(programDb());
        q.prepare(query);
        for (const QVariant& v : values)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << query.toStdString();
        // The server's own row key (every table there has one) is no column of the table.
        const bool server = db::engineOf(programDb()) == db::Engine::Postgres;
        QStringList out;
        while (q.next()) {
            QStringList cols;
            for (int i = 0; i < q.record().count(); ++i)
                if (!(server && schema::fieldName(q.record(), i) == QLatin1String(schema::kServerRowKey)))
                    cols << q.value(i).toString();
            out << cols.join('|');
        }
        return out;
    }
};

}  // namespace kesta::test
