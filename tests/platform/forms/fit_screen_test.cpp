// Every registered form opened on the desk's 1366x768 screen: the window and its title bar
// lie on the screen, every control can be brought into view, and no caption is cut.
#include "support/DeskTest.h"
#include "common/FormNames.h"

#include "platform/forms/FormFit.h"
#include "platform/forms/VbForm.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QTableView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOption>
#include <QTabBar>
#include <QTextDocument>

using namespace kesta;
using namespace kesta::test;

namespace {

// Forms that ask something on load get "no" and notes are dropped: this test looks at the
// windows, not at the messages.
class QuietPrompter : public Prompter {
public:
    void info(const QString&, Icon) override {}
    bool askYesNo(const QString&, Icon) override { return false; }
};

QString plainCaption(QString text)
{
    // A single '&' marks the access key and is not drawn; "&&" draws one '&'.
    text.replace(QLatin1String("&&"), QString(QChar(0xFFFF)));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0xFFFF), QLatin1Char('&'));
    return text;
}

// Where the style draws the caption of the control, and the caption's own size in the
// control's font; empty text when the control has no caption to check.
struct Caption {
    QString text;
    QRect room;
    QSize need;
};

Caption captionOf(QWidget* w)
{
    Caption c;
    const QFontMetrics fm(w->font());
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        c.text = plainCaption(b->text());
        c.room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        c.need = fm.size(Qt::TextSingleLine, c.text);
    } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        auto* b = static_cast<QAbstractButton*>(w);
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        c.text = plainCaption(b->text());
        c.room = b->style()->subElementRect(qobject_cast<QCheckBox*>(w) ? QStyle::SE_CheckBoxContents
                                                                        : QStyle::SE_RadioButtonContents,
                                            &opt, b);
        c.need = fm.size(Qt::TextSingleLine, c.text);
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->text().isEmpty() || !l->pixmap().isNull())
            return c;
        QString text = l->text();
        if (Qt::mightBeRichText(text) && l->textFormat() != Qt::PlainText) {
            QTextDocument doc;
            doc.setHtml(text);
            text = doc.toPlainText();
        }
        c.text = text;
        c.room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        if (l->wordWrap())
            c.need = fm.boundingRect(QRect(0, 0, c.room.width(), 100000), Qt::TextWordWrap, text).size();
        else
            c.need = fm.size(0, text);
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        if (g->title().isEmpty())
            return c;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (g->isCheckable())
            opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        c.text = plainCaption(g->title());
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        // The title is drawn in its label rect; it is cut where that rect leaves the box.
        c.room = label.intersected(g->rect());
        c.need = label.size();
    }
    return c;
}

bool isComposite(QWidget* w)
{
    return qobject_cast<QAbstractScrollArea*>(w) || qobject_cast<QComboBox*>(w)
        || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractButton*>(w)
        || qobject_cast<QTabBar*>(w);
}

void controlsOf(QWidget* parent, QList<QWidget*>& out)
{
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || !w->isVisibleTo(parent))
            continue;
        out << w;
        if (!isComposite(w))
            controlsOf(w, out);
    }
}

// The part of the widget that is on the screen, clipped by every parent (viewports of scroll
// areas, the frame's MDI area, the window) and by the screen.
QRect shownPart(QWidget* w, const QRect& screen)
{
    QRect part(w->mapToGlobal(QPoint(0, 0)), w->size());
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        part &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
        if (p->isWindow())
            break;
    }
    return part & screen;
}

class FitOnScreen : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        Prompter::install(&quiet);
        addUser(QStringLiteral("ADMIN"), QStringLiteral("pw"), QStringLiteral("SADM"));
        G().LOGIN_USER_NAME = QStringLiteral("ADMIN");
        G().LOGIN_USER_TYPE = QStringLiteral("SADM");
        G().CUR_USER_NAME = G().LOGIN_USER_NAME;
        G().CUR_USER_TYPE = G().LOGIN_USER_TYPE;
    }
    QuietPrompter quiet;
};

// Every form shows every control whole where it opens: nothing beyond the window's edge or
// below the screen, so no form needs scrolling to reach a control.
class FitWhole : public FitOnScreen {};

}  // namespace

TEST_F(FitOnScreen, EveryFormFitsAndShowsItsCaptionsWhole)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->geometry(), QRect(0, 0, 1366, 768)) << "the tests run on the desk's screen size";
    const QRect avail = screen->availableGeometry();

    QStringList looked;
    for (const QString& name : Forms().registeredForms()) {
        SCOPED_TRACE(name.toStdString());
        // The configuration editor opens for the super user only.
        G().LOGIN_USER_TYPE = name == forms::FRM_CONFO ? QStringLiteral("SUADM") : QStringLiteral("SADM");
        Forms().show(name);
        QApplication::processEvents();
        for (const QString& open : Forms().loadedForms()) {
            VbForm* f = Forms().form(open);
            if (!f || !f->outerWindow()->isVisible())
                continue;
            SCOPED_TRACE(("open form " + open).toStdString());
            looked << open;

            QWidget* window = f->window();
            EXPECT_TRUE(avail.contains(window->frameGeometry()))
                << "window at " << window->frameGeometry().x() << "," << window->frameGeometry().y() << " size "
                << window->frameGeometry().width() << "x" << window->frameGeometry().height();
            // The title bar: the frame above the client area starts on the screen.
            EXPECT_GE(window->frameGeometry().top(), avail.top());

            QList<QWidget*> found;
            controlsOf(f, found);
            const QList<QPointer<QWidget>> controls(found.cbegin(), found.cend());
            for (QWidget* w : controls) {
                if (!w)
                    continue;
                const std::string what = (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                                     : w->objectName())
                                             .toStdString();
                // Bring the control into view as the keyboard does when the control gets the
                // focus (the focus itself is not moved: that runs the form's handlers).
                revealControl(w);
                const QRect whole(w->mapToGlobal(QPoint(0, 0)), w->size());
                const QRect shown = shownPart(w, avail);
                const bool fitsSomewhere = shown.width() == whole.width() || shown.width() >= 200;
                const bool fitsHeight = shown.height() == whole.height() || shown.height() >= 150;
                EXPECT_TRUE(!shown.isEmpty() && fitsSomewhere && fitsHeight)
                    << what << " cannot be brought into view: at " << whole.x() << "," << whole.y() << " "
                    << whole.width() << "x" << whole.height() << ", shown " << shown.width() << "x"
                    << shown.height();

                if (auto* t = qobject_cast<QTableView*>(w)) {
                    const QHeaderView* h = t->horizontalHeader();
                    for (int s = 0; s < h->count() && !h->isHidden(); ++s) {
                        if (h->isSectionHidden(s) || h->sectionSize(s) <= 0)
                            continue;
                        const QString heading = t->model()->headerData(s, Qt::Horizontal).toString();
                        const int need = QFontMetrics(h->font()).horizontalAdvance(heading);
                        EXPECT_LE(need, h->sectionSize(s))
                            << what << " cuts its heading \"" << heading.toStdString() << "\"";
                    }
                }
                const Caption c = captionOf(w);
                if (c.text.trimmed().isEmpty())
                    continue;
                EXPECT_TRUE(c.need.width() <= c.room.width() && c.need.height() <= c.room.height())
                    << what << " cuts its caption \"" << c.text.toStdString() << "\": needs " << c.need.width()
                    << "x" << c.need.height() << ", has " << c.room.width() << "x" << c.room.height();
            }
        }
        Forms().unloadAll();
        flushDeletes();
    }
    looked.removeDuplicates();
    for (const QString& name : Forms().registeredForms())
        EXPECT_TRUE(looked.contains(name)) << name.toStdString() << " never opened";
}

// A form too tall for the screen scrolls in its window; the window follows the keyboard focus
// and closing it unloads the form.
TEST_F(FitOnScreen, ScrolledFormFollowsTheFocusAndClosesWithItsWindow)
{
    // Controls reaching below the screen's bottom.
    Forms().add(QStringLiteral("TALLFORM"), [] {
        auto* f = new VbForm(QStringLiteral("TALLFORM"), VbForm::Kind::TopLevel);
        for (int i = 0; i < 12; ++i) {
            auto* box = new QLineEdit(f);
            box->setObjectName(QStringLiteral("box%1").arg(i));
            box->setGeometry(20, 20 + i * 80, 200, 24);
        }
        return f;
    });
    VbForm* f = Forms().show(QStringLiteral("TALLFORM"));
    ASSERT_TRUE(f);
    f->setFormGeometry(1, 1, 4000, 15000);
    QApplication::processEvents();
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget* window = f->outerWindow();
    ASSERT_NE(window, f) << "a form taller than the screen is shown in a scrolled window";
    EXPECT_TRUE(avail.contains(window->frameGeometry()));
    EXPECT_GE(f->height(), 12 * 80) << "the form keeps the room its controls need";

    showActive(window);
    auto* last = f->findChild<QLineEdit*>(QStringLiteral("box11"));
    auto* first = f->findChild<QLineEdit*>(QStringLiteral("box0"));
    EXPECT_TRUE(shownPart(last, avail).isEmpty()) << "the last box starts out of sight";
    last->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(shownPart(last, avail).size(), last->size());
    // Back up with the keyboard: Shift+Tab from the first box's neighbour scrolls back up.
    f->findChild<QLineEdit*>(QStringLiteral("box1"))->setFocus();
    pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), first);
    EXPECT_EQ(shownPart(first, avail).size(), first->size());

    window->close();
    QApplication::processEvents();
    EXPECT_FALSE(Forms().isLoaded(QStringLiteral("TALLFORM")));
}

TEST_F(FitWhole, EveryFormShowsEveryControlWithoutScrolling)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->geometry(), QRect(0, 0, 1366, 768)) << "the tests run on the desk's screen size";
    const QRect avail = screen->availableGeometry();

    for (const QString& name : Forms().registeredForms()) {
        SCOPED_TRACE(name.toStdString());
        G().LOGIN_USER_TYPE = name == forms::FRM_CONFO ? QStringLiteral("SUADM") : QStringLiteral("SADM");
        Forms().show(name);
        QApplication::processEvents();
        for (const QString& open : Forms().loadedForms()) {
            VbForm* f = Forms().form(open);
            if (!f || !f->outerWindow()->isVisible())
                continue;
            SCOPED_TRACE(("open form " + open).toStdString());
            QList<QWidget*> found;
            controlsOf(f, found);
            EXPECT_EQ(qobject_cast<QScrollArea*>(f->outerWindow()), nullptr)
                << "the form opens in a scrolled window, " << f->width() << "x" << f->height();
            const QList<QPointer<QWidget>> controls(found.cbegin(), found.cend());
            for (QWidget* w : controls) {
                if (!w)
                    continue;
                const QRect whole(w->mapToGlobal(QPoint(0, 0)), w->size());
                EXPECT_EQ(shownPart(w, avail), whole)
                    << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                  : w->objectName())
                           .toStdString()
                    << " at " << whole.x() << "," << whole.y() << " " << whole.width() << "x" << whole.height()
                    << " is not all in sight";
            }
        }
        Forms().unloadAll();
        flushDeletes();
    }
}

// The report desk, the general and histopathology forms inside the desk's frame where the
// frame is not maximized (a desktop without a window manager that maximizes it, or the frame
// restored by the user): the frame still has room for every control of them.
TEST_F(FitWhole, TheFrameRestoredStillShowsTheReportFormsWhole)
{
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QString& name : {forms::FRMRP, forms::FRMGN, forms::FRMHIST, forms::FRMRP_D, forms::FRMRPL}) {
        SCOPED_TRACE(name.toStdString());
        VbForm* f = Forms().show(name);
        ASSERT_TRUE(f);
        QApplication::processEvents();
        QWidget* frame = f->window();
        ASSERT_NE(frame, f) << "the form is a child of the desk's frame";
        frame->showNormal();
        QApplication::processEvents();
        EXPECT_TRUE(avail.contains(frame->frameGeometry()));
        QList<QWidget*> found;
        controlsOf(f, found);
        for (QWidget* w : found) {
            const QRect whole(w->mapToGlobal(QPoint(0, 0)), w->size());
            EXPECT_EQ(shownPart(w, avail), whole)
                << (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName())
                       .toStdString()
                << " at " << whole.x() << "," << whole.y() << " " << whole.width() << "x" << whole.height()
                << " is not all in sight in the frame of " << frame->width() << "x" << frame->height();
        }
        Forms().unloadAll();
        flushDeletes();
    }
}
