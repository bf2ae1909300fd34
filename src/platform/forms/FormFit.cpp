/*
 * Brings controls into sight by moving the scroll bars of the views around them, on request or at
 * each change of focus. Separately, it measures captions against the room the style or the label
 * leaves for them. The same measuring answers whether a caption fits now and tries smaller fonts
 * when a whole form is fitted, after which grid columns narrower than their headings are widened.
 * Sizes are read at the time of the call, so controls need their final place, text and font
 * beforehand.
 */
#include "platform/forms/FormFit.h"


#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QTableView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <QTextDocument>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

namespace kesta {

namespace {

// Scrolls one view's bars so that the rectangle (in the view's viewport coordinates) is in
// sight, as much of it as fits, its top-left first.
void scrollToShow(QAbstractScrollArea* view, const QRect& r)
{
    const QRect port = view->viewport()->rect();
    QScrollBar* h = view->horizontalScrollBar();
    QScrollBar* v = view->verticalScrollBar();
    int dx = 0, dy = 0;
    if (r.right() > port.right())
        dx = r.right() - port.right();
    // Tested after the right edge so that the left edge wins when the control is wider than the
    // view: in a port 400 wide, a control from 100 to 699 first gives dx 300, which would put its
    // left edge at -200, so dx becomes 100.
    if (r.left() - dx < port.left())
        dx = r.left() - port.left();
    if (r.bottom() > port.bottom())
        dy = r.bottom() - port.bottom();
    if (r.top() - dy < port.top())
        dy = r.top() - port.top();
    if (dx)
        h->setValue(h->value() + dx);
    if (dy)
        v->setValue(v->value() + dy);
}

}  // namespace

void revealControl(QWidget* control)
{
    if (!control)
        return;
    // Innermost view first: a scroll area inside an MDI child is scrolled before the frame.
    for (QWidget* p = control->parentWidget(); p; p = p->isWindow() ? nullptr : p->parentWidget()) {
        auto* view = qobject_cast<QAbstractScrollArea*>(p);
        if (!view || (!qobject_cast<QScrollArea*>(view) && !qobject_cast<QMdiArea*>(view)))
            continue;
        QWidget* port = view->viewport();
        // A view's own scroll bars lie outside its viewport, so scrolling could not bring them
        // nearer.
        if (!port->isAncestorOf(control))
            continue;
        // Measured anew at each level, because scrolling an inner view has already moved the
        // control within the outer ones.
        const QRect r(control->mapTo(port, QPoint(0, 0)), control->size());
        scrollToShow(view, r);
    }
}

void followFocusInScrolledViews()
{
    static bool on = false;
    // Without an application it returns before marking itself done, so a later call can still
    // connect; a second connection would scroll twice for each change.
    if (on || !qApp)
        return;
    on = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) { revealControl(now); });
}

QRect roomOnScreen(const QWidget* window)
{
    const QScreen* s = window ? window->screen() : nullptr;
    if (!s)
        s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1366, 768);
}


namespace {

QString drawnText(QString text)
{
    // A single '&' marks the access key and is not drawn; "&&" draws one '&'.
    text.replace(QLatin1String("&&"), QString(QChar(0xFFFF)));
    // The pairs wait as U+FFFF, which is no character of any text, so this removal cannot take
    // them: "A&&B &Go" ends as "A&B Go".
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0xFFFF), QLatin1Char('&'));
    return text;
}

// The room the style gives the caption and the size the caption takes in the given font.
bool fitsIn(const QWidget* w, const QFont& font)
{
    // Taken from the font passed in, not the control's own, so that smaller sizes can be tried
    // without changing the control.
    const QFontMetrics fm(font);
    auto fitsRoom = [](const QSize& need, const QRect& room) {
        return need.width() <= room.width() && need.height() <= room.height();
    };
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        QStyle::SubElement element;
        if (qobject_cast<const QPushButton*>(w))
            element = QStyle::SE_PushButtonContents;
        else if (qobject_cast<const QCheckBox*>(w))
            element = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<const QRadioButton*>(w))
            element = QStyle::SE_RadioButtonContents;
        else
            return true;
        const QString text = drawnText(b->text());
        if (text.trimmed().isEmpty())
            return true;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.fontMetrics = fm;
        return fitsRoom(fm.size(Qt::TextSingleLine, text), b->style()->subElementRect(element, &opt, b));
    }
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        QString text = l->text();
        if (text.trimmed().isEmpty() || !l->pixmap().isNull())
            return true;
        if (l->textFormat() != Qt::PlainText && Qt::mightBeRichText(text)) {
            QTextDocument doc;
            doc.setHtml(text);
            text = doc.toPlainText();
        }
        const int mg = l->margin();
        const QRect room = l->contentsRect().adjusted(mg, mg, -mg, -mg);
        // Wrapped text is laid out at the room's width with height to spare, so too many lines
        // show up as too much height, and a word too long for a line as too much width.
        const QSize need = l->wordWrap()
            ? fm.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text).size()
            : fm.size(0, text);
        return fitsRoom(need, room);
    }
    if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        if (g->title().trimmed().isEmpty())
            return true;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.fontMetrics = fm;
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (g->isCheckable())
            opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        // The style places the title, beside the check box if there is one, so the whole label
        // rectangle must lie within the box.
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        return g->rect().contains(label);
    }
    return true;
}

}  // namespace

bool captionFits(const QWidget* control) { return fitsIn(control, control->font()); }

int headingWidthNeeded(const QHeaderView* header, int section)
{
    const QString text =
        header->model() ? header->model()->headerData(section, header->orientation()).toString() : QString();
    if (text.trimmed().isEmpty())
        return 0;
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    return QFontMetrics(header->font()).horizontalAdvance(text) + 2 * margin + 2;
}

void fitGridHeadings(QWidget* form)
{
    // A column narrower than its heading is widened to show it whole; hidden columns (no
    // width) stay hidden, and the grid scrolls to the rest.
    for (QTableView* t : form->findChildren<QTableView*>()) {
        QHeaderView* h = t->horizontalHeader();
        if (h->isHidden())
            continue;
        for (int s = 0; s < h->count(); ++s) {
            if (h->isSectionHidden(s) || h->sectionSize(s) <= 0)
                continue;
            const int need = headingWidthNeeded(h, s);
            if (h->sectionSize(s) < need)
                h->resizeSection(s, need);
        }
    }
}

void fitCaptions(QWidget* form)
{
    // Below this a caption is no longer comfortably read at the desk.
    constexpr double leastPointSize = 7.0;
    const auto controls = form->findChildren<QWidget*>();
    for (QWidget* w : controls) {
        if (w->isWindow() || captionFits(w))
            continue;
        QFont f = w->font();
        double pt = f.pointSizeF();
        // A font sized in pixels reports -1 points and is left as it is.
        if (pt <= 0)
            continue;
        // Steps down by half points without passing the least size: 8.25 goes to 7.75, then 7.25,
        // and stops, as 6.75 would be too small. A caption still cut there keeps that last size.
        while (pt - 0.5 >= leastPointSize && !fitsIn(w, f)) {
            pt -= 0.5;
            f.setPointSizeF(pt);
        }
        w->setFont(f);
    }
    fitGridHeadings(form);
}

}  // namespace kesta
