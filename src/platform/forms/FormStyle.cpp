#include "platform/forms/FormStyle.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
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

void warmFormFonts()
{
    QString letters;
    for (char16_t c = 0x20; c < 0x7f; ++c)
        letters += QChar(c);
    // Drawn where a window draws, so the letters are kept in the form the windows take them.
    QImage scratch(QFontMetrics(sansFont(12, true)).horizontalAdvance(letters) + 8, 32, QImage::Format_RGB32);
    QPainter p(&scratch);
    for (const double pt : {8.25, 9.75, 12.0})
        for (const bool bold : {false, true}) {
            p.setFont(sansFont(pt, bold));
            p.drawText(2, 24, letters);
        }
}

}  // namespace kesta
