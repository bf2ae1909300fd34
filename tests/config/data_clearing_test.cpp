// Data clearing: what each choice removes and what it leaves, in one transaction.
#include "support/DeskTest.h"
#include "support/TestServer.h"

#include "common/FormNames.h"
#include "config/DataClearing.h"
#include "config/FRMCLEAN.h"
#include "data/Database.h"
#include "data/Users.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>

namespace kesta::test {
namespace {

// Every helper below walks this list: fill() empties the tables, counts() and full() are keyed by
// it, and the first test sums removed rows over it. A name added here is expected to hold one row
// unless full() says otherwise, so fill() must insert that row too.
const QStringList kTables{"DNMK",   "SALES", "DSALE", "RECEIVE", "PER_DT", "DNOTE_PER", "PERG_DT", "PERH_DT", "PUR",
                          "DPUR",   "SCHEEMR", "RMOUT", "UNM",   "frmu",   "TMGP",      "RPTSS"};

// Tests compare counts() after a clearing with full(), the row counts that fill() lays down. The
// three must change together: a row added in fill() without its number in full() breaks every
// comparison of the two.
class DataClearing : public DeskTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the lines after it need the program's database and
        // globals. The supervisor type matters to the form tests, while the direct calls of
        // clearData() pass a user type themselves.
        DeskTest::SetUp();
        G().LOGIN_USER_TYPE = users::SADM;
        fill();
    }
    // The same rows in every table of the fixture, whatever an earlier clearing left.
    void fill()
    {
        // Emptying before inserting lets fill() run again and again within one test without rows
        // piling up. RPTSS is left out of both steps, so the single row that full() counts there
        // is the one already present after the base set-up.
        for (const QString& t : kTables)
            if (t != QLatin1String("RPTSS"))
                sql(QStringLiteral("DELETE FROM \"%1\"").arg(t));
        sql("INSERT INTO DNMK (DR_NAME, SN) VALUES ('DR A', '1'), ('DR B', '2')");
        // Bills 1 and 2 in January 2024 (the last day included), bill 3 on the first of
        // February; every receipt is collected in March.
        const QList<QPair<int, QString>> bills{{1, "2024-01-01"}, {2, "2024-01-31"}, {3, "2024-02-01"}};
        for (const auto& [no, day] : bills) {
            sql("INSERT INTO SALES (BILL_NO, BILL_DT) VALUES (?, ?)", {no, day});
            sql("INSERT INTO DSALE (BILL_NO, BILL_DT) VALUES (?, ?)", {no, day});
            // The March date lies outside every bill's month on purpose. A January clearing that
            // went by the day of collection would leave all three receipts, whereas the expected
            // count of 1 shows that receipts follow their bill.
            sql("INSERT INTO RECEIVE (DREC_NO, REC_DT) VALUES (?, '2024-03-10')", {no});
            // Here the report day equals the bill's day, so this fixture alone cannot tell which
            // of the two a clearing goes by. ReportsByDateGoByTheirReportDay sets them apart.
            sql("INSERT INTO PER_DT (BILL_NO, REC_DT) VALUES (?, ?)", {no, day});
            sql("INSERT INTO DNOTE_PER (BILL_NO) VALUES (?)", {no});
            // PERG_DT and PERH_DT get no REC_DT, so a clearing of reports by date finds no day to
            // match in them, while one without dates still removes all three rows of each.
            sql("INSERT INTO PERG_DT (BILL_NO) VALUES (?)", {no});
            sql("INSERT INTO PERH_DT (BILL_NO) VALUES (?)", {no});
        }
        for (const char* t : {"PUR", "DPUR", "RMOUT"})
            sql(QStringLiteral("INSERT INTO %1 (BILL_DT) VALUES ('2024-01-10')").arg(QLatin1String(t)));
        sql("INSERT INTO SCHEEMR (SG_CODE, SG_NAME) VALUES ('1', 'REAGENT')");
        sql("INSERT INTO UNM (UN_NO, UN_NAME) VALUES (1, 'ML')");
        sql("INSERT INTO frmu (item, rm_name) VALUES ('CBC', 'REAGENT')");
        sql("INSERT INTO TMGP (TEST_GROUP) VALUES ('HAEMATOLOGY')");
    }
    QMap<QString, int> counts()
    {
        QMap<QString, int> out;
        for (const QString& t : kTables)
            out[t] = column(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(t)).value(0).toInt();
        return out;
    }
    // Starts from one row in each table and then raises the exceptions: two doctors, and three
    // rows in each table that fill() writes once per bill.
    static QMap<QString, int> full()
    {
        QMap<QString, int> m;
        for (const QString& t : kTables)
            m[t] = 1;
        m["DNMK"] = 2;
        for (const char* t : {"SALES", "DSALE", "RECEIVE", "PER_DT", "DNOTE_PER", "PERG_DT", "PERH_DT"})
            m[t] = 3;
        return m;
    }
};

TEST_F(DataClearing, EachChoiceRemovesItsRowsAndNothingElse)
{
    // The range touches both edges of the fixture: bill 1 stands on its first day, bill 2 on its
    // last, and bill 3 one day past it. An end treated as exclusive would change the counts.
    const QDate jan1(2024, 1, 1), jan31(2024, 1, 31);
    const QStringList billTables{"SALES", "DSALE", "RECEIVE", "PER_DT", "DNOTE_PER", "PERG_DT", "PERH_DT"};
    const QStringList reportTables{"PER_DT", "DNOTE_PER", "PERG_DT", "PERH_DT"};
    struct Case {
        const char* name;
        config::ClearChoice choice;
        config::ClearResult::Status status;
        QMap<QString, int> left;  // rows left where they differ from the full fixture
    };
    auto with = [](std::initializer_list<std::pair<QString, int>> l) {
        QMap<QString, int> m;
        for (const auto& [t, n] : l)
            m[t] = n;
        return m;
    };
    auto each = [](const QStringList& tables, int n) {
        QMap<QString, int> m;
        for (const QString& t : tables)
            m[t] = n;
        return m;
    };
    // The dates default to null QDates, which is what the cases without a date range pass on.
    auto choice = [](bool doctors, bool bills, bool reports, bool stock, bool dateWise, QDate a = {}, QDate b = {}) {
        config::ClearChoice c;
        c.doctors = doctors;
        c.bills = bills;
        c.reports = reports;
        c.stock = stock;
        c.dateWise = dateWise;
        c.first = a;
        c.last = b;
        return c;
    };
    using S = config::ClearResult::Status;
    // The rows each case removes follow from the fixture. All bills take 7 tables of 3 rows, 21 in
    // all; bills of January leave bill 3 in each, so 14 go; all reports take 12, reports of
    // January only 2, and stock 4. Doctors lose both rows even with a date range set, and the two
    // refused cases leave the full fixture.
    const Case cases[] = {
        {"nothing ticked", choice(false, false, false, false, false), S::NothingChosen, {}},
        {"doctors", choice(true, false, false, false, false), S::Cleared, with({{"DNMK", 0}})},
        {"doctors have no date", choice(true, false, false, false, true, jan1, jan31), S::Cleared, with({{"DNMK", 0}})},
        {"all bills", choice(false, true, false, false, false), S::Cleared, each(billTables, 0)},
        {"bills of January, receipts whenever collected", choice(false, true, false, false, true, jan1, jan31),
         S::Cleared, each(billTables, 1)},
        // The narrative reports carry no report day here, so they and the bills' notes stay.
        {"reports of January, bills kept", choice(false, false, true, false, true, jan1, jan31), S::Cleared,
         with({{"PER_DT", 1}})},
        {"all reports", choice(false, false, true, false, false), S::Cleared, each(reportTables, 0)},
        {"stock: units and formulations stay", choice(false, false, false, true, false), S::Cleared,
         with({{"PUR", 0}, {"DPUR", 0}, {"SCHEEMR", 0}, {"RMOUT", 0}})},
        {"reversed range", choice(false, true, true, false, true, jan31, jan1), S::BadRange, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs the whole fixture back, since the case before it may have emptied some
        // of the tables.
        fill();
        QMap<QString, int> expected = full();
        // Only the differing tables are overwritten, so a table missing from the case's map must
        // still hold its full count. That is how removing too much is caught as well as removing
        // too little.
        for (auto it = c.left.cbegin(); it != c.left.cend(); ++it)
            expected[it.key()] = it.value();
        const config::ClearResult got = config::clearData(programDb(), c.choice, users::SADM, edition());
        EXPECT_EQ(got.status, c.status);
        EXPECT_EQ(counts(), expected);
        // The reported total is compared only after a clearing that went through. It has to equal
        // the sum of the differences over the tables, for example 2 for the reports of January.
        if (got.status == S::Cleared) {
            int removed = 0;
            for (const QString& t : kTables)
                removed += full()[t] - expected[t];
            EXPECT_EQ(got.rows, removed);
        }
    }
}

// By date, a saved report goes by the day it was reported, not by its bill's day; a bill's
// note lines go with the last of its saved reports.
TEST_F(DataClearing, ReportsByDateGoByTheirReportDay)
{
    // The fixture's own bills, reports and notes make way for rows whose bill day and report day
    // differ. The other tables keep their rows, which a clearing of reports alone does not count.
    for (const char* t : {"SALES", "PER_DT", "PERG_DT", "PERH_DT", "DNOTE_PER"})
        sql(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(t)));
    struct Saved {
        const char* table;
        int bill;
        const char* reported;
    };
    // Bill 1 of 31 January reported on 1 February; bill 2 of 15 January reported in January
    // and, for its narrative test, in February; bill 3 of 1 February reported that day.
    const QList<QPair<int, QString>> bills{{1, "2024-01-31"}, {2, "2024-01-15"}, {3, "2024-02-01"}};
    // With February chosen, both PER_DT rows of bills 1 and 3 go, and so do the PERG_DT row of
    // bill 2 and the PERH_DT row of bill 3. The row of 29 February checks that the last day is
    // included.
    const Saved saved[] = {{"PER_DT", 1, "2024-02-01"}, {"PER_DT", 2, "2024-01-20"}, {"PERG_DT", 2, "2024-02-02"},
                           {"PERH_DT", 3, "2024-02-01"}, {"PER_DT", 3, "2024-02-29"}};
    for (const auto& [no, day] : bills) {
        sql("INSERT INTO SALES (BILL_NO, BILL_DT) VALUES (?, ?)", {no, day});
        sql("INSERT INTO DNOTE_PER (BILL_NO) VALUES (?)", {no});
    }
    for (const Saved& r : saved)
        sql(QStringLiteral("INSERT INTO %1 (BILL_NO, REC_DT) VALUES (?, ?)").arg(QLatin1String(r.table)),
            {r.bill, QString::fromLatin1(r.reported)});

    config::ClearChoice february;
    february.reports = true;
    february.dateWise = true;
    february.first = QDate(2024, 2, 1);
    february.last = QDate(2024, 2, 29);
    const config::ClearResult got = config::clearData(programDb(), february, users::SADM, edition());
    ASSERT_EQ(got.status, config::ClearResult::Status::Cleared) << got.error.toStdString();
    // Sorting by bill number gives the lists a fixed order to be compared in.
    auto billsIn = [this](const char* table) {
        return column(QStringLiteral("SELECT BILL_NO FROM %1 ORDER BY BILL_NO").arg(QLatin1String(table)));
    };
    EXPECT_EQ(billsIn("PER_DT"), QStringList{"2"});
    EXPECT_EQ(billsIn("PERG_DT"), QStringList{});
    EXPECT_EQ(billsIn("PERH_DT"), QStringList{});
    // Bill 2 keeps a January report, so its notes stay.
    EXPECT_EQ(billsIn("DNOTE_PER"), QStringList{"2"});
    EXPECT_EQ(billsIn("SALES"), (QStringList{"1", "2", "3"}));
    // Four saved reports and the note lines of bills 1 and 3, which have no report left, make six.
    EXPECT_EQ(got.rows, 6);
}

TEST_F(DataClearing, OnlyTheSupervisorClears)
{
    config::ClearChoice c;
    c.bills = true;
    // The empty string stands for a login without a type. The choice itself is a valid one that
    // would remove every bill, so only the user type can be what turns it down.
    for (const QString& type : {users::SUADM, users::ADM, QString()})
        EXPECT_EQ(config::clearData(programDb(), c, type, edition()).status, config::ClearResult::Status::NotAllowed);
    EXPECT_EQ(counts(), full());
}

TEST_F(DataClearing, AFailureRemovesNothing)
{
    // The refusal sits on a stock table while doctors and bills are ticked too. Full counts
    // afterwards show that deletes on the other tables do not survive a failure on this one.
    refuseRows(programDb(), QStringLiteral("keep"), QStringLiteral("DELETE"), QStringLiteral("RMOUT"), {},
               QStringLiteral("stock is locked"));
    config::ClearChoice c;
    c.doctors = c.bills = c.stock = true;
    const config::ClearResult r = config::clearData(programDb(), c, users::SADM, edition());
    EXPECT_EQ(r.status, config::ClearResult::Status::Failed);
    EXPECT_TRUE(r.error.contains(QStringLiteral("stock is locked"))) << r.error.toStdString();
    EXPECT_EQ(counts(), full());
}

class ClearingForm : public DataClearing {
protected:
    FRMCLEAN* open()
    {
        auto* f = qobject_cast<FRMCLEAN*>(Forms().show(forms::FRMCLEAN));
        // A fatal ASSERT cannot be used in a function that returns a value, so the failure is
        // recorded here and each caller stops on the null pointer itself.
        EXPECT_NE(f, nullptr);
        if (f)
            showActive(f);
        return f;
    }
};

TEST_F(ClearingForm, AsksFirstOffersABackupAndSaysWhatItRemoved)
{
    standIns({forms::FRMBCP});
    FRMCLEAN* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->Option1->isChecked());
    EXPECT_FALSE(f->Check4->isChecked());
    // The click is aimed near the left edge, where the indicator is. The default is the middle of
    // the widget, which on a wide box can lie beyond the caption and tick nothing.
    QTest::mouseClick(f->Check2, Qt::LeftButton, {}, QPoint(8, f->Check2->height() / 2));
    QTest::mouseClick(f->Option2, Qt::LeftButton, {}, QPoint(8, f->Option2->height() / 2));
    ASSERT_TRUE(f->TXTDT1->isVisible());
    f->TXTDT1->setFocus();
    f->TXTDT1->selectAll();
    typeKeys(QStringLiteral("01012024"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->TXTDT2);
    f->TXTDT2->selectAll();
    typeKeys(QStringLiteral("31012024"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->Command2);

    // The same choice the form should build from its boxes. Its question text is what the prompt
    // is matched against, so a wrong date or tick in the form shows up as a different question.
    config::ClearChoice c;
    c.bills = true;
    c.dateWise = true;
    c.first = QDate(2024, 1, 1);
    c.last = QDate(2024, 1, 31);
    // The question declined: nothing is removed, and no other form is opened in its place (the
    // backup form is for another user type).
    prompts.answer(config::clearQuestion(c), false);
    // The focus has reached Command2, so Enter presses it as a user would.
    pressKey(Qt::Key_Return);
    EXPECT_EQ(counts(), full());
    EXPECT_FALSE(Forms().isLoaded(forms::FRMBCP));

    prompts.answer(config::clearQuestion(c), true);
    // January holds two of the three bills, hence two rows in each of the seven tables.
    prompts.expect(QStringLiteral("DATA IS CLEANED\nPERG_DT: 2 ROWS\nPERH_DT: 2 ROWS\nDNOTE_PER: 2 ROWS\n"
                                  "PER_DT: 2 ROWS\nRECEIVE: 2 ROWS\nDSALE: 2 ROWS\nSALES: 2 ROWS"));
    f->Command2_Click();
    EXPECT_EQ(column("SELECT BILL_NO FROM SALES"), QStringList{"3"});
    EXPECT_EQ(column("SELECT COUNT(*) FROM DNMK"), QStringList{"2"});
}

TEST_F(ClearingForm, RefusesWhatItCannotClearSafely)
{
    FRMCLEAN* f = open();
    ASSERT_NE(f, nullptr);
    prompts.expect(QStringLiteral("TICK WHAT IS TO BE CLEARED"));
    f->Command2_Click();
    f->Check2->setChecked(true);
    f->Option2->setChecked(true);
    // Qt emits no clicked signal for setChecked(), so the handler is called directly.
    f->Option2_Click();
    f->TXTDT1->setText(QStringLiteral("31/02/2024"));
    prompts.expect(QStringLiteral("DATE IS NOT CORRECT: TYPE IT AS DD/MM/YYYY"));
    f->Command2_Click();
    EXPECT_EQ(QApplication::focusWidget(), f->TXTDT1);
    f->TXTDT1->setText(QStringLiteral("01/02/2024"));
    // The third refusal needs two real dates in the wrong order: 1 February to 1 January.
    f->TXTDT2->setText(QStringLiteral("01/01/2024"));
    prompts.expect(QStringLiteral("THE FROM DATE IS AFTER THE TO DATE"));
    f->Command2_Click();
    EXPECT_EQ(counts(), full());
}

// The dates take what is typed as they get the focus, today's date standing in them: as the
// date-wise choice puts the user in FROM, as Enter moves on to TO, and after a refused date
// brings the user back to FROM.
TEST_F(ClearingForm, TheDatesTakeWhatIsTypedAsTheyGetTheFocus)
{
    FRMCLEAN* f = open();
    ASSERT_NE(f, nullptr);
    f->Check2->setChecked(true);
    QTest::mouseClick(f->Option2, Qt::LeftButton, {}, QPoint(8, f->Option2->height() / 2));
    ASSERT_EQ(QApplication::focusWidget(), f->TXTDT1);
    // Nothing is selected by the test first, so the exact text below proves that typing replaced
    // today's date. The impossible day is accepted while typing and refused only at Command2.
    typeKeys(QStringLiteral("31022024"));
    EXPECT_EQ(f->TXTDT1->text(), QStringLiteral("31/02/2024"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->TXTDT2);
    // Typed with its slashes this time, the date ends up in the same form as one typed as digits
    // alone.
    typeKeys(QStringLiteral("31/01/2024"));
    EXPECT_EQ(f->TXTDT2->text(), QStringLiteral("31/01/2024"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->Command2);
    prompts.expect(QStringLiteral("DATE IS NOT CORRECT: TYPE IT AS DD/MM/YYYY"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), f->TXTDT1);
    typeKeys(QStringLiteral("01012024"));
    EXPECT_EQ(f->TXTDT1->text(), QStringLiteral("01/01/2024"));
    EXPECT_EQ(counts(), full());
}

TEST_F(ClearingForm, EscLeavesTheFormClearingNothing)
{
    FRMCLEAN* f = open();
    ASSERT_NE(f, nullptr);
    f->Check2->setChecked(true);
    // The key goes to a ticked check box rather than to the form itself, so Esc has to work from a
    // child control with a choice already made.
    f->Check2->setFocus();
    pressKey(Qt::Key_Escape);
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(forms::FRMCLEAN));
    EXPECT_EQ(counts(), full());
}

TEST_F(ClearingForm, OnlyTheSupervisorOpensIt)
{
    // Set before the form is shown, because the user type is checked as it opens.
    G().LOGIN_USER_TYPE = users::SUADM;
    prompts.expect(users::NOT_AUTHORISED);
    Forms().show(forms::FRMCLEAN);
    QApplication::processEvents();
    flushDeletes();
    EXPECT_FALSE(Forms().isLoaded(forms::FRMCLEAN));
}

}  // namespace
}  // namespace kesta::test
