#pragma once
// The settings values: one program-wide value per column of the settings row RPTSS, named
// G_ and the column name in upper case (G_D_FT_SZ). The main screen's load copies the row
// into them; every form reads them.
#include "common/Globals.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <cstdint>

namespace kesta {

struct Settings {
#define KESTA_FIELD_I16(name) int16_t name = 0;
#define KESTA_FIELD_I32(name) int32_t name = 0;
#define KESTA_FIELD_SGL(name) float name = 0;
#define KESTA_FIELD_TXT(name) QString name;
#define KESTA_FIELD_DROP(name)
#define KESTA_SETTING(column, name, kind, newer) KESTA_FIELD_##kind(name)
#include "data/SettingsColumns.def"
#undef KESTA_SETTING
#undef KESTA_FIELD_I16
#undef KESTA_FIELD_I32
#undef KESTA_FIELD_SGL
#undef KESTA_FIELD_TXT
#undef KESTA_FIELD_DROP

    // A value by its column name (case ignored): invalid for an unknown or dropped column.
    QVariant value(const QString& column) const;
    // Converts and sets a value by column name as the load does; false (value kept) when the
    // column is unknown or the value does not convert.
    bool set(const QString& column, const QVariant& v);
};

// The program-wide settings values.
Settings& S();

struct SettingColumn {
    enum class Kind { Int16, Int32, Single, Text, Dropped };
    QString column;
    Kind kind;
    bool newerOnly;
};
// The columns the load reads, in load order; the older edition's row lacks the newer ones.
QList<SettingColumn> settingColumns(Edition edition);

// Whether a Null in this column reads as a value of its own (the five columns that have one).
bool hasNullDefault(const QString& column);

// Copies one settings row into the values. A column that is missing, Null without a default,
// or does not convert keeps its previous value (logged); the rest still loads.
void loadSettingsRecord(const QSqlRecord& record, Settings& settings);

// The main screen's load of the settings row: MENU_LEVEL, the first row of RPTSS, CONN_OPEN.
// Returns false when the row could not be read (the values are then unchanged).
bool loadSettings(QSqlDatabase database, Settings& settings);

}  // namespace kesta
