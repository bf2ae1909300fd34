#pragma once
// A report being printed: one fresh instance per print, built from its layout. The form
// binds rows, sets margins, reaches sections and controls by position and name to set
// their properties, and then shows, prints or exports it. Every setter says whether it
// took effect; a failure is logged and leaves the report as it was, so a form can go on
// with the next statement the way the desk's print procedures expect.
//
//   auto rpt = Report::open("RPTCU");
//   rpt->setDataSource(rows);
//   rpt->setMargins(top, left, right, bottom);
//   rpt->sections(2).controls("LBLHD1").setCaption(labName);
//   rpt->show();   // or rpt->printReport()
#include <QImage>
#include <QString>
#include <algorithm>
#include <memory>

#include "platform/report/PageModel.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportRows.h"

namespace kesta {

class Report;
class ReportPreview;

// A control reached through Report::sections(i).controls(name), usable while its report
// lives. A name the section does not hold gives a reference whose setters all fail.
class ReportControlRef {
public:
    bool isValid() const { return get() != nullptr; }
    const ReportControl* get() const;

    bool setVisible(bool visible);
    bool setCaption(const QString& caption);          // labels, text boxes, bar codes
    bool setAlignment(int alignment);                 // 0 left, 1 right, 2 centre
    bool setTop(int twips);
    bool setLeft(int twips);
    bool setWidth(int twips);
    bool setHeight(int twips);
    bool setBold(bool bold);
    bool setFontSize(double points);
    bool setFontName(const QString& family);
    // Labels and text boxes: on, the box grows downward to show all of its text and pushes
    // what lies below it down (the layout's "grow").
    bool setCanGrow(bool grow);
    // Loads the image's picture from a file (relative paths from the program folder). A
    // file that does not load leaves the image empty and hidden, never with an earlier
    // picture, logs why and returns false.
    bool setPicture(const QString& file);
    bool setPicture(const QImage& picture);

private:
    friend class ReportSectionRef;
    ReportControlRef(Report* r, int section, QString name) : m_r(r), m_section(section), m_name(std::move(name)) {}
    // The control to change, when it exists and is of a kind the property applies to
    // (a mask of 1 << ControlKind); otherwise the failure is logged and nullptr returned.
    ReportControl* edit(const char* property, unsigned kinds);
    bool setTwips(const char* property, int ReportControl::*member, int twips, bool mayBeNegative);
    Report* m_r;
    int m_section;
    QString m_name;
};

class ReportSectionRef {
public:
    bool isValid() const;
    const ReportSection* get() const;
    // A control of this section by name, ignoring letter case.
    ReportControlRef controls(const QString& name) const { return {m_r, m_item, name}; }
    bool setHeight(int twips);
    bool setVisible(bool visible);

private:
    friend class Report;
    ReportSectionRef(Report* r, int item) : m_r(r), m_item(item) {}
    Report* m_r;
    int m_item;
};

class Report {
public:
    // A fresh instance of the named layout; nullptr (logged, reason in *error) when the
    // layout cannot be loaded.
    static std::unique_ptr<Report> open(const QString& layoutName, QString* error = nullptr);
    explicit Report(ReportLayout layout);

    const QString& name() const { return m_layout.name; }
    const ReportLayout& layout() const { return m_layout; }

    void setDataSource(ReportRows rows) { m_rows = std::move(rows); }
    const ReportRows& dataSource() const { return m_rows; }

    bool setTopMargin(int twips);
    bool setLeftMargin(int twips);
    bool setRightMargin(int twips);
    bool setBottomMargin(int twips);
    bool setMargins(int top, int left, int right, int bottom);
    // The report footer keeps with the last textRows detail rows that print text.
    void setKeepFooterWith(int textRows) { m_layout.keepFooterWith = std::max(0, textRows); }

    // Section by its place 1..5 (report header, page header, detail, page footer, report
    // footer). Any other number gives a reference whose setters fail.
    ReportSectionRef sections(int item) { return {this, item}; }

    // The report laid out on pages as it stands now.
    PageModel pages() const;

    // Opens a modeless preview window with its own copy of the pages and returns at once.
    // The window deletes itself when closed.
    ReportPreview* show(QWidget* parent = nullptr);
    // All pages to the current printer, no dialog (a PDF in prints/ when none is installed).
    PrintResult printReport();
    PrintResult exportPdf(const QString& path);

private:
    friend class ReportControlRef;
    friend class ReportSectionRef;
    bool fail(const QString& what) const;
    bool setMargin(const char* which, int Margins::*member, int twips);

    ReportLayout m_layout;
    ReportRows m_rows;
};

}  // namespace kesta
