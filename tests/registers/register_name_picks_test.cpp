// The register form's doctor and sales-person boxes taking a name through the keys: where a
// pick in the list leads, which pick closes the list, a text that names nobody, and Down from
// the sales-person box.
#include "registers/OtherRegistersFixture.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>

using namespace kesta;
using namespace kesta::test;

namespace {

class RegisterNamePicks : public OtherRegistersFixture {
protected:
    void SetUp() override
    {
        OtherRegistersFixture::SetUp();
        S().G_D_SLREG_DR = 1;  // DOCTOr/COMPANY shown
    }
    static QString current(QListWidget* list) { return list->currentItem() ? list->currentItem()->text() : QString(); }
    static void downTo(QListWidget* list, const QString& entry)
    {
        for (int i = 0; i <= list->count() && current(list) != entry; ++i)
            pressKey(current(list) < entry || current(list).isEmpty() ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(current(list), entry);
    }
};

}  // namespace

// A doctor taken in the list closes it and leads to the register command; a sales person
// taken there writes its box, leads to the command too, and leaves the list open.
TEST_F(RegisterNamePicks, APickInTheListLeadsToTheRegisterCommand)
{
    FRMSLR* f = openRegisterOnApril();
    ASSERT_NE(f, nullptr);
    typeKeys(QStringLiteral("s"));  // the list shows, on SELF
    ASSERT_TRUE(f->DLIST->isVisible());
    pressKey(Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), f->DLIST);
    downTo(f->DLIST, QStringLiteral("SEN"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTINV->text(), QStringLiteral("DR. SEN"));
    EXPECT_EQ(QApplication::focusWidget(), f->Command6);
    EXPECT_FALSE(f->DLIST->isVisible());

    f->TXT_SALES_PER->setFocus();
    typeKeys(QStringLiteral("r"));
    pressKey(Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), f->DLIST);
    downTo(f->DLIST, QStringLiteral("RAO"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXT_SALES_PER->text(), QStringLiteral("DR. RAO"));
    EXPECT_EQ(f->TXTINV->text(), QStringLiteral("DR. SEN"));
    EXPECT_EQ(QApplication::focusWidget(), f->Command6);
    EXPECT_TRUE(f->DLIST->isVisible());
}

// Enter on a text that names no entry of the master keeps the focus in the box, in either
// box; a name typed in full, or a pick shown again, is taken.
TEST_F(RegisterNamePicks, EnterOnATextThatNamesNobodyStaysInTheBox)
{
    FRMSLR* f = openRegisterOnApril();
    ASSERT_NE(f, nullptr);
    // "se" matches SELF first: the list's entry does not answer and no master row is SELF.
    typeKeys(QStringLiteral("se"));
    ASSERT_EQ(current(f->DLIST), QStringLiteral("SELF"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->TXTINV);
    EXPECT_EQ(f->TXTINV->text(), QStringLiteral("se"));
    typeKeys(QStringLiteral("n"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTINV->text(), QStringLiteral("DR. SEN"));
    EXPECT_EQ(QApplication::focusWidget(), f->TXT_SALES_PER);

    // The sales-person box: "self" names nobody; the doctor box's pick, entered again, is
    // taken as it stands.
    typeKeys(QStringLiteral("self"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->TXT_SALES_PER);
    EXPECT_EQ(f->TXT_SALES_PER->text(), QStringLiteral("self"));
    f->TXTINV->setFocus();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(f->TXTINV->text(), QStringLiteral("DR. SEN"));
    EXPECT_EQ(QApplication::focusWidget(), f->TXT_SALES_PER);
}

// Down from the sales-person box, while the last match is the first entry, selects that
// entry; after a match further down it selects the entry below the match.
TEST_F(RegisterNamePicks, DownFromTheSalesPersonBoxStartsAtTheLastMatch)
{
    FRMSLR* f = openRegisterOnApril();
    ASSERT_NE(f, nullptr);
    pressKey(Qt::Key_Return);  // no doctor: the list shows on its empty entry
    ASSERT_EQ(QApplication::focusWidget(), f->TXT_SALES_PER);
    pressKey(Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), f->DLIST);
    EXPECT_EQ(f->DLIST->currentRow(), 0);

    f->TXT_SALES_PER->setFocus();
    typeKeys(QStringLiteral("rao"));
    const int rao = f->DLIST->currentRow();
    ASSERT_EQ(current(f->DLIST), QStringLiteral("RAO"));
    pressKey(Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), f->DLIST);
    EXPECT_EQ(f->DLIST->currentRow(), rao + 1);
}

// The letters typed are looked for anywhere in the names, but a name that begins with them
// is highlighted before one that only holds them (ARSEN, before SEN in the list, holds
// "sen"); in either box.
TEST_F(RegisterNamePicks, ANameBeginningWithTheTextIsHighlightedBeforeOneHoldingIt)
{
    sql(QStringLiteral("INSERT INTO DNMK (DR_NAME, SN, CPER) VALUES ('ARSEN', 'DR.', 10)"));
    FRMSLR* f = openRegisterOnApril();
    ASSERT_NE(f, nullptr);
    const QList<std::pair<const char*, const char*>> cases{{"sen", "SEN"}, {"rse", "ARSEN"}};
    for (QLineEdit* box : {f->TXTINV, f->TXT_SALES_PER}) {
        for (const auto& [typed, highlighted] : cases) {
            SCOPED_TRACE(box->objectName().toStdString() + " " + typed);
            box->setFocus();
            while (!box->text().isEmpty())
                pressKey(Qt::Key_Backspace);
            typeKeys(QString::fromLatin1(typed));
            EXPECT_EQ(current(f->DLIST), QString::fromLatin1(highlighted));
        }
    }
}
