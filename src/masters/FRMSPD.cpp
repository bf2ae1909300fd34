/*
 * Supplies what MasterGridForm needs to edit the names in DSPECIMAN as a grid with one data
 * column. spdParams() describes the grid, fillGrid() loads it, and syncSpec() and rowValues()
 * describe the table and the values of one grid row. The values from rowValues() must keep the
 * order of the columns in syncSpec().
 */
#include "masters/FRMSPD.h"

#include "platform/forms/Twips.h"
#include "platform/grid/FlexGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace kesta {

static MasterGridParams spdParams()
{
    MasterGridParams p;
    p.caption = QStringLiteral("Form2");
    p.rows = 501;
    p.cols = 2;
    p.colWidths = {500, 2000};
    p.fontPt = 12;
    // With one data column, blanking the first two cells blanks the name.
    p.f9 = MasterGridParams::F9::BlankFirstTwo;
    p.firstFocusCol = 1;
    return p;
}

FRMSPD::FRMSPD() : MasterGridForm(Name, spdParams())
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(128, 128, 255));
    setPalette(pal);
    setTwipsGeometry(MF3, 120, 1800, 7695, 4815);
    setTwipsGeometry(TEXT2, 120, 1320, 1455, 375);
    setTwipsGeometry(Command1, 960, 6720, 1455, 375);
    setTwipsGeometry(Command2, 2520, 6720, 975, 375);
    QFont small(QStringLiteral("MS Sans Serif"));
    small.setPointSizeF(8.25);
    small.setBold(true);
    // Copied after family and weight are set, so only the size differs.
    QFont large = small;
    large.setPointSizeF(9.75);
    addLabel(QStringLiteral("PRESS F9 TO DELETE A LINE"), 480, 0, 4695, 375)->setFont(small);
    addLabel(QStringLiteral("PRESS F6 TO DELETE A WORD"), 480, 480, 4695, 375)->setFont(small);
    addLabel(QStringLiteral("PRESS F10 TO QUIT FROM WINDOW"), 360, 960, 4815, 375)->setFont(large);
    setTabOrder(MF3, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, TEXT2);
    MF3->setFocus();
}

int FRMSPD::fillGrid()
{
    // Rows without a name come first, and rowid settles the order of equal names.
    QSqlQuery q = db_.exec(QStringLiteral("SELECT rowid, DSP_NAME FROM DSPECIMAN ORDER BY DSP_NAME IS NULL DESC, DSP_NAME, rowid"));
    // Names beyond the grid's rows stay in the table untouched.
    int r = 0;
    // Row 0 is left alone. In a grid of 501 rows the last name goes into row 500.
    while (q.isActive() && q.next() && r + 1 < MF3->Rows()) {
        ++r;
        // Keeps the table's rowid with the grid row it was read into.
        MF3->setRowData(r, q.value(0).toLongLong());
        MF3->setTextMatrix(r, 1, q.value(1).toString());
    }
    // The last row filled, or 0 when nothing was read.
    return r;
}

TableSync FRMSPD::syncSpec() const
{
    TableSync s;
    s.table = QStringLiteral("DSPECIMAN");
    s.columns = {QStringLiteral("DSP_NAME")};
    return s;
}

std::optional<QVariantList> FRMSPD::rowValues(int row) const
{
    const QString name = cell(row, 1);
    // A cell holding exactly one blank means the row has no values to give.
    if (name == QLatin1String(" "))
        return std::nullopt;
    return QVariantList{name};
}

}  // namespace kesta
