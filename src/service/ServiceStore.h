#pragma once
// What the service forms read and write, apart from their windows: the printer names and the
// backup location of the settings row, the service panel's access code and its settings, the bulk SMS recipients.
#include "common/Edition.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace kesta::service {

// ---- printers

struct PrinterChoice {
    QString report;  // D_KOT_PRINTER
    QString bill;    // D_BILL_PRINTER
};
// The names stored in the settings row (a Null reads as empty); nothing when the row cannot
// be read or there is none.
std::optional<PrinterChoice> readPrinterChoice(QSqlDatabase database, QString* error = nullptr);
// Stores both names (an empty one as a single blank, as the settings row keeps "none");
// false with the reason when the row was not written.
bool savePrinterChoice(QSqlDatabase database, const PrinterChoice& choice, QString* error = nullptr);
// The printers the system has, by name (the collection print jobs choose among).
QStringList installedPrinters();

// ---- a printer's device settings, in the spooler's DEVMODE layout (ANSI form)

namespace devmode {
// Byte offsets of the fields read, and the structure's size.
constexpr int kDeviceName = 0, kDeviceNameSize = 32, kFields = 40, kOrientation = 44, kScale = 52,
              kCopies = 54, kPrintQuality = 58, kColor = 60, kDuplex = 62, kYResolution = 64,
              kTTOption = 66, kCollate = 68, kSize = 156;
// Bits of the mask of valid fields.
constexpr quint32 DM_ORIENTATION = 0x1, DM_SCALE = 0x10, DM_COPIES = 0x100, DM_PRINTQUALITY = 0x400,
                  DM_COLOR = 0x800, DM_DUPLEX = 0x1000, DM_YRESOLUTION = 0x2000, DM_TTOPTION = 0x4000,
                  DM_COLLATE = 0x8000;
constexpr int DM_OUT_BUFFER = 2;
}  // namespace devmode

struct DeviceSettings {
    QByteArray deviceName;  // the 32 bytes of the name
    quint32 fields = 0;
    qint16 orientation = 0, printQuality = 0, ttOption = 0, color = 0, scale = 0, collate = 0, duplex = 0,
           yResolution = 0, copies = 0;
};
// The fields from the start of a buffer, little-endian; what lies past the buffer's end reads 0.
DeviceSettings readDeviceSettings(const QByteArray& buffer);
// The ten lines a printer is described by (its orientation given as landscape).
QStringList describeDeviceSettings(const DeviceSettings& d);
// The text before the first NUL, which is written back to the caller's text, without the
// blanks around it.
QString StripNulls(QString& text);
// The bytes of a device name, each one character of the ANSI code page, up to the first NUL
// and without the blanks around it.
QString ByteToString(const QByteArray& bytes);

// The print spooler's calls that describe a printer. The system's stands on the printers
// Qt knows; tests put a driver of their own in its place.
class PrintSpooler {
public:
    virtual ~PrintSpooler() = default;
    // A handle of the printer; false when it cannot be opened.
    virtual bool openPrinter(const QString& name, quintptr* handle) = 0;
    // With no output buffer: the size in bytes of the device settings. With one (mode
    // DM_OUT_BUFFER): writes them into it, negative on failure.
    virtual int documentProperties(quintptr handle, const QString& deviceName, QByteArray* out, int mode) = 0;
    virtual void closePrinter(quintptr handle) = 0;
};
PrintSpooler& printSpooler();
// nullptr puts the system's spooler back.
void setPrintSpooler(PrintSpooler* spooler);

// ---- the backup location (D_BKP_FL)

// The folder or file backups go to, as stored; nothing when the row cannot be read or the
// column is Null.
std::optional<QString> readBackupLocation(QSqlDatabase database);
// Stores it as given; false with the reason when the row was not written.
bool saveBackupLocation(QSqlDatabase database, const QString& location, QString* error = nullptr);

// ---- the service panel's access code, a salted hash in kesta.ini ([Service] AccessCode)

bool hasAccessCode();
// Sets a new code (at least six characters); false with the reason when it is not set.
bool setAccessCode(const QString& code, QString* error = nullptr);
bool accessCodeMatches(const QString& code);

// ---- the service panel's settings

struct PanelField {
    QString caption;      // the label
    QString box;          // the box's name
    QStringList columns;  // the settings columns it writes (the first is the one shown)
    enum class Kind { Text, Number, DataFile, PrintFile, Program } kind;
    bool newerOnly = false;  // its column is not in the older edition's settings row
};
// The panel's boxes in the order the panel fills and writes them; the older edition's panel
// has only the boxes whose columns its settings row has.
QList<PanelField> panelFields(Edition edition);
// The stored values of the panel's boxes, in panelFields() order (empty for a Null). When
// asked, *stored tells for each box whether its column holds a value (not Null, present).
std::optional<QStringList> readPanelValues(QSqlDatabase database, Edition edition, QString* error = nullptr,
                                           QList<bool>* stored = nullptr);
// Why a box's value cannot be stored (empty when it can), for the message to the user.
QString panelValueProblem(const PanelField& field, const QString& value);
// Writes every box in one update (an empty text box as " ", an empty number box as 0) after
// checking them all; false with the reason, and nothing written, when one does not pass or
// when the file's settings row has the other edition's layout.
bool savePanelValues(QSqlDatabase database, Edition edition, const QStringList& values, QString* error = nullptr);

// ---- bulk SMS recipients

struct Recipient {
    QString name;    // WT_NAME of the first bill line with the number
    QString stored;  // DMBN as stored
    QString number;  // the ten-digit mobile number, empty when the stored text is none
};
// The ten digits of a mobile number as the desk stores it (blanks, "-", "+91", "91" or a
// leading 0 allowed); empty when it is not an Indian mobile number.
QString tenDigitMobile(const QString& stored);
// Every distinct stored mobile number of the bill lines, in number order, with a name.
QList<Recipient> readRecipients(QSqlDatabase database, QString* error = nullptr);

}  // namespace kesta::service
