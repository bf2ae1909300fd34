// The older edition's two settings editors on its own settings row: the configuration editor
// and the service panel show and save only the columns the older row has, and either editor,
// in either program, refuses a settings row of the other edition's layout with nothing saved.
#include "support/DeskTest.h"
#include "support/Retype.h"

#include "common/FormNames.h"
#include "config/FRM_CONFO.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "data/Users.h"
#include "service/FRMSADM.h"
#include "service/ServiceStore.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace kesta::test {
namespace {

// Prompts are matched by their text, so the spelling here has to stay the same as the program's.
const QString kSavedText = QStringLiteral("DATA UPDATED SUCESSFULLY");

// Common ground for both settings editors: a user type and access code that let them open, helpers
// that open and close the forms, and readers for the stored RPTSS row.
class SettingsEditors : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        G().LOGIN_USER_TYPE = users::SUADM;
        // The code has to be stored before a panel opens; the asker below and the typing in
        // openPanel give this same text.
        ASSERT_TRUE(service::setAccessCode(QStringLiteral("s3rvice!")));
        FRMSADM::setCodeAsker([](const QString&) { return QStringLiteral("s3rvice!"); });
    }
    void TearDown() override
    {
        // The asker is set on the class, not on one form, so it would outlive this test unless
        // cleared.
        FRMSADM::setCodeAsker({});
        DeskTest::TearDown();
    }
    FRM_CONFO* openConfig()
    {
        auto* f = qobject_cast<FRM_CONFO*>(Forms().show(forms::FRM_CONFO));
        EXPECT_NE(f, nullptr);
        if (f)
            showActive(f);
        return f;
    }
    // The panel, opened and, in the older edition, given the code in its PASSWORD box.
    FRMSADM* openPanel()
    {
        auto* f = qobject_cast<FRMSADM*>(Forms().show(forms::FRMSADM));
        EXPECT_NE(f, nullptr);
        if (f)
            showActive(f);
        // TXTPASS can be null, and then the code is left to the asker installed in SetUp.
        if (f && f->TXTPASS) {
            f->TXTPASS->setFocus();
            typeKeys(QStringLiteral("s3rvice!"));
            pressKey(Qt::Key_Return);
        }
        return f;
    }
    void closeAll()
    {
        for (const QString& n : {forms::FRM_CONFO, forms::FRMSADM})
            if (Forms().isLoaded(n))
                Forms().unload(n);
        // Unloaded forms are deleted later, so the pending deletions are run here and the next
        // open builds a new form.
        flushDeletes();
    }
    QString rowText(const QString& column)
    {
        // The parameter hides the inherited column() helper, hence this->. A table without rows
        // gives an empty string.
        const QStringList v = this->column(QStringLiteral("SELECT \"%1\" FROM RPTSS").arg(column));
        return v.value(0);
    }
    // Flattens the row into text for before-and-after comparison; nulls get their own mark so that
    // a null turned into an empty string counts as a change.
    QStringList wholeRow()
    {
        QStringList out;
        QSqlQuery q = db::exec(programDb(), QStringLiteral("SELECT * FROM RPTSS"));
        while (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                out << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
        return out;
    }
};

class OlderSettingsEditors : public SettingsEditors {
protected:
    Edition edition() const override { return Edition::Sms; }
};

const QStringList kNewerOnly{"D_BLD_SCH", "D_CROM_FL", "D_EDFM",   "D_EGFR",
                             "D_HB_CNVF", "D_HB_P",    "D_H_CHW", "D_TOP_CHW"};

TEST_F(OlderSettingsEditors, TheConfigurationEditorShowsAndSavesTheOlderRow)
{
    // Starting from 0 makes the 1 saved below a real change.
    setSetting(QStringLiteral("D_LN4_SHOW"), 0);
    FRM_CONFO* f = openConfig();
    ASSERT_NE(f, nullptr);
    // No box stands for a column the older row lacks.
    const QList<config::Field> fields = config::fields(Edition::Sms);
    for (const config::Field& field : fields)
        EXPECT_FALSE(kNewerOnly.contains(field.column, Qt::CaseInsensitive)) << field.box.toStdString();
    EXPECT_EQ(f->box(QStringLiteral("TXT_HB_P")), nullptr);

    retypeBox(f->box(QStringLiteral("TXT_LINE_4")), QStringLiteral("1"));
    prompts.expect(kSavedText);
    QTest::mouseClick(f->Command7, Qt::LeftButton);
    prompts.verifyDone();
    EXPECT_EQ(rowText(QStringLiteral("D_LN4_SHOW")), QStringLiteral("1"));
    // A save has to reach the settings in memory as well as the row, since the running program
    // reads S().
    EXPECT_EQ(S().G_D_LN4_SHOW, 1);

    closeAll();
    f = openConfig();
    EXPECT_EQ(f->box(QStringLiteral("TXT_LINE_4"))->text(), QStringLiteral("1"));
}

TEST_F(OlderSettingsEditors, TheServicePanelShowsAndSavesTheOlderRow)
{
    FRMSADM* f = openPanel();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->unlocked());
    EXPECT_EQ(f->box(QStringLiteral("TXTEDFM")), nullptr);
    EXPECT_EQ(f->box(QStringLiteral("TXT_CROM")), nullptr);
    // The exact count catches a box added or lost that the two name checks above would miss.
    EXPECT_EQ(f->boxes.size(), 20);

    retypeBox(f->box(QStringLiteral("TXT_OD_SLIP")), QStringLiteral("1"));
    // The trailing blank is deliberate: it must survive the save and the reload untrimmed.
    retypeBox(f->box(QStringLiteral("TXT_SENDER")), QStringLiteral("KESLAB "));
    prompts.expect(kSavedText);
    QTest::mouseClick(f->Command7, Qt::LeftButton);
    prompts.verifyDone();
    // One box stands for three columns, so a single 1 typed in TXT_OD_SLIP has to arrive in all of
    // them.
    for (const char* c : {"D_SLREG_OD_SU", "D_SLREG_OD_D", "D_SLREG_OD_IT"})
        EXPECT_EQ(rowText(QString::fromLatin1(c)), QStringLiteral("1")) << c;
    EXPECT_EQ(rowText(QStringLiteral("DMSDR")), QStringLiteral("KESLAB "));

    closeAll();
    f = openPanel();
    EXPECT_EQ(f->box(QStringLiteral("TXT_SENDER"))->text(), QStringLiteral("KESLAB "));
    EXPECT_EQ(f->box(QStringLiteral("TXT_OD_SLIP"))->text(), QStringLiteral("1"));
}

// Each program on a settings row laid out for the other one.
struct RowCase {
    // The edition the program runs as, the statement that gives RPTSS the other edition's layout,
    // and the refusal expected.
    Edition program;
    const char* alter;
    const char* message;
};

class SettingsOtherLayout : public SettingsEditors, public ::testing::WithParamInterface<RowCase> {
protected:
    Edition edition() const override { return GetParam().program; }
};

TEST_P(SettingsOtherLayout, BothEditorsRefuseWithNothingSavedOrSet)
{
    setSetting(QStringLiteral("D_LN4_SHOW"), 0);
    sql(QString::fromLatin1(GetParam().alter));
    // Taken after the ALTER, so the changed set of columns is in both snapshots and only a write
    // by an editor can make them differ.
    const QStringList before = wholeRow();
    const QString message = QString::fromLatin1(GetParam().message);

    FRM_CONFO* c = openConfig();
    ASSERT_NE(c, nullptr);
    retypeBox(c->box(QStringLiteral("TXT_LINE_4")), QStringLiteral("1"));
    prompts.expect(message);
    QTest::mouseClick(c->Command7, Qt::LeftButton);
    prompts.verifyDone();
    // The refusal must come before the value in memory is touched, or the program would run on a
    // setting that was never stored.
    EXPECT_EQ(S().G_D_LN4_SHOW, 0);
    EXPECT_EQ(wholeRow(), before);
    // The keyboard is back in a box of the form, where Esc asks to leave.
    EXPECT_EQ(QApplication::focusWidget(), c->box(QStringLiteral("TXT_LINE_4")));
    closeAll();

    FRMSADM* p = openPanel();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->unlocked());
    retypeBox(p->box(QStringLiteral("TXT_BG")), QStringLiteral("1"));
    // The panel puts its own prefix before the message that the configuration editor shows bare.
    prompts.expect(QStringLiteral("DATA NOT UPDATED: ") + message);
    QTest::mouseClick(p->Command7, Qt::LeftButton);
    prompts.verifyDone();
    EXPECT_EQ(wholeRow(), before);
}

// One column decides each case: D_HB_P, which the older row lacks, makes it count as newer, and a
// newer row without D_EGFR counts as older.
INSTANTIATE_TEST_SUITE_P(
    Editions, SettingsOtherLayout,
    ::testing::Values(
        RowCase{Edition::Sms, "ALTER TABLE RPTSS ADD COLUMN D_HB_P INTEGER",
                "THIS DATA FILE IS LAID OUT FOR THE NEWER EDITION, kesta_barcode (TABLE RPTSS): NOTHING WAS CHANGED"},
        RowCase{Edition::Barcode, "ALTER TABLE RPTSS DROP COLUMN D_EGFR",
                "THIS DATA FILE IS LAID OUT FOR THE OLDER EDITION, kesta_sms (TABLE RPTSS): NOTHING WAS CHANGED"}));

}  // namespace
}  // namespace kesta::test
