#include "service/ServiceStore.h"

#include "common/AppPaths.h"
#include "data/Database.h"
#include "data/FileLayout.h"
#include "data/Passwords.h"
#include "service/DatabaseCopy.h"

#include <QFileInfo>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QSqlQuery>
#include <QSqlRecord>
#include <limits>

namespace kesta::service {

namespace {

QString orBlank(const QString& s) { return s.isEmpty() ? QStringLiteral(" ") : s; }

// An update of the one settings row that must reach it.
bool updateRow(QSqlDatabase database, const QString& sets, const QVariantList& values, QString* error)
{
    QString err;
    QSqlQuery q = db::exec(database, QStringLiteral("UPDATE RPTSS SET ") + sets, values, &err);
    if (!q.isActive()) {
        if (error)
            *error = err;
        return false;
    }
    if (q.numRowsAffected() < 1) {
        if (error)
            *error = QStringLiteral("the settings row is missing");
        return false;
    }
    return true;
}

}  // namespace

// ---- printers

std::optional<PrinterChoice> readPrinterChoice(QSqlDatabase database, QString* error)
{
    QString err;
    QSqlQuery q = db::exec(database, QStringLiteral("SELECT D_KOT_PRINTER, D_BILL_PRINTER FROM RPTSS"), {}, &err);
    if (!q.isActive() || !q.next()) {
        if (error)
            *error = q.isActive() ? QStringLiteral("the settings row is missing") : err;
        return std::nullopt;
    }
    return PrinterChoice{q.value(0).toString(), q.value(1).toString()};
}

bool savePrinterChoice(QSqlDatabase database, const PrinterChoice& choice, QString* error)
{
    return updateRow(database, QStringLiteral("D_KOT_PRINTER = ?, D_BILL_PRINTER = ?"),
                     {orBlank(choice.report), orBlank(choice.bill)}, error);
}

QStringList installedPrinters() { return QPrinterInfo::availablePrinterNames(); }

// ---- backup location

std::optional<QString> readBackupLocation(QSqlDatabase database)
{
    QSqlQuery q = db::exec(database, QStringLiteral("SELECT D_BKP_FL FROM RPTSS"));
    if (!q.next() || q.value(0).isNull())
        return std::nullopt;
    return q.value(0).toString();
}

bool saveBackupLocation(QSqlDatabase database, const QString& location, QString* error)
{
    return updateRow(database, QStringLiteral("D_BKP_FL = ?"), {location}, error);
}

// ---- access code

namespace {
const QString kGroup = QStringLiteral("Service");
const QString kKey = QStringLiteral("AccessCode");
}  // namespace

bool hasAccessCode()
{
    QSettings ini(AppPaths::iniPath(), QSettings::IniFormat);
    return looksLikePasswordHash(ini.value(kGroup + QLatin1Char('/') + kKey).toString());
}

bool setAccessCode(const QString& code, QString* error)
{
    if (code.size() < 6) {
        if (error)
            *error = QStringLiteral("THE ACCESS CODE MUST HAVE AT LEAST 6 CHARACTERS");
        return false;
    }
    const QString hash = makePasswordHash(code);
    if (hash.isEmpty()) {
        if (error)
            *error = QStringLiteral("THE ACCESS CODE COULD NOT BE STORED");
        return false;
    }
    QSettings ini(AppPaths::iniPath(), QSettings::IniFormat);
    ini.setValue(kGroup + QLatin1Char('/') + kKey, hash);
    ini.sync();
    if (ini.status() != QSettings::NoError) {
        if (error)
            *error = QStringLiteral("THE ACCESS CODE COULD NOT BE STORED IN kesta.ini");
        return false;
    }
    return true;
}

bool accessCodeMatches(const QString& code)
{
    QSettings ini(AppPaths::iniPath(), QSettings::IniFormat);
    return verifyPassword(code, ini.value(kGroup + QLatin1Char('/') + kKey).toString());
}

// ---- panel

QList<PanelField> panelFields(Edition edition)
{
    using K = PanelField::Kind;
    static const QList<PanelField> all{
        {"PRINT FILE LOCATION", "TXT_PRINT_FL", {"D_PRINT_FL"}, K::PrintFile},
        {"DATA FILE", "TXT_D_FL", {"D_DATA_FL"}, K::DataFile},
        {"PRINT PREIVEW", "TXT_PP_SHOW", {"D_PP_SHOW"}, K::Number},
        {"ORDER SLIP", "TXT_OD_SLIP", {"D_SLREG_OD_SU", "D_SLREG_OD_D", "D_SLREG_OD_IT"}, K::Number},
        {"BACK GROUND", "TXT_BG", {"D_BG"}, K::Number},
        {"REQUISITION", "TXT_REQ", {"D_REQ_P"}, K::Number},
        {"ITEM WISE SALE", "TXT_IT_BL", {"D_IT_BL"}, K::Number},
        {"BILL NT", "TXT_BL_NT", {"D_BILL_NETWORK"}, K::Number},
        {"NAME MODIFY", "TXT_NM_ED", {"D_NM_ED"}, K::Number},
        {"DOCTOR EDIT", "TXT_DR_ED", {"D_DR_ED"}, K::Number},
        {"DUE ON", "TXT_RPT_DUE", {"D_DUE_RPT"}, K::Number},
        {"AMT_OUT", "TXT_AMT_O", {"D_RPT_OUT"}, K::Number},
        {"SENDER", "TXT_SENDER", {"DMSDR"}, K::Text},
        {"RADIOLOGY", "TXT_RADIO", {"D_RPT_SINGLE"}, K::Number},
        {"BL_CL", "TXT_BL_CL", {"D_BL_CL"}, K::Number},
        {"RPT_DES", "TXT_RPT_DES", {"D_RPT_DES"}, K::Number},
        {"EXTRA FIELD", "TXT_EXF", {"D_EXF"}, K::Text},
        {"UHID MRJ", "TXT_UHID_MRJ", {"D_UHID_MRJ"}, K::Number},
        {"NAME CAPITAL", "TXT_NM_CP", {"D_NM_CP"}, K::Number},
        {"EDFM", "TXTEDFM", {"D_EDFM"}, K::Number, true},
        {"CROME FILE LOCATION", "TXT_CROM", {"D_CROM_FL"}, K::Program, true},
    };
    if (edition == Edition::Barcode)
        return all;
    QList<PanelField> older;
    for (const PanelField& f : all)
        if (!f.newerOnly)
            older << f;
    return older;
}

std::optional<QStringList> readPanelValues(QSqlDatabase database, Edition edition, QString* error)
{
    QString err;
    QSqlQuery q = db::exec(database, QStringLiteral("SELECT * FROM RPTSS"), {}, &err);
    if (!q.isActive() || !q.next()) {
        if (error)
            *error = q.isActive() ? QStringLiteral("the settings row is missing") : err;
        return std::nullopt;
    }
    const QSqlRecord rec = q.record();
    QStringList values;
    for (const PanelField& f : panelFields(edition)) {
        const int i = rec.indexOf(f.columns.first());
        values << (i < 0 || rec.isNull(i) ? QString() : rec.value(i).toString());
    }
    return values;
}

QString panelValueProblem(const PanelField& f, const QString& value)
{
    const QString v = value.trimmed();
    switch (f.kind) {
    case PanelField::Kind::Text:
        return {};
    case PanelField::Kind::Number: {
        if (v.isEmpty())
            return {};
        bool ok = false;
        const int n = v.toInt(&ok);
        if (!ok || n < std::numeric_limits<int16_t>::min() || n > std::numeric_limits<int16_t>::max())
            return QStringLiteral("%1 MUST BE A WHOLE NUMBER").arg(f.caption);
        return {};
    }
    case PanelField::Kind::DataFile: {
        // With a database server in kesta.ini every desk's data is that server database, which
        // the row names; a file here would be a data file nobody uses.
        if (const db::ServerSettings server = db::serverSettings(); server.isServer()) {
            if (v == server.name.trimmed())
                return {};
            return QStringLiteral("%1: THE DATA IS ON THE DATABASE SERVER; \"%2\" IS NOT ITS DATABASE \"%3\"")
                .arg(f.caption, v, server.name.trimmed());
        }
        // A name without a full path is a file of the program folder, as the desk reads it.
        const QString file = db::dataFileOf(v);
        if (file.isEmpty() || !QFileInfo(file).isFile())
            return QStringLiteral("%1: THE FILE \"%2\" DOES NOT EXIST").arg(f.caption, v);
        if (!looksLikeSqlite(file))
            return QStringLiteral("%1: \"%2\" IS NOT A DATABASE OF THIS PROGRAM").arg(f.caption, v);
        return {};
    }
    case PanelField::Kind::PrintFile:
        if (v.isEmpty() || QFileInfo::exists(v))
            return {};
        return QStringLiteral("%1: \"%2\" DOES NOT EXIST").arg(f.caption, v);
    case PanelField::Kind::Program: {
        if (v.isEmpty())
            return {};
        const QFileInfo fi(v);
        if (!fi.isFile() || !fi.isExecutable())
            return QStringLiteral("%1: \"%2\" IS NOT A PROGRAM").arg(f.caption, v);
        return {};
    }
    }
    return {};
}

bool savePanelValues(QSqlDatabase database, Edition edition, const QStringList& values, QString* error)
{
    const QList<PanelField> fields = panelFields(edition);
    if (values.size() != fields.size()) {
        if (error)
            *error = QStringLiteral("the panel's values are incomplete");
        return false;
    }
    QStringList sets;
    QVariantList bound;
    for (int i = 0; i < fields.size(); ++i) {
        if (const QString p = panelValueProblem(fields[i], values[i]); !p.isEmpty()) {
            if (error)
                *error = p;
            return false;
        }
        QVariant v;
        if (fields[i].kind == PanelField::Kind::Number)
            v = values[i].trimmed().isEmpty() ? 0 : values[i].trimmed().toInt();
        else
            v = orBlank(values[i]);
        for (const QString& c : fields[i].columns) {
            sets << c + QStringLiteral(" = ?");
            bound << v;
        }
    }
    if (const QString other = schema::layoutMismatch(database, edition, {QStringLiteral("RPTSS")}); !other.isEmpty()) {
        if (error)
            *error = other;
        return false;
    }
    return updateRow(database, sets.join(QStringLiteral(", ")), bound, error);
}

// ---- recipients

QString tenDigitMobile(const QString& stored)
{
    QString s = stored;
    s.remove(QRegularExpression(QStringLiteral("[\\s-]")));
    if (s.startsWith(QLatin1Char('+')))
        s.remove(0, 1);
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(s).hasMatch())
        return {};
    if (s.size() == 12 && s.startsWith(QStringLiteral("91")))
        s = s.mid(2);
    else if (s.size() == 11 && s.startsWith(QLatin1Char('0')))
        s = s.mid(1);
    if (s.size() != 10 || s.at(0) < QLatin1Char('6'))
        return {};
    return s;
}

QList<Recipient> readRecipients(QSqlDatabase database, QString* error)
{
    QString err;
    // The first bill line of each number gives the name shown with it.
    QSqlQuery q = db::exec(database,
                           QStringLiteral("SELECT DMBN, WT_NAME FROM SALES "
                                          "WHERE DMBN IS NOT NULL AND TRIM(DMBN) <> '' "
                                          "ORDER BY CAST(DMBN AS TEXT), rowid"),
                           {}, &err);
    QList<Recipient> out;
    if (!q.isActive()) {
        if (error)
            *error = err;
        return out;
    }
    QString previous;
    QSet<QString> numbers;  // one entry per number, however it was typed
    bool first = true;
    while (q.next()) {
        const QString stored = q.value(0).toString();
        if (!first && stored == previous)
            continue;
        first = false;
        previous = stored;
        const QString number = tenDigitMobile(stored);
        if (!number.isEmpty() && numbers.contains(number))
            continue;
        numbers.insert(number);
        out << Recipient{q.value(1).toString(), stored, number};
    }
    return out;
}

}  // namespace kesta::service
