// Every sales register of a generated month and the dues list of it, cell for cell, against
// the cells the registers gave when the month was first written down (registers/data/
// month_registers.txt): a change made for speed must leave every figure, text, date, font and
// place as it was. The month holds what makes the figures matter: bills with discounts (stored
// and left to the per cent), collection charges, part payments, payments beyond the net,
// cancelled bills, deleted bills whose receipts stay, receipts of bills of the month before and
// after, several doctors, companies and sales persons, reference numbers that restart each day.
//
// To write the file anew after a change that is meant to change the registers, run the test
// with KESTA_WRITE_MONTH_REGISTERS=1 and look at the difference before committing it.
#include "billing/BillCancel.h"
#include "billing/BillDelete.h"
#include "billing/BillLine.h"
#include "billing/BillSave.h"
#include "billing/DuesList.h"
#include "billing/SampleDraft.h"
#include "common/Dates.h"
#include "data/Settings.h"
#include "data/Users.h"
#include "platform/workbook/XlsxReadBack.h"
#include "registers/OtherSheets.h"
#include "registers/PurchaseRegister.h"
#include "registers/RegisterSheets.h"
#include "support/DeskTest.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

using namespace kesta;
using namespace kesta::test;
using namespace kesta::registers;

namespace {

// The path is joined at compile time from the source directory macro, so a run that writes the
// file anew changes the copy in the source tree, not one beside the built test.
const QString kExpectedFile = QStringLiteral(KESTA_TEST_SOURCE_DIR "/registers/data/month_registers.txt");

// A value as the dump writes it: its kind and its exact figure or text.
QString valueText(const QVariant& v)
{
    // Nulls are sorted out before the kinds: a null of a number kind would otherwise be written as
    // 0, and other nulls as empty text, hiding a change from one to the other.
    if (!v.isValid() || v.isNull())
        return QStringLiteral("null");
    switch (v.typeId()) {
    case QMetaType::QDate: return QStringLiteral("date ") + v.toDate().toString(Qt::ISODate);
    case QMetaType::Double:
    // Seventeen significant digits tell any two doubles apart, so a sum that moves only in its
    // last bit, say by adding in another order, shows up. 0.1 is written as 0.10000000000000001.
    case QMetaType::Float: return QStringLiteral("number ") + QString::number(v.toDouble(), 'g', 17);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    // The word keeps the kinds apart: an integer 5 is "whole 5" and a double 5 is "number 5", so a
    // cell that changes its type fails even when the figure is the same.
    case QMetaType::ULongLong: return QStringLiteral("whole ") + QString::number(v.toLongLong());
    default: break;
    }
    QString t = v.toString();
    // The dump is compared line by line, so a text must not break its line. Backslashes are
    // doubled first; done after the line breaks, that would double the backslash just put in for
    // them.
    t.replace(u'\\', QStringLiteral("\\\\")).replace(u'\n', QStringLiteral("\\n"));
    return QStringLiteral("text \"") + t + u'"';
}

// SetUp fills the database with the month; the dump overloads then append everything they are
// given to one text, which the test compares with the stored file. A change to the month's data
// changes that text as much as a change to a register does.
class MonthRegisters : public DeskTest {
protected:
    // The base goes first because makeMonth works on its database. An ASSERT that fails in
    // makeMonth leaves only that function, but googletest then skips the test body, so no
    // half-made month is compared.
    void SetUp() override
    {
        DeskTest::SetUp();
        S().G_D_COMP_NAME = QStringLiteral("CITY LAB");
        setSpreadsheetOpener([](const QString&) { return true; });
        makeMonth();
    }
    void TearDown() override
    {
        // The opener is set through a free function and would outlive this fixture, so it is
        // emptied here rather than left for the tests that follow.
        setSpreadsheetOpener({});
        DeskTest::TearDown();
    }

    struct Test {
        const char* name;
        double price;
        bool outside;
    };

    // April 2024 with a week on each side: three to five bills a day, drawn from a fixed seed.
    void makeMonth()
    {
        // FREE CAMP has to stay last: the first line of a bill draws from one entry fewer, 0 to 10
        // of the twelve, which is what keeps a free test from being drawn there. The prices 899.5
        // and 99.75 bring fractions into the gross, so that rounding the net matters.
        const Test tests[] = {{"CBC", 250, false},    {"LIPID PROFILE", 600, true}, {"TSH", 400, false},
                              {"MRI", 3500, true},    {"BLOOD SUGAR", 120, false},  {"X-RAY", 700, false},
                              {"ECG", 300, true},     {"LFT", 899.5, false},        {"ESR", 80, false},
                              {"URINE R/E", 99.75, false}, {"HBA1C", 550, false},   {"FREE CAMP", 0, false}};
        // The last entry is the first one with two blanks before it. Both turn up among the bills,
        // so the registers asked for "Dr. RAMAN" also record how leading blanks are treated.
        const QStringList doctors{QStringLiteral("Dr. RAMAN"), QStringLiteral("Dr. SEN"), QStringLiteral(" SELF"),
                                  QStringLiteral("Dr. MEHTA"), QStringLiteral("STAR INSURANCE"),
                                  QStringLiteral("  Dr. RAMAN")};
        const QStringList salesPersons{QStringLiteral("RAVI"), QStringLiteral("MEENA"), QString(),
                                       QStringLiteral("LIFE CO")};
        const QStringList users{QStringLiteral("DESK"), QStringLiteral("ANU"), QStringLiteral("JOY")};
        // Every figure below hangs on the sequence of draws. Adding, dropping or moving a single
        // call to bounded, even one inside a condition, shifts all later draws and makes a
        // different month, for which the expected file no longer holds.
        QRandomGenerator rnd(20240401);
        int billNo = 500;
        // 43 days of three to five bills give 129 to 215 bills, numbered from 501 without gaps,
        // since the number is raised before it is used.
        for (QDate day(2024, 3, 25); day <= QDate(2024, 5, 6); day = day.addDays(1)) {
            const int count = 3 + int(rnd.bounded(3));
            for (int n = 1; n <= count; ++n) {
                ++billNo;
                billing::BillDraft d = sampleDraft();
                d.billNo = QString::number(billNo);
                // The reference restarts each day; now and then one typed with a leading nought.
                d.ref = billNo % 29 == 0 ? QStringLiteral("0%1").arg(n) : QString::number(n);
                d.billDate = dmySlash(day);
                // Only numbers that divide by three draw a date, nought to four days after the
                // bill; the others carry the date mask with its digits blank.
                d.medDate = billNo % 3 == 0 ? dmySlash(day.addDays(int(rnd.bounded(5)))) : QStringLiteral("  /  /    ");
                // Sixty possible names for at least 129 bills, so names are bound to repeat and
                // cannot stand for a bill.
                d.name = QStringLiteral("PATIENT %1").arg(rnd.bounded(60));
                d.age = QString::number(1 + rnd.bounded(90));
                d.sex = rnd.bounded(2) ? QStringLiteral("Yrs./M") : QStringLiteral("Yrs./F");
                // The drawn part is filled with noughts to eight digits, so the number has ten in
                // all: 1234 becomes 9800001234.
                d.mobile = QStringLiteral("98%1").arg(rnd.bounded(100000000), 8, 10, QLatin1Char('0'));
                d.uhid = QStringLiteral("U%1").arg(billNo);
                d.doctor = doctors.at(int(rnd.bounded(doctors.size())));
                d.salesPerson = salesPersons.at(int(rnd.bounded(salesPersons.size())));
                d.userName = users.at(int(rnd.bounded(users.size())));
                d.rows.clear();
                double gross = 0, outside = 0;
                const int lines = 1 + int(rnd.bounded(4));
                // Each line is drawn on its own, so the same test can stand twice on one bill.
                for (int l = 0; l < lines; ++l) {
                    // A free test only beside a paid one: a bill of free tests alone is no bill.
                    const Test& t = tests[rnd.bounded(int(std::size(tests)) - (l == 0 ? 1 : 0))];
                    const QString amount = QString::number(t.price, 'f', 2);
                    QStringList row = line(QString::fromLatin1(t.name), amount, QString::number(rnd.bounded(20)));
                    // The column constant counts from one, the list from nought. The place text
                    // and the outside sum below both follow the same flag and have to agree.
                    row[billing::ColPlace - 1] = t.outside ? QStringLiteral("OUTSIDE") : QStringLiteral("INSIDE");
                    d.rows << row;
                    gross += t.price;
                    outside += t.outside ? t.price : 0;
                }
                // Whatever number of lines was drawn, the draft is filled up with blank rows of 15
                // empty texts to a fixed 104.
                while (d.rows.size() < 104)
                    d.rows << QStringList(15, QString());
                // A discount on one bill in four (whole rupees, as the box takes it); a
                // collection charge on one in five.
                const double discount = rnd.bounded(4) == 0 ? std::floor(gross * (5 + rnd.bounded(20)) / 100.0) : 0;
                const double charge = rnd.bounded(5) == 0 ? 10.0 * (1 + rnd.bounded(5)) : 0;
                // The net is in whole rupees, halves rounded up. LFT and CBC make 1149.50; seven
                // per cent is 80.465, cut to 80; with a charge of 10 the net is 1079.5, rounded to
                // 1080.
                const double net = std::round(gross - discount + charge);
                // Paid in full, in part, nothing, or beyond the net (a refund).
                double paid = net;
                // Draws 3, 4 and 5 keep the full payment, so about half the bills are settled at
                // once. For a net of 1080 the other cases pay 0, 540 or 1130.
                switch (rnd.bounded(6)) {
                case 0: paid = 0; break;
                case 1: paid = std::floor(net / 2); break;
                case 2: paid = net + 50; break;
                default: break;
                }
                d.gross = QString::number(gross, 'f', 2);
                d.discountTyped = QString::number(discount);
                d.discountAmount = discount;
                d.collection = charge > 0 ? QString::number(charge) : QString();
                d.net = QString::number(net, 'f', 2);
                d.payment = QString::number(paid);
                // Due and refund exclude each other. 1130 paid on 1080 gives a due of 0.00 and a
                // refund of 50.00; where nothing is refunded the refund is empty text, not 0.00.
                d.due = QString::number(std::max(0.0, net - paid), 'f', 2);
                d.refund = paid > net ? QString::number(paid - net, 'f', 2) : QString();
                d.outsideAmount = outside;
                // The save is given the bill's own day and a made-up time, ten minutes apart from
                // 9:10 on, in place of the clock's, so the draft is the same whenever the test
                // runs.
                d.today = day;
                d.time = QTime(9, 0).addSecs(n * 600);
                const billing::SaveResult r = billing::saveBill(programDb(), d, billing::SaveOptions{});
                ASSERT_TRUE(r.ok()) << billNo << " " << int(r.status) << " " << r.field.toStdString() << " "
                                    << r.error.toStdString();
                // What is noted here is the state at saving: 0 for a bill paid in full, -50 for
                // one paid beyond the net. Later receipts and cancellations do not change it.
                bills.append({billNo, day, net - paid});
            }
        }
        // Receipts of what was owed, one to twelve days later, some in two parts with paise:
        // March's bills collected in April, April's in May.
        for (const Bill& b : bills) {
            // Bills with nothing owed leave before the draw and use up no random number, so the
            // two conditions cannot change places. Of the rest about one in three stays unpaid.
            if (b.owed <= 0 || rnd.bounded(3) == 0)
                continue;
            const QDate first = b.day.addDays(1 + int(rnd.bounded(12)));
            if (rnd.bounded(2)) {
                receipt(b.billNo, first, b.owed);
            } else {
                // The two parts add up to what was owed: 540 is split into 180.50 and 359.50. The
                // second follows nought to five days after the first, so both can fall on one day.
                receipt(b.billNo, first, std::floor(b.owed / 3) + 0.5);
                receipt(b.billNo, first.addDays(int(rnd.bounded(6))), b.owed - std::floor(b.owed / 3) - 0.5);
            }
        }
        // Bills stored by an older program: the discount amount left out, the per cent kept.
        for (const Bill& b : bills)
            if (b.billNo % 23 == 0)
                sql(QStringLiteral("UPDATE SALES SET DISCOUNT = NULL, DISCP = 10 WHERE BILL_NO = ?"), {b.billNo});
        // Cancelled and deleted bills, some of them with receipts that stay.
        for (const Bill& b : bills) {
            // This comes after the receipts because receipt() copies from the bill's row in DSALE.
            // No number in the month divides by both 13 and 31, so the order of the branches
            // decides nothing: 507 is cancelled, 527 deleted. 598 divides by 13 and by 23, so one
            // cancelled bill also lacks its discount amount.
            if (b.billNo % 13 == 0)
                ASSERT_TRUE(billing::cancelBill(programDb(), b.billNo, users::SADM).ok()) << b.billNo;
            else if (b.billNo % 31 == 0)
                ASSERT_TRUE(billing::deleteBill(programDb(), b.billNo, users::SADM, Edition::Barcode).ok()) << b.billNo;
        }
        // A receipt of a bill deleted before anything was collected on it by a later program.
        sql(QStringLiteral("INSERT INTO RECEIVE (BL_DT, NAME, BL_GROSS, BL_DISC, BL_NET, DUES_RECE, DUES_BAL, REC_DT, "
                           "DREC_NO, DREF) VALUES ('2024-03-02', 'GONE', 500, 20, 480, 80, 100, '2024-04-03', 77, '4')"));
        // The title is kept in SN, apart from the name, while the bills carry the two joined, as
        // in "Dr. RAMAN". MEHTA and LIFE CO are given no row here although bills name them.
        sql(QStringLiteral("INSERT INTO DNMK (DR_NAME, SN, CPER) VALUES ('RAMAN', 'Dr.', 12.5), ('SEN', 'Dr.', 10), "
                           "('STAR INSURANCE', '', 7.3), ('RAVI', '', 2)"));
        // The first and last purchases lie just outside April. Within it are 320.25 and 2000,
        // together 2320.25.
        purchase(1, "2024-03-30", "REAGENT", 1500.5);
        purchase(2, "2024-04-03", "TUBES", 320.25);
        purchase(3, "2024-04-18", "POWER", 2000);
        purchase(4, "2024-05-01", "RENT", 9000);
    }
    void receipt(int billNo, const QDate& day, double amount)
    {
        // The values are bound in the order of the question marks: amount, receipt date, then the
        // bill number of the WHERE. A number without a row in DSALE selects nothing, and so adds
        // no receipt and raises no error.
        sql(QStringLiteral("INSERT INTO RECEIVE (BL_DT, NAME, BL_GROSS, BL_DISC, BL_NET, DUES_RECE, DUES_BAL, REC_DT, "
                           "DREC_NO, DREF) SELECT BILL_DT, NAME, GROSS, 0, NET_AMOUNT, ?, 0, ?, BILL_NO, DREF "
                           "FROM DSALE WHERE BILL_NO = ?"),
            {amount, isoDate(day), billNo});
    }
    void purchase(int billNo, const char* day, const char* name, double amount)
    {
        sql(QStringLiteral("INSERT INTO PUR (BILL_NO, BILL_DT, WT_NAME, SL, ITEM, QTY, RATE, AMOUNT) "
                           "VALUES (?, ?, ?, 1, ?, 1, ?, ?)"),
            {billNo, QString::fromLatin1(day), QString::fromLatin1(name), QString::fromLatin1(name), amount, amount});
    }

    // The test copies this query afresh for each register and narrows the copy, so one register's
    // filter never reaches the next.
    RegisterQuery april() const
    {
        RegisterQuery q;
        q.from = QDate(2024, 4, 1);
        q.to = QDate(2024, 4, 30);
        q.discountIsPercent = true;
        return q;
    }
    // remarkColumn is not set here and keeps its default; only the layout of the older edition
    // turns it off.
    static RegisterLayout allOn()
    {
        RegisterLayout l;
        l.labName = QStringLiteral("CITY LAB");
        l.ageSex = l.otherField = l.outside = l.doctor = l.discount = l.cash = l.salesPerson = l.mobile = true;
        l.otherCaption = QStringLiteral("UHID");
        return l;
    }

    // ASSERT needs a function that returns void, so a failed read is recorded with EXPECT and an
    // empty register handed back, which the caller can use without looking into an empty optional.
    SalesRegister read(const RegisterQuery& q)
    {
        QString error;
        const auto reg = readSalesRegister(programDb(), q, &error);
        EXPECT_TRUE(reg.has_value()) << error.toStdString();
        return reg.value_or(SalesRegister{});
    }

    // A workbook as built, then as its file reads back.
    void dump(const QString& title, const Workbook& wb)
    {
        out << "== " << title << '\n';
        for (int i = 0; i < wb.sheetCount(); ++i) {
            const Worksheet& s = wb.sheet(i);
            out << "sheet " << s.name() << '\n';
            for (auto it = s.columnWidths().cbegin(); it != s.columnWidths().cend(); ++it)
                out << "width " << it.key() << ' ' << it.value() << '\n';
            for (auto it = s.cells().cbegin(); it != s.cells().cend(); ++it) {
                out << it.key().first << ',' << it.key().second << ' ' << valueText(it.value().value);
                // A cell without a font of its own gets no font part, so giving it one explicitly
                // counts as a change even if it would look the same.
                if (const auto& f = it.value().font)
                    out << " font " << f->name << ' ' << f->size << (f->bold ? " bold" : "");
                out << '\n';
            }
        }
        // The running number gives each workbook its own file in the temporary directory, which
        // goes away together with the fixture.
        const QString path = scratch.filePath(QStringLiteral("%1.xlsx").arg(++written));
        QString error;
        ASSERT_TRUE(wb.save(path, &error)) << error.toStdString();
        const auto sheets = readXlsx(path, &error);
        ASSERT_TRUE(sheets.has_value()) << error.toStdString();
        // The lines read back begin with "file", so a difference tells whether the built workbook
        // changed or only what saving and reading made of it. Number formats are recorded in this
        // half alone.
        for (const ReadSheet& s : *sheets) {
            out << "file sheet " << s.name << '\n';
            for (auto it = s.widths.cbegin(); it != s.widths.cend(); ++it)
                out << "file width " << it.key() << ' ' << it.value() << '\n';
            for (auto it = s.cells.cbegin(); it != s.cells.cend(); ++it)
                out << "file " << it.key() << ' ' << valueText(it.value().value) << " font " << it.value().fontName
                    << ' ' << it.value().fontSize << (it.value().bold ? " bold" : "") << " format \""
                    << it.value().numberFormat << "\"\n";
        }
    }
    void dump(const QString& title, const RegisterSheet& rs)
    {
        // The title is written here and again by the workbook dump, so a register sheet has two
        // title lines in the expected file.
        out << "== " << title << " heading row " << rs.headingRow << " file " << rs.baseName << '\n';
        dump(title, rs.workbook);
    }
    void dump(const QString& title, const billing::DuesListing& l)
    {
        out << "== " << title << '\n';
        out << "totals sale " << QString::number(l.saleTotal, 'g', 17) << " charge "
            << QString::number(l.chargeTotal, 'g', 17) << " dues " << QString::number(l.duesTotal, 'g', 17)
            << " refund " << QString::number(l.refundTotal, 'g', 17) << " received "
            << QString::number(l.receivedTotal, 'g', 17) << " grand " << QString::number(l.grandTotal, 'g', 17)
            << " bills " << l.billCount << " receipts " << l.collectionCount << '\n';
        // The kind is written as its number, so reordering that enum changes the dump. The bars
        // around the row make empty cells and blanks at either end visible.
        for (const billing::DuesListRow& r : l.rows)
            out << int(r.kind) << ' ' << r.billNo << (r.cancelled ? " cancelled" : "") << " |" << r.cells.join(u'|')
                << "|\n";
    }

    struct Bill {
        int billNo;
        QDate day;
        double owed;
    };
    QList<Bill> bills;
    QTemporaryDir scratch;
    int written = 0;
    QString text;
    // The stream is built on the address of text, so it has to be declared after it: members are
    // made in this order and destroyed in reverse, and the stream must be gone before the string.
    QTextStream out{&text};
};

// The dumps run in the order in which the expected file holds them. Moving, renaming or adding one
// means writing that file anew.
TEST_F(MonthRegisters, EveryRegisterAndTheDuesListGiveTheCellsTheyGaveBefore)
{
    const RegisterQuery all = april();
    const SalesRegister reg = read(all);
    // These floors stop the test before a nearly empty month could be compared or, in a writing
    // run, stored as the expected one.
    ASSERT_GT(reg.bills.size(), 90);
    ASSERT_GT(reg.collections.size(), 15);
    dump(QStringLiteral("bill wise, every column"), billWiseWorkbook(reg, all, allOn()));
    dump(QStringLiteral("bill and item, outside column"), billAndItemWorkbook(reg, all, allOn()));
    // Only the two texts are set; every switch is left at the default of RegisterLayout.
    RegisterLayout off;
    off.labName = QStringLiteral("CITY LAB");
    off.otherCaption = QStringLiteral("UHID");
    dump(QStringLiteral("bill and item, no outside column"), billAndItemWorkbook(reg, all, off));

    RegisterQuery byUser = all;
    byUser.user = QStringLiteral("ANU");
    dump(QStringLiteral("bill wise of one user, no switch on"), billWiseWorkbook(read(byUser), byUser, off));

    RegisterQuery byDoctor = all;
    byDoctor.doctor = QStringLiteral("Dr. RAMAN");
    byDoctor.salesPerson = QStringLiteral("RAVI");
    const SalesRegister doctors = read(byDoctor);
    dump(QStringLiteral("bill and item of a doctor and sales person"), billAndItemWorkbook(doctors, byDoctor, allOn()));
    const Range range{all.from, all.to};
    PartyHeading h{QStringLiteral("CITY LAB"), byDoctor.doctor, byDoctor.salesPerson, true};
    // 12.5 is the rate RAMAN has in DNMK. It is exact in binary, so the float adds no stray digits
    // to a dump of seventeen; 7.3 would.
    h.commissionPercent = 12.5f;
    dump(QStringLiteral("doctor wise"), doctorWiseSheet(doctors, range, h));

    RegisterQuery byCompany = all;
    byCompany.doctor = QStringLiteral("STAR INSURANCE");
    PartyHeading company{QStringLiteral("CITY LAB"), byCompany.doctor, QString(), false};
    dump(QStringLiteral("company wise"), companyWiseSheet(read(byCompany), range, company));

    // Here the party is looked up as the sales person and the doctor is left empty, the reverse of
    // the company before it.
    RegisterQuery bySalesPerson = all;
    bySalesPerson.salesPerson = QStringLiteral("LIFE CO");
    PartyHeading party{QStringLiteral("CITY LAB"), QString(), bySalesPerson.salesPerson, false};
    dump(QStringLiteral("company wise of a party"), companyWiseSheet(read(bySalesPerson), range, party));

    // The older edition reads no cancel mark and lays out no remark column.
    RegisterQuery older = all;
    // The query and the layout each have a switch of their own for this edition, and both have to
    // be turned off.
    older.readsCancelMark = false;
    RegisterLayout olderLayout = allOn();
    olderLayout.remarkColumn = false;
    dump(QStringLiteral("bill wise of the older edition"), billWiseWorkbook(read(older), older, olderLayout));

    QString error;
    const auto pl = readProfitAndLoss(programDb(), all.from, all.to, &error);
    ASSERT_TRUE(pl.has_value()) << error.toStdString();
    dump(QStringLiteral("profit and loss"), profitAndLossSheet(*pl, range, QStringLiteral("CITY LAB")));

    for (const bool percent : {true, false}) {
        const auto dues = billing::listDues(programDb(), all.from, all.to, percent, &error);
        ASSERT_TRUE(dues.has_value()) << error.toStdString();
        // The flag is printed as 1 or 0 and tells the two lists apart in the file.
        dump(QStringLiteral("dues list of the month, discount per cent %1").arg(percent), *dues);
    }
    const auto day = billing::listDues(programDb(), QDate(2024, 4, 9), QDate(2024, 4, 9), true, &error);
    ASSERT_TRUE(day.has_value()) << error.toStdString();
    dump(QStringLiteral("dues list of a day"), *day);
    out.flush();

    // Only the presence of the variable counts: set to 0 it still writes the file.
    if (qEnvironmentVariableIsSet("KESTA_WRITE_MONTH_REGISTERS")) {
        QDir().mkpath(QFileInfo(kExpectedFile).path());
        QFile f(kExpectedFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
        // The skip leaves the test here, so a run that wrote the file compares nothing and is not
        // counted as a pass.
        GTEST_SKIP() << "written " << kExpectedFile.toStdString();
    }
    QFile f(kExpectedFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << kExpectedFile.toStdString();
    // The file is read without translating line ends, so it has to be stored with plain line
    // feeds; a carriage return would stay on the line and differ.
    const QStringList expected = QString::fromUtf8(f.readAll()).split(u'\n');
    const QStringList got = text.split(u'\n');
    // It stops at the first difference, because one line too many or too few would make nearly all
    // the later ones differ as well.
    for (int i = 0; i < std::min(expected.size(), got.size()); ++i)
        ASSERT_EQ(got[i], expected[i]) << "line " << i + 1;
    // Reached only when the shared part agrees; it catches a dump that ends early or runs on past
    // the expected text.
    EXPECT_EQ(got.size(), expected.size());
}

}  // namespace
