// The descriptive-test launcher's type-ahead continues the text its box shows: a test name
// left by another form (a bill loaded, a test opened before) never swallows the first key.
#include "reports/FRMRP_D.h"
#include "support/DeskTest.h"

#include "common/Globals.h"

#include <QLineEdit>
#include <QListWidget>

using namespace kesta;
using namespace kesta::test;

namespace {

const QStringList kTargets{"FRMGN", "FRMHIST", "FRMBILL", "FRMUT", "FRMI", "FRMTEJ", "FRMDR", "FRMRP"};

class LauncherTypedName : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        standIns(kTargets, VbForm::Kind::MdiChild);
        Forms().add(FRMRP_D::Name, [] { return new FRMRP_D; });
        for (const auto& [code, key, name] : {std::tuple{1, "H", "HISTOPATH"}, {2, "W", "WIDAL"}}) {
            sql(QStringLiteral("INSERT INTO TNMK (T_CODE, AKEY, TEST_NAME, RPT_TYPE) VALUES (?, ?, ?, ?)"),
                {code, QString::fromLatin1(key), QString::fromLatin1(name), QStringLiteral("Descriptive")});
        }
        sql(QStringLiteral("INSERT INTO TSDT (TEST_NAME, T_CODE, RPT_TYPE, TS_TYPE) VALUES ('WIDAL', 1, "
                           "'Descriptive', 'Single')"));
    }
    void TearDown() override
    {
        G().CUR_TEST_NAME.clear();
        DeskTest::TearDown();
    }
    FRMRP_D* open()
    {
        auto* f = qobject_cast<FRMRP_D*>(Forms().show(FRMRP_D::Name));
        EXPECT_NE(f, nullptr);
        if (f)
            showActive(f);
        return f;
    }
};

}  // namespace

TEST_F(LauncherTypedName, TheFirstKeyStartsTheSearchWhateverTestWasOpenBefore)
{
    G().CUR_TEST_NAME = QStringLiteral("LIPID PROFILE");  // the last report's test
    FRMRP_D* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Text1->text(), QString());
    f->Text1->setFocus();
    typeKeys(QStringLiteral("w"));
    EXPECT_EQ(f->Text1->text(), QStringLiteral("w"));
    EXPECT_EQ(f->List1->currentRow(), 1);
    EXPECT_EQ(G().CUR_TEST_NAME, QStringLiteral("w"));
    typeKeys(QStringLiteral("-"));
    EXPECT_EQ(f->Text1->text(), QStringLiteral("w-"));

    // A test chosen with Enter (the launcher stays open): typing on in the box continues the
    // box's text, not the chosen test's name.
    f->List1->setFocus();
    pressKey(Qt::Key_Return);
    EXPECT_EQ(G().CUR_TEST_NAME, QStringLiteral("WIDAL"));
    EXPECT_TRUE(Forms().isLoaded(QStringLiteral("FRMGN")));
    showActive(f);
    f->Text1->setFocus();
    typeKeys(QStringLiteral("w"));
    EXPECT_EQ(f->Text1->text(), QStringLiteral("w-w"));
    EXPECT_EQ(f->List1->currentRow(), 1);
    EXPECT_EQ(G().CUR_TEST_NAME, QStringLiteral("w-w"));
}
