#include "platform/forms/FormStyle.h"

#include <QPalette>
#include <QWidget>

namespace kesta {

QFont sansFont(double pt, bool bold)
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(pt);
    f.setBold(bold);
    return f;
}

void setFormColour(QWidget* w, const QColor& back)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, back);
    w->setPalette(p);
}

void setTextColour(QWidget* w, const QColor& text)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, text);
    w->setPalette(p);
}

}  // namespace kesta
