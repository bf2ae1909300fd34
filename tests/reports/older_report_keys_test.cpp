// The older report form's doctor box and list, its received-date box and the grid's rows
// without a kind, driven by keys.
#include "reports/load_fixture.h"

#include "masters/FRMWI.h"
#include "reports/FRMRPBR.h"

#include <QApplication>
#include <QListWidget>

using namespace kesta;
using namespace kesta::test;

namespace {

class OlderReportKeys : public ReportLoadFixture {
protected:
    void SetUp() override
    {
        ReportLoadFixture::SetUp();
        Forms().add(FRMRPBR::Name, [] { return new FRMRPBR; });
        standIns({QStringLiteral("FRMI")});
        G().CUR_TEST_NAME = QStringLiteral("URINE");
        sql(QStringLiteral("INSERT INTO TNMK (TEST_NAME, DV) VALUES ('URINE', 'URINE')"));
        addTemplate({.test = QStringLiteral("URINE"), .tsCode = QStringLiteral("4"), .tCode = 1,
                     .description = QStringLiteral("COLOUR"), .value = QString(), .normal = QString(),
                     .type = QStringLiteral(" "), .unit = QStringLiteral(" "), .style = QStringLiteral("N")});
        sql(QStringLiteral("INSERT INTO DNMK (DR_NAME, SN) VALUES ('ANAND', 'Dr.'), ('MEHTA', 'Dr.'), "
                           "('MOHAN', 'Dr.'), ('RAO', 'Dr.')"));
    }
    FRMRPBR* open()
    {
        auto* f = qobject_cast<FRMRPBR*>(Forms().show(FRMRPBR::Name));
        EXPECT_NE(f, nullptr);
        if (f)
            showActive(f);
        return f;
    }
    static QString current(QListWidget* list) { return list->currentItem() ? list->currentItem()->text() : QString(); }
};

TEST_F(OlderReportKeys, TypingInTheDoctorBoxChoosesTheMatchAndLeadsIntoTheList)
{
    FRMRPBR* f = open();
    ASSERT_NE(f, nullptr);
    f->TXTDR->setFocus();
    typeKeys(QStringLiteral("r"));
    EXPECT_TRUE(f->DLIST->isVisible());
    EXPECT_EQ(current(f->DLIST), QStringLiteral("RAO"));
    EXPECT_EQ(QApplication::focusWidget(), f->DLIST);
    EXPECT_EQ(f->SEL_TEXT, QStringLiteral("r"));

    // No doctor begins so: the first entry, and the list still takes the focus.
    f->TXTDR->setFocus();
    typeKeys(QStringLiteral("x"));
    EXPECT_EQ(f->DLIST->currentRow(), 0);
    EXPECT_EQ(QApplication::focusWidget(), f->DLIST);
    EXPECT_EQ(f->SEL_TEXT, QStringLiteral("rx"));
    // Backspace shortens the text and leaves the focus in the box.
    f->TXTDR->setFocus();
    pressKey(Qt::Key_Backspace);
    EXPECT_EQ(f->SEL_TEXT, QStringLiteral("r"));
    EXPECT_EQ(QApplication::focusWidget(), f->TXTDR);
}

TEST_F(OlderReportKeys, DownGoesOnePastTheLastMatchOnlyWhenTheListStandsBelowIt)
{
    FRMRPBR* f = open();
    ASSERT_NE(f, nullptr);
    // The match of "me" is MEHTA (entry 2); the list then stands on it.
    f->TXTDR->setFocus();
    typeKeys(QStringLiteral("m"));
    ASSERT_EQ(current(f->DLIST), QStringLiteral("MEHTA"));
    const int matched = f->DLIST->currentRow();
    // Standing on the match itself, Down in the box goes to the first entry.
    f->TXTDR->setFocus();
    pressKey(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), f->DLIST);
    EXPECT_EQ(f->DLIST->currentRow(), 0);
    // Moved further down the list, Down in the box goes to the entry after the match.
    f->DLIST->setCurrentRow(matched + 2);
    f->TXTDR->setFocus();
    pressKey(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), f->DLIST);
    EXPECT_EQ(f->DLIST->currentRow(), matched + 1);
    EXPECT_EQ(current(f->DLIST), QStringLiteral("MOHAN"));
}

TEST_F(OlderReportKeys, BackspaceInTheReceivedDateOpensAnEmptyDayEntry)
{
    G().RDT_FLAG = -1;
    FRMRPBR* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_FALSE(f->TXTRDT->text().isEmpty());
    f->TXTRDT->setFocus();
    pressKey(Qt::Key_Backspace);
    EXPECT_TRUE(f->TXTRDTW->isVisible());
    EXPECT_FALSE(f->TXTRDT->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->TXTRDTW);
    EXPECT_EQ(f->TXTRDTW->text(), QString());
    typeKeys(QStringLiteral("9"));
    pressKey(Qt::Key_Return);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(f->TXTRDT->text(), dmySlash(QDate(today.year(), today.month(), 9)));
    EXPECT_TRUE(f->TXTRDTW->isHidden());
}

TEST_F(OlderReportKeys, ARowWithNoValueToPickOpensNoPickList)
{
    addTemplate({.test = QStringLiteral("URINE"), .tsCode = QStringLiteral("4"), .tCode = 2,
                 .description = QStringLiteral("APPEARANCE"), .value = QString(), .normal = QString(),
                 .type = QStringLiteral("APPEARANCES"), .unit = QStringLiteral(" "), .style = QStringLiteral("N")});
    FRMRPBR* f = open();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->MF3->TextMatrix(1, 1), QStringLiteral("COLOUR"));
    ASSERT_EQ(f->MF3->TextMatrix(2, 1), QStringLiteral("APPEARANCE"));
    ASSERT_EQ(f->MF3->TextMatrix(3, 4), QString());
    // The template's free-text line takes typing through the editor.
    f->MF3->setFocus();
    f->MF3->setCell(1, 2);
    typeKeys(QStringLiteral("y"));
    EXPECT_TRUE(f->TEXT2->isVisible());
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF3->TextMatrix(1, 2), QStringLiteral("y"));

    // A line naming a list that holds no values is typed as a free one: an empty list
    // would offer nothing and swallow the value.
    f->MF3->setFocus();
    f->MF3->setCell(2, 2);
    typeKeys(QStringLiteral("clear"));
    EXPECT_FALSE(Forms().isLoaded(FRMWI::Name));
    EXPECT_TRUE(f->TEXT2->isVisible());
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->MF3->TextMatrix(2, 2), QStringLiteral("clear"));

    // The row below, which no template line filled, takes no key and opens nothing.
    f->MF3->setFocus();
    f->MF3->setCell(3, 2);
    typeKeys(QStringLiteral("z"));
    EXPECT_TRUE(f->TEXT2->isHidden());
    EXPECT_FALSE(Forms().isLoaded(FRMWI::Name));
    EXPECT_EQ(f->MF3->TextMatrix(3, 2), QString());
}

}  // namespace
