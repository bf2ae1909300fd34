#include <cstdlib>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "support/FocusLook.h"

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

// Every kind of control shows the focus plainly on a form of the desk's colours, with its own
// colours left as they are: a white box, one painted red, a coloured button, a list whose
// highlighted entry looks the same with and without the focus, a grid, a check box, a drop
// list and a number box. The focus leaving takes the mark with it, also when the control lost
// it by being hidden and is shown again later.
TEST(DeskStyle, EveryKindOfControlShowsTheFocusPlainly)
{
    QWidget window;
    window.resize(700, 260);
    window.setAutoFillBackground(true);
    QPalette formColour = window.palette();
    formColour.setColor(QPalette::Window, QColor(128, 128, 255));
    window.setPalette(formColour);

    auto* box = new QLineEdit(&window);
    auto* red = new QLineEdit(QStringLiteral("RED"), &window);
    QPalette p = red->palette();
    p.setColor(QPalette::Base, QColor(255, 100, 100));
    red->setPalette(p);
    auto* button = new QPushButton(QStringLiteral("CANCEL"), &window);
    QPalette b = button->palette();
    b.setColor(QPalette::Button, QColor(192, 255, 192));
    button->setPalette(b);
    button->setAutoFillBackground(true);
    auto* list = new QListWidget(&window);
    list->addItems({QStringLiteral("Mr."), QStringLiteral("Mrs."), QStringLiteral("Miss")});
    list->setCurrentRow(1);
    auto* grid = new QTableWidget(4, 3, &window);
    auto* check = new QCheckBox(QStringLiteral("PRINT"), &window);
    auto* drop = new QComboBox(&window);
    drop->addItems({QStringLiteral("CASH"), QStringLiteral("CARD")});
    auto* number = new QSpinBox(&window);
    auto* elsewhere = new QLineEdit(&window);
    const struct {
        QWidget* control;
        QRect place;
    } controls[] = {
        {box, {10, 10, 120, 28}},       {red, {140, 10, 120, 28}},  {button, {270, 10, 80, 30}},
        {list, {10, 50, 120, 90}},      {grid, {140, 50, 210, 120}}, {check, {360, 10, 90, 24}},
        {drop, {360, 50, 120, 28}},     {number, {360, 90, 80, 28}}, {elsewhere, {500, 10, 120, 28}},
    };
    for (const auto& c : controls)
        c.control->setGeometry(c.place);
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    for (const auto& c : controls) {
        if (c.control == elsewhere)
            continue;
        SCOPED_TRACE(c.control->metaObject()->className());
        elsewhere->setFocus();
        const QImage without = kesta::test::lookOf(c.control);
        c.control->setFocus();
        ASSERT_TRUE(c.control->hasFocus());
        const QImage with = kesta::test::lookOf(c.control);
        EXPECT_EQ(kesta::test::focusShortfall(without, with, c.control), QString());
        // Its own colours stand inside the mark.
        const QPoint middle(c.control->width() / 2, c.control->height() / 2);
        if (c.control == red)
            EXPECT_TRUE(drawnAs(with.pixelColor(c.control->width() - 6, middle.y()), QColor(255, 100, 100)));
        if (c.control == box)
            EXPECT_TRUE(drawnAs(with.pixelColor(c.control->width() - 6, middle.y()), QColor(255, 255, 255)));
        elsewhere->setFocus();
        EXPECT_EQ(kesta::test::farApartPixels(kesta::test::lookOf(c.control), without), 0);
    }

    // Hidden while it had the focus, shown again after the focus went on: no mark.
    box->setFocus();
    QApplication::processEvents();
    const QImage marked = kesta::test::lookOf(box);
    elsewhere->setFocus();
    const QImage plain = kesta::test::lookOf(box);
    box->setFocus();
    box->hide();
    QApplication::processEvents();
    elsewhere->setFocus();
    box->show();
    EXPECT_EQ(kesta::test::farApartPixels(kesta::test::lookOf(box), plain), 0);
    EXPECT_GT(kesta::test::farApartPixels(marked, plain), 0);
}
