#pragma once
// Expected result-grid rows written sparsely: only the cells that hold text.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <utility>

namespace kesta::test {

struct Row {
    QMap<int, QString> cells;
    bool marked = false;
    Row(std::initializer_list<std::pair<const int, QString>> c, bool m = false) : cells(c), marked(m) {}
    Row() = default;
    // Cells 0 to 14; cell 0 holds rowNumber when it is given.
    QStringList full(const QString& rowNumber = {}) const
    {
        QStringList out;
        for (int c = 0; c < 15; ++c)
            out << (c == 0 ? rowNumber : cells.value(c));
        return out;
    }
};

// A template line row: description, method, value, normal range, the type columns, test
// code, group code, line code, report type, bill line (single tests), flag, report name.
inline Row line(const QString& d, const QString& method, const QString& value, const QString& normal,
                const QString& type, const QString& unit, const QString& style, const QString& ts,
                const QString& group, const QString& tCode, const QString& tsType, const QString& dline,
                const QString& flag, const QString& reportName, bool marked = false)
{
    Row r;
    const QStringList v{d, method, value, normal, type, unit, style, ts, group, tCode, tsType, dline, flag, reportName};
    for (int c = 1; c <= 14; ++c)
        if (!v.at(c - 1).isEmpty())
            r.cells.insert(c, v.at(c - 1));
    r.marked = marked;
    return r;
}

}  // namespace kesta::test
