#include "support/DeskTest.h"

#include "common/Globals.h"
#include "shell/Form1.h"

#include <QLabel>
#include <QListWidget>

using namespace kesta;
using namespace kesta::test;

// The older quick menu of the report desk: its tests by access key and name, opened by Enter
// or by the key, with a few names that lead elsewhere.
class QuickMenu : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        Forms().add(Form1::Name, [] { return new Form1; });
        standIns({QStringLiteral("FRMRP"), QStringLiteral("FRMHIST"), QStringLiteral("FRMGN"),
                  QStringLiteral("FRMUT"), QStringLiteral("FRMMAIN")});
        // Added out of code order on purpose, so the list can only match if the menu sorts by
        // code. Codes 1, 2, 3, 4, 6 and 7 fill rows 0 to 5; code 5 has no key and takes no row.
        addTest(4, QStringLiteral("G"), QStringLiteral("GENERAL"));
        addTest(1, QStringLiteral("C"), QStringLiteral("CBC"));
        addTest(2, QStringLiteral("H"), QStringLiteral("HISTOPATH"));
        addTest(3, QStringLiteral("c"), QStringLiteral("CRP"));          // the key of an earlier test
        addTest(5, QVariant(), QStringLiteral("NO KEY"));                 // no key: not listed
        addTest(6, QStringLiteral("U"), QStringLiteral("UTILITY"));
        addTest(7, QStringLiteral("X"), QStringLiteral("EXIT"));
        G().LOGIN_USER_TYPE = QStringLiteral("ADM");
    }
    Form1* open()
    {
        Forms().show(QStringLiteral("FRMMAIN"));
        auto* f = qobject_cast<Form1*>(Forms().show(Form1::Name));
        EXPECT_NE(f, nullptr);
        showActive(f);
        return f;
    }
    QStringList entries(Form1* f)
    {
        QStringList t;
        for (int i = 0; i < f->List1->count(); ++i)
            t << f->List1->item(i)->text();
        return t;
    }
    // Names come back in the order of this array, not in the order of opening, so expected lists
    // must follow it: Form1, the opened form, then FRMMAIN.
    QStringList loaded() const
    {
        QStringList l;
        for (const char* n : {"Form1", "FRMRP", "FRMHIST", "FRMGN", "FRMUT", "FRMMAIN"})
            if (Forms().isLoaded(QString::fromLatin1(n)))
                l << QString::fromLatin1(n);
        return l;
    }
};

TEST_F(QuickMenu, ListsTheTestsInCodeOrderWithTheFirstSelected)
{
    Form1* f = open();
    EXPECT_EQ(entries(f), (QStringList{"C-CBC", "H-HISTOPATH", "c-CRP", "G-GENERAL", "U-UTILITY", "X-EXIT"}));
    EXPECT_EQ(f->List1->currentRow(), 0);
    EXPECT_EQ(f->Label1->text(), QStringLiteral("TEST NAME"));
}

TEST_F(QuickMenu, EnterOpensTheTestsReportFormAndKeepsTheMenu)
{
    struct Case {
        int row;
        const char* form;
    };
    for (const Case& c : {Case{0, "FRMRP"}, Case{1, "FRMHIST"}, Case{3, "FRMGN"}, Case{4, "FRMUT"}}) {
        Form1* f = open();
        f->List1->setCurrentRow(c.row);
        pressEnter(f->List1);
        flushDeletes();
        // Drops the one-letter key and the hyphen: "C-CBC" gives "CBC".
        const QString name = f->List1->item(c.row)->text().mid(2);
        EXPECT_EQ(G().CUR_TEST_NAME, name) << c.form;
        EXPECT_EQ(loaded(), (QStringList{"Form1", QString::fromLatin1(c.form), "FRMMAIN"})) << c.form;
        // The menu stays loaded between rounds, but the opened form must go, or the next round's
        // list would hold one name too many.
        Forms().unload(QString::fromLatin1(c.form));
        flushDeletes();
    }
}

TEST_F(QuickMenu, AnAccessKeyClosesTheMenuAndOpensItsTest)
{
    struct Case {
        const char* key;
        const char* name;
        const char* form;
    };
    // Letter case is ignored and the first entry is never matched by its key: "C" passes CBC
    // and takes CRP. A key nothing else has opens the report form on the first test, as do Esc
    // and Backspace.
    for (const Case& c : {Case{"g", "GENERAL", "FRMGN"}, Case{"H", "HISTOPATH", "FRMHIST"},
                          Case{"C", "CRP", "FRMRP"}, Case{"z", "CBC", "FRMRP"}, Case{"\x1b", "CBC", "FRMRP"},
                          Case{"\b", "CBC", "FRMRP"}}) {
        Form1* f = open();
        const QString key = QString::fromLatin1(c.key);
        // The "\x1b" and "\b" in the table only mark these two cases; the keys themselves are sent
        // by key code, and the other entries are typed as text.
        if (key == QLatin1String("\x1b"))
            QTest::keyClick(f->List1, Qt::Key_Escape);
        else if (key == QLatin1String("\b"))
            QTest::keyClick(f->List1, Qt::Key_Backspace);
        else
            QTest::keyClicks(f->List1, key);
        flushDeletes();
        EXPECT_EQ(G().CUR_TEST_NAME, QString::fromLatin1(c.name)) << c.key;
        EXPECT_EQ(loaded(), (QStringList{QString::fromLatin1(c.form), "FRMMAIN"})) << c.key;
        Forms().unload(QString::fromLatin1(c.form));
        flushDeletes();
    }
}

TEST_F(QuickMenu, ExitEndsTheProgramByEnterOrByItsKey)
{
    Form1* f = open();
    // Row 5 is "X-EXIT". The empty list expected afterwards means that FRMMAIN closes along with
    // the menu.
    f->List1->setCurrentRow(5);
    pressEnter(f->List1);
    flushDeletes();
    EXPECT_EQ(loaded(), QStringList());

    // Both forms are opened afresh after the first exit. The lower-case "x" must then find the
    // entry whose key is "X".
    f = open();
    QTest::keyClicks(f->List1, QStringLiteral("x"));
    flushDeletes();
    EXPECT_EQ(loaded(), QStringList());
}
