// A value marked outside its range stays readable while the cursor stands on it: the red
// current cell does not swallow the red marked value.
#include "reports/load_fixture.h"

#include "platform/forms/VbEvents.h"

#include <QImage>

using namespace kesta;
using namespace kesta::test;

namespace {

double luminance(QColor c)
{
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

// The strongest contrast between the cell's back and any dot drawn inside the cell (its
// frame left out): the text's colour where the cell shows a text.
double textContrast(FlexGrid* grid, int row, int col)
{
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, col - 1)).adjusted(2, 2, -2, -2);
    const QImage shot = grid->viewport()->grab().toImage();
    const double back = luminance(grid->CellBackColor(row, col));
    double best = 1;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const double l = luminance(shot.pixelColor(x, y));
            best = std::max(best, (std::max(l, back) + 0.05) / (std::min(l, back) + 0.05));
        }
    return best;
}

class MarkedValueDrawing : public ReportLoadFixture {};

}  // namespace

TEST_F(MarkedValueDrawing, AMarkedValueReadsOnTheCurrentCell)
{
    addPrintValue("HB", "PATHOLOGY");
    addTemplate({.test = "HB", .tsCode = "41", .tCode = 1, .description = "HAEMOGLOBIN", .normal = "13-17",
                 .type = " ", .unit = "gm/dl", .style = "N"});
    addTemplate({.test = "HB", .tsCode = "41", .tCode = 2, .description = "PCV", .normal = "40-50", .type = " ",
                 .unit = "%", .style = "N"});
    addSale({.billNo = 7, .ref = "17", .item = "HB", .tsCode = "41", .sex = "Yrs./M"});
    FRMRP* f = openReportDeskOnBill("05/03/2024", "17");
    ASSERT_NE(f, nullptr);
    f->MF3->setFocus();
    int row = 0;
    for (int r = 1; r < f->MF3->Rows() && !row; ++r)
        if (f->MF3->TextMatrix(r, 1) == QLatin1String("HAEMOGLOBIN"))
            row = r;
    ASSERT_GT(row, 0);
    f->MF3->setCell(row, 3);
    typeKeys("21");
    pressKey(Qt::Key_Return);
    ASSERT_EQ(f->MF3->TextMatrix(row, 3), "21");
    ASSERT_EQ(f->MF3->CellForeColor(row, 3), QColor(255, 100, 100)) << "the value is marked";
    ASSERT_EQ(f->MF3->Row(), row + 1);

    // Off the cursor the marked value reads on the white cell.
    QApplication::processEvents();
    EXPECT_GE(textContrast(f->MF3, row, 3), 2.5);

    // Back onto it with the Up arrow: the cell turns red and its value still reads.
    pressKey(Qt::Key_Up);
    QApplication::processEvents();
    ASSERT_EQ(f->MF3->Row(), row);
    ASSERT_EQ(f->MF3->CellBackColor(row, 3), kFocusRed);
    EXPECT_EQ(f->MF3->CellForeColor(row, 3), QColor(255, 100, 100)) << "the marking itself stays";
    EXPECT_GE(textContrast(f->MF3, row, 3), 4.5) << "the marked value cannot be read on the current cell";

    // A value inside its range reads black on the current cell as before.
    typeKeys("15");
    pressKey(Qt::Key_Return);
    pressKey(Qt::Key_Up);
    QApplication::processEvents();
    ASSERT_EQ(f->MF3->Row(), row);
    EXPECT_EQ(f->MF3->CellForeColor(row, 3), QColor(Qt::black));
    EXPECT_GE(textContrast(f->MF3, row, 3), 4.5);
}
