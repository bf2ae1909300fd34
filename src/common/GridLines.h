#pragma once
// The end line of a grid: the line whose key cell holds the end word. Nothing below it is
// part of what the grid holds (a bill's lines, a result template, a report, a master list).
//
// The grids do not all read the end word alike: some take "END" and "end", some also "End",
// one only "END"; some compare the cell as it stands, others ignore the blanks around it.
// Users and stored data rely on each of these, so each rule is kept and named after the
// grids that follow it; a caller names the rule it needs instead of spelling it out again.
#include <QString>

namespace kesta::gridlines {

// The word a form writes to end a grid.
inline const QString kEndWord = QStringLiteral("END");

// Which spellings of the end word count.
enum class EndSpellings {
    Upper,              // "END"
    UpperOrLower,       // "END", "end"
    UpperTitleOrLower,  // "END", "End", "end"
};

// Which characters around the word are ignored.
enum class EndBlanks {
    None,           // the cell is compared as it stands
    LeadingSpaces,  // spaces before the word
    Spaces,         // spaces before and after the word (tabs and other white space count)
    WhiteSpace,     // any white space before and after the word
};

struct EndRule {
    EndSpellings spellings;
    EndBlanks blanks;
};

// Whether a cell ends its grid under the rule.
bool isEndLine(const QString& cell, EndRule rule);

// Bill grids (item names), the report desk's line search, the test-name and group-price
// master grids: "END" or "end", exactly.
inline constexpr EndRule kBillEnd{EndSpellings::UpperOrLower, EndBlanks::None};
// Result templates of the test master, and the report rows a save walks: any of the three
// spellings, spaces around ignored.
inline constexpr EndRule kTemplateEnd{EndSpellings::UpperTitleOrLower, EndBlanks::Spaces};
// A stored template line as the report loader reads it: a description with trailing blanks
// ("END ") is a line of its own, not the template's end.
inline constexpr EndRule kStoredTemplateEnd{EndSpellings::UpperTitleOrLower, EndBlanks::LeadingSpaces};
// The report form's rows as gathered for a save or print: any white space around ignored.
inline constexpr EndRule kReportGridEnd{EndSpellings::UpperTitleOrLower, EndBlanks::WhiteSpace};
// The pick-list master's code column: any of the three spellings, exactly.
inline constexpr EndRule kPickListEnd{EndSpellings::UpperTitleOrLower, EndBlanks::None};
// The lines of a general or histopathology report (the form's grid, a template line, a
// save or the print rows): any of the three spellings, spaces around ignored.
inline constexpr EndRule kNarrativeReportEnd{EndSpellings::UpperTitleOrLower, EndBlanks::Spaces};
// The group-names master: only "END" as written by its load.
inline constexpr EndRule kGroupNameEnd{EndSpellings::Upper, EndBlanks::None};

}  // namespace kesta::gridlines
