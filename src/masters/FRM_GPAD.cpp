#include "masters/FRM_GPAD.h"

#include "common/Vb.h"
#include "platform/forms/Twips.h"
#include "platform/grid/FlexGrid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace kesta {

static MasterGridParams gpadParams()
{
    MasterGridParams p;
    p.caption = QStringLiteral("TEST GROUP ADD");
    p.rows = 500;
    p.cols = 5;
    p.headings = {QStringLiteral("TEST GROUP NAME"), QStringLiteral("TEST GROU CODE"), QStringLiteral("GROUP SL"),
                  QStringLiteral("PRINT VALUE")};
    p.colWidths = {500, 4000, 700, 700, 4000};
    p.fontPt = 9.75;
    p.markerCol = 1;
    p.marker = gridlines::kEndWord;
    p.markerRule = gridlines::kBillEnd;
    p.fieldCols = 4;
    p.f9 = MasterGridParams::F9::DeleteLine;
    p.f4InsertsLine = true;
    p.saveCaption = QStringLiteral("SAVE ");
    p.staysOpenAtMarker = true;
    return p;
}

FRM_GPAD::FRM_GPAD() : MasterGridForm(Name, gpadParams())
{
    MF3->verticalHeader()->setMinimumSectionSize(tw(315));
    MF3->verticalHeader()->setDefaultSectionSize(tw(315));
    setTwipsGeometry(MF3, 720, 1560, 11295, 5775);
    setTwipsGeometry(TEXT2, 720, 1080, 1095, 375);
    setTwipsGeometry(Command1, 1800, 7920, 1095, 495);
    setTwipsGeometry(Command2, 3120, 7920, 975, 495);
    // Tab from the grid reaches QUIT first, which leaves the form.
    setTabOrder(TEXT2, MF3);
    setTabOrder(MF3, Command2);
    setTabOrder(Command2, Command1);
    MF3->setFocus();
}

int FRM_GPAD::fillGrid()
{
    QSqlQuery q = db_.exec(QStringLiteral(
        "SELECT rowid, TEST_GROUP, TEST_GROUP_CODE, TEST_GROUP_SL, TEST_GROUP_PRINT_NAME FROM TMGP "
        "ORDER BY TEST_GROUP_CODE IS NULL DESC, TEST_GROUP_CODE, rowid"));
    // The last grid row is kept for the marker; groups beyond stay in the table untouched.
    const int capacity = MF3->Rows() - 2;
    int r = 0;
    while (q.isActive() && q.next() && r < capacity) {
        ++r;
        MF3->setRowData(r, q.value(0).toLongLong());
        for (int c = 1; c <= 3; ++c)
            MF3->setTextMatrix(r, c, q.value(c).isNull() ? QString() : q.value(c).toString());
        MF3->setTextMatrix(r, 4, q.value(4).isNull() ? QStringLiteral(" ") : q.value(4).toString());
    }
    return r;
}

TableSync FRM_GPAD::syncSpec() const
{
    TableSync s;
    s.table = QStringLiteral("TMGP");
    s.columns = {QStringLiteral("TEST_GROUP"), QStringLiteral("TEST_GROUP_CODE"), QStringLiteral("TEST_GROUP_SL"),
                 QStringLiteral("TEST_GROUP_PRINT_NAME")};
    return s;
}

std::optional<QVariantList> FRM_GPAD::rowValues(int row) const
{
    // A group is stored when it has a code, whatever else the row holds.
    if (cell(row, 2) == QLatin1String(" "))
        return std::nullopt;
    // Code and serial are numbers: the leading number of the typed text, 0 when it has
    // none (a blank serial must not make the group's row fail).
    return QVariantList{cell(row, 1), Val(MF3->TextMatrix(row, 2)), Val(MF3->TextMatrix(row, 3)), cell(row, 4)};
}

}  // namespace kesta
