#pragma once
// The configuration editor's field table: one row per box of the editor, naming the settings
// column it shows, how the editor's load reads that column and how its save turns the typed
// text back into a value. The columns and their value kinds are those of the settings loader
// (data/SettingsColumns.def); this table only adds what the editor needs, so the editor and
// the loader can never disagree about a column.
//
// Numbers are read and shown with "." as the decimal point whatever the desktop's regional
// settings, so an unchanged box always saves the value it was loaded with.
#include "common/Edition.h"
#include "data/Settings.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

namespace kesta::config {

// How the editor's load shows a column.
enum class Load {
    Whole16,   // the setting (16-bit), refreshed from the row; Null or no number keeps it
    Whole32,   // the same, 32-bit
    Single,    // the same, single precision
    Text,      // the setting, refreshed from the row; Null keeps it
    TextBlank, // the setting, refreshed from the row; Null gives one blank
    ReportMedium,  // the report medium kept in COMPD, refreshed into D_RPT_TY (config/ReportMedium.h)
    Direct,    // the row's value as it stands, no setting (empty for Null)
    Empty,     // always empty
    None,      // not filled
};

// How the save turns a box's text into the column's value.
enum class Rule {
    None,                // not saved
    Whole,               // leading number, rounded half to even, 16-bit; empty gives 0
    WholeNotNegative,    // as Whole, a negative number gives 0
    LongWhole,           // as Whole, 32-bit
    StrictWhole,         // the whole text is a number (blanks around it), rounded, 16-bit; blank gives 0
    Decimal,             // leading number in single precision; empty gives 0
    StrictDecimal,       // the whole text is a number, single precision; blank gives 0
    StrictDecimalWhole,  // as StrictDecimal, then rounded to 16-bit
    PlainNumber,         // leading number, not rounded; empty gives 0
    NumberText,          // the leading number written as text; empty gives "0"
    Text,                // as typed; empty gives one blank
    TrimmedText,         // blanks around it removed; empty gives one blank
    TrimmedBlankEmpty,   // as TrimmedText, and blanks only count as empty (one blank)
};

// Which frame a box stands in (its place is then within the frame).
enum class Frame { Form, Logo1, Logo2 };

struct Field {
    QString box;       // the control's name
    QString caption;   // the caption shown with it (empty: none of its own)
    QString column;    // the settings column (empty: none)
    Load load;
    Rule rule;
    int left, top, width;  // twips
    Frame frame = Frame::Form;
    bool captionAbove = false;
    // Where the caption stands when the layout places it itself (twips; left -1: beside or
    // above the box as captionAbove says).
    int captionLeft = -1, captionTop = 0, captionWidth = 0, captionHeight = 0;

    // How a refusal names the field.
    QString title() const { return caption.trimmed().isEmpty() ? column : caption.trimmed(); }
};

// The editor's boxes, in the order the editor groups them; for the older edition only the
// columns its settings row has, laid out as its own form lays them out.
QList<Field> fields(Edition edition);
const Field* findField(const QList<Field>& fields, const QString& box);

// The report medium is shown in two boxes; the first one is the one that is saved.
inline const QString kReportTypeBox = QStringLiteral("TXT_RPT");
inline const QString kReportTypeMirror = QStringLiteral("TXT_PRINT_PLAIN");

// A typed text converted by a rule. Fails (empty) when the text is not a number where the
// rule needs one, or when the value does not fit the column; why says which.
struct Converted {
    std::optional<QVariant> value;
    QString why;
};
Converted convert(Rule rule, const QString& text);

// The text a box shows for a value held by a setting or read from the row.
QString shownText(const QVariant& value);

// The editor's load: refreshes the report medium from its kept row, the settings of the field
// table (and the fifth heading line) from the settings row, and gives every box its text. A row that cannot be read leaves
// the settings as they are and the boxes showing them.
QHash<QString, QString> loadBoxes(const QSqlDatabase& db, Edition edition, Settings& settings);

struct SaveResult {
    enum class Status { Saved, Refused, Failed, NotAllowed };
    Status status = Status::Failed;
    QString box;      // Refused: the box whose text was refused
    QString message;  // what the user is told
    bool ok() const { return status == Status::Saved; }
};

// Only this user type may change the configuration.
bool mayConfigure(const QString& userType);

// The editor's save. Every box is converted first; a text that does not convert or does not
// fit refuses the whole save (nothing written, nothing changed) naming the field. Then the
// settings row and the kept report medium are written in one write transaction, and only when
// it is committed do the running settings take the new values.
SaveResult saveBoxes(const QSqlDatabase& db, Edition edition, const QHash<QString, QString>& texts,
                     const QString& userType, Settings& settings);

inline const QString kSaved = QStringLiteral("DATA UPDATED SUCESSFULLY");

}  // namespace kesta::config
