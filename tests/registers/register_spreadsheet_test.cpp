// The written registers opened by a real spreadsheet program: LibreOffice, run headless,
// turns each workbook into CSV, and every cell it shows must be the number, text or
// dd/mm/yyyy date the register wrote, whatever the machine's locale.
#include "registers/OtherRegistersFixture.h"

#include "common/Dates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

using namespace kesta;
using namespace kesta::test;
using namespace kesta::registers;

namespace {

using CellTexts = QMap<QPair<int, int>, QString>;

// The fields of a CSV text by (row, column) from 1; empty fields left out.
CellTexts parseCsv(const QString& csv)
{
    // Rows and columns count from 1 because the result is compared key by key with the cells of a
    // Worksheet. As an example, the line a,"b,""c""" followed by the line ,d gives a at (1, 1),
    // b,"c" at (1, 2) and d at (2, 2).
    CellTexts cells;
    int row = 1, col = 1;
    QString field;
    bool quoted = false;
    // The column moves on even when the field is empty and not stored; otherwise every later field
    // of the row would shift left.
    auto endField = [&] {
        if (!field.isEmpty())
            cells.insert({row, col}, field);
        field.clear();
        ++col;
    };
    for (int i = 0; i < csv.size(); ++i) {
        const QChar c = csv[i];
        if (quoted) {
            // The doubled quote has to be tested before the single one: it stands for one quote
            // character inside the field, and its second half is skipped so that it does not close
            // the field.
            if (c == u'"' && i + 1 < csv.size() && csv[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                // Commas and line breaks inside quotes are text here and end neither the field nor
                // the row.
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            endField();
        } else if (c == u'\n') {
            // The field is closed before the row advances, so that it is filed under its own row;
            // the column that endField moved on is then set back to 1.
            endField();
            ++row;
            col = 1;
        } else if (c != u'\r') {
            field += c;
        }
    }
    // A text without a final line break still has its last field pending.
    if (!field.isEmpty())
        endField();
    return cells;
}

// What a spreadsheet shows for each written cell.
CellTexts shownTexts(const Worksheet& sheet)
{
    CellTexts cells;
    for (auto it = sheet.cells().cbegin(); it != sheet.cells().cend(); ++it) {
        const QVariant& v = it.value().value;
        QString text;
        // The kind of the variant decides the text: dates and strings are taken first, and
        // whatever else is valid is read as a number.
        if (v.typeId() == QMetaType::QDate)
            text = dmySlash(v.toDate());
        else if (v.typeId() == QMetaType::QString)
            text = v.toString();
        else if (v.isValid())
            text = QString::number(v.toDouble(), 'g', 15);
        // Empty cells are left out just as parseCsv leaves out empty fields, so the two maps can
        // be compared in both directions.
        if (!text.isEmpty())
            cells.insert(it.key(), text);
    }
    return cells;
}

// Runs exported workbooks through soffice. The tests check sofficePath and skip when it is empty
// before they call toCsv.
class RegistersInASpreadsheet : public OtherRegistersFixture {
protected:
    // The CSV LibreOffice makes of a workbook; empty (with a failure) when it made none.
    QString toCsv(const QString& xlsx)
    {
        // Both directories are deleted when the function returns, so the CSV is read into the
        // returned string before that.
        QTemporaryDir out;
        QTemporaryDir profile;
        QProcess soffice;
        // A different locale than the register's own, and a profile of its own so that
        // parallel runs never share one.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("HOME"), profile.path());
        soffice.setProcessEnvironment(env);
        // The filter options in the arguments, the comma and quote handling in parseCsv and the
        // UTF-8 decoding below depend on each other and must change together.
        soffice.start(sofficePath,
                      {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                       QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                       QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"), QStringLiteral("--outdir"),
                       out.path(), xlsx});
        // The wait is limited to 120000 ms, two minutes. It also returns false when the process
        // could not be started.
        if (!soffice.waitForFinished(120000)) {
            ADD_FAILURE() << "LibreOffice did not finish";
            soffice.kill();
            return {};
        }
        // The converted file keeps the workbook's base name; completeBaseName drops only the last
        // suffix, so a.b.xlsx is looked for as a.b.csv.
        QFile csv(QDir(out.path()).filePath(QFileInfo(xlsx).completeBaseName() + QStringLiteral(".csv")));
        if (!csv.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "no CSV: " << soffice.readAllStandardError().toStdString();
            return {};
        }
        return QString::fromUtf8(csv.readAll());
    }
    QString sofficePath = QStandardPaths::findExecutable(QStringLiteral("soffice"));
};

}  // namespace

TEST_F(RegistersInASpreadsheet, ShowTheSameNumbersTextsAndDates)
{
    // The skip has to come before any export, since toCsv would have no program to start.
    if (sofficePath.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed; scripts/deps installs it";
    const struct {
        RegisterKind kind;
        const char* name;
    } registers[] = {{RegisterKind::BillAndItem, "bill and item"}, {RegisterKind::BillWise, "bill wise"}};
    for (const auto& r : registers) {
        SCOPED_TRACE(r.name);
        QString path;
        ASSERT_TRUE(exportSalesRegister(r.kind, programDb(), april(), allOn(), &path));
        const auto reg = readSalesRegister(programDb(), april());
        ASSERT_TRUE(reg.has_value());
        // The workbook is built again in memory from the same query and layout as the export, so
        // the expected texts do not come from the file under test.
        const Workbook wb = r.kind == RegisterKind::BillAndItem ? billAndItemWorkbook(*reg, april(), allOn())
                                                                : billWiseWorkbook(*reg, april(), allOn());
        const CellTexts expected = shownTexts(wb.sheet(0));
        const CellTexts shown = parseCsv(toCsv(path));
        // Spot checks that the comparison below is about the figures that matter.
        EXPECT_EQ(expected.value({5, 3}).isEmpty() ? expected.value({6, 3}) : expected.value({5, 3}),
                  QStringLiteral("05/04/2024"));
        // 100.5 is a fractional discount, which a wrong decimal separator would spoil; 1475 is the
        // total cash, 1300 from the bills plus 175 of dues collected.
        EXPECT_TRUE(expected.values().contains(QStringLiteral("100.5")));
        EXPECT_TRUE(expected.values().contains(QStringLiteral("1475")));
        // A cell missing from the CSV reads as an empty text, which no expected entry has, so it
        // fails here too.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            EXPECT_EQ(shown.value(it.key()), it.value()) << "row " << it.key().first << ", column " << it.key().second;
        // The opposite direction finds cells that the spreadsheet shows but the register did not
        // write.
        for (auto it = shown.cbegin(); it != shown.cend(); ++it)
            EXPECT_TRUE(expected.contains(it.key())) << "unexpected " << it.value().toStdString() << " at row "
                                                     << it.key().first << ", column " << it.key().second;
    }
}

TEST_F(RegistersInASpreadsheet, OtherRegistersShowTheSameNumbersTextsAndDates)
{
    if (sofficePath.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed; scripts/deps installs it";
    const QDate from(2024, 4, 1), to(2024, 4, 30);
    // The doctor narrows the bills that feed the doctor-wise and company-wise sheets; the other
    // sheets have readers of their own.
    RegisterQuery rao = april();
    rao.doctor = QStringLiteral("DR. RAO");
    const auto purchases = readPurchaseRegister(programDb(), from, to);
    const auto pl = readProfitAndLoss(programDb(), from, to);
    const auto doctor = readSalesRegister(programDb(), rao);
    const auto summary = readItemSummary(programDb(), from, to);
    const auto details = readItemDetails(programDb(), from, to, QString());
    // All five results are dereferenced below, so a failed read must stop the test here.
    ASSERT_TRUE(purchases && pl && doctor && summary && details);
    const RegisterSheet sheets[] = {
        purchaseBillWiseSheet(*purchases, aprilRange(), QStringLiteral("CITY LAB")),
        purchaseItemWiseSheet(*purchases, aprilRange(), QStringLiteral("CITY LAB")),
        profitAndLossSheet(*pl, aprilRange(), QStringLiteral("CITY LAB")),
        doctorWiseSheet(*doctor, aprilRange(), {"CITY LAB", "DR. RAO", "", true}),
        companyWiseSheet(*doctor, aprilRange(), {"CITY LAB", "DR. RAO", "", false}),
        itemSummarySheet(*summary, aprilRange(), QStringLiteral("CITY LAB")),
        itemDetailsSheet(*details, aprilRange(), QStringLiteral("CITY LAB")),
    };
    for (const RegisterSheet& rs : sheets) {
        SCOPED_TRACE(rs.baseName.toStdString());
        QString path;
        ASSERT_TRUE(exportSheet(rs, &path));
        // The sheet compared is the very object that was exported, so nothing is read or built a
        // second time.
        const CellTexts expected = shownTexts(rs.sheet());
        const CellTexts shown = parseCsv(toCsv(path));
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            EXPECT_EQ(shown.value(it.key()), it.value()) << "row " << it.key().first << ", column " << it.key().second;
        for (auto it = shown.cbegin(); it != shown.cend(); ++it)
            EXPECT_TRUE(expected.contains(it.key())) << "unexpected " << it.value().toStdString() << " at row "
                                                     << it.key().first << ", column " << it.key().second;
    }
}
