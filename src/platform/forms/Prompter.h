#pragma once
// Every message box of the desk goes through the prompter, so that tests can script the
// answers and fail on a box nobody expected.
#include <QString>

namespace kesta {

class Prompter {
public:
    enum class Icon { None, Information, Question, Exclamation, Critical };
    virtual ~Prompter() = default;
    // A message with an OK button.
    virtual void info(const QString& text, Icon icon = Icon::None) = 0;
    // A question with Yes and No buttons; true for Yes. The arrow keys never change which
    // answer Enter gives (Tab does, and Y or N answer at once).
    virtual bool askYesNo(const QString& text, Icon icon = Icon::Question) = 0;
    // A question whose Yes removes data or adds a charge: No is the default button, so an
    // Enter pressed out of habit keeps things as they are. True for Yes.
    virtual bool askYesNoDefaultNo(const QString& text, Icon icon = Icon::Question) { return askYesNo(text, icon); }

    static Prompter& instance();
    // Installs another prompter (not owned); nullptr restores the message boxes.
    static void install(Prompter* p);
};

inline void MsgBox(const QString& text, Prompter::Icon icon = Prompter::Icon::None)
{
    Prompter::instance().info(text, icon);
}
inline bool AskYesNo(const QString& text, Prompter::Icon icon = Prompter::Icon::Question)
{
    return Prompter::instance().askYesNo(text, icon);
}
inline bool AskYesNoDefaultNo(const QString& text, Prompter::Icon icon = Prompter::Icon::Question)
{
    return Prompter::instance().askYesNoDefaultNo(text, icon);
}

}  // namespace kesta
