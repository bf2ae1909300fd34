// The register form's own keys and lists: the order Tab visits its controls in, the red mark
// of the grid's current cell, the order of the name list and the test panel's caption.
#include "registers/OtherRegistersFixture.h"

#include "platform/forms/VbEvents.h"
#include "platform/grid/FlexGrid.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QListWidget>
#include <QPushButton>

using namespace kesta;
using namespace kesta::test;

namespace {

class RegisterFormKeys : public OtherRegistersFixture {
protected:
    void TearDown() override
    {
        if (Forms().isLoaded(FRMSLR::Name)) {
            if (auto* f = qobject_cast<FRMSLR*>(Forms().show(FRMSLR::Name)))
                pressEnter(f->Command2);
        }
        flushDeletes();
        OtherRegistersFixture::TearDown();
    }
    static int redCells(FlexGrid* g)
    {
        int n = 0;
        for (int r = 1; r < 12; ++r)
            for (int c = 1; c < g->Cols(); ++c)
                n += g->CellBackColor(r, c) == kFocusRed;
        return n;
    }
};

}  // namespace

TEST_F(RegisterFormKeys, TabVisitsTheControlsInTheFormsOrder)
{
    S().G_D_PP_SHOW = S().G_D_SLREG_DR = S().G_D_SLREG_OD_SU = S().G_D_SLREG_OD_D = S().G_D_SLREG_OD_IT =
        S().G_D_IT_BL = 1;
    FRMSLR* f = openRegisterOnApril();  // the doctor panel is shown, its list is not
    ASSERT_NE(f, nullptr);
    const QList<QWidget*> order{f->TXTDT1,    f->TXTDT2,   f->MF3,      f->Command2,  f->Command5,
                                f->Command6,  f->Command7, f->Command10, f->Command9,  f->Command8,
                                f->TXTINV,    f->TXT_SALES_PER, f->CMD_BL_IT, f->Command1, f->Command3,
                                f->Command11, f->TXTUSER,  f->list3,    f->TXTDT1};
    f->TXTDT1->setFocus();
    for (int i = 1; i < order.size(); ++i) {
        SCOPED_TRACE(order[i - 1]->objectName().toStdString());
        ASSERT_EQ(QApplication::focusWidget(), order[i - 1]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[i]) << QApplication::focusWidget()->objectName().toStdString();
    }
}

TEST_F(RegisterFormKeys, OnlyTheGridsCurrentCellIsRed)
{
    FRMSLR* f = openRegisterOnApril();
    ASSERT_NE(f, nullptr);
    f->MF3->setFocus();
    f->MF3->setCell(1, 1);
    const struct {
        Qt::Key key;
        int row, col;
    } moves[] = {{Qt::Key_Right, 1, 2}, {Qt::Key_Down, 2, 2}, {Qt::Key_Down, 3, 2}, {Qt::Key_Left, 3, 1}};
    for (const auto& m : moves) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(m.row).arg(m.col).toStdString());
        QTest::keyClick(f->MF3, m.key);
        ASSERT_EQ(f->MF3->Row(), m.row);
        ASSERT_EQ(f->MF3->Col(), m.col);
        EXPECT_EQ(f->MF3->CellBackColor(m.row, m.col), kFocusRed);
        EXPECT_EQ(redCells(f->MF3), 1);
    }
    // The headings and the row numbers are never marked.
    EXPECT_NE(f->MF3->CellBackColor(0, 1), kFocusRed);
    EXPECT_NE(f->MF3->CellBackColor(3, 0), kFocusRed);
    // And the mark is what the grid draws: the current cell red, the one left white.
    QApplication::processEvents();
    const QImage drawn = f->MF3->viewport()->grab().toImage();
    const auto drawnAt = [&](int row, int col) {
        const QRect cell = f->MF3->visualRect(f->MF3->model()->index(row - 1, col - 1));
        return drawn.pixelColor(cell.center() * drawn.devicePixelRatio());
    };
    EXPECT_EQ(drawnAt(3, 1), kFocusRed);
    EXPECT_EQ(drawnAt(3, 2), kWhite);
}

TEST_F(RegisterFormKeys, TheNameListIsInAlphabeticalOrderWithSelfAmongTheNames)
{
    sql(QStringLiteral("INSERT INTO DNMK (DR_NAME, SN, CPER) VALUES ('ashok', 'DR.', 5), ('TARA', 'DR.', 5)"));
    FRMSLR* f = openRegisterOnApril();
    ASSERT_NE(f, nullptr);
    QStringList entries;
    for (int i = 0; i < f->DLIST->count(); ++i)
        entries << f->DLIST->item(i)->text();
    EXPECT_EQ(entries, (QStringList{QString(), QStringLiteral("ashok"), QStringLiteral("RAO"), QStringLiteral("SELF"),
                                    QStringLiteral("SEN"), QStringLiteral("TARA")}));
}

TEST_F(RegisterFormKeys, TheTestPanelIsCaptionedC)
{
    FRMSLR* f = openRegisterOnApril();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Frame2->title(), QStringLiteral("C"));
    EXPECT_EQ(f->Frame1->title(), QString());
}

// The dates take the date typed at once as the form opens and as Enter reaches TO, as the
// bill screens' dates do: "01042024" typed in FROM is the first of April, not a key refused
// after the year.
TEST_F(RegisterFormKeys, TheDatesTakeWhatIsTypedAsTheyGetTheFocus)
{
    auto* f = qobject_cast<FRMSLR*>(Forms().show(FRMSLR::Name));
    ASSERT_NE(f, nullptr);
    showActive(f);
    ASSERT_EQ(QApplication::focusWidget(), f->TXTDT1);
    typeKeys(QStringLiteral("01042024"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->TXTDT2);
    typeKeys(QStringLiteral("30/04/2024"));
    EXPECT_EQ(f->TXTDT1->text(), QStringLiteral("01/04/2024"));
    EXPECT_EQ(f->TXTDT2->text(), QStringLiteral("30/04/2024"));
}
