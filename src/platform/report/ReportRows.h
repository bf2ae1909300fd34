#pragma once
// The data source of a report: rows in print order, columns by name. Each row prints one
// detail band; text boxes find their column ignoring letter case.
#include <QList>
#include <QStringList>
#include <QVariant>

class QSqlQuery;

namespace kesta {

class ReportRows {
public:
    ReportRows() = default;
    explicit ReportRows(QStringList columns) : m_columns(std::move(columns)) {}

    // Every row the query still has to give, with its record's column names.
    static ReportRows fromQuery(QSqlQuery& query);

    const QStringList& columns() const { return m_columns; }
    int columnIndex(const QString& name) const;  // ignoring case; -1 when missing

    // Adds a row; missing values are empty, extra values are dropped.
    void addRow(QVariantList values);
    int rowCount() const { return int(m_rows.size()); }
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& column) const { return value(row, columnIndex(column)); }

private:
    QStringList m_columns;
    QList<QVariantList> m_rows;
};

}  // namespace kesta
