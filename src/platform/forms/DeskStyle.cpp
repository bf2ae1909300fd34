#include "platform/forms/DeskStyle.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace kesta {

namespace {

// Many buttons carry a back colour of their own, on which the base style's faint focus
// outline cannot be seen: the button with the focus gets a frame that stands out on any
// colour, dark with a light inner line.
class DeskStyle : public QProxyStyle {
public:
    DeskStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        if (element == CE_PushButton && (option->state & State_HasFocus))
            drawFocusFrame(option->rect, painter);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        // Check boxes and option buttons: a plain frame round the caption, as strong as the
        // buttons'.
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
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    static void drawFocusFrame(const QRect& r, QPainter* painter)
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(QColor(0, 0, 128), 2));
        painter->drawRect(r.adjusted(2, 2, -2, -2));
        painter->setPen(QPen(QColor(255, 255, 255), 1));
        painter->drawRect(r.adjusted(4, 4, -5, -5));
        painter->restore();
    }
};

}  // namespace

void applyDeskStyle()
{
    QApplication::setStyle(new DeskStyle);
    // A list's highlighted entry is what Enter takes even while the focus stays in the box
    // above it: it is drawn the same whether or not the list has the focus.
    QPalette p = QApplication::palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        p.setColor(QPalette::Inactive, role, p.color(QPalette::Active, role));
    QApplication::setPalette(p);
}

}  // namespace kesta
