// A listing shows the busy cursor while it works and keeps its window painted, so that a
// year's register never looks hung; the cursor is the user's again before any message shows
// and after the listing, whether it was written, found nothing or could not be read.
#include "billing/FRMDULIST.h"
#include "common/FormNames.h"
#include "registers/OtherRegistersFixture.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QPushButton>

using namespace kesta;
using namespace kesta::test;

namespace {

bool waitCursorShown()
{
    const QCursor* c = QApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

// Records whether the busy cursor was up each time the form was painted. The form is to be
// painted again from the start, as when a window that lay over it is moved away: a listing
// that keeps its window painted paints it while it works.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* w) : form_(w)
    {
        qApp->installEventFilter(this);
        w->update();
    }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && (o == form_ || form_->isAncestorOf(qobject_cast<QWidget*>(o))))
            paintedBusy << waitCursorShown();
        return false;
    }
    QList<bool> paintedBusy;

private:
    QWidget* form_;
};

// Every message answered, with whether the busy cursor was still up when it showed.
class CursorPrompter : public Prompter {
public:
    void info(const QString& text, Icon) override
    {
        shown << text;
        busyAtMessage << waitCursorShown();
    }
    bool askYesNo(const QString& text, Icon icon) override
    {
        info(text, icon);
        return false;
    }
    QStringList shown;
    QList<bool> busyAtMessage;
};

class BusyListing : public OtherRegistersFixture {
protected:
    void SetUp() override
    {
        OtherRegistersFixture::SetUp();
        Prompter::install(&answers);
        setSpreadsheetOpener([this](const QString& p) {
            opened << p;
            busyAtOpen << waitCursorShown();
            return openerWorks;
        });
    }
    void TearDown() override
    {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        OtherRegistersFixture::TearDown();
    }

    // The form painted with the busy cursor up while the listing ran, nothing painted after
    // with it, and no override cursor left.
    void expectBusyWhileListing(const PaintWatch& watch)
    {
        EXPECT_TRUE(watch.paintedBusy.contains(true)) << "the window was not painted under the busy cursor";
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        for (bool busy : answers.busyAtMessage)
            EXPECT_FALSE(busy) << "a message showed under the busy cursor";
        for (bool busy : busyAtOpen)
            EXPECT_FALSE(busy) << "the spreadsheet program was started under the busy cursor";
    }

    CursorPrompter answers;
    QList<bool> busyAtOpen;
};

}  // namespace

TEST_F(BusyListing, TheRegistersShowTheBusyCursorWhileTheyWork)
{
    S().G_D_SLREG_DR = 1;
    S().G_D_PP_SHOW = 1;
    const struct {
        const char* what;
        QPushButton* FRMSLR::*button;
        bool doctor;
        bool programOpens;
    } cases[] = {
        {"bill-wise, opened in the spreadsheet program", &FRMSLR::Command5, false, true},
        {"bill-wise, no program: told where it is", &FRMSLR::Command5, false, false},
        {"bill and item", &FRMSLR::CMD_BL_IT, false, true},
        {"doctor-wise, shown in the grid", &FRMSLR::Command6, true, true},
        {"profit and loss", &FRMSLR::Command11, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openerWorks = c.programOpens;
        opened.clear();
        busyAtOpen.clear();
        answers = CursorPrompter();
        FRMSLR* f = openRegisterOnApril();
        ASSERT_NE(f, nullptr);
        if (c.doctor) {
            typeKeys(QStringLiteral("sen"));
            pressKey(Qt::Key_Return);
            ASSERT_EQ(f->TXTINV->text(), QStringLiteral("DR. SEN"));
        }
        PaintWatch watch(f);
        QPushButton* b = f->*c.button;
        b->setFocus();
        QTest::keyClick(b, Qt::Key_Space);
        EXPECT_EQ(opened.size(), 1);
        if (!c.programOpens)
            EXPECT_EQ(answers.shown.size(), 1);
        expectBusyWhileListing(watch);
        Forms().unload(FRMSLR::Name);
        flushDeletes();
    }
}

TEST_F(BusyListing, TheCursorComesBackWhenARegisterFindsNothingOrCannotBeRead)
{
    for (const bool unreadable : {false, true}) {
        SCOPED_TRACE(unreadable ? "the lines cannot be read" : "no bill in the range");
        answers = CursorPrompter();
        if (unreadable)
            sql(QStringLiteral("ALTER TABLE SALES RENAME TO SALES_AWAY"));
        else
            sql(QStringLiteral("UPDATE SALES SET BILL_DT = '2023-01-01'"));
        FRMSLR* f = openRegisterOnApril();
        ASSERT_NE(f, nullptr);
        PaintWatch watch(f);
        f->Command5->setFocus();
        QTest::keyClick(f->Command5, Qt::Key_Space);
        ASSERT_EQ(answers.shown.size(), 1);
        EXPECT_TRUE(answers.shown.first().startsWith(unreadable ? QStringLiteral("COULD NOT READ THE REGISTER: ")
                                                                : QStringLiteral("NO DATA FOUND")))
            << answers.shown.first().toStdString();
        EXPECT_TRUE(opened.isEmpty());
        expectBusyWhileListing(watch);
        Forms().unload(FRMSLR::Name);
        flushDeletes();
    }
}

TEST_F(BusyListing, TheDuesListShowsTheBusyCursorWhileItLists)
{
    for (const bool unreadable : {false, true}) {
        SCOPED_TRACE(unreadable ? "the receipts cannot be read" : "listed");
        answers = CursorPrompter();
        if (unreadable)
            sql(QStringLiteral("ALTER TABLE RECEIVE RENAME TO RECEIVE_AWAY"));
        auto* f = qobject_cast<FRMDULIST*>(Forms().show(FRMDULIST::Name));
        ASSERT_NE(f, nullptr);
        showActive(f);
        answers = CursorPrompter();  // what opening on today said
        f->TXTDT1->setText(QStringLiteral("01/04/2024"));
        f->txtdt2->setText(QStringLiteral("30/04/2024"));
        PaintWatch watch(f);
        f->txtdt2->setFocus();
        QTest::keyClick(f->txtdt2, Qt::Key_Return);
        EXPECT_EQ(f->listing().has_value(), !unreadable);
        EXPECT_EQ(answers.shown.size(), unreadable ? 1 : 0);
        expectBusyWhileListing(watch);
        Forms().unload(FRMDULIST::Name);
        flushDeletes();
    }
}
