#pragma once
// Helpers of the report engine tests: a small layout whose paging is easy to reckon by
// hand, files in the test's program folder, and the poppler and zbar tools.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include "common/AppPaths.h"
#include "platform/report/Report.h"

namespace kesta::reporttest {

// A page 8000 x 6000 twips with margins of 300: the first page's body runs from 1200
// (report header 400 and page header 500 under the top margin) to 5400 (page footer 300
// above the bottom margin), later pages' from 800; detail bands are 250 high.
inline const char* kListLayout = R"({
  "caption": "LIST",
  "width": 7400,
  "font": {"family": "Arial", "size": 9},
  "margins": {"top": 300, "left": 300, "right": 300, "bottom": 300},
  "page": {"width": 8000, "height": 6000},
  "sections": [
    {"name": "Head", "height": 400, "controls": [
      {"name": "RH", "kind": "label", "left": 0, "top": 0, "width": 4000, "height": 300, "caption": "Report start"}]},
    {"name": "PageHead", "height": 500, "controls": [
      {"name": "PH", "kind": "label", "left": 0, "top": 0, "width": 3000, "height": 250, "caption": "Header"},
      {"name": "PHGROW", "kind": "label", "left": 3000, "top": 0, "width": 1500, "height": 250, "grow": true},
      {"name": "PHBELOW", "kind": "label", "left": 0, "top": 260, "width": 3000, "height": 230, "caption": "Below"},
      {"name": "PHLINE", "kind": "line", "left": 0, "top": 495, "width": 7400, "height": 0}]},
    {"name": "Detail", "height": 250, "controls": [
      {"name": "D1", "kind": "text", "left": 0, "top": 0, "width": 3000, "height": 250, "field": "NAME", "grow": true},
      {"name": "D2", "kind": "text", "left": 3200, "top": 0, "width": 1500, "height": 250, "field": "VALUE", "format": "0.00", "align": "right"},
      {"name": "D3", "kind": "text", "left": 5000, "top": 0, "width": 2000, "height": 250, "field": "NOTE"}]},
    {"name": "PageFoot", "height": 300, "controls": [
      {"name": "PF", "kind": "label", "left": 0, "top": 0, "width": 3000, "height": 250, "caption": "Page %p of %P", "pageNumbers": true}]},
    {"name": "Foot", "height": 600, "controls": [
      {"name": "RF", "kind": "label", "left": 0, "top": 0, "width": 3000, "height": 250, "caption": "Totals"}]}
  ]
})";

inline constexpr int kFirstBodyTop = 1200;
inline constexpr int kLaterBodyTop = 800;
inline constexpr int kFooterTop = 5400;
inline constexpr int kDetail = 250;

inline std::unique_ptr<Report> listReport()
{
    auto layout = reportlayouts::fromJson(QStringLiteral("LIST"), kListLayout);
    EXPECT_TRUE(layout.has_value());
    return layout ? std::make_unique<Report>(*layout) : nullptr;
}

// Rows NAME, VALUE, NOTE: "row 1", 1, "" and so on.
inline ReportRows numberedRows(int n)
{
    ReportRows rows({QStringLiteral("name"), QStringLiteral("Value"), QStringLiteral("NOTE")});
    for (int i = 1; i <= n; ++i)
        rows.addRow({QStringLiteral("row %1").arg(i), i, QString()});
    return rows;
}

// A path in a folder of the test's program folder, made empty for this test.
inline QString scratchPath(const QString& name)
{
    QDir dir(AppPaths::file(QStringLiteral("report-tests")));
    dir.mkpath(QStringLiteral("."));
    const QString p = dir.filePath(name);
    QFile::remove(p);
    return p;
}

inline bool haveTool(const char* name)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
}

// Runs a tool to its end; its standard output, or a failure of the test.
inline QString run(const char* program, const QStringList& args)
{
    QProcess p;
    p.start(QString::fromLatin1(program), args);
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << program << " did not finish";
        return {};
    }
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << program;
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString pdfText(const QString& pdf)
{
    return run("pdftotext", {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

}  // namespace kesta::reporttest
