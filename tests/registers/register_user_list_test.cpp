// The register form's user list: passing through it with Tab names no user, so the bill-wise
// register still lists every user's bills; an entry chosen with the arrows or Enter does.
#include "registers/OtherRegistersFixture.h"

#include <QListWidget>

using namespace kesta;
using namespace kesta::test;

namespace {

class RegisterUserList : public OtherRegistersFixture {
protected:
    // Tabs from QUIT until the user list has the focus.
    static bool tabInto(FRMSLR* f)
    {
        f->Command2->setFocus();
        for (int i = 0; i < 40 && QApplication::focusWidget() != f->list3; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return QApplication::focusWidget() == f->list3;
    }
};

}  // namespace

TEST_F(RegisterUserList, TabThroughTheListNamesNobodyAndTheArrowsOrEnterNameTheEntry)
{
    addUser(QStringLiteral("ASHOK"), QStringLiteral("pw1"), QStringLiteral("ADM"));
    addUser(QStringLiteral("JOY"), QStringLiteral("pw2"), QStringLiteral("ADM"));
    FRMSLR* f = openRegisterOnApril();
    ASSERT_NE(f, nullptr);
    ASSERT_GE(f->list3->count(), 2);
    ASSERT_TRUE(tabInto(f));
    EXPECT_EQ(f->TXTUSER->text(), QString());
    // Tab on out of the list and back in: still nobody.
    QTest::keyClick(f->list3, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), f->list3);
    ASSERT_TRUE(tabInto(f));
    EXPECT_EQ(f->TXTUSER->text(), QString());

    // The bill-wise register, the user box empty, lists the bills of every user.
    pressEnter(f->Command5);
    ASSERT_EQ(opened.size(), 1);
    const ReadSheet all = readXlsx(opened.first())->first();
    EXPECT_NE(all.at(QStringLiteral("H2")).value, QVariant(QStringLiteral("USER NAME : ASHOK")));
    QStringList names;
    for (auto it = all.cells.cbegin(); it != all.cells.cend(); ++it)
        if (it.key().startsWith(u'D') && it.key() != QLatin1String("D1") && it.key() != QLatin1String("D4"))
            names << it.value().value.toString();
    EXPECT_TRUE(names.contains(QStringLiteral("ASHA")));  // another user's bill
    EXPECT_TRUE(names.contains(QStringLiteral("BINA")));  // JOY's bill

    // An arrow key chooses the entry it moves to; Enter takes the one chosen.
    ASSERT_TRUE(tabInto(f));
    const int first = f->list3->currentRow() < 0 ? 0 : f->list3->currentRow();
    QTest::keyClick(f->list3, Qt::Key_Down);
    const int chosen = f->list3->currentRow();
    ASSERT_GE(chosen, first);
    EXPECT_EQ(f->TXTUSER->text(), f->list3->item(chosen)->text());
    f->TXTUSER->clear();
    QTest::keyClick(f->list3, Qt::Key_Return);
    EXPECT_EQ(f->TXTUSER->text(), f->list3->item(chosen)->text());
}
