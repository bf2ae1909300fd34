// The delete and cancellation screens as the desk reads them: each box's own caption beside it,
// the two key hints under the buttons naming keys that do what they say, the cancellation
// screen's password frame at the top right, and no control lying over another.
#include "billing/BillFormFixture.h"

#include "billing/FRMBILLD.h"
#include "billing/ScreenCaptions.h"
#include "billing/rm.h"
#include "common/FormNames.h"

#include <QFrame>
#include <QGroupBox>

using namespace kesta;
using namespace kesta::billing;
using namespace kesta::test;

namespace {

// The label right of another on its line, as "Sample From" is followed by "F3 TO ADD".
QString labelRightOf(QWidget* form, const QLabel* caption)
{
    const QRect c = placeOn(form, caption);
    for (const QLabel* l : shownLabels(form)) {
        const QRect r = placeOn(form, l);
        if (l != caption && r.left() > c.left() && r.left() - c.right() < 40 && std::abs(r.center().y() - c.center().y()) < 6)
            return l->text();
    }
    return QStringLiteral("(none)");
}

// Every pair of controls the screen shows that lie over one another.
QStringList overlaps(QWidget* form)
{
    QList<QWidget*> shown;
    for (QObject* o : form->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && w->isVisibleTo(form))
            shown << w;
    QStringList out;
    for (int i = 0; i < shown.size(); ++i)
        for (int j = i + 1; j < shown.size(); ++j)
            if (shown[i]->geometry().intersects(shown[j]->geometry()))
                out << shown[i]->objectName() + QLatin1Char('/')
                           + (qobject_cast<QLabel*>(shown[i]) ? qobject_cast<QLabel*>(shown[i])->text() : QString())
                           + QStringLiteral(" over ") + shown[j]->objectName() + QLatin1Char('/')
                           + (qobject_cast<QLabel*>(shown[j]) ? qobject_cast<QLabel*>(shown[j])->text() : QString());
    return out;
}

class ViewedBillLook : public BillFormTest {
protected:
    void SetUp() override
    {
        BillFormTest::SetUp();
        saveSampleBill();  // bill 57, reference 17 of 05/03/2024: ALP 120 and BS 180
    }
    BillScreen* open(bool deleting)
    {
        if (deleting) {
            FRMBILLD* f = openDelete();
            if (!f)
                return nullptr;
            f->TXTRDT->setText(QStringLiteral("05/03/2024"));
            f->TXTREF->setFocus();
            typeKeys(QStringLiteral("17"));
            pressKey(Qt::Key_Return);
            EXPECT_EQ(f->loadedBillNo(), 57);
            return f;
        }
        auto* f = qobject_cast<rm*>(Forms().show(forms::rm));
        if (!f)
            return nullptr;
        showActive(f);
        typeKeys(QStringLiteral("57"));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(f->loadedBillNo(), 57);
        return f;
    }
    void close(const QString& name)
    {
        Forms().unload(name);
        flushDeletes();
    }
};

}  // namespace

TEST_F(ViewedBillLook, EachBoxShowsItsOwnCaption)
{
    struct Case {
        bool deleting;
        const char* box;
        const char* caption;
    };
    const Case cases[] = {
        {true, "txtkot", "BILL NO."},      {false, "txtkot", "BILL NO."},
        {true, "TXTRDT", "DATE"},          {false, "TXTRDT", "DATE"},
        {true, "TXTREF", "Ref No."},
        {true, "TXTSAMP", "Sample From"},  {false, "TXTSAMP", "Sample From"},
        {true, "txtname", "Name"},         {false, "txtname", "Name"},
        {true, "TXTINV", "Doctor Name"},   {false, "TXTINV", "Doctor Name"},
        {true, "LBLTOT", "TOTAL"},         {false, "LBLTOT", "TOTAL"},
        {true, "txtdisp", "Disc."},        {false, "txtdisp", "Disc."},
        {true, "txtpay", "Amount Paid"},   {false, "txtpay", "Amount Paid"},
    };
    for (const bool deleting : {true, false}) {
        const QString name = deleting ? forms::FRMBILLD : forms::rm;
        SCOPED_TRACE(name.toStdString());
        BillScreen* f = open(deleting);
        ASSERT_TRUE(f);
        for (const Case& c : cases) {
            if (c.deleting != deleting)
                continue;
            SCOPED_TRACE(c.box);
            auto* box = f->findChild<QWidget*>(QLatin1String(c.box));
            ASSERT_TRUE(box);
            EXPECT_EQ(captionOf(f, box), QLatin1String(c.caption));
        }
        // A discount typed and taken leaves the caption as it stands.
        f->txtdisp->setFocus();
        f->txtdisp->selectAll();
        typeKeys(QStringLiteral("20"));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(captionOf(f, f->txtdisp), "Disc.");
        close(name);
    }

    // The collection centre of the delete screen is added to with F3, and its caption says so.
    BillScreen* d = open(true);
    ASSERT_TRUE(d);
    EXPECT_EQ(labelRightOf(d, d->Label16), "F3 TO ADD");
}

// The hints under the buttons name keys the grid takes, and each key does what its hint says.
TEST_F(ViewedBillLook, TheKeyHintsUnderTheButtonsNameKeysThatDoWhatTheySay)
{
    for (const bool deleting : {true, false}) {
        const QString name = deleting ? forms::FRMBILLD : forms::rm;
        SCOPED_TRACE(name.toStdString());
        BillScreen* f = open(deleting);
        ASSERT_TRUE(f);
        QStringList hints;
        const QRect buttons = f->Command6->geometry().united(f->Command2->geometry());
        for (QLabel* l : shownLabels(f)) {
            if (!l->text().startsWith(QLatin1String("PRESS ")))
                continue;
            hints << l->text();
            const QRect r = placeOn(f, l);
            // Under the buttons, at the bottom left: not under the totals beside them.
            EXPECT_GE(r.top(), buttons.bottom()) << l->text().toStdString();
            EXPECT_LT(r.top() - buttons.bottom(), 60) << l->text().toStdString();
            EXPECT_LE(r.right(), f->Label3->geometry().left()) << l->text().toStdString();
        }
        EXPECT_EQ(hints, (QStringList{"PRESS F2 TO GO FOR DISCOUNT", "PRESS F7 TO DELETE A LINE"}));

        // F7 takes the line off the grid (the screen only: nothing is saved here)...
        f->MF2->setFocus();
        f->MF2->setCell(1, ColName);
        ASSERT_EQ(f->MF2->TextMatrix(1, ColName), "ALP");
        pressKey(Qt::Key_F7);
        EXPECT_EQ(f->MF2->TextMatrix(1, ColName), "BS");
        // ...and F2 leaves the grid for the discount.
        pressKey(Qt::Key_F2);
        EXPECT_EQ(focus(), f->txtdisp);
        close(name);
    }
}

TEST_F(ViewedBillLook, ThePasswordFrameStandsAtTheTopRightOfTheCancellationScreen)
{
    BillScreen* f = open(false);
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->Frame1->isVisible());
    const QRect frame = f->Frame1->geometry();
    // In the band of the header's first rows, right of every box there, near the right edge.
    EXPECT_LT(frame.top(), f->txtkot->geometry().bottom());
    EXPECT_LT(frame.bottom(), f->TXTINV->geometry().top());
    for (QWidget* box : std::initializer_list<QWidget*>{f->txtkot, f->TXTRDT, f->TXTREF, f->txtmob, f->txtname, f->txtyfm})
        if (box->isVisible())
            EXPECT_GT(frame.left(), box->geometry().right()) << box->objectName().toStdString();
    EXPECT_LT(f->width() - frame.right(), 40);
    // The password box is inside it, whole, with its caption.
    EXPECT_TRUE(f->Frame1->rect().contains(f->TXTPASS->geometry()));
    EXPECT_EQ(captionOf(f, f->TXTPASS), "PASSWORD");
}

TEST_F(ViewedBillLook, NoControlLiesOverAnother)
{
    for (const bool deleting : {true, false}) {
        const QString name = deleting ? forms::FRMBILLD : forms::rm;
        SCOPED_TRACE(name.toStdString());
        BillScreen* f = open(deleting);
        ASSERT_TRUE(f);
        EXPECT_EQ(overlaps(f), QStringList());
        if (deleting) {
            // The password frame, opened from the name box, too.
            f->txtname->setFocus();
            pressKey(Qt::Key_F10);
            ASSERT_TRUE(f->Frame1->isVisible());
            EXPECT_EQ(overlaps(f), QStringList());
        }
        close(name);
    }
}
