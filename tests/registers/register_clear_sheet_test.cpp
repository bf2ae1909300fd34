// CLEAR EXCEL SHEET: the lab's own AS21 workbook blanked in its block with the rest kept, the
// blanking itself on a flat spreadsheet whose rows and cells repeat across the block's edge,
// and, where the lab keeps no AS21 workbook, the new blank sheet written, opened and told.
#include "registers/OtherRegistersFixture.h"

#include "common/AppPaths.h"
#include "platform/workbook/Workbook.h"
#include "registers/ClearSheet.h"
#include "registers/FRMSLR.h"
#include "support/RecordingPrompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

using namespace kesta;
using namespace kesta::registers;
using namespace kesta::test;

namespace {

// The two steps the LibreOffice test leans on: convert carries a workbook between xls and xlsx,
// since the sheets are written and read back here as xlsx, and bytes shows whether a file was
// touched.
class RegisterClearSheet : public OtherRegistersFixture {
protected:
    // What LibreOffice makes of input as a file of the given kind in outDir; empty when none.
    QString convert(const QString& input, const QString& kind, const QString& outDir)
    {
        // Each call runs on an empty profile of its own. LibreOffice locks its profile, so sharing
        // one with an instance that is already running could hand the conversion over to it or
        // stop it.
        QTemporaryDir profile;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), profile.path());
        p.setProcessEnvironment(env);
        p.start(soffice, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                          QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                          kind, QStringLiteral("--outdir"), outDir, input});
        // The wait is at most three minutes. It also returns false when the program could not be
        // started, so that case ends in the empty answer too.
        if (!p.waitForFinished(180000)) {
            p.kill();
            return {};
        }
        // LibreOffice names its output after the input with the new suffix: AS21.xlsx converted to
        // xls becomes AS21.xls in outDir. The result is judged by that file being there, not by
        // the exit code, so give each conversion a directory without an older file of that name.
        const QString made = QDir(outDir).filePath(QFileInfo(input).completeBaseName() + u'.' + kind);
        return QFileInfo::exists(made) ? made : QString();
    }
    // A file that cannot be opened gives the same empty array as an empty file.
    static QByteArray bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Empty when soffice is not on the PATH; the test that converts skips itself on that.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
};

// The cells of a flat spreadsheet by sheet, row and column (from 1), each as its value (or
// its text) and its style; repeated rows and cells are counted out.
struct FlatCell {
    QString value;
    QString style;
};
using FlatSheets = QMap<QString, QMap<QPair<int, int>, FlatCell>>;
// A cell that is not in the sheet comes back with an empty value and an empty style, so only the
// style tells a blanked cell from a missing one.
FlatCell at(const FlatSheets& sheets, const char* sheet, int row, int col)
{
    return sheets.value(QLatin1String(sheet)).value({row, col});
}
// Reads the XML as a stream: the cells of a row gather in rowCells and are stored at the row's end
// tag, once for each repeat. One row element repeated 2 times holding one cell repeated 8 times
// gives 16 entries. Malformed XML ends the loop with what was read until then.
FlatSheets flatCells(const QByteArray& fods)
{
    QMap<QString, QMap<QPair<int, int>, FlatCell>> out;
    QXmlStreamReader r(fods);
    // With namespaces off, names are compared with their prefixes just as they are written, such
    // as table:table-row.
    r.setNamespaceProcessing(false);
    QString sheet;
    int row = 0, col = 0, rowRepeat = 1;
    QList<FlatCell> rowCells;
    while (!r.atEnd()) {
        r.readNext();
        const QString name = r.qualifiedName().toString();
        if (r.isStartElement() && name == QLatin1String("table:table")) {
            sheet = r.attributes().value(QLatin1String("table:name")).toString();
            row = 0;
        } else if (r.isStartElement() && name == QLatin1String("table:table-row")) {
            // A row without the attribute reads as 0, which is raised to 1.
            rowRepeat = std::max(1, r.attributes().value(QLatin1String("table:number-rows-repeated")).toInt());
            rowCells.clear();
            col = 0;
        } else if (r.isStartElement() && name == QLatin1String("table:table-cell")) {
            const int n = std::max(1, r.attributes().value(QLatin1String("table:number-columns-repeated")).toInt());
            // The attributes must be taken before the text is read, because readElementText moves
            // the reader on to the cell's end tag.
            FlatCell c{r.attributes().value(QLatin1String("office:value")).toString(),
                       r.attributes().value(QLatin1String("table:style-name")).toString()};
            const QString text = r.readElementText(QXmlStreamReader::IncludeChildElements);
            // A number keeps its office:value; a string cell has none and falls back on its text.
            if (c.value.isEmpty())
                c.value = text;
            for (int i = 0; i < n; ++i)
                rowCells << c;
        } else if (r.isEndElement() && name == QLatin1String("table:table-row")) {
            for (int i = 0; i < rowRepeat; ++i) {
                ++row;
                for (int c = 0; c < rowCells.size(); ++c)
                    out[sheet][{row, c + 1}] = rowCells[c];
            }
        }
    }
    return out;
}

TEST_F(RegisterClearSheet, WithoutTheLabsWorkbookANewBlankSheetIsWrittenAndSaidToBe)
{
    // The button takes this path only while there is no AS21.xls, so a leftover one would make the
    // test meaningless.
    ASSERT_FALSE(QFileInfo::exists(AppPaths::file(QStringLiteral("AS21.xls"))));
    FRMSLR* f = openRegisterOnApril();
    ASSERT_NE(f, nullptr);
    RecordingPrompter told;
    Prompter::install(&told);
    pressEnter(f->Command7);
    // The fixture's prompter is put back before the first assertion that can leave the test, as
    // told lives only as long as this function.
    Prompter::install(&prompts);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(told.shown, QStringList{QStringLiteral("A NEW BLANK SHEET WAS WRITTEN: ") + opened.first()});
    QString error;
    const auto sheets = readXlsx(opened.first(), &error);
    ASSERT_TRUE(sheets.has_value()) << error.toStdString();
    // The blank cells are really written: 200 rows of 6 columns, 1200 cells, with F200 as the last
    // corner.
    EXPECT_EQ(sheets->first().cells.size(), 200 * 6);
    EXPECT_FALSE(sheets->first().at(QStringLiteral("F200")).value.isValid());
}

// A sheet of two rows of eight cells, each row and the cells repeated: blanking its first row
// of six columns splits both where the block ends. The document was left on its second sheet,
// so the first keeps its text.
TEST_F(RegisterClearSheet, BlankingSplitsRepeatedRowsAndCellsWhereTheBlockEnds)
{
    // NOTES stands first and DUES is named as the active table, so blanking simply the first sheet
    // would lose the note and be noticed.
    const QByteArray fods = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 xmlns:config="urn:oasis:names:tc:opendocument:xmlns:config:1.0" office:version="1.3">
 <office:settings><config:config-item-set config:name="ooo:view-settings">
  <config:config-item config:name="ActiveTable" config:type="string">DUES</config:config-item>
 </config:config-item-set></office:settings>
 <office:automatic-styles><style:style style:name="bold" style:family="table-cell"/></office:automatic-styles>
 <office:body><office:spreadsheet>
  <table:table table:name="NOTES"><table:table-row><table:table-cell office:value-type="string"><text:p>note</text:p></table:table-cell></table:table-row></table:table>
  <table:table table:name="DUES">
   <table:table-row table:number-rows-repeated="2"><table:table-cell table:style-name="bold" table:number-columns-repeated="8" office:value-type="float" office:value="7"><text:p>7</text:p></table:table-cell></table:table-row>
   <table:table-row><table:table-cell office:value-type="string"><text:p>short</text:p></table:table-cell></table:table-row>
  </table:table>
 </office:spreadsheet></office:body></office:document>)";
    QString error;
    const auto blanked = blankBlockInFlatSpreadsheet(fods, 1, 6, &error);
    ASSERT_TRUE(blanked.has_value()) << error.toStdString();
    auto cells = flatCells(*blanked);
    // The style's name is taken from the result, as the test does not fix it; it must differ from
    // bold and be defined in the document.
    const QString plain = at(cells, "DUES", 1, 1).style;
    ASSERT_FALSE(plain.isEmpty());
    EXPECT_NE(plain, QStringLiteral("bold"));
    EXPECT_TRUE(blanked->contains("style:name=\"" + plain.toUtf8() + "\""));
    for (int c = 1; c <= 8; ++c) {
        SCOPED_TRACE(c);
        // Columns 1 to 6 are blank and plain, while 7 and 8 keep the 7 in bold.
        const FlatCell first = at(cells, "DUES", 1, c);
        EXPECT_EQ(first.value, c <= 6 ? QString() : QStringLiteral("7"));
        EXPECT_EQ(first.style, c <= 6 ? plain : QStringLiteral("bold"));
        // The second row came from the same repeated element, and keeps its 7 in all eight columns
        // only if the row was split.
        EXPECT_EQ(at(cells, "DUES", 2, c).value, QStringLiteral("7"));
    }
    EXPECT_EQ(at(cells, "DUES", 3, 1).value, QStringLiteral("short"));
    EXPECT_EQ(at(cells, "NOTES", 1, 1).value, QStringLiteral("note"));

    // Three rows blanked: the row of one cell is filled out to the block's six columns.
    cells = flatCells(*blankBlockInFlatSpreadsheet(fods, 3, 6));
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 6; ++c) {
            EXPECT_EQ(at(cells, "DUES", r, c).value, QString()) << r << "," << c;
            // The third row had one cell, so columns 2 to 6 show the plain style only if cells
            // were added there. The name comes from the first call, so both calls must name the
            // style alike.
            EXPECT_EQ(at(cells, "DUES", r, c).style, plain) << r << "," << c;
        }
    EXPECT_EQ(at(cells, "DUES", 2, 8).value, QStringLiteral("7"));

    // Input that is not well-formed XML gives no value, and the error argument may be left out.
    EXPECT_FALSE(blankBlockInFlatSpreadsheet("<not a spreadsheet", 1, 6).has_value());
}

// The lab's AS21.xls: its active sheet's block is emptied in plain Arial 10 in a copy that is
// opened; the cells beyond the block, the other sheet and the lab's file stay as they were.
TEST_F(RegisterClearSheet, TheLabsOwnWorkbookIsBlankedInItsBlockAndKeepsTheRest)
{
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed; scripts/deps installs it";
    QTemporaryDir tmp;
    Workbook lab;
    Worksheet* dues = lab.addSheet(QStringLiteral("DUES"));
    dues->setCell(1, 1, QStringLiteral("DUES LIST"));
    dues->setFont(1, 1, CellFont{QStringLiteral("Liberation Serif"), 16, true});
    // The filled cells mark the block's edges: A1, B5 and F200 lie inside its 200 rows and 6
    // columns, G1 is one column beyond and A201 one row below.
    dues->setCell(5, 2, 450.5);
    dues->setCell(200, 6, QStringLiteral("LAST"));
    dues->setCell(1, 7, QStringLiteral("KEEP G1"));
    dues->setCell(201, 1, QStringLiteral("KEEP A201"));
    lab.addSheet(QStringLiteral("NOTES"))->setCell(1, 1, QStringLiteral("OTHER SHEET"));
    const QString xlsx = tmp.filePath(QStringLiteral("AS21.xlsx"));
    ASSERT_TRUE(lab.save(xlsx));
    const QString xls = convert(xlsx, QStringLiteral("xls"), tmp.filePath(QStringLiteral("xls")));
    ASSERT_FALSE(xls.isEmpty());
    const QString labs = AppPaths::file(QStringLiteral("AS21.xls"));
    // QFile::copy does not overwrite, so this also fails if an AS21.xls was already there.
    ASSERT_TRUE(QFile::copy(xls, labs));
    const QByteArray before = bytes(labs);

    FRMSLR* f = openRegisterOnApril();
    ASSERT_NE(f, nullptr);
    RecordingPrompter told;
    Prompter::install(&told);
    pressEnter(f->Command7);
    Prompter::install(&prompts);
    // Nothing is said here, unlike when a new blank sheet has to be written.
    EXPECT_EQ(told.shown, QStringList());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(f->lastWorkbook(), opened.first());
    EXPECT_EQ(QFileInfo(opened.first()).suffix(), QStringLiteral("xls"));
    EXPECT_EQ(QFileInfo(opened.first()).absolutePath(), QDir(AppPaths::exportsDir()).absolutePath());
    EXPECT_EQ(bytes(labs), before);

    // The opened copy is an xls, so it is turned into xlsx for readXlsx, in a directory apart from
    // the first conversion's.
    const QString back = convert(opened.first(), QStringLiteral("xlsx"), tmp.filePath(QStringLiteral("back")));
    ASSERT_FALSE(back.isEmpty());
    QString error;
    const auto sheets = readXlsx(back, &error);
    ASSERT_TRUE(sheets.has_value()) << error.toStdString();
    ASSERT_EQ(sheets->size(), 2);
    const ReadSheet& s = sheets->first();
    for (const char* ref : {"A1", "B5", "F200"}) {
        SCOPED_TRACE(ref);
        const ReadCell cell = s.at(QString::fromLatin1(ref));
        EXPECT_FALSE(cell.value.isValid()) << cell.value.toString().toStdString();
        // Compared in lower case, so that the spelling of the font's name in capitals does not
        // matter. A1 began as bold 16 point, which shows that the format is reset along with the
        // value.
        EXPECT_EQ(cell.fontName.toLower(), QStringLiteral("arial"));
        EXPECT_EQ(cell.fontSize, 10.0);
        EXPECT_FALSE(cell.bold);
    }
    EXPECT_EQ(s.at(QStringLiteral("G1")).value, QVariant(QStringLiteral("KEEP G1")));
    EXPECT_EQ(s.at(QStringLiteral("A201")).value, QVariant(QStringLiteral("KEEP A201")));
    EXPECT_EQ(sheets->at(1).at(QStringLiteral("A1")).value, QVariant(QStringLiteral("OTHER SHEET")));
}

}  // namespace
