#pragma once
// Type-ahead over a pick list: a box keeps a search text of its own, and each character typed
// extends it and selects the first list entry that matches it. The list is never filtered;
// a character that would leave the text matching no entry is refused, so the box only ever
// holds a text that some entry answers to. Letter case is ignored and trailing blanks of
// the text do not count (leading ones do). An empty search text matches the first entry.
//
// Several boxes of one screen may share the position of the entry matched last, so the
// caller keeps the position.
#include <QString>
#include <QStringList>
#include <functional>

class QListWidget;

namespace kesta {

enum class MatchMode {
    Prefix,     // the entry begins with the text
    // The entry holds the text anywhere; an entry that begins with it comes first, so a
    // name typed from its start is never passed over for an earlier one that only holds
    // the letters ("UR" is URINE ROUTINE, not BLOOD UREA listed before it).
    Substring,
};

// Index of the entry from `from` on that matches the text; -1 when none does. A Prefix
// search takes the first entry beginning with the text; a Substring search the first
// beginning with it, else the first holding it. An entry begins with the text also when
// the text follows blanks it starts with (" SELF" begins with "s").
int findEntry(const QStringList& entries, const QString& text, MatchMode mode, int from = 0);
QStringList listEntries(const QListWidget* list);
// Makes entry i the list's current, selected entry and scrolls it into view (-1: none).
void selectEntry(QListWidget* list, int i);
// The text of the list's current entry; empty when none is current.
QString currentEntry(const QListWidget* list);
// The entry the list shows highlighted: its current entry when that is selected, else none.
QString highlightedEntry(const QListWidget* list);
// The entry the Down key of a box enters its list on: the one the list shows highlighted,
// or the first when the list is closed or highlights none. What the user sees is where the
// focus lands, so no entry is ever passed over on the way in (-1: the list is empty).
int entryForDown(const QListWidget* list);

struct TypeAheadText {
    QString text;     // the search text, which the box shows
    QString matched;  // the text as it stood at the last match
};

// Appends c to the search text and selects the first matching entry (its position into
// *lastMatch). When no entry matches, alsoAccept (when given) may still take the longer
// text, leaving the selection alone; otherwise the character is refused: the text stays
// as it was and the entry at *lastMatch is selected again. Returns whether c was taken.
bool typeAhead(QListWidget* list, MatchMode mode, TypeAheadText& t, QChar c, int* lastMatch,
               const std::function<bool(const QString&)>& alsoAccept = {});
// Drops the last character of the search text; the selection stays.
void typeAheadBackspace(TypeAheadText& t);

}  // namespace kesta
