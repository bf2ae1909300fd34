#include "platform/forms/DeskStyle.h"

#include <algorithm>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <qdrawutil.h>

#include "platform/forms/VbForm.h"

namespace kesta {

namespace {

class DeskStyle : public QProxyStyle {
public:
    DeskStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        // Check boxes, option buttons and a list's current entry: a plain dotted frame round
        // the caption (the focus mark below frames the whole control besides).
        if (element == PE_FrameFocusRect) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing, false);
            QPen pen(QColor(0, 0, 0));
            pen.setWidth(1);
            pen.setStyle(Qt::DotLine);
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
            painter->restore();
            return;
        }
        // Text boxes: square, a one-pixel frame on their base colour, in the highlight's
        // shade while they hold the focus. The base style's rounded frame is drawn smoothed
        // along curves, which for a screen of twenty boxes is a good part of its drawing.
        if (element == PE_PanelLineEdit && !insideCompositeBox(widget)) {
            const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing, false);
            const int line = frame ? frame->lineWidth : 0;
            painter->fillRect(option->rect.adjusted(line, line, -line, -line), option->palette.base());
            if (line > 0) {
                QColor outline = option->palette.window().color().darker(140);
                if (option->state & State_HasFocus) {
                    outline = option->palette.highlight().color().darker(125);
                    if (outline.value() > 160)
                        outline.setHsl(outline.hue(), outline.saturation(), 160);
                }
                painter->setPen(outline);
                painter->setBrush(Qt::NoBrush);
                painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
            }
            painter->restore();
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    // Scroll bars in plain, opaque colours: a raised slider and arrow buttons on a flat groove.
    // The base style's gradients and see-through lines are blended in parallel pieces on tall
    // bars, and handing those pieces to other threads cost more than all the rest of drawing
    // a screen of lists and a grid.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || !bar) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        const QPalette& pal = bar->palette;
        const bool enabled = (bar->state & State_Enabled) && bar->maximum > bar->minimum;
        const bool vertical = bar->orientation == Qt::Vertical;
        auto part = [&](SubControl sc) { return proxy()->subControlRect(CC_ScrollBar, bar, sc, widget); };
        auto pressed = [&](SubControl sc) {
            return (bar->activeSubControls & sc) && (bar->state & State_Sunken);
        };

        painter->fillRect(bar->rect, pal.color(QPalette::Midlight));
        for (SubControl page : {SC_ScrollBarSubPage, SC_ScrollBarAddPage})
            if (pressed(page))
                painter->fillRect(part(page), pal.color(QPalette::Dark));
        if (enabled) {
            const QRect slider = part(SC_ScrollBarSlider);
            if (slider.isValid())
                qDrawWinPanel(painter, slider, pal, false, &pal.brush(QPalette::Button));
        }
        const QColor arrow = enabled ? pal.color(QPalette::Active, QPalette::ButtonText)
                                     : pal.color(QPalette::Disabled, QPalette::ButtonText);
        for (SubControl line : {SC_ScrollBarSubLine, SC_ScrollBarAddLine}) {
            const QRect r = part(line);
            if (!r.isValid())
                continue;
            const bool down = pressed(line);
            qDrawWinPanel(painter, r, pal, down, &pal.brush(QPalette::Button));
            const bool towardsStart = line == SC_ScrollBarSubLine;
            drawArrow(painter, r.translated(down ? 1 : 0, down ? 1 : 0),
                      vertical ? (towardsStart ? Qt::UpArrow : Qt::DownArrow)
                               : (towardsStart ? Qt::LeftArrow : Qt::RightArrow),
                      arrow);
        }
        painter->restore();
    }

private:
    // A combo or spin box draws its text box's panel as part of itself.
    static bool insideCompositeBox(const QWidget* widget)
    {
        const QWidget* parent = widget ? widget->parentWidget() : nullptr;
        return qobject_cast<const QComboBox*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent);
    }

    // A solid triangle in the middle of an arrow button.
    static void drawArrow(QPainter* painter, const QRect& r, Qt::ArrowType type, const QColor& colour)
    {
        const int half = std::max(2, std::min(r.width(), r.height()) / 4);
        const QPoint c = r.center();
        QPolygon tri;
        switch (type) {
        case Qt::UpArrow:
            tri << QPoint(c.x() - half, c.y() + half / 2) << QPoint(c.x() + half, c.y() + half / 2)
                << QPoint(c.x(), c.y() - half / 2 - 1);
            break;
        case Qt::DownArrow:
            tri << QPoint(c.x() - half, c.y() - half / 2) << QPoint(c.x() + half, c.y() - half / 2)
                << QPoint(c.x(), c.y() + half / 2 + 1);
            break;
        case Qt::LeftArrow:
            tri << QPoint(c.x() + half / 2, c.y() - half) << QPoint(c.x() + half / 2, c.y() + half)
                << QPoint(c.x() - half / 2 - 1, c.y());
            break;
        default:
            tri << QPoint(c.x() - half / 2, c.y() - half) << QPoint(c.x() - half / 2, c.y() + half)
                << QPoint(c.x() + half / 2 + 1, c.y());
            break;
        }
        painter->setPen(colour);
        painter->setBrush(colour);
        painter->drawPolygon(tri);
    }
};

// The frame round the control that holds the keyboard focus. The base style shows the focus
// in as many ways as there are kinds of control, most of them a faint line that vanishes on a
// coloured form, and a list or grid not at all (its highlighted entry is drawn the same with
// or without the focus); boxes painted red with the focus turn white again at the first key.
// One frame, the same on every control, is drawn over the control that has the focus: a
// child of that control, raised above the control's own parts, taking no mouse and no focus.
// Dark with a light inner line, it stands out on white, red and every colour of the forms.
// It is a class of its own to the meta-object system: a control's style sheet (a button's
// colour) reaches the control's children, and a child that is a plain widget gets that
// background painted over its whole area, which hid the button's caption; a widget class of
// its own is left unpainted.
class FocusMark : public QWidget {
    Q_OBJECT
public:
    FocusMark()
    {
        setObjectName(QStringLiteral("deskFocusMark"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

    // Onto the control that now has the focus.
    void follow(QWidget* control)
    {
        if (parentWidget() != control) {
            if (QWidget* before = parentWidget())
                before->removeEventFilter(this);
            setParent(control);
            control->installEventFilter(this);
        }
        setGeometry(control->rect());
        raise();
        show();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The control grew or shrank, or laid a part of its own over the frame.
        if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded)) {
            setGeometry(parentWidget()->rect());
            raise();
        }
        return false;
    }

    void paintEvent(QPaintEvent*) override
    {
        // A control shown again after it lost the focus unseen (hidden with it) is not marked.
        QWidget* control = parentWidget();
        if (!control || control->window()->focusWidget() != control)
            return;
        // A button's caption stands well inside it: its frame is a pixel deeper.
        const int depth = qobject_cast<const QPushButton*>(control) ? 3 : 2;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, false);
        const QRect r = rect();
        painter.fillRect(QRect(r.left(), r.top(), r.width(), depth), kDark);
        painter.fillRect(QRect(r.left(), r.bottom() - depth + 1, r.width(), depth), kDark);
        painter.fillRect(QRect(r.left(), r.top(), depth, r.height()), kDark);
        painter.fillRect(QRect(r.right() - depth + 1, r.top(), depth, r.height()), kDark);
        painter.setPen(kLight);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r.adjusted(depth, depth, -depth - 1, -depth - 1));
    }

private:
    static inline const QColor kDark{0, 0, 128};
    static inline const QColor kLight{255, 255, 255};
};

// A control that shows where the next key goes; not a window, nor a form or what holds forms,
// nor an entry of a popup (a list dropped from a box shows its entry as chosen).
bool takesFocusMark(const QWidget* w)
{
    if (!w || w->isWindow() || w->window()->windowType() == Qt::Popup)
        return false;
    return !qobject_cast<const VbForm*>(w) && !w->findChild<VbForm*>();
}

// Moves the one focus mark along with the focus.
class FocusMarker : public QObject {
public:
    explicit FocusMarker(QApplication* app) : QObject(app)
    {
        connect(app, &QApplication::focusChanged, this, [this](QWidget* before, QWidget* now) { moved(before, now); });
    }

private:
    void moved(QWidget* before, QWidget* now)
    {
        if (takesFocusMark(now)) {
            if (!mark_)
                mark_ = new FocusMark;
            mark_->follow(now);
            return;
        }
        // The window that lost its activation keeps its focus and the mark; focus gone from a
        // control for good takes the mark with it.
        if (mark_ && !(before && !now && before->window()->focusWidget() == before))
            mark_->hide();
    }

    QPointer<FocusMark> mark_;
};

}  // namespace

void applyDeskStyle()
{
    QApplication::setStyle(new DeskStyle);
    static QPointer<FocusMarker> marker;
    if (!marker)
        marker = new FocusMarker(qApp);
    // A list's highlighted entry is what Enter takes even while the focus stays in the box
    // above it: it is drawn the same whether or not the list has the focus.
    QPalette p = QApplication::palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        p.setColor(QPalette::Inactive, role, p.color(QPalette::Active, role));
    QApplication::setPalette(p);
}

}  // namespace kesta

#include "DeskStyle.moc"
