#include <cstdlib>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOptionSlider>
#include <gtest/gtest.h>

namespace {

// A palette colour as drawn: the painter rounds its finer channels to 8 bits.
testing::AssertionResult drawnAs(const QColor& pixel, const QColor& colour)
{
    const QRgb a = pixel.rgb(), b = colour.rgb();
    if (std::abs(qRed(a) - qRed(b)) <= 1 && std::abs(qGreen(a) - qGreen(b)) <= 1 && std::abs(qBlue(a) - qBlue(b)) <= 1)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << pixel.name().toStdString() << " is not " << colour.name().toStdString();
}

}  // namespace

// The desk's scroll bars are drawn in a few plain, opaque colours: a raised slider where the
// value puts it and arrow buttons on a flat groove. Shading drawn in gradients or see-through
// lines (the base style's) would show as many colours.
TEST(DeskStyle, ScrollBarsDrawInPlainColoursWithTheSliderWhereTheValueIs)
{
    struct Case {
        Qt::Orientation orientation;
        int maximum;
        int value;
    };
    const Case cases[] = {
        {Qt::Vertical, 100, 0},   {Qt::Vertical, 100, 100},  {Qt::Vertical, 100, 50},
        {Qt::Horizontal, 100, 0}, {Qt::Horizontal, 100, 100}, {Qt::Vertical, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.orientation == Qt::Vertical ? "vertical" : "horizontal")
                                        << " max " << c.maximum << " value " << c.value);
        QScrollBar bar(c.orientation);
        bar.setRange(0, c.maximum);
        bar.setPageStep(10);
        bar.setValue(c.value);
        bar.resize(c.orientation == Qt::Vertical ? QSize(18, 300) : QSize(300, 18));
        bar.show();
        QApplication::processEvents();
        const QImage picture = bar.grab().toImage().convertToFormat(QImage::Format_ARGB32);

        QSet<QRgb> colours;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb p = picture.pixel(x, y);
                EXPECT_EQ(qAlpha(p), 255) << "at " << x << "," << y;
                colours.insert(p);
            }
        EXPECT_LE(colours.size(), 8);

        QStyleOptionSlider opt;
        opt.initFrom(&bar);
        opt.orientation = c.orientation;
        opt.minimum = bar.minimum();
        opt.maximum = bar.maximum();
        opt.sliderPosition = opt.sliderValue = bar.value();
        opt.pageStep = bar.pageStep();
        opt.singleStep = bar.singleStep();
        if (c.orientation == Qt::Horizontal)
            opt.state |= QStyle::State_Horizontal;
        auto rectOf = [&](QStyle::SubControl sc) {
            return bar.style()->subControlRect(QStyle::CC_ScrollBar, &opt, sc, &bar);
        };
        const QColor groove = bar.palette().color(QPalette::Midlight);
        const QColor button = bar.palette().color(QPalette::Button);
        const QRect before = rectOf(QStyle::SC_ScrollBarSubPage);
        const QRect after = rectOf(QStyle::SC_ScrollBarAddPage);
        if (c.maximum == 0) {
            // Nothing to scroll: no slider, the groove between the arrows is bare.
            const QRect between = rectOf(QStyle::SC_ScrollBarGroove);
            EXPECT_TRUE(drawnAs(picture.pixelColor(between.center()), groove));
            continue;
        }
        EXPECT_TRUE(drawnAs(picture.pixelColor(rectOf(QStyle::SC_ScrollBarSlider).center()), button));
        if (before.height() > 2 && before.width() > 2)
            EXPECT_TRUE(drawnAs(picture.pixelColor(before.center()), groove));
        if (after.height() > 2 && after.width() > 2)
            EXPECT_TRUE(drawnAs(picture.pixelColor(after.center()), groove));
        // The value puts the slider at the start, the end or between.
        EXPECT_EQ(before.isEmpty() || before.width() <= 1 || before.height() <= 1, c.value == 0);
        EXPECT_EQ(after.isEmpty() || after.width() <= 1 || after.height() <= 1, c.value == c.maximum);
        // The arrows are drawn in the button text's colour.
        const QColor arrow = bar.palette().color(QPalette::Active, QPalette::ButtonText);
        EXPECT_TRUE(drawnAs(picture.pixelColor(rectOf(QStyle::SC_ScrollBarSubLine).center()), arrow));
        EXPECT_TRUE(drawnAs(picture.pixelColor(rectOf(QStyle::SC_ScrollBarAddLine).center()), arrow));
    }
}

// Text boxes are square: a one-pixel frame up to the very corners, the base colour inside,
// and the frame in another shade while the box holds the focus.
TEST(DeskStyle, TextBoxesAreSquareWithAFrameThatShowsTheFocus)
{
    QWidget window;
    window.resize(200, 80);
    QLineEdit box(&window), other(&window);
    box.setGeometry(10, 10, 120, 24);
    other.setGeometry(10, 44, 120, 24);
    window.show();
    QApplication::processEvents();

    auto frameOf = [](QLineEdit& e) {
        const QImage img = e.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int w = img.width() - 1, h = img.height() - 1;
        const QColor corner(img.pixel(0, 0));
        for (const QPoint p : {QPoint(w, 0), QPoint(0, h), QPoint(w, h), QPoint(w / 2, 0), QPoint(0, h / 2)})
            EXPECT_EQ(QColor(img.pixel(p)), corner) << p.x() << "," << p.y();
        EXPECT_TRUE(drawnAs(QColor(img.pixel(w - 3, h / 2)), e.palette().color(QPalette::Base)));
        return corner;
    };
    other.setFocus();
    QApplication::processEvents();
    const QColor plain = frameOf(box);
    EXPECT_NE(plain, box.palette().color(QPalette::Base));
    box.setFocus();
    QApplication::processEvents();
    EXPECT_NE(frameOf(box), plain);
}
