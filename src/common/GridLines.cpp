/*
 * Tells whether a cell ends its grid: the blanks the rule ignores go first, then the word is
 * compared, letter case included.
 */
#include "common/GridLines.h"

#include "common/Vb.h"

namespace kesta::gridlines {

bool isEndLine(const QString& cell, EndRule rule)
{
    QString word;
    switch (rule.blanks) {
    case EndBlanks::None: word = cell; break;
    case EndBlanks::LeadingSpaces: word = LTrim(cell); break;
    case EndBlanks::Spaces: word = Trim(cell); break;
    case EndBlanks::WhiteSpace: word = cell.trimmed(); break;
    }
    // Capitals count under each spelling rule, so only the other spellings need the switch.
    if (word == QLatin1String("END"))
        return true;
    switch (rule.spellings) {
    case EndSpellings::Upper: return false;
    case EndSpellings::UpperOrLower: return word == QLatin1String("end");
    case EndSpellings::UpperTitleOrLower: return word == QLatin1String("end") || word == QLatin1String("End");
    }
    return false;
}

}  // namespace kesta::gridlines
