// The report medium the configuration keeps apart from the in-memory one: what a print-time
// answer chooses for the moment never becomes the lab's setting through the editor, and the
// editor lays out its boxes as each edition's form does.
#include "reports/load_fixture.h"
#include "../platform/report/ReportTestSupport.h"
#include "support/Retype.h"
#include "support/TestServer.h"

#include "common/FormNames.h"
#include "config/ConfigFields.h"
#include "config/FRM_CONFO.h"
#include "data/Bootstrap.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "data/Users.h"
#include "platform/forms/Twips.h"
#include "reports/FRMRP.h"
#include "reports/general/FRMGN.h"
#include "reports/printlayout/PrintChoice.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace kesta::test {
namespace {

const QString kSavedText = QStringLiteral("DATA UPDATED SUCESSFULLY");

class ReportMedium : public ReportLoadFixture, public ::testing::WithParamInterface<Edition> {
protected:
    Edition edition() const override { return GetParam(); }
    void SetUp() override
    {
        ReportLoadFixture::SetUp();
        G().LOGIN_USER_TYPE = users::SUADM;
    }
    FRM_CONFO* openConfig()
    {
        auto* f = qobject_cast<FRM_CONFO*>(Forms().show(forms::FRM_CONFO));
        EXPECT_NE(f, nullptr);
        if (f)
            showActive(f);
        return f;
    }
    void closeConfig()
    {
        Forms().unload(forms::FRM_CONFO);
        flushDeletes();
    }
    QStringList kept() { return column(QStringLiteral("SELECT RPT_TYPE FROM COMPD")); }
    QStringList rowMedium() { return column(QStringLiteral("SELECT D_RPT_TY FROM RPTSS")); }
    // The report desk on a bill with dues: the print asks its questions and then stops at the
    // dues, which is all that is needed of it here.
    void answerHeaderQuestionOnTheReportDesk(bool withHeader)
    {
        setSetting(QStringLiteral("D_RPT_TY_RNTM"), 1);
        setSetting(QStringLiteral("D_BL_CL"), 0);
        setSetting(QStringLiteral("D_DUE_RPT"), 0);
        // The template line without a report name, which the older test table lacks.
        sql(QStringLiteral("INSERT INTO TSDT (TEST_NAME, DESCRIPTION, TEST_V, NORMAL_R, T_TYPE, T_CODE, f_type, "
                           "S_TYPE, TS_CODE, GS_CODE, PRICE, TS_TYPE, TEST_GROUP_CODE, DMETHOD) "
                           "VALUES ('CBC', 'HAEMOGLOBIN', ' ', '12 - 16', ' ', 1, 'g/dl', 'N', '5', ' ', 0, "
                           "'Single', 1, ' ')"));
        addSale({.billNo = 4, .ref = "17", .sl = 1, .item = "CBC", .tsCode = "5", .name = "ROHAN DAS",
                 .title = "Mr. ", .sex = "Yrs./M", .due = 150});
        FRMRP* f = openReportDeskOnBill("05/03/2024", "17");
        ASSERT_NE(f, nullptr);
        f->BILL_DUE = 15000;
        f->Command6->click();
        ASSERT_TRUE(f->Frame1->isVisible());
        for (int i = 0; i < f->RLIST->count(); ++i)
            f->RLIST->item(i)->setSelected(true);
        prompts.answer(reports::kPrintWithHeader, withHeader);
        prompts.expect(QStringLiteral("YOUR REPORT IS PENDING CLEAR DUES  Rs./ 150"));
        f->CMDOK->click();
        prompts.verifyDone();
        Forms().unload(FRMRP::Name);
        flushDeletes();
    }
};

// The lab prints on letterhead paper (1). One print answers "PRINT WITH HEADER" with Yes, which
// puts plain paper (0) in force for the moment; an UPDATE of an unrelated setting afterwards
// must store the lab's medium, not the moment's.
TEST_P(ReportMedium, APrintTimeAnswerIsNotStoredByALaterUpdate)
{
    setSetting(QStringLiteral("D_RPT_TY"), 1);
    answerHeaderQuestionOnTheReportDesk(true);
    ASSERT_EQ(S().G_D_RPT_TY, 0);

    FRM_CONFO* f = openConfig();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->box(QStringLiteral("TXT_RPT"))->text(), QStringLiteral("1"));
    EXPECT_EQ(f->box(QStringLiteral("TXT_PRINT_PLAIN"))->text(), QStringLiteral("1"));
    EXPECT_EQ(S().G_D_RPT_TY, 1);  // from the moment the editor opens, reports print as kept
    retypeBox(f->box(QStringLiteral("TXT_TP_M")), QStringLiteral("250"));
    prompts.expect(kSavedText);
    QTest::mouseClick(f->Command7, Qt::LeftButton);
    prompts.verifyDone();
    EXPECT_EQ(rowMedium(), QStringList{"1"});
    EXPECT_EQ(kept(), QStringList{"1"});
    EXPECT_EQ(S().G_DTPM, 250);

    // A medium typed into the editor is the one stored, in both places, and reopened.
    retypeBox(f->box(QStringLiteral("TXT_RPT")), QStringLiteral("0"));
    prompts.expect(kSavedText);
    QTest::mouseClick(f->Command7, Qt::LeftButton);
    prompts.verifyDone();
    EXPECT_EQ(rowMedium(), QStringList{"0"});
    EXPECT_EQ(kept(), QStringList{"0"});
    EXPECT_EQ(S().G_D_RPT_TY, 0);
    EXPECT_EQ(f->box(QStringLiteral("TXT_PRINT_PLAIN"))->text(), QStringLiteral("0"));
    closeConfig();
    S().G_D_RPT_TY = 1;  // the main screen's paper option, say
    f = openConfig();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->box(QStringLiteral("TXT_RPT"))->text(), QStringLiteral("0"));
}

// What the editor shows and puts in force, by what the kept row holds.
TEST_P(ReportMedium, TheEditorShowsTheKeptMediumAndKeepsTheOneInForceWithoutIt)
{
    struct Case {
        const char* name;
        const char* keptSql;  // run on COMPD before the load
        int settingsRow;      // D_RPT_TY of the settings row
        int inForce;          // in memory before the load
        const char* shown;    // both boxes, and in memory after
    };
    const Case cases[] = {
        {"kept 1, settings row 0", "UPDATE COMPD SET RPT_TYPE = 1", 0, 0, "1"},
        {"kept 0, chosen 1 for the moment", "UPDATE COMPD SET RPT_TYPE = 0", 1, 1, "0"},
        {"no kept row: the medium in force", "DELETE FROM COMPD", 0, 1, "1"},
        {"kept Null: the medium in force", "UPDATE COMPD SET RPT_TYPE = NULL", 0, 1, "1"},
        {"kept out of range: the medium in force", "UPDATE COMPD SET RPT_TYPE = 40000", 0, 1, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sql(QStringLiteral("DELETE FROM COMPD"));
        sql(QStringLiteral("INSERT INTO COMPD (RPT_TYPE) VALUES (0)"));
        sql(QString::fromLatin1(c.keptSql));
        sql(QStringLiteral("UPDATE RPTSS SET D_RPT_TY = ?"), {c.settingsRow});
        S().G_D_RPT_TY = int16_t(c.inForce);
        const QHash<QString, QString> boxes = config::loadBoxes(programDb(), edition(), S());
        EXPECT_EQ(boxes.value(QStringLiteral("TXT_RPT")), QLatin1String(c.shown));
        EXPECT_EQ(boxes.value(QStringLiteral("TXT_PRINT_PLAIN")), QLatin1String(c.shown));
        EXPECT_EQ(QString::number(S().G_D_RPT_TY), QLatin1String(c.shown));
    }
}

// The save writes the medium into both tables or into neither.
TEST_P(ReportMedium, TheSaveWritesTheKeptMediumWithTheSettingsRowOrNothing)
{
    setSetting(QStringLiteral("D_RPT_TY"), 1);
    QHash<QString, QString> texts = config::loadBoxes(programDb(), edition(), S());
    texts[QStringLiteral("TXT_RPT")] = QStringLiteral("0");
    texts[QStringLiteral("TXT_PRINT_PLAIN")] = QStringLiteral("1");  // repeats the medium, never saved
    texts[QStringLiteral("TXT_TP_M")] = QStringLiteral("321");

    refuseRows(programDb(), QStringLiteral("refuse"), QStringLiteral("UPDATE"), QStringLiteral("COMPD"), {},
               QStringLiteral("read-only table"));
    const config::SaveResult refused = config::saveBoxes(programDb(), edition(), texts, users::SUADM, S());
    EXPECT_EQ(refused.status, config::SaveResult::Status::Failed);
    EXPECT_TRUE(refused.message.contains(QStringLiteral("read-only table"))) << refused.message.toStdString();
    EXPECT_EQ(rowMedium(), QStringList{"1"});
    EXPECT_EQ(kept(), QStringList{"1"});
    EXPECT_NE(S().G_DTPM, 321);
    EXPECT_EQ(S().G_D_RPT_TY, 1);
    sql(db::engineOf(programDb()) == db::Engine::Sqlite ? QStringLiteral("DROP TRIGGER refuse")
                                                        : QStringLiteral("DROP TRIGGER refuse ON COMPD"));

    // A file whose kept row went missing gets it back with the saved medium.
    sql(QStringLiteral("DELETE FROM COMPD"));
    const config::SaveResult saved = config::saveBoxes(programDb(), edition(), texts, users::SUADM, S());
    ASSERT_TRUE(saved.ok()) << saved.message.toStdString();
    EXPECT_EQ(rowMedium(), QStringList{"0"});
    EXPECT_EQ(kept(), QStringList{"0"});
    EXPECT_EQ(S().G_D_RPT_TY, 0);
}

// A new folder starts with one kept row holding the settings row's medium; a file made before
// the medium had a table of its own gets the row at its next start, with the medium it used.
TEST_P(ReportMedium, EveryStartLeavesOneKeptRowWithTheSettingsRowsMedium)
{
    EXPECT_EQ(kept(), rowMedium());
    EXPECT_EQ(kept().size(), 1);

    // A desks' account that may not make tables leaves a missing table to the owner's
    // preparing: there the older file is one whose table is still empty.
    if (serverUnderTest() && serverOwner())
        sql(QStringLiteral("DELETE FROM COMPD"));
    else
        sql(QStringLiteral("DROP TABLE COMPD"));
    sql(QStringLiteral("UPDATE RPTSS SET D_RPT_TY = 1"));
    QString error;
    ASSERT_TRUE(ensureProgramDatabase(edition(), &error)) << error.toStdString();
    EXPECT_EQ(kept(), QStringList{"1"});

    // A second start adds nothing; an emptied table gets its row again.
    ASSERT_TRUE(ensureProgramDatabase(edition(), &error)) << error.toStdString();
    EXPECT_EQ(kept(), QStringList{"1"});
    sql(QStringLiteral("DELETE FROM COMPD"));
    sql(QStringLiteral("UPDATE RPTSS SET D_RPT_TY = 0"));
    ASSERT_TRUE(ensureProgramDatabase(edition(), &error)) << error.toStdString();
    EXPECT_EQ(kept(), QStringList{"0"});
}

// The boxes and captions that stand differently on the two editions' forms, in twips.
TEST_P(ReportMedium, TheFormLaysOutItsFooterAndChooseWindowBoxesAsItsEditionDoes)
{
    struct Place {
        const char* control;  // a box, or "caption of" a box
        int left, top, width, height;
    };
    const bool older = edition() == Edition::Sms;
    const QList<Place> places =
        older ? QList<Place>{{"TXT_FT_ST1", 6000, 8970, 8175, 375},
                             {"TXT_FT_ST2", 6000, 9390, 8175, 375},
                             {"TXT_FT_ST3", 6000, 9810, 8175, 375},
                             {"TXT_LEFT_CHW", 15600, 9480, 1095, 375},
                             {"caption of TXT_LEFT_CHW", 15240, 8880, 1815, 735}}
              : QList<Place>{{"TXT_FT_ST1", 6000, 8970, 3255, 375},
                             {"TXT_FT_ST2", 6000, 9390, 3255, 375},
                             {"TXT_FT_ST3", 6000, 9810, 3255, 375},
                             {"TXT_LEFT_CHW", 11160, 9000, 855, 375}};
    FRM_CONFO* f = openConfig();
    ASSERT_NE(f, nullptr);
    for (const Place& p : places) {
        SCOPED_TRACE(p.control);
        QString name = QString::fromLatin1(p.control);
        const bool caption = name.startsWith(QLatin1String("caption of "));
        name.remove(QStringLiteral("caption of "));
        QWidget* box = f->box(name);
        ASSERT_NE(box, nullptr);
        QWidget* w = box;
        if (caption) {
            w = nullptr;
            for (QLabel* l : f->findChildren<QLabel*>())
                if (l->buddy() == box)
                    w = l;
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(static_cast<QLabel*>(w)->text(), QStringLiteral("LEFT  CHOOSE WINDOW"));
        }
        EXPECT_EQ(w->geometry(), QRect(tw(p.left), tw(p.top), tw(p.width), tw(p.height)));
    }
    // The older form has none of the boxes whose place its footer and choose-window box take.
    for (const char* absent : {"TXT_TOP_CHW", "TXT_H_CHW", "TXT_HB_P", "TXT_HB_CNVF", "TXT_EGFR", "TXT_BLD_SCH"})
        EXPECT_EQ(f->box(QLatin1String(absent)) == nullptr, older) << absent;
}

// The general report prints on the kept medium, whatever a print before it chose.
class GeneralReportMedium : public ReportLoadFixture {
protected:
    void SetUp() override
    {
        ReportLoadFixture::SetUp();
        Forms().add(forms::FRMGN, [] { return new FRMGN; });
        standIns({QStringLiteral("FRMI")}, VbForm::Kind::MdiChild);
        sql(QStringLiteral("INSERT INTO TNMK (T_CODE, AKEY, TEST_NAME, DV, PV, RPT_TYPE) VALUES (7, 'G', 'GENERAL', "
                           "'GENERAL EXAMINATION', 'GENERAL', 'Descriptive')"));
        addTemplate({.test = "GENERAL", .tCode = 1, .description = "Colour", .value = "Pale yellow"});
        addSale({.billNo = 11, .date = {2024, 3, 5}, .ref = "5", .item = "GENERAL", .tCode = "7",
                 .name = "RAVI KUMAR", .title = "Mr. ", .age = "45", .sex = "Yrs./M"});
        setSetting(QStringLiteral("D_DUE_RPT"), 1);
        setSetting(QStringLiteral("D_COMP_NAME"), QStringLiteral("CITY DIAGNOSTIC LAB"));
        G().CUR_TEST_NAME = QStringLiteral("GENERAL");
    }
    void TearDown() override
    {
        Forms().unload(forms::FRMGN);
        flushDeletes();
        ReportLoadFixture::TearDown();
    }
};

TEST_F(GeneralReportMedium, PrintsOnTheKeptMediumNotOnOneChosenForAnEarlierPrint)
{
    if (!reporttest::haveTool("pdftotext"))
        GTEST_SKIP() << "pdftotext is not installed";
    struct Case {
        const char* name;
        int kept;         // the configuration's medium
        int forTheMoment; // what a print-time answer left in force
        bool heading;     // the lab's heading printed (plain paper)
    };
    for (const Case& c : {Case{"letterhead kept, plain chosen before", 1, 0, false},
                          Case{"plain kept, letterhead chosen before", 0, 1, true}}) {
        SCOPED_TRACE(c.name);
        setSetting(QStringLiteral("D_RPT_TY"), c.kept);
        S().G_D_RPT_TY = int16_t(c.forTheMoment);
        auto* f = qobject_cast<FRMGN*>(Forms().show(forms::FRMGN));
        ASSERT_NE(f, nullptr);
        showActive(f);
        ASSERT_TRUE(f->openOnBill(QStringLiteral("5"), QDate(2024, 3, 5)));
        const QString pdf = home.filePath(QStringLiteral("general-%1.pdf").arg(c.kept));
        f->pdfOutput = pdf;
        f->Command1_Click();
        ASSERT_TRUE(QFileInfo::exists(pdf));
        const QString text = reporttest::pdfText(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("RAVI KUMAR"))) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("CITY DIAGNOSTIC LAB")), c.heading) << text.toStdString();
        EXPECT_EQ(S().G_D_RPT_TY, c.kept);
        Forms().unload(forms::FRMGN);
        flushDeletes();
    }
}

INSTANTIATE_TEST_SUITE_P(BothEditions, ReportMedium, ::testing::Values(Edition::Barcode, Edition::Sms),
                         [](const auto& info) {
                             return info.param == Edition::Sms ? std::string("Older") : std::string("Newer");
                         });

}  // namespace
}  // namespace kesta::test
