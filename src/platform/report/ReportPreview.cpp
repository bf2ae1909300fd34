/*
 * Shows a finished PageModel in its own window, one page at a time, and hands the same model to
 * reportoutput for printing or PDF. Page number and zoom live in the window: the setters clamp
 * them, pass them to the page view, which resizes and repaints itself, and then bring the buttons,
 * label or zoom box into line. The view reads the window's model by reference, so that model has
 * to stay in place as long as the view exists. Print and PDF outcomes both end in the status line.
 */
#include "platform/report/ReportPreview.h"

#include "common/AppPaths.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace kesta {

// One page drawn at the preview's zoom.
class ReportPageView : public QWidget {
public:
    explicit ReportPageView(const PageModel& model) : m_model(model) {}

    void set(int page, double zoom)
    {
        m_page = page;
        m_zoom = zoom;
        // The widget is exactly as large as the zoomed page, so the scroll area around it gets
        // bars once the page outgrows the window.
        setFixedSize(pixelSize());
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        // Background and frame are drawn before scaling, in pixels, so the frame stays one pixel
        // wide at every zoom.
        p.setPen(QColor(160, 160, 160));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        // With an empty model page 0 is out of range too, and just the blank sheet is shown.
        if (m_page < 0 || m_page >= m_model.pages.size())
            return;
        const double s = twipScale();
        p.scale(s, s);
        reportoutput::paintPage(p, m_model.pages[m_page]);
    }

private:
    // Pixels per twip, at 1440 twips to the inch: 96 dpi and zoom 1.0 give 1/15, so a page 11906
    // twips wide comes to 793.7 and pixelSize() rounds it up to 794.
    double twipScale() const { return m_zoom * logicalDpiX() / 1440.0; }
    QSize pixelSize() const
    {
        const double s = twipScale();
        return QSize(int(std::ceil(m_model.pageSize.width() * s)),
                     int(std::ceil(m_model.pageSize.height() * s)));
    }

    const PageModel& m_model;
    int m_page = 0;
    double m_zoom = 1.0;
};

static const double kZooms[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0};

ReportPreview::ReportPreview(PageModel model, QWidget* parent)
    : QWidget(parent, Qt::Window), m_model(std::move(model))
{
    setWindowTitle(m_model.title.isEmpty() ? m_model.name : m_model.title);
    setWindowModality(Qt::NonModal);

    auto button = [this](const QString& text, const QKeySequence& key, auto slot) {
        auto* b = new QToolButton(this);
        b->setText(text);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        if (!key.isEmpty()) {
            b->setShortcut(key);
            b->setToolTip(QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText)));
        }
        connect(b, &QToolButton::clicked, this, slot);
        return b;
    };
    m_first = button(tr("First"), QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { setCurrentPage(0); });
    m_prev = button(tr("Previous"), QKeySequence(Qt::Key_PageUp), [this] { setCurrentPage(m_page - 1); });
    m_next = button(tr("Next"), QKeySequence(Qt::Key_PageDown), [this] { setCurrentPage(m_page + 1); });
    m_last = button(tr("Last"), QKeySequence(Qt::CTRL | Qt::Key_End), [this] { setCurrentPage(pageCount() - 1); });
    m_pageLabel = new QLabel(this);
    m_zoomBox = new QComboBox(this);
    for (double z : kZooms)
        m_zoomBox->addItem(QStringLiteral("%1 %").arg(int(z * 100)), z);
    // Index 2 is 1.0, the starting value of m_zoom; the two have to agree when the list of zooms
    // changes.
    m_zoomBox->setCurrentIndex(2);
    // activated fires on a user's choice only, so the setCurrentIndex in setZoom does not call
    // back into setZoom.
    connect(m_zoomBox, &QComboBox::activated, this,
            [this](int i) { setZoom(m_zoomBox->itemData(i).toDouble()); });
    auto* printButton = button(tr("Print"), QKeySequence(QKeySequence::Print), [this] { print(); });
    auto* pdfButton = button(tr("Save as PDF"), QKeySequence(QKeySequence::Save), [this] { chooseAndSavePdf(); });
    auto* closeButton = button(tr("Close"), QKeySequence(Qt::Key_Escape), [this] { close(); });

    auto* bar = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(m_first), static_cast<QWidget*>(m_prev),
                       static_cast<QWidget*>(m_pageLabel), static_cast<QWidget*>(m_next),
                       static_cast<QWidget*>(m_last), static_cast<QWidget*>(m_zoomBox)})
        bar->addWidget(w);
    bar->addStretch(1);
    bar->addWidget(printButton);
    bar->addWidget(pdfButton);
    bar->addWidget(closeButton);

    m_view = new ReportPageView(m_model);
    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setWidget(m_view);
    m_status = new QLabel(this);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_status);

    // A page at 100 % fits most desk screens in width; the height takes what the screen has.
    QSize size(int(m_model.pageSize.width() / 15.0) + 60, 900);
    // On a screen with 1366 x 768 available the limit is 1229 x 691, so a window of 853 x 900
    // opens at 853 x 691.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize avail = screen->availableSize();
        size = size.boundedTo(QSize(avail.width() * 9 / 10, avail.height() * 9 / 10));
    }
    resize(size);
    // The view is set directly: setCurrentPage(0) would return early, m_page being 0 already, and
    // leave the view without its size.
    m_view->set(0, m_zoom);
    updateControls();
}

void ReportPreview::setCurrentPage(int page)
{
    // The inner max keeps the upper bound at 0 for an empty model, since clamp needs its bounds in
    // order. With 5 pages, 7 becomes 4 and -1 becomes 0.
    page = std::clamp(page, 0, std::max(0, pageCount() - 1));
    if (page == m_page)
        return;
    m_page = page;
    m_view->set(m_page, m_zoom);
    updateControls();
}

void ReportPreview::setZoom(double zoom)
{
    m_zoom = std::clamp(zoom, 0.1, 8.0);
    m_view->set(m_page, m_zoom);
    // A caller may set a zoom that is not listed, say 1.1; findData then gives -1, which would
    // blank the box.
    const int i = m_zoomBox->findData(m_zoom);
    if (i >= 0)
        m_zoomBox->setCurrentIndex(i);
}

void ReportPreview::updateControls()
{
    m_pageLabel->setText(tr("Page %1 of %2").arg(m_page + 1).arg(pageCount()));
    m_first->setEnabled(m_page > 0);
    m_prev->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < pageCount());
    m_last->setEnabled(m_page + 1 < pageCount());
}

// On failure the done text is ignored, so callers can build it from the result before knowing
// whether it succeeded.
void ReportPreview::report(const PrintResult& r, const QString& done)
{
    if (!r.ok)
        m_status->setText(tr("Not done: %1").arg(r.error));
    else
        m_status->setText(done);
}

PrintResult ReportPreview::print()
{
    const PrintResult r = reportoutput::print(m_model);
    if (r.ok && !r.pdfPath.isEmpty())
        report(r, tr("No printer is installed; the report was saved as %1").arg(r.pdfPath));
    else
        report(r, tr("%n page(s) sent to %1", nullptr, r.pages).arg(r.printer));
    // Listeners hear of successful prints only; saveAsPdf emits nothing.
    if (r.ok)
        emit printed(r);
    return r;
}

PrintResult ReportPreview::saveAsPdf(const QString& path)
{
    const PrintResult r = reportoutput::writePdf(m_model, path);
    report(r, tr("Saved as %1").arg(r.pdfPath));
    return r;
}

QString ReportPreview::statusText() const { return m_status->text(); }

void ReportPreview::chooseAndSavePdf()
{
    const QString name = (m_model.title.isEmpty() ? m_model.name : m_model.title) + QStringLiteral(".pdf");
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save as PDF"), QDir(AppPaths::exportsDir()).filePath(name), tr("PDF files (*.pdf)"));
    // A cancelled dialog gives an empty path. The suffix is added only where it is missing: bill
    // becomes bill.pdf, bill.PDF stays.
    if (!path.isEmpty())
        saveAsPdf(path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".pdf"));
}

}  // namespace kesta
