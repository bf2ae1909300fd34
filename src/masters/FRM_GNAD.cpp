#include "masters/FRM_GNAD.h"

#include "common/Vb.h"
#include "platform/forms/Twips.h"
#include "platform/grid/FlexGrid.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace kesta {

static MasterGridParams gnadParams()
{
    MasterGridParams p;
    p.caption = QStringLiteral("GENDER ADD");
    p.rows = 1000;
    p.cols = 4;
    p.headings = {QStringLiteral("GENDER"), QStringLiteral("DESC"), QStringLiteral("ORDER")};
    p.colWidths = {500, 1000, 4000};
    p.fontPt = 12;
    p.markerCol = 2;
    p.marker = gridlines::kEndWord;
    p.markerWhenEmpty = false;
    p.markerRule = gridlines::kGroupNameEnd;
    p.f9 = MasterGridParams::F9::BlankFirstTwo;
    return p;
}

FRM_GNAD::FRM_GNAD() : MasterGridForm(Name, gnadParams())
{
    setTwipsGeometry(MF3, 840, 2160, 7695, 4815);
    setTwipsGeometry(TEXT2, 10800, 1920, 1455, 375);
    setTwipsGeometry(Command1, 2040, 7800, 1455, 375);
    setTwipsGeometry(Command2, 3600, 7800, 975, 375);
    // Tab from the grid reaches QUIT first, which leaves the form.
    setTabOrder(MF3, Command2);
    setTabOrder(Command2, Command1);
    setTabOrder(Command1, TEXT2);
    MF3->setFocus();
}

int FRM_GNAD::fillGrid()
{
    // A title without an order reads as 0 and comes first, on every engine (the server would
    // put the missing orders last); titles of one order keep the order they were entered in.
    QSqlQuery q = db_.exec(QStringLiteral(
        "SELECT rowid, GN_CODE, GN_NAME, GN_SL FROM GN_MAST ORDER BY GN_SL IS NULL DESC, GN_SL, rowid"));
    // The last grid row is kept for the marker; titles beyond stay in the table untouched.
    const int capacity = MF3->Rows() - 2;
    int r = 0;
    while (q.isActive() && q.next() && r < capacity) {
        ++r;
        MF3->setRowData(r, q.value(0).toLongLong());
        MF3->setTextMatrix(r, 1, q.value(1).isNull() ? QString() : q.value(1).toString());
        MF3->setTextMatrix(r, 2, q.value(2).isNull() ? QString() : q.value(2).toString());
        MF3->setTextMatrix(r, 3, q.value(3).isNull() ? QStringLiteral("0") : q.value(3).toString());
    }
    return r;
}

TableSync FRM_GNAD::syncSpec() const
{
    TableSync s;
    s.table = QStringLiteral("GN_MAST");
    s.columns = {QStringLiteral("GN_CODE"), QStringLiteral("GN_NAME"), QStringLiteral("GN_SL")};
    return s;
}

// Rows above the marker are stored as they stand, blank ones as blank titles. Without a
// marker the walk would reach the grid's last row: the empty rows after the last one
// holding any text are no titles.
void FRM_GNAD::beginSave()
{
    lastRowToStore_ = 0;
    for (int r = 1; r < MF3->Rows(); ++r) {
        if (gridlines::isEndLine(MF3->TextMatrix(r, 2), gridlines::kGroupNameEnd)) {
            lastRowToStore_ = r;
            return;
        }
        for (int c = 1; c < MF3->Cols(); ++c)
            if (!MF3->TextMatrix(r, c).isEmpty())
                lastRowToStore_ = r;
    }
}

std::optional<QVariantList> FRM_GNAD::rowValues(int row) const
{
    if (row > lastRowToStore_)
        return std::nullopt;
    const double order = Val(MF3->TextMatrix(row, 3));
    return QVariantList{cell(row, 1), cell(row, 2), order > 0 ? order : 0.0};
}

}  // namespace kesta
