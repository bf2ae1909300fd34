/*
 * Holds a query's result as a table in memory: the column names fix its width, rows are padded or
 * cut to that width, and reads outside the table give an empty value.
 */
#include "platform/report/ReportRows.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace kesta {

ReportRows ReportRows::fromQuery(QSqlQuery& query)
{
    const QSqlRecord rec = query.record();
    QStringList cols;
    for (int i = 0; i < rec.count(); ++i)
        cols << rec.fieldName(i);
    ReportRows rows(cols);
    while (query.next()) {
        QVariantList v;
        for (int i = 0; i < cols.size(); ++i)
            v << query.value(i);
        rows.addRow(v);
    }
    return rows;
}

int ReportRows::columnIndex(const QString& name) const
{
    const QString n = name.trimmed();
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(n, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void ReportRows::addRow(QVariantList values)
{
    // Gives every row the width of m_columns, which value() relies on when it checks the column
    // against m_columns alone.
    values.resize(m_columns.size());
    m_rows.append(std::move(values));
}

QVariant ReportRows::value(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns.size())
        return {};
    return m_rows[row][column];
}

}  // namespace kesta
