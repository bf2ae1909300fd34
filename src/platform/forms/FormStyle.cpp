#include "platform/forms/FormStyle.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QScreen>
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
    // Drawn as a window draws, at the screen's resolution (an image's own is 72 dots an inch,
    // which would make every letter at another size), so the windows find the letters ready.
    QImage scratch(QFontMetrics(sansFont(12, true)).horizontalAdvance(letters) * 2 + 8, 48, QImage::Format_RGB32);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        scratch.setDotsPerMeterX(qRound(screen->logicalDotsPerInchX() / 0.0254));
        scratch.setDotsPerMeterY(qRound(screen->logicalDotsPerInchY() / 0.0254));
    }
    QPainter p(&scratch);
    for (const double pt : {8.25, 9.75, 12.0})
        for (const bool bold : {false, true}) {
            p.setFont(sansFont(pt, bold));
            // A letter is drawn ready for each quarter of a dot it may start at: the letters
            // of a text start wherever the ones before them end.
            for (const double quarter : {0.0, 0.25, 0.5, 0.75})
                p.drawText(QPointF(2 + quarter, 24), letters);
        }
}

}  // namespace kesta
