#include "data/Bootstrap.h"

#include "common/AppPaths.h"
#include "data/Database.h"
#include "data/FileLayout.h"
#include "data/Schema.h"
#include "data/Settings.h"
#include "data/Users.h"
#include "common/Log.h"
#include "common/Vb.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSqlRecord>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QElapsedTimer>
#include <QThread>
#include <QStringList>
#include <QVariantMap>
#include <algorithm>

namespace kesta {

namespace {

// Settings of a new installation: plain paper with the heading printed, reports on the
// layouts at font size 11 with the method column and each result followed by its unit, the
// report button and the register's doctor-wise button shown, margins and positions in twips.
QVariantMap settingDefaults(const QString& dataFile)
{
    return {
        {QStringLiteral("DTPM"), 1440}, {QStringLiteral("DBDL"), 40}, {QStringLiteral("DftM"), 720},
        {QStringLiteral("DlFM"), 360}, {QStringLiteral("DrTM"), 360},
        {QStringLiteral("D_TOP_MRJ_WHD"), 360}, {QStringLiteral("D_BOTT_MRJ_WHD"), 360},
        {QStringLiteral("D_LEFT_MRJ_WHD"), 720},
        {QStringLiteral("D_TM_SHOW"), 1}, {QStringLiteral("D_PATH_DET"), 1},
        {QStringLiteral("D_LN1_SHOW"), 1}, {QStringLiteral("D_LN2_SHOW"), 1},
        {QStringLiteral("D_LN3_SHOW"), 1}, {QStringLiteral("D_LN4_SHOW"), 1},
        {QStringLiteral("D_COMP_NAME"), QStringLiteral("DIAGNOSTIC LABORATORY")},
        {QStringLiteral("D_COMP_AD1"), QString()}, {QStringLiteral("D_COMP_AD2"), QString()},
        {QStringLiteral("D_COMP_AD3"), QString()}, {QStringLiteral("D_COMP_AD4"), QString()},
        {QStringLiteral("D_COMP_AD5"), QString()},
        {QStringLiteral("D_FOOTER_PRINT"), 0},
        {QStringLiteral("D_FT_ST1"), QStringLiteral(" ")}, {QStringLiteral("D_FT_ST2"), QStringLiteral(" ")},
        {QStringLiteral("D_FT_ST3"), QStringLiteral(" ")},
        {QStringLiteral("D_END_RPT"), 1}, {QStringLiteral("D_LOGO_FL"), QString()},
        {QStringLiteral("D_DIGIT_SIG_FL"), QString()},
        {QStringLiteral("D_LOGO_TOP"), 100}, {QStringLiteral("D_LOGO_LEFT"), 100},
        {QStringLiteral("D_LOGO_WD"), 1200}, {QStringLiteral("D_LOGO_HT"), 1200},
        {QStringLiteral("D_DG_TOP"), 0}, {QStringLiteral("D_DG_HT"), 600},
        {QStringLiteral("D_DG_WD"), 1800}, {QStringLiteral("D_DG_LEFT"), 8000},
        {QStringLiteral("D_RPT_TY"), 0}, {QStringLiteral("D_FT_SZ"), 11},
        {QStringLiteral("D_MTHD_SHOW"), 1}, {QStringLiteral("D_PRINT_MOD"), QStringLiteral("D")},
        {QStringLiteral("D_VL_UN"), 1}, {QStringLiteral("d_kot_printer"), QString()},
        {QStringLiteral("d_bill_printer"), QString()},
        {QStringLiteral("D_DIS_PER"), 0}, {QStringLiteral("D_FRM_CL_SHOW"), QStringLiteral("0")},
        {QStringLiteral("D_CNFG_SHOW"), 1}, {QStringLiteral("D_RPT_BTN"), 1},
        {QStringLiteral("D_BCP_SHOW"), 1}, {QStringLiteral("D_EDFM"), 1},
        {QStringLiteral("D_DATA_FL"), dataFile}, {QStringLiteral("DMSDR"), QString()},
        {QStringLiteral("D_HB_CNVF"), 14.8}, {QStringLiteral("D_HB_P"), 0},
        {QStringLiteral("D_LEFT_CHW"), 3000}, {QStringLiteral("D_TOP_CHW"), 1200},
        {QStringLiteral("D_H_CHW"), 5000},
        {QStringLiteral("D_HD_FNT_SZ"), 16}, {QStringLiteral("D_BL_HD_TOP"), 0},
        {QStringLiteral("D_BL_HD_H"), 1400}, {QStringLiteral("D_HD2_FNT_SZ"), 10},
        {QStringLiteral("D_HD3_FNT_SZ"), 10}, {QStringLiteral("D_HD4_FNT_SZ"), 10},
        {QStringLiteral("D_HD5_FNT_SZ"), 10}, {QStringLiteral("D_BILL_LEFTM"), 300},
        {QStringLiteral("D_EXF"), QStringLiteral("UHID")}, {QStringLiteral("D_OTH_FLD"), QStringLiteral("UHID")},
        {QStringLiteral("D_CROM_FL"), QString()},
        {QStringLiteral("D_PRINT_FL"), QString()},
        {QStringLiteral("D_BKP_FL"), AppPaths::file(QStringLiteral("backup"))},
        // The calculated rows of the result grid work on the usual templates: red-cell
        // indices (and their switch), indirect bilirubin, globulin, LDL/VLDL, mean glucose,
        // eGFR, NBLSCH, and haemoglobin in per cent.
        {QStringLiteral("D_CBC_CAL_YN"), 1}, {QStringLiteral("D_HEAMTA_CAL"), 3},
        {QStringLiteral("D_BILRU_CAL"), 2}, {QStringLiteral("D_GLALR_CAL"), 2},
        {QStringLiteral("D_LIPID_CAL"), 3}, {QStringLiteral("D_HBA1C"), 2},
        {QStringLiteral("D_EGFR"), 4}, {QStringLiteral("D_BLD_SCH"), 2}, {QStringLiteral("D_HB_P"), 1},
        // The doctor-wise register, for a lab that keeps referring doctors.
        {QStringLiteral("D_SLREG_DR"), 1},
        // The bill-wise sale register's usual columns.
        {QStringLiteral("D_AGE_SEX_SALE"), 1}, {QStringLiteral("D_DISCOUNT_RPT"), 1},
        {QStringLiteral("D_CASH_RPT"), 1}, {QStringLiteral("D_SALES_PER_RPT"), 1},
        {QStringLiteral("D_DR_SALES_RPT"), 1}, {QStringLiteral("D_MOB_RPT"), 1},
    };
}

// The titles offered before a patient's name, in list order, each with the sex it gives.
// They end in a blank as the other title lists of the desk do. A doctor or a baby may be
// either: those titles give none, so the bill screen asks for the sex (which the report's
// normal ranges follow) instead of taking every doctor for a man and every baby for a girl.
struct Title {
    const char* name;
    const char* sex;
};
constexpr Title kTitles[] = {
    {"Mr. ", "M"}, {"Mrs. ", "F"}, {"Miss ", "F"}, {"Master ", "M"}, {"Baby ", ""}, {"Dr. ", ""},
};

// The utility menu opens these forms only through a row of the test-name master bearing the
// form's name, so a new file gets one row each, with codes well above those a lab gives its
// tests. Most list with a blank for their access key (no key reaches them, none is taken
// from the fixed entries): the bill edit form opens only when its row is chosen by its key,
// so that row has one, and EXIT is how the menu is left from the keys.
struct MenuTestRow {
    const char* name;
    const char* key;
};
constexpr MenuTestRow kMenuTestRows[] = {
    {"DUES LIST", " "},   {"STOCK", " "},          {"FORMULATION", " "},      {"COLLECTION CENTER", " "},
    {"BILL DELETE", " "}, {"DELETE RECORDS", " "}, {"CANCEL BILL", " "},      {"BILL EDIT/MODIFY", "B"},
    {"EXIT", " "},
};
constexpr int kMenuTestFirstCode = 9001;

bool g_failAfterSchema = false;

// How long a start that must write waits for the desks that are saving.
constexpr int kStartWaitMs = 60000;

bool hasRow(const QSqlDatabase& d, const QString& table)
{
    QSqlQuery q = db::exec(d, QStringLiteral("SELECT 1 FROM \"%1\" LIMIT 1").arg(table));
    return q.next();
}

// The text settings left Null by the first start of earlier versions; the load would
// report each of them at every start.
QStringList nullTextSettings(const QSqlDatabase& d, Edition edition)
{
    const QList<TableDef> tables = schema::tables(edition);
    const TableDef* rptss = schema::find(tables, QStringLiteral("RPTSS"));
    QStringList columns;
    for (const SettingColumn& c : settingColumns(edition))
        if (c.kind == SettingColumn::Kind::Text && !hasNullDefault(c.column) && rptss
            && rptss->columnNames().contains(c.column, Qt::CaseInsensitive))
            columns << c.column;
    QStringList tests;
    for (const QString& c : columns)
        tests << QStringLiteral("\"%1\" IS NULL").arg(c);
    QStringList found;
    QSqlQuery q = db::exec(d, QStringLiteral("SELECT %1 FROM RPTSS LIMIT 1").arg(tests.join(',')));
    if (q.next())
        for (int i = 0; i < columns.size(); ++i)
            if (q.value(i).toInt() != 0)
                found << columns[i];
    return found;
}

// What a start has to write; nothing when the file is current and complete.
struct Work {
    QStringList schema;       // missing tables and indexes, "version"
    bool isNew = false;       // the file never received the schema
    bool settingsRow = false;
    bool rptRow = false;
    bool reportMediumRow = false;
    QStringList nullTexts;
    // The data-file setting names this folder's own file by its full path, as folders made
    // before kept it: stored again by the bare name it stands for, so a copy of the folder
    // made from now on works on its own copy. The value it replaces.
    QString ownFileByFullPath;
    // A server database without the functions through which the desks change users.
    bool userFunctions = false;
    // Why a row could not be read (a copy or a preparing holding the tables of a server
    // database): the start then writes nothing.
    QString readFailure;

    bool any() const
    {
        return !schema.isEmpty() || settingsRow || rptRow || reportMediumRow || !nullTexts.isEmpty()
               || !ownFileByFullPath.isEmpty() || userFunctions;
    }
};

// The data-file setting when it is the full path of this folder's own file; empty otherwise
// (a bare name, another file, a server database).
QString ownFileByFullPath(const QSqlDatabase& d)
{
    if (db::serverSettings().isServer())
        return {};
    QSqlQuery q = db::exec(d, QStringLiteral("SELECT D_DATA_FL FROM RPTSS"));
    if (!q.next())
        return {};
    const QString stored = q.value(0).toString();
    if (!QDir::isAbsolutePath(stored.trimmed()))
        return {};
    const QFileInfo named(stored.trimmed()), own(db::programFolderFile());
    const bool same = named.exists() ? named.canonicalFilePath() == own.canonicalFilePath()
                                     : QDir::cleanPath(named.absoluteFilePath()) == QDir::cleanPath(own.absoluteFilePath());
    return same ? stored : QString();
}

Work workFor(const QSqlDatabase& d, Edition edition)
{
    Work w;
    w.schema = schema::missing(d, edition);
    w.isNew = schema::version(d) == 0;
    // A table the schema still has to create has no row yet either.
    // A row that cannot be read is not taken for a missing one, which the start would write.
    auto lacksRow = [&](const QString& table) {
        if (w.schema.contains(table))
            return true;
        QString why;
        QSqlQuery q = db::exec(d, QStringLiteral("SELECT 1 FROM \"%1\" LIMIT 1").arg(table), {}, &why);
        if (!q.isActive()) {
            if (w.readFailure.isEmpty())
                w.readFailure = why;
            return false;
        }
        return !q.next();
    };
    w.settingsRow = lacksRow(QStringLiteral("RPTSS"));
    w.rptRow = lacksRow(QStringLiteral("RPT"));
    w.reportMediumRow = lacksRow(QStringLiteral("COMPD"));
    w.userFunctions = db::engineOf(d) == db::Engine::Postgres && !users::serverFunctionsPresent(d);
    if (!w.settingsRow) {
        w.nullTexts = nullTextSettings(d, edition);
        w.ownFileByFullPath = ownFileByFullPath(d);
    }
    return w;
}

bool insertSettingsRow(QSqlDatabase& d, Edition edition, const QString& dataFile, QString* error)
{
    const QList<TableDef> tables = schema::tables(edition);
    const TableDef* rptss = schema::find(tables, QStringLiteral("RPTSS"));
    const QVariantMap defaults = settingDefaults(dataFile);
    QStringList names, marks;
    QVariantList values;
    for (const ColumnDef& c : rptss->columns) {
        names << QStringLiteral("\"%1\"").arg(c.name);
        marks << QStringLiteral("?");
        QVariant v = defaults.value(c.name);
        // A text with nothing in it is stored empty, not Null: Null is what the load
        // reports as a fault.
        if (c.type == ColumnDef::Type::Text && (!v.isValid() || v.toString().isNull()))
            v = QStringLiteral("");
        else if (!v.isValid())
            v = 0;
        values << v;
    }
    return db::exec(d, QStringLiteral("INSERT INTO RPTSS (%1) VALUES (%2)").arg(names.join(','), marks.join(',')),
                    values, error)
        .isActive();
}

bool insertRptRow(QSqlDatabase& d, QString* error)
{
    // On a server the desks' account writes no supervisor password, not even an empty one:
    // the row starts without one there (no typed password matches either).
    return db::exec(d, db::engineOf(d) == db::Engine::Postgres
                           ? QStringLiteral("INSERT INTO RPT (RPTS_TY, VATP, DDISp) VALUES ('', 0, 100)")
                           : QStringLiteral("INSERT INTO RPT (DPASS, RPTS_TY, VATP, DDISp) VALUES ('', '', 0, 100)"),
                    {}, error)
        .isActive();
}

// The report medium's row starts with the medium the settings row holds (written just before
// on a new file), so a file made before the medium had a table of its own keeps its paper.
bool insertReportMediumRow(QSqlDatabase& d, QString* error)
{
    qint64 medium = 0;
    QSqlQuery q = db::exec(d, QStringLiteral("SELECT D_RPT_TY FROM RPTSS"));
    if (q.next() && !q.value(0).isNull())
        if (const auto n = toNumber(q.value(0).toString()))
            medium = toInt16(*n).value_or(0);
    return db::exec(d, QStringLiteral("INSERT INTO COMPD (RPT_TYPE) VALUES (?)"), {medium}, error).isActive();
}

bool insertTitles(QSqlDatabase& d, QString* error)
{
    if (hasRow(d, QStringLiteral("GN_MAST")))
        return true;  // the lab's own titles stay as they are
    int place = 0;
    for (const Title& t : kTitles)
        if (!db::exec(d, QStringLiteral("INSERT INTO GN_MAST (GN_CODE, GN_NAME, GN_SL) VALUES (?, ?, ?)"),
                      {QString::fromLatin1(t.sex), QString::fromLatin1(t.name), ++place}, error)
                 .isActive())
            return false;
    return true;
}

bool installUserFunctions(QSqlDatabase& d, QString* error, QStringList* notes = nullptr);

bool insertMenuTestRows(QSqlDatabase& d, QString* error)
{
    for (const QVariantMap& row : newFileMenuTestRows()) {
        if (db::exec(d, QStringLiteral("SELECT 1 FROM TNMK WHERE TEST_NAME = ?"), {row.value(QStringLiteral("TEST_NAME"))}).next())
            continue;  // the lab's own row of that name stays as it is
        QStringList names, marks;
        QVariantList values;
        for (auto c = row.cbegin(); c != row.cend(); ++c) {
            names << QStringLiteral("\"%1\"").arg(c.key());
            marks << QStringLiteral("?");
            values << c.value();
        }
        if (!db::exec(d, QStringLiteral("INSERT INTO TNMK (%1) VALUES (%2)").arg(names.join(','), marks.join(',')), values,
                      error)
                 .isActive())
            return false;
    }
    return true;
}

bool write(QSqlDatabase& d, Edition edition, const Work& w, const QString& dataFile, QString* error)
{
    if (!w.schema.isEmpty() && !schema::createMissing(d, edition, error))
        return false;
    if (w.userFunctions && !installUserFunctions(d, error))
        return false;
    if (g_failAfterSchema) {
        g_failAfterSchema = false;
        if (error)
            *error = QStringLiteral("start interrupted after the schema");
        return false;
    }
    if (w.settingsRow) {
        if (!w.isNew)
            logWarning(QStringLiteral("start: the settings row was missing; written with the defaults"));
        if (!insertSettingsRow(d, edition, dataFile, error))
            return false;
        // A file without its settings row never finished its first start: it also lacks
        // the titles that start writes.
        if (!insertTitles(d, error) || !insertMenuTestRows(d, error))
            return false;
    }
    if (w.rptRow) {
        if (!w.isNew)
            logWarning(QStringLiteral("start: the RPT row was missing; written"));
        if (!insertRptRow(d, error))
            return false;
    }
    if (w.reportMediumRow) {
        if (!w.isNew && !w.schema.contains(QStringLiteral("COMPD")))
            logWarning(QStringLiteral("start: the report medium row was missing; written from the settings row"));
        if (!insertReportMediumRow(d, error))
            return false;
    }
    for (const QString& c : w.nullTexts)
        if (!db::exec(d, QStringLiteral("UPDATE RPTSS SET \"%1\" = '' WHERE \"%1\" IS NULL").arg(c), {}, error)
                 .isActive())
            return false;
    if (!w.nullTexts.isEmpty())
        logWarning(QStringLiteral("start: empty settings stored as empty texts: %1").arg(w.nullTexts.join(", ")));
    if (!w.ownFileByFullPath.isEmpty()) {
        if (!db::exec(d, QStringLiteral("UPDATE RPTSS SET D_DATA_FL = ? WHERE D_DATA_FL = ?"),
                      {dataFile, w.ownFileByFullPath}, error)
                 .isActive())
            return false;
        logWarning(QStringLiteral("start: the data file %1 is named %2, this folder's own file").arg(w.ownFileByFullPath, dataFile));
    }
    return true;
}

// Takes the write lock for the start's work. The engine's own wait sleeps ever longer
// between tries and loses every time to desks that save one bill after another; this
// asks often, briefly, for a while longer, so the start gets the first pause between two
// saves.
bool beginWrite(QSqlDatabase& d, QString* error = nullptr)
{
    // The server queues writers itself and hands the lock on in order.
    if (db::engineOf(d) == db::Engine::Postgres)
        return db::beginWrite(d, error);
    QSqlQuery q(d);
    q.exec(QStringLiteral("PRAGMA busy_timeout=2"));
    const QDeadlineTimer deadline(kStartWaitMs);
    bool begun = false;
    while (!(begun = q.exec(QStringLiteral("BEGIN IMMEDIATE"))) && !deadline.hasExpired())
        QThread::usleep(200 + QRandomGenerator::global()->bounded(800));
    if (!begun) {
        logWarning(QStringLiteral("start: cannot start writing: %1").arg(q.lastError().text()));
        if (error)
            *error = QStringLiteral("the database stayed busy");
    }
    q.exec(QStringLiteral("PRAGMA busy_timeout=%1").arg(db::kBusyTimeoutMs));
    return begun;
}

// Why the server database could not be opened, with the server's own reason (a wrong
// password, an unknown host, a server that is down).
QString serverOpenFailure(const db::ServerSettings& s, const QString& user, const QString& why)
{
    QString text = QStringLiteral("cannot open the server database %1").arg(s.name);
    if (!s.host.isEmpty())
        text += QStringLiteral(" on %1").arg(s.host);
    if (!user.isEmpty())
        text += QStringLiteral(" as %1").arg(user);
    return why.isEmpty() ? text : text + QStringLiteral(": ") + why;
}

// Whether this connection's account may make and change the server database's tables: it
// may create in the schema and owns (or acts for the owner of) every table there.
bool mayChangeSchema(const QSqlDatabase& d)
{
    QSqlQuery q(d);
    return q.exec(QStringLiteral("SELECT has_schema_privilege(current_schema(), 'CREATE') AND NOT EXISTS (SELECT 1 "
                                 "FROM pg_tables WHERE schemaname = current_schema() AND NOT pg_has_role(tableowner, "
                                 "'USAGE'))"))
        && q.next() && q.value(0).toBool();
}

QString schemaRefusal(Edition edition, const db::ServerSettings& s, const Work& w)
{
    const QString state = w.isNew ? QStringLiteral("has no tables yet")
        : w.schema.contains(QStringLiteral("version"))   ? QStringLiteral("was made by an older version of the program")
        : w.schema.isEmpty()                             ? QStringLiteral("does not have this version's functions through which desks change users")
                                                         : QStringLiteral("lacks %1").arg(w.schema.join(QStringLiteral(", ")));
    return QStringLiteral("The server database %1 %2, and the account %3 of kesta.ini may not change its tables. "
                          "Prepare it once with the account that owns the database: %4 --prepare-server --owner "
                          "OWNER (the owner's password is read from standard input). Nothing was changed.")
        .arg(s.name, state, s.user, programName(edition));
}

QString quotedName(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// The functions through which the desks read a user's password and change users; made (or
// made again, as this version has them) by the account that owns the tables.
bool installUserFunctions(QSqlDatabase& d, QString* error, QStringList* notes)
{
    return users::installServerFunctions(d, error, notes);
}

// Runs a statement the owner may lack the right for, in a savepoint so that a refusal leaves
// the preparing transaction going; false when it was refused.
bool tryStatement(QSqlDatabase& d, const QString& sql, QString* why)
{
    QSqlQuery q(d);
    if (!q.exec(QStringLiteral("SAVEPOINT kesta_try")))
        return false;
    if (q.exec(sql)) {
        q.exec(QStringLiteral("RELEASE SAVEPOINT kesta_try"));
        return true;
    }
    *why = db::messageOf(q.lastError());
    q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT kesta_try"));
    return false;
}

// What binds the desks' account whatever client it uses: the limits a desk sets on its own
// sessions, as defaults of the account in this database, and no connection to the other
// databases the owner holds (those the desks were given a connection to stay theirs). What
// the owner may not do is told in `notes`, with the statements for the server's
// administrator.
void limitDesks(QSqlDatabase& d, const QString& desk, const QString& database, QStringList* notes)
{
    const QString role = quotedName(desk);
    const db::ServerLimits limits;
    QStringList refused;
    QString why;
    for (const QString& sql :
         {QStringLiteral("ALTER ROLE %1 IN DATABASE %2 SET idle_in_transaction_session_timeout = %3")
              .arg(role, quotedName(database))
              .arg(limits.idleInTransactionMs),
          QStringLiteral("ALTER ROLE %1 IN DATABASE %2 SET lock_timeout = %3").arg(role, quotedName(database)).arg(limits.lockWaitMs)})
        if (!tryStatement(d, sql, &why))
            refused << sql;
    if (!refused.isEmpty() && notes) {
        QStringList run;
        for (const QString& sql : refused)
            run << QStringLiteral("-c '%1;'").arg(sql);
        *notes << QStringLiteral("the account %1 may not set the limits of the account %2 (%3); have the server's "
                                 "administrator run: sudo -u postgres psql -d %4 %5")
                      .arg(d.userName(), desk, why, quotedName(database), run.join(QLatin1Char(' ')));
    }
    QStringList others;
    QSqlQuery q = db::exec(d,
                           QStringLiteral("SELECT datname FROM pg_database WHERE datname <> current_database() AND "
                                          "pg_has_role(datdba, 'USAGE') AND has_database_privilege('public', oid, 'CONNECT') "
                                          "AND NOT EXISTS (SELECT 1 FROM aclexplode(datacl) a WHERE a.grantee = "
                                          "to_regrole(?)::oid AND a.privilege_type = 'CONNECT')"),
                           {role});
    while (q.next())
        others << q.value(0).toString();
    q.finish();
    for (const QString& other : others)
        if (!tryStatement(d, QStringLiteral("REVOKE CONNECT ON DATABASE %1 FROM PUBLIC").arg(quotedName(other)), &why) && notes)
            *notes << QStringLiteral("cannot take the connection to the database %1 from every account: %2").arg(other, why);
}

// Gives the desks' account what its work needs and no more: rows of every table, the
// numbers of the row keys, the functions, and working tables of its own; the schema
// version is the owner's to write.
bool grantDesks(QSqlDatabase& d, const QString& desk, const QString& database, QString* error)
{
    QSqlQuery q(d);
    if (!q.exec(QStringLiteral("SELECT current_schema()")) || !q.next()) {
        if (error)
            *error = db::messageOf(q.lastError());
        return false;
    }
    const QString schemaName = quotedName(q.value(0).toString());
    const QString role = quotedName(desk);
    const QStringList statements{
        QStringLiteral("GRANT CONNECT, TEMPORARY ON DATABASE %1 TO %2").arg(quotedName(database), role),
        QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(schemaName, role),
        QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %1 TO %2").arg(schemaName, role),
        QStringLiteral("REVOKE INSERT, UPDATE, DELETE ON %1.kesta_schema_version FROM %2").arg(schemaName, role),
        QStringLiteral("GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA %1 TO %2").arg(schemaName, role),
        QStringLiteral("GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA %1 TO %2").arg(schemaName, role),
    };
    for (const QString& sql : statements + users::serverRightsStatements(schemaName, role)) {
        if (!q.exec(sql)) {
            if (error)
                *error = QStringLiteral("cannot give the account %1 its rights: %2").arg(desk, db::messageOf(q.lastError()));
            return false;
        }
    }
    return true;
}

}  // namespace

QString wrongLayoutText(Edition running, Edition layout, const QString& path);

QSqlDatabase openServerAsOwner(const QString& owner, const QString& password, QString* error)
{
    auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return QSqlDatabase();
    };
    db::ServerSettings asOwner = db::serverSettings();
    if (!asOwner.isServer())
        return fail(QStringLiteral("kesta.ini names no database server (a [Database] group with Driver=QPSQL)"));
    if (const QString fault = asOwner.fault(); !fault.isEmpty())
        return fail(fault);
    if (owner.trimmed().isEmpty())
        return fail(QStringLiteral("the owner's account is not given (--owner NAME)"));
    asOwner.user = owner.trimmed();
    asOwner.password = password;
    QString why;
    QSqlDatabase d = db::openServer(asOwner, &why);
    if (!d.isOpen())
        return fail(serverOpenFailure(asOwner, asOwner.user, why));
    return d;
}

bool prepareServerDatabase(const QString& owner, const QString& password, Edition edition, QString* error,
                           QStringList* notes)
{
    auto fail = [error](const QString& text) {
        logWarning(QStringLiteral("prepare server: ") + text);
        if (error)
            *error = text;
        return false;
    };
    const db::ServerSettings desks = db::serverSettings();
    QString why;
    QSqlDatabase d = openServerAsOwner(owner, password, &why);
    if (!d.isOpen())
        return fail(why);
    db::ServerSettings asOwner = desks;
    asOwner.user = owner.trimmed();
    // The owner's session ends with the preparing: it is no connection a desk's work needs.
    struct Closing {
        QSqlDatabase& d;
        ~Closing() { d.close(); }
    } closing{d};
    if (const std::optional<Edition> layout = databaseLayout(d); layout && *layout != edition)
        return fail(wrongLayoutText(edition, *layout, desks.name));
    if (!mayChangeSchema(d))
        return fail(QStringLiteral("the account %1 may not change the tables of %2: give the account that owns the database")
                        .arg(asOwner.user, desks.name));
    // Desks may be working: the write lock makes the change wait for their saves.
    if (!db::beginWrite(d, &why))
        return fail(why);
    bool ok = schema::createMissing(d, edition, &why) && installUserFunctions(d, &why, notes);
    if (ok && desks.user != asOwner.user)
        ok = grantDesks(d, desks.user, desks.name, &why);
    if (ok && desks.user != asOwner.user)
        limitDesks(d, desks.user, desks.name, notes);
    if (ok && !d.commit()) {
        why = db::messageOf(d.lastError());
        ok = false;
    }
    if (!ok) {
        d.rollback();
        return fail(QStringLiteral("the server database %1 was not prepared: %2").arg(desks.name, why));
    }
    return true;
}

QStringList newFileMenuTests()
{
    QStringList names;
    for (const MenuTestRow& row : kMenuTestRows)
        names << QString::fromLatin1(row.name);
    return names;
}

QList<QVariantMap> newFileMenuTestRows()
{
    QList<QVariantMap> rows;
    int code = kMenuTestFirstCode;
    const QString blank = QStringLiteral(" ");
    for (const MenuTestRow& row : kMenuTestRows)
        rows.append({{QStringLiteral("TEST_NAME"), QString::fromLatin1(row.name)}, {QStringLiteral("T_CODE"), code++},
                     {QStringLiteral("AKEY"), QString::fromLatin1(row.key)}, {QStringLiteral("DV"), blank},
                     {QStringLiteral("PV"), blank},
                     {QStringLiteral("TS_TYPE"), blank}, {QStringLiteral("T_PRICE"), 0},
                     {QStringLiteral("TEST_GROUP"), blank}, {QStringLiteral("T_GROUP_CODE"), 0},
                     {QStringLiteral("RPT_TYPE"), blank}});
    return rows;
}

QString programName(Edition edition)
{
    return edition == Edition::Sms ? QStringLiteral("kesta_sms") : QStringLiteral("kesta_barcode");
}

std::optional<Edition> databaseLayout(const QSqlDatabase& d)
{
    const QSqlRecord settings = db::tableRecord(d, QStringLiteral("RPTSS"));
    if (settings.isEmpty())
        return std::nullopt;
    // The newer edition's settings row has columns the older one never has. A partial row
    // fits neither: the start completes it for the running edition.
    for (const Edition e : {Edition::Sms, Edition::Barcode})
        if (schema::fitsLayout(settings, e, QStringLiteral("RPTSS")))
            return e;
    return std::nullopt;
}

QString wrongLayoutText(Edition running, Edition layout, const QString& path)
{
    return QStringLiteral("The database %1 was made for %2; %3 cannot open it. Start %2 on it, or start %3 "
                          "on a program folder of its own. Nothing was changed.")
        .arg(QDir::toNativeSeparators(path), programName(layout), programName(running));
}

void failNextStartAfterSchema() { g_failAfterSchema = true; }

namespace {

StartProgress& startProgress()
{
    static StartProgress progress;
    return progress;
}

// Long enough for a desk waiting on the file to get its turn: the engine's wait between two
// tries grows with the time waited, up to 100 ms, and is never longer than the time waited
// so far (but for its first few milliseconds). So a pause as long as the index took, within
// these bounds, gives every desk that waited for it a try before the next index.
constexpr qint64 kLeastPauseBetweenIndexesMs = 5;
constexpr qint64 kMostPauseBetweenIndexesMs = 150;

// What the building connection may use for one index: the engine's sorter spreads the sort
// over worker threads and sorts in runs of this much memory instead of the usual 2 MB, so
// far fewer runs are written to temporary files and merged, and the write lock is held
// shorter on a file of many years. The sorter may hold one run per thread and one more at a
// time: a few hundred MB at most, for the build only; the connection gets its own settings
// back after.
constexpr int kBuildThreads = 4;
constexpr int kBuildCacheKib = 64 * 1024;

class BuildSettings {
public:
    explicit BuildSettings(QSqlDatabase& d) : d_(d)
    {
        threads_ = pragma(QStringLiteral("threads"));
        cache_ = pragma(QStringLiteral("cache_size"));
        QSqlQuery(d_).exec(QStringLiteral("PRAGMA threads=%1").arg(kBuildThreads));
        QSqlQuery(d_).exec(QStringLiteral("PRAGMA cache_size=-%1").arg(kBuildCacheKib));
    }
    ~BuildSettings()
    {
        if (threads_)
            QSqlQuery(d_).exec(QStringLiteral("PRAGMA threads=%1").arg(*threads_));
        if (cache_)
            QSqlQuery(d_).exec(QStringLiteral("PRAGMA cache_size=%1").arg(*cache_));
    }

private:
    std::optional<qint64> pragma(const QString& name)
    {
        QSqlQuery q(d_);
        if (q.exec(QStringLiteral("PRAGMA %1").arg(name)) && q.next())
            return q.value(0).toLongLong();
        return std::nullopt;
    }
    QSqlDatabase& d_;
    std::optional<qint64> threads_, cache_;
};

// Reads every page of an index's table before the write lock is taken (readers do not hold
// the desks' saves), so the build inside the lock finds them in memory rather than on disk.
void warmTable(QSqlDatabase& d, const QString& statement, QStringList* warmed)
{
    static const QRegularExpression on(QStringLiteral("\\sON\\s+\"?(\\w+)\"?\\s*\\("),
                                       QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = on.match(statement);
    if (!m.hasMatch() || warmed->contains(m.captured(1), Qt::CaseInsensitive))
        return;
    *warmed << m.captured(1);
    QSqlQuery(d).exec(QStringLiteral("SELECT COUNT(*) FROM \"%1\" NOT INDEXED").arg(m.captured(1)));
}

// The indexes a newer version adds, built one at a time before the start's other work, each
// in a write of its own and with a pause after it, so a desk that saves meanwhile waits for
// one index at most, never for all of them. On a file of many years one index can take
// longer than a save waits for the file: while it is built, the desks are told a long write
// goes on, and their saves wait for it as long as it does (see db::LongWriteNote). On the
// server the start's one transaction builds them, as the server queues the desks' writes
// behind it instead of refusing them.
bool buildMissingIndexes(QSqlDatabase& d, Edition edition, QString* error)
{
    if (db::engineOf(d) == db::Engine::Postgres)
        return true;
    const QStringList statements = schema::missingIndexStatements(d, edition);
    const int steps = int(statements.size());
    QStringList warmed;
    for (int i = 0; i < steps; ++i) {
        if (startProgress())
            startProgress()(i, steps);
        warmTable(d, statements.at(i), &warmed);
        if (!beginWrite(d)) {
            if (error)
                *error = QStringLiteral("cannot write %1: the database stayed busy").arg(db::programFolderFile());
            return false;
        }
        QString failure;
        QElapsedTimer held;
        held.start();
        {
            db::LongWriteNote note(d);
            BuildSettings settings(d);
            if (!db::exec(d, statements.at(i), {}, &failure).isActive() || !d.commit()) {
                if (failure.isEmpty())
                    failure = d.lastError().text();
                d.rollback();
            }
        }
        if (!failure.isEmpty()) {
            logWarning(QStringLiteral("start: an index was not built: %1").arg(failure));
            if (error)
                *error = failure;
            return false;
        }
        QThread::msleep(static_cast<unsigned long>(
            std::clamp(held.elapsed(), kLeastPauseBetweenIndexesMs, kMostPauseBetweenIndexesMs)));
    }
    if (steps > 0 && startProgress())
        startProgress()(steps, steps);
    return true;
}

}  // namespace

void setStartProgress(StartProgress progress) { startProgress() = std::move(progress); }

bool ensureProgramDatabase(Edition edition, QString* error)
{
    const QString path = db::programFolderFile();
    const db::ServerSettings server = db::serverSettings();
    QString why;
    QSqlDatabase d = server.isServer() ? db::serverConnection(&why) : db::createFile(path);
    if (!d.isOpen()) {
        if (error)
            *error = server.isServer() ? serverOpenFailure(server, server.user, why) : QStringLiteral("cannot open %1").arg(path);
        return false;
    }
    // A file of the other edition's layout is refused before anything is written to it: the
    // two layouts differ in columns that rows are written into by position.
    if (const std::optional<Edition> layout = databaseLayout(d); layout && *layout != edition) {
        const QString text = wrongLayoutText(edition, *layout, path);
        logWarning(QStringLiteral("start: ") + text);
        if (error)
            *error = text;
        return false;
    }
    if (!buildMissingIndexes(d, edition, error))
        return false;
    // What the start could not read or write, named as the desk knows the database: on a
    // server the server database, with the server's reason.
    auto cannot = [&](const QString& what, const QString& why) {
        const QString text = server.isServer()
            ? QStringLiteral("cannot %1 the server database %2: %3. Nothing was changed.").arg(what, server.name, why)
            : QStringLiteral("cannot %1 %2: %3").arg(what, path, why);
        logWarning(QStringLiteral("start: ") + text);
        if (error)
            *error = text;
        return false;
    };
    const Work pending = workFor(d, edition);
    if (!pending.readFailure.isEmpty())
        return cannot(QStringLiteral("read"), pending.readFailure);
    if (!pending.any())
        return true;
    // The desks' account has rights on rows only: the tables are the owner's to make.
    if (server.isServer() && (!pending.schema.isEmpty() || pending.userFunctions) && !mayChangeSchema(d)) {
        const QString text = schemaRefusal(edition, server, pending);
        logWarning(QStringLiteral("start: ") + text);
        if (error)
            *error = text;
        return false;
    }
    // Wait for the desks that are saving, then look again: another start may have done the
    // work meanwhile.
    if (QString why; !beginWrite(d, &why))
        return cannot(QStringLiteral("write"), why);
    QString failure;
    const Work w = workFor(d, edition);
    if (!w.readFailure.isEmpty()) {
        d.rollback();
        return cannot(QStringLiteral("read"), w.readFailure);
    }
    // On a server the data file setting names the server database. On one PC it names the
    // folder's own file by its bare name, so a copy of the folder works on its own copy.
    const QString dataFile = server.isServer() ? server.name : QFileInfo(path).fileName();
    bool ok = !w.any() || write(d, edition, w, dataFile, &failure);
    if (ok && !d.commit()) {
        failure = d.lastError().text();
        ok = false;
    }
    if (!ok) {
        d.rollback();
        logWarning(QStringLiteral("start: the database was not prepared: %1").arg(failure));
        if (error)
            *error = failure;
    }
    return ok;
}

bool startProgramFolder(const QString& home, Edition edition, QString* error)
{
    AppPaths::keepNewFilesPrivate();
    const QString dir = home.isEmpty() ? AppPaths::defaultHome() : home;
    if (!AppPaths::setHome(dir)) {
        if (error)
            *error = QStringLiteral("cannot create the program folder %1").arg(dir);
        return false;
    }
    for (const QString& line : AppPaths::tightenPermissions())
        logWarning(line);
    return ensureProgramDatabase(edition, error);
}

}  // namespace kesta
