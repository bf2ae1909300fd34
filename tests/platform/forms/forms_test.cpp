#include "support/DeskTest.h"

#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"
#include "platform/forms/VbForm.h"
#include "shell/FRMMAIN.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace kesta;
using namespace kesta::test;

namespace {

class CountingForm : public VbForm {
public:
    CountingForm() : VbForm(QStringLiteral("COUNTING"), Kind::TopLevel)
    {
        auto* l = new QVBoxLayout(this);
        box = new QLineEdit(this);
        other = new QLineEdit(this);
        button = new QPushButton(QStringLiteral("OK"), this);
        l->addWidget(box);
        l->addWidget(other);
        l->addWidget(button);
    }
    void Form_Load() override { ++loads; }
    void Form_Activate() override { ++activations; }
    QLineEdit* box;
    QLineEdit* other;
    QPushButton* button;
    int loads = 0;
    int activations = 0;
};

// A child window of the frame holding work: closing it asks, and answers as told.
class WorkForm : public VbForm {
public:
    WorkForm() : VbForm(QStringLiteral("WORK"), Kind::MdiChild) {}
    bool Form_QueryUnload() override
    {
        ++asked;
        return mayClose;
    }
    static inline int asked = 0;
    static inline bool mayClose = false;
};

}  // namespace

class FormsPlatform : public DeskTest {
protected:
    void SetUp() override
    {
        DeskTest::SetUp();
        Forms().add(QStringLiteral("COUNTING"), [] { return new CountingForm; });
    }
};

TEST_F(FormsPlatform, KeyPressCanChangeOrSwallowTheKey)
{
    auto* f = static_cast<CountingForm*>(Forms().show(QStringLiteral("COUNTING")));
    QList<int> seen;
    VbEvents::on(f->box).KeyPress = [&](int& k) {
        seen << k;
        if (k == 'x')
            k = 0;  // swallowed
        else if (QChar(k).isLower())
            k = QChar(k).toUpper().unicode();
    };
    typeInto(f->box, QStringLiteral("abx1"));
    pressEnter(f->box);
    QTest::keyClick(f->box, Qt::Key_Backspace);
    EXPECT_EQ(f->box->text(), QStringLiteral("AB"));
    EXPECT_EQ(seen, (QList<int>{'a', 'b', 'x', '1', 13, 8}));
}

TEST_F(FormsPlatform, KeyDownGetsFunctionKeysAndEnterClicksButtons)
{
    auto* f = static_cast<CountingForm*>(Forms().show(QStringLiteral("COUNTING")));
    QList<QPair<int, int>> downs;
    VbEvents::on(f->box).KeyDown = [&](int& code, int shift) { downs.append({code, shift}); };
    QTest::keyClick(f->box, Qt::Key_F9);
    QTest::keyClick(f->box, Qt::Key_F3, Qt::ShiftModifier);
    QTest::keyClick(f->box, Qt::Key_Escape);
    EXPECT_EQ(downs, (QList<QPair<int, int>>{{vbKey::F9, 0}, {vbKey::Shift, vbShiftMask}, {vbKey::F3, vbShiftMask}, {vbKey::Escape, 0}}));

    int clicks = 0;
    VbEvents::on(f->button).Click = [&] { ++clicks; };
    pressEnter(f->button);
    f->button->setEnabled(false);
    pressEnter(f->button);
    EXPECT_EQ(clicks, 1);
}

TEST_F(FormsPlatform, FocusEventsAndColour)
{
    auto* f = static_cast<CountingForm*>(Forms().show(QStringLiteral("COUNTING")));
    showActive(f);
    useFocusColour(f->box, true);
    f->other->setFocus();
    QStringList events;
    VbEvents::on(f->box).GotFocus = [&] { events << "got"; };
    VbEvents::on(f->box).LostFocus = [&] { events << "lost"; };
    VbEvents::on(f->box).Change = [&] { events << "change"; };
    f->box->setFocus();
    EXPECT_EQ(backColor(f->box), kFocusRed);
    typeInto(f->box, QStringLiteral("a"));
    EXPECT_EQ(backColor(f->box), kWhite);  // white again at the first change
    f->other->setFocus();
    EXPECT_EQ(events, (QStringList{"got", "change", "lost"}));
    EXPECT_EQ(backColor(f->box), kWhite);
}

// A message box over the window leaves the box that had the focus red; a handler that moves
// the focus on while the window is still inactive must not leave two boxes red, nor none.
TEST_F(FormsPlatform, TheFocusMovedWhileAMessageIsUpShowsWhereItWent)
{
    auto* f = static_cast<CountingForm*>(Forms().show(QStringLiteral("COUNTING")));
    showActive(f);
    useFocusColour(f->box);
    useFocusColour(f->other);
    f->button->setFocus();
    f->box->setFocus();
    ASSERT_EQ(backColor(f->box), kFocusRed);

    QWidget message;
    showActive(&message);
    EXPECT_EQ(backColor(f->box), kFocusRed);  // the message takes no colour away
    f->other->setFocus();                     // the handler's move, the window inactive
    message.hide();
    showActive(f);
    EXPECT_EQ(QApplication::focusWidget(), f->other);
    EXPECT_EQ(backColor(f->other), kFocusRed);
    EXPECT_EQ(backColor(f->box), kWhite);

    // A message answered with the focus left where it was keeps it red.
    showActive(&message);
    message.hide();
    showActive(f);
    EXPECT_EQ(backColor(f->other), kFocusRed);
    EXPECT_EQ(backColor(f->box), kWhite);
}

TEST_F(FormsPlatform, RegistryKeepsOneInstanceAndLoadsAgainAfterUnload)
{
    auto* f = static_cast<CountingForm*>(Forms().show(QStringLiteral("COUNTING")));
    EXPECT_EQ(Forms().show(QStringLiteral("COUNTING")), f);
    EXPECT_EQ(f->loads, 1);
    f->box->setText(QStringLiteral("typed"));
    Forms().unload(QStringLiteral("COUNTING"));
    EXPECT_FALSE(Forms().isLoaded(QStringLiteral("COUNTING")));
    flushDeletes();
    auto* again = static_cast<CountingForm*>(Forms().show(QStringLiteral("COUNTING")));
    EXPECT_EQ(again->loads, 1);
    EXPECT_TRUE(again->box->text().isEmpty());
    EXPECT_EQ(Forms().show(QStringLiteral("NOT_BUILT")), nullptr);
}

TEST(Twips, ConvertAtFifteenToThePixel)
{
    EXPECT_EQ(tw(15), 1);
    EXPECT_EQ(tw(8000), 533);
    EXPECT_EQ(tw(7), 0);
    EXPECT_EQ(tw(8), 1);
    EXPECT_EQ(toTwips(100), 1500);
}

TEST_F(FormsPlatform, AFormLeftForTheNextOneNeverEndsTheProgram)
{
    int quits = 0;
    Forms().add(QStringLiteral("NEXT"), [] { return new VbForm(QStringLiteral("NEXT"), VbForm::Kind::TopLevel); });
    Forms().setQuitWhenNoWindow(true, [&] { ++quits; });
    Forms().show(QStringLiteral("COUNTING"));
    // A QUIT: the form goes and shows the next one in the same handler.
    Forms().unload(QStringLiteral("COUNTING"));
    Forms().show(QStringLiteral("NEXT"));
    flushDeletes();
    EXPECT_EQ(quits, 0);
    // The last form shown closes: the program ends.
    Forms().unload(QStringLiteral("NEXT"));
    flushDeletes();
    EXPECT_EQ(quits, 1);
    Forms().setQuitWhenNoWindow(false);
    Forms().remove(QStringLiteral("NEXT"));
}

TEST_F(FormsPlatform, ClosingTheFrameAsksItsChildWindowsFirst)
{
    Forms().add(QStringLiteral("WORK"), [] { return new WorkForm; });
    WorkForm::asked = 0;
    WorkForm::mayClose = false;
    VbForm* work = Forms().show(QStringLiteral("WORK"));
    ASSERT_NE(work, nullptr);
    VbForm* frame = Forms().form(FRMMAIN::Name);
    ASSERT_NE(frame, nullptr);
    showActive(frame);
    // The child's own X asks it; kept, it stays.
    EXPECT_FALSE(work->outerWindow()->close());
    EXPECT_EQ(WorkForm::asked, 1);
    // The frame's X asks it too; a child kept keeps the frame open.
    EXPECT_FALSE(frame->close());
    flushDeletes();
    EXPECT_EQ(WorkForm::asked, 2);
    EXPECT_TRUE(Forms().isLoaded(QStringLiteral("WORK")));
    EXPECT_TRUE(Forms().isLoaded(FRMMAIN::Name));
    // A child that lets itself go without a question of its own leaves the program's end to
    // the program's question.
    WorkForm::mayClose = true;
    prompts.answer(QStringLiteral("DO WANT TO QUIT "), true);
    EXPECT_TRUE(frame->close());
    flushDeletes();
    prompts.verifyDone();
    EXPECT_FALSE(Forms().isLoaded(QStringLiteral("WORK")));
    EXPECT_FALSE(Forms().isLoaded(FRMMAIN::Name));
    Forms().remove(QStringLiteral("WORK"));
}
