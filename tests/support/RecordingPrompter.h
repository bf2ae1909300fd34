#pragma once
// A prompter that takes every message without a script and records its text, for messages
// known only in part (a path, the engine's words). Every question gets the same answer.
#include "platform/forms/Prompter.h"

#include <QStringList>

namespace kesta::test {

class RecordingPrompter : public Prompter {
public:
    explicit RecordingPrompter(bool answer = false) : answer(answer) {}
    void info(const QString& text, Icon) override { shown << text; }
    bool askYesNo(const QString& text, Icon) override
    {
        shown << text;
        return answer;
    }
    bool askYesNoDefaultNo(const QString& text, Icon icon) override
    {
        askedDefaultNo << text;
        return askYesNo(text, icon);
    }
    QStringList shown;
    // The questions asked with No as their default button.
    QStringList askedDefaultNo;
    bool answer;
};

}  // namespace kesta::test
