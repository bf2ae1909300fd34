// The desk's yes/no questions answered with the keys: which answer Enter gives is changed only
// by Tab (or by Y and N, which answer at once), never by an arrow key pressed on the way.
#include "support/BoxKeys.h"
#include "support/DeskTest.h"

using namespace kesta;
using namespace kesta::test;

namespace {
// Puts one yes/no question per table row, feeds it that row's keys through BoxKeys, and checks the
// answer that comes back. The rows pair each default with arrows, Tab, Y or N, so a key that moves
// the answer when it should not shows up as the wrong bool.
class YesNoKeys : public DeskTest {};
}  // namespace

TEST_F(YesNoKeys, ArrowKeysNeverChangeTheAnswerEnterGives)
{
    using K = Qt::Key;
    const struct {
        const char* what;
        // Chooses the call: true asks through AskYesNoDefaultNo, false through AskYesNo.
        bool defaultNo;
        QList<Qt::Key> keys;
        // The answer expected back. With No as default, Tab, Left, Enter expects true: Tab moves
        // to Yes and Left must not move it back.
        bool yes;
    } cases[] = {
        {"No by default: Enter", true, {K::Key_Return}, false},
        {"No by default: Left, Enter", true, {K::Key_Left, K::Key_Return}, false},
        {"No by default: Up, Enter", true, {K::Key_Up, K::Key_Return}, false},
        {"No by default: Right, Down, Enter", true, {K::Key_Right, K::Key_Down, K::Key_Return}, false},
        {"No by default: every arrow, the keypad's Enter", true,
         {K::Key_Left, K::Key_Right, K::Key_Up, K::Key_Down, K::Key_Left, K::Key_Enter}, false},
        {"No by default: Tab, Enter", true, {K::Key_Tab, K::Key_Return}, true},
        {"No by default: Tab, Left, Enter", true, {K::Key_Tab, K::Key_Left, K::Key_Return}, true},
        {"No by default: Y", true, {K::Key_Y}, true},
        {"No by default: Left, N", true, {K::Key_Left, K::Key_N}, false},
        {"Yes by default: Enter", false, {K::Key_Return}, true},
        {"Yes by default: Right, Enter", false, {K::Key_Right, K::Key_Return}, true},
        {"Yes by default: Down, Left, Enter", false, {K::Key_Down, K::Key_Left, K::Key_Return}, true},
        {"Yes by default: Tab, Enter", false, {K::Key_Tab, K::Key_Return}, false},
        {"Yes by default: N", false, {K::Key_N}, false},
    };
    const QString q = QStringLiteral("ARE YOU SURE TO CANCEL THIS BILL");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set up before the question is asked, because the call below returns only once it has its
        // answer. The outer braces make a list of one box's keys.
        BoxKeys keys({c.keys}, &prompts);
        EXPECT_EQ(c.defaultNo ? AskYesNoDefaultNo(q) : AskYesNo(q), c.yes);
        // Exactly one box came up, with this text.
        EXPECT_EQ(keys.texts(), QStringList{q});
    }
}
