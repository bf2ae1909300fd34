#pragma once
// The preview window of a report: pages on screen with page navigation and zoom, and
// printing or saving as PDF from there. Modeless; it keeps its own copy of the pages, so
// the form can go on (and print again) while it stays open.
#include <QWidget>

#include "platform/report/PageModel.h"
#include "platform/report/ReportOutput.h"

class QComboBox;
class QLabel;
class QScrollArea;
class QToolButton;

namespace kesta {

class ReportPageView;

class ReportPreview : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreview(PageModel model, QWidget* parent = nullptr);

    const PageModel& model() const { return m_model; }
    int pageCount() const { return m_model.pageCount(); }
    int currentPage() const { return m_page; }  // from 0
    void setCurrentPage(int page);
    double zoom() const { return m_zoom; }       // 1.0 is 100 %
    void setZoom(double zoom);

    // What the buttons do, callable without the dialogs; the outcome also shows in the
    // window's status line.
    PrintResult print();
    PrintResult saveAsPdf(const QString& path);
    QString statusText() const;

signals:
    // The pages went out from the window's own Print (to a printer, or to a PDF in place of
    // a missing one). Closing the window unprinted sends nothing.
    void printed(const kesta::PrintResult& result);

private:
    void chooseAndSavePdf();
    void updateControls();
    void report(const PrintResult& r, const QString& done);

    PageModel m_model;
    int m_page = 0;
    double m_zoom = 1.0;
    ReportPageView* m_view = nullptr;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_pageLabel = nullptr;
    QLabel* m_status = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QToolButton* m_first = nullptr;
    QToolButton* m_prev = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_last = nullptr;
};

}  // namespace kesta
