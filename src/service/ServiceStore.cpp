/*
 * Reads and writes what the service windows need: the one settings row RPTSS, the access code in
 * the ini file, printer settings and the SMS recipients found in SALES. Changes to the row go
 * through updateRow(), and most functions report failure by return value with a reason in *error.
 * The panel's values travel as a plain list whose order is that of panelFields(), so reading and
 * saving must use the same edition. A printer is described by opening it through printSpooler(),
 * asking for the buffer size, filling the buffer, then passing it to readDeviceSettings() and
 * describeDeviceSettings(). The spooler pointer is the one piece of changeable state shared in
 * memory.
 */
#include "service/ServiceStore.h"

#include "common/AppPaths.h"
#include "data/Database.h"
#include "data/FileLayout.h"
#include "data/Passwords.h"
#include "platform/report/ReportOutput.h"
#include "service/BackupRestore.h"

#include <QFileInfo>
#include <QHash>
#include <QPrinter>
#include <QtEndian>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QSqlQuery>
#include <QSqlRecord>
#include <limits>

namespace kesta::service {

namespace {

// Only an empty string is replaced; a text that already consists of blanks passes unchanged.
QString orBlank(const QString& s) { return s.isEmpty() ? QStringLiteral(" ") : s; }

// An update of the one settings row that must reach it.
bool updateRow(QSqlDatabase database, const QString& sets, const QVariantList& values, QString* error)
{
    // The sets text becomes part of the SQL itself, so callers must build it from column names
    // fixed in the code and pass what the user typed through values, one for each "?" in the same
    // order. There is no WHERE: the table is expected to hold a single row.
    QString err;
    QSqlQuery q = db::exec(database, QStringLiteral("UPDATE RPTSS SET ") + sets, values, &err);
    if (!q.isActive()) {
        if (error)
            *error = err;
        return false;
    }
    // An UPDATE on an empty table succeeds without writing anything, so success needs a touched
    // row as well. The test also catches the -1 that Qt gives when the count is not known.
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
    // Two different failures meet here: an inactive query means the statement failed and err says
    // why, while an active one without a record means the table is empty.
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

QStringList installedPrinters() { return reportoutput::systemPrinters().names; }

// ---- device settings

namespace {

qint16 int16At(const QByteArray& b, int offset)
{
    // A buffer shorter than the full layout is accepted field by field: kCollate at offset 68
    // needs 70 bytes, so with 69 it reads as 0 while the fields before it keep their values.
    if (offset < 0 || offset + 2 > b.size())
        return 0;
    return qFromLittleEndian<qint16>(b.constData() + offset);
}

quint32 uint32At(const QByteArray& b, int offset)
{
    if (offset < 0 || offset + 4 > b.size())
        return 0;
    return qFromLittleEndian<quint32>(b.constData() + offset);
}

// The spooler of this computer: the printers Qt knows, their settings put into the
// spooler's layout.
class SystemSpooler : public PrintSpooler {
public:
    // A handle is just a running number, starting at 1, that stands for the printer's name. On
    // failure *handle is left as it was.
    bool openPrinter(const QString& name, quintptr* handle) override
    {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (info.isNull() || name.isEmpty())
            return false;
        *handle = ++last_;
        open_.insert(*handle, name);
        return true;
    }
    int documentProperties(quintptr handle, const QString& deviceName, QByteArray* out, int mode) override
    {
        // A handle that was closed or was not given out by this object answers -1.
        if (!open_.contains(handle))
            return -1;
        // The size query is answered before mode is looked at. Callers use it to allocate the
        // buffer and then call again with DM_OUT_BUFFER; a buffer under 156 bytes is turned down
        // below.
        if (!out)
            return devmode::kSize;
        if (mode != devmode::DM_OUT_BUFFER || out->size() < devmode::kSize)
            return -1;
        // The printer is looked up again, since it may have been removed from the system after
        // openPrinter(). The buffer is still untouched when this fails.
        const QPrinterInfo info = QPrinterInfo::printerInfo(open_.value(handle));
        if (info.isNull())
            return -1;
        QPrinter printer(info, QPrinter::HighResolution);
        // Clearing the whole buffer first makes fields not written here, such as kTTOption, read
        // as 0, and ends a name shorter than 32 bytes with a NUL.
        out->fill('\0');
        const QByteArray name = deviceName.toLatin1().left(devmode::kDeviceNameSize);
        std::copy(name.begin(), name.end(), out->begin());
        // The mask tells the reader which fields hold a value. DM_TTOPTION is left out because
        // that field is not filled, and DM_DUPLEX is added below only for a printer with more than
        // one duplex mode.
        quint32 fields = devmode::DM_ORIENTATION | devmode::DM_SCALE | devmode::DM_COPIES | devmode::DM_PRINTQUALITY
                         | devmode::DM_COLOR | devmode::DM_YRESOLUTION | devmode::DM_COLLATE;
        // 1 is one-sided, 2 the long side and 3 the short side, the codes describeDeviceSettings()
        // turns into words. Other Qt modes, such as automatic, stay at 1.
        qint16 duplex = 1;
        if (info.supportedDuplexModes().size() > 1) {
            fields |= devmode::DM_DUPLEX;
            switch (info.defaultDuplexMode()) {
            case QPrinter::DuplexLongSide:
                duplex = 2;
                break;
            case QPrinter::DuplexShortSide:
                duplex = 3;
                break;
            default:
                break;
            }
        }
        // Values are narrowed to 16 bits and stored low byte first, the order int16At() reads: 600
        // dpi is 0x0258 and lands as the bytes 58 02.
        const auto put16 = [out](int offset, int v) { qToLittleEndian<qint16>(qint16(v), out->data() + offset); };
        qToLittleEndian<quint32>(fields, out->data() + devmode::kFields);
        put16(devmode::kOrientation, printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1);
        put16(devmode::kScale, 100);
        put16(devmode::kCopies, printer.copyCount());
        put16(devmode::kPrintQuality, printer.resolution());
        put16(devmode::kColor, info.defaultColorMode() == QPrinter::Color ? 2 : 1);
        put16(devmode::kDuplex, duplex);
        put16(devmode::kYResolution, printer.resolution());
        put16(devmode::kCollate, printer.collateCopies() ? 1 : 0);
        return 1;
    }
    void closePrinter(quintptr handle) override { open_.remove(handle); }

private:
    quintptr last_ = 0;
    QHash<quintptr, QString> open_;
};

PrintSpooler* g_spooler = nullptr;

}  // namespace

PrintSpooler& printSpooler()
{
    // Built on the first call and kept until the program ends, so handles stay valid from one call
    // of printSpooler() to the next.
    static SystemSpooler system;
    return g_spooler ? *g_spooler : system;
}

// The pointer is not owned: the spooler given must live until another one, or nullptr, is set.
void setPrintSpooler(PrintSpooler* spooler) { g_spooler = spooler; }

DeviceSettings readDeviceSettings(const QByteArray& b)
{
    // All fields are copied whatever the mask says; it is for the user of the result to check the
    // bit in fields before relying on a value.
    DeviceSettings d;
    d.deviceName = b.left(devmode::kDeviceNameSize);
    d.fields = uint32At(b, devmode::kFields);
    d.orientation = int16At(b, devmode::kOrientation);
    d.printQuality = int16At(b, devmode::kPrintQuality);
    d.ttOption = int16At(b, devmode::kTTOption);
    d.color = int16At(b, devmode::kColor);
    d.scale = int16At(b, devmode::kScale);
    d.collate = int16At(b, devmode::kCollate);
    d.duplex = int16At(b, devmode::kDuplex);
    d.yResolution = int16At(b, devmode::kYResolution);
    d.copies = int16At(b, devmode::kCopies);
    return d;
}

QString StripNulls(QString& text)
{
    // Two results come out of this: the caller's text loses everything from the NUL on but keeps
    // its blanks, and the returned copy loses the blanks too. With " Desk ", a NUL and "x", text
    // becomes " Desk " and "Desk" is returned.
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    // Blanks only, as the names are padded with them; other white space is part of a name.
    qsizetype from = 0, to = text.size();
    // In a text of blanks only, from runs up to to, the second loop does not start, and the result
    // is empty.
    while (from < to && text.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from);
}

QString ByteToString(const QByteArray& bytes)
{
    QString joined;
    // The step through uchar keeps bytes above 127 from turning negative: 0xE9 becomes the
    // character U+00E9.
    for (const char c : bytes)
        joined += QChar(uchar(c));
    return StripNulls(joined);
}

QStringList describeDeviceSettings(const DeviceSettings& d)
{
    const auto n = [](qint16 v) { return QString::number(v); };
    QString quality;
    // The four negative codes are named levels. Any other number is shown as a resolution, so 600
    // gives "600 dpi".
    switch (d.printQuality) {
    case -4: quality = QStringLiteral("HIGH"); break;
    case -3: quality = QStringLiteral("MEDIUM"); break;
    case -2: quality = QStringLiteral("LOW"); break;
    case -1: quality = QStringLiteral("DRAFT"); break;
    default: quality = n(d.printQuality) + QStringLiteral(" dpi");
    }
    QString tt;
    switch (d.ttOption) {
    case 1: tt = QStringLiteral("TrueType fonts as graphics"); break;
    case 2: tt = QStringLiteral("Downloads TrueType fonts as soft fonts"); break;
    case 3: tt = QStringLiteral("Substitute device fonts for TrueType fonts"); break;
    default: tt = QStringLiteral("UNDEFINED");
    }
    const QString colour = d.color == 1 ? QStringLiteral("MONOCHROME")
                           : d.color == 2 ? QStringLiteral("COLOR")
                                          : QStringLiteral("UNDEFINED");
    QString collate = QStringLiteral("Collating is unsupported");
    // Support is read from the mask and not from the value: a collate of 0 means "turned off" with
    // the bit set and "unsupported" with it clear.
    if (d.fields & devmode::DM_COLLATE) {
        if (d.collate == 0)
            collate = QStringLiteral("Collating is supported, but turned off");
        else if (d.collate == 1)
            collate = QStringLiteral("Collating is supported and turned on");
        else
            collate = QStringLiteral("Collating is set to undefined value of ") + n(d.collate);
    }
    QString duplex = QStringLiteral("Duplex is unsupported");
    // The bit matters here as well: SystemSpooler writes a duplex of 1 even for a printer with a
    // single mode, and only the clear bit makes that read as unsupported.
    if (d.fields & devmode::DM_DUPLEX) {
        switch (d.duplex) {
        case 1: duplex = QStringLiteral("Duplex is supported, but turned off (1)"); break;
        case 2: duplex = QStringLiteral("Duplex is set to VERTICAL (2)"); break;
        case 3: duplex = QStringLiteral("Duplex is set to HORIZONTAL (3)"); break;
        default: duplex = QStringLiteral("Duplex is set to undefined value of ") + n(d.duplex);
        }
    }
    return {
        QStringLiteral("Printer Name: ") + ByteToString(d.deviceName),
        QStringLiteral("Orientation: LANDSCAPE"),
        QStringLiteral("Print Quality: ") + quality,
        QStringLiteral("TrueType Option: ") + tt,
        QStringLiteral("Color or Monochrome: ") + colour,
        QStringLiteral("Scale Factor: ") + (d.scale == 0 ? QStringLiteral("NONE") : n(d.scale)),
        collate,
        duplex,
        QStringLiteral("Y Resolution: ") + n(d.yResolution) + QStringLiteral(" dpi"),
        QStringLiteral("Copies: ") + n(d.copies),
    };
}

// ---- backup location

std::optional<QString> readBackupLocation(QSqlDatabase database)
{
    // A failed query, an empty table and a Null all give nullopt without a reason. A stored empty
    // text is different: it comes back as a value that is empty.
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
// Joined with a slash these form the key "Service/AccessCode", which QSettings keeps as AccessCode
// under [Service]. The three functions below must use the same key.
const QString kGroup = QStringLiteral("Service");
const QString kKey = QStringLiteral("AccessCode");
}  // namespace

bool hasAccessCode()
{
    // An entry counts only when looksLikePasswordHash() accepts it, so any other text under the
    // key is treated like a missing code.
    QSettings ini(AppPaths::iniPath(), QSettings::IniFormat);
    return looksLikePasswordHash(ini.value(kGroup + QLatin1Char('/') + kKey).toString());
}

bool setAccessCode(const QString& code, QString* error)
{
    // Characters are counted as typed, without trimming: "12345" is turned down and "123456" is
    // taken.
    if (code.size() < 6) {
        if (error)
            *error = QStringLiteral("THE ACCESS CODE MUST HAVE AT LEAST 6 CHARACTERS");
        return false;
    }
    const QString hash = makePasswordHash(code);
    // An empty hash means that hashing failed. Stopping before the ini file is opened keeps the
    // code set earlier.
    if (hash.isEmpty()) {
        if (error)
            *error = QStringLiteral("THE ACCESS CODE COULD NOT BE STORED");
        return false;
    }
    QSettings ini(AppPaths::iniPath(), QSettings::IniFormat);
    ini.setValue(kGroup + QLatin1Char('/') + kKey, hash);
    // setValue() may only change the copy in memory. Writing now lets status() report a read-only
    // file or a full disk to the user, where a later write would fail after true had been
    // returned.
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
    // The hash is looked up at each check and not remembered, so a code set by setAccessCode()
    // counts from the next call.
    QSettings ini(AppPaths::iniPath(), QSettings::IniFormat);
    return verifyPassword(code, ini.value(kGroup + QLatin1Char('/') + kKey).toString());
}

// ---- panel

QList<PanelField> panelFields(Edition edition)
{
    using K = PanelField::Kind;
    // Order matters: readPanelValues() returns values by position and savePanelValues() takes them
    // the same way. A box with several columns writes one value to all of them, so 1 in ORDER SLIP
    // sets its three columns to 1. The captions also appear in the messages of
    // panelValueProblem().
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
        // No other form sets the switch of the register's doctor/company button.
        {"DR/COMPANY REG", "TXT_SLREG_DR", {"D_SLREG_DR"}, K::Number},
    };
    // The barcode edition has all 22 boxes. Without the two marked newerOnly 20 remain in the same
    // order, so DR/COMPANY REG is at index 21 in one list and 19 in the other; look boxes up in
    // the list and not by a fixed index.
    if (edition == Edition::Barcode)
        return all;
    QList<PanelField> older;
    for (const PanelField& f : all)
        if (!f.newerOnly)
            older << f;
    return older;
}

std::optional<QStringList> readPanelValues(QSqlDatabase database, Edition edition, QString* error,
                                           QList<bool>* stored)
{
    QString err;
    // Selecting every column lets a file that lacks one still be read: the missing column gives an
    // empty value below, where naming it in the query would make the whole statement fail.
    QSqlQuery q = db::exec(database, QStringLiteral("SELECT * FROM RPTSS"), {}, &err);
    if (!q.isActive() || !q.next()) {
        if (error)
            *error = q.isActive() ? QStringLiteral("the settings row is missing") : err;
        return std::nullopt;
    }
    const QSqlRecord rec = q.record();
    QStringList values;
    // Cleared only once the row has been read, so a failed call leaves the caller's list as it
    // was.
    if (stored)
        stored->clear();
    for (const PanelField& f : panelFields(edition)) {
        const int i = rec.indexOf(f.columns.first());
        // A Null and a stored empty text look the same in values; this flag is what tells them
        // apart.
        const bool has = i >= 0 && !rec.isNull(i);
        values << (has ? rec.value(i).toString() : QString());
        if (stored)
            *stored << has;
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
        // The range is that of a 16-bit integer: 32767 passes, while 32768, "1.5" and "abc" do
        // not.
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
        // isFile() also turns away a folder, which a mere test for existence would let through.
        if (file.isEmpty() || !QFileInfo(file).isFile())
            return QStringLiteral("%1: THE FILE \"%2\" DOES NOT EXIST").arg(f.caption, v);
        // An existing file may still be a picture or a text, so its content is checked before the
        // row is pointed at it.
        if (!looksLikeSqlite(file))
            return QStringLiteral("%1: \"%2\" IS NOT A DATABASE OF THIS PROGRAM").arg(f.caption, v);
        return {};
    }
    case PanelField::Kind::PrintFile:
        // An empty box is allowed, and exists() accepts a folder as well as a file.
        if (v.isEmpty() || QFileInfo::exists(v))
            return {};
        return QStringLiteral("%1: \"%2\" DOES NOT EXIST").arg(f.caption, v);
    case PanelField::Kind::Program: {
        if (v.isEmpty())
            return {};
        const QFileInfo fi(v);
        // Both tests are needed, because on Unix systems a folder usually carries the execute
        // permission too.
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
    // Values are matched to boxes by index, so the counts must agree before the loop. A list made
    // for the other edition, 20 values against 22, stops here.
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
        // toInt() needs no check of its own, as panelValueProblem() has just turned down whatever
        // is not a 16-bit number.
        if (fields[i].kind == PanelField::Kind::Number)
            v = values[i].trimmed().isEmpty() ? 0 : values[i].trimmed().toInt();
        else
            v = orBlank(values[i]);
        // sets and bound grow together so that each "?" meets its value; ORDER SLIP adds three of
        // both.
        for (const QString& c : fields[i].columns) {
            sets << c + QStringLiteral(" = ?");
            bound << v;
        }
    }
    // The column names were chosen for the given edition. Comparing the layout first gives the
    // user a clear reason, where the update might name columns the row does not have.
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
    // Blanks and hyphens go first so that the tests on prefix and length see bare digits: "+91
    // 98765-43210" becomes "+919876543210", then "919876543210", and ends as "9876543210".
    s.remove(QRegularExpression(QStringLiteral("[\\s-]")));
    if (s.startsWith(QLatin1Char('+')))
        s.remove(0, 1);
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(s).hasMatch())
        return {};
    // The length decides together with the prefix: 9123456789 also starts with 91, but with ten
    // digits it is already complete and must keep them.
    if (s.size() == 12 && s.startsWith(QStringLiteral("91")))
        s = s.mid(2);
    else if (s.size() == 11 && s.startsWith(QLatin1Char('0')))
        s = s.mid(1);
    // A first digit below 6 is not a mobile number: "02223456789" loses its 0 above and is dropped
    // here because it then starts with 2.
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
    // The list is empty after a failure and also when no bill has a number; only *error tells the
    // two apart.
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
        // The query sorts by the stored text, so repeats follow each other and are skipped before
        // the costlier clean-up. The flag keeps the first row from being compared with the still
        // empty previous.
        if (!first && stored == previous)
            continue;
        first = false;
        previous = stored;
        const QString number = tenDigitMobile(stored);
        // Different spellings of one number meet here, and the one sorted first stays with its
        // name. Texts that give no mobile number are not merged: each distinct one is listed with
        // an empty number.
        if (!number.isEmpty() && numbers.contains(number))
            continue;
        numbers.insert(number);
        out << Recipient{q.value(1).toString(), stored, number};
    }
    return out;
}

}  // namespace kesta::service
