/*
 * Matches typed text against the entries of a pick list and moves the list's selection to the hit.
 * typeAhead copies the list's texts, asks findEntry for a row, and either keeps the longer text or
 * puts the selection back. The remaining functions read or set the selection. Search text and last
 * matched position belong to the caller.
 */
#include "platform/widgets/TypeAhead.h"

#include <QListWidget>

namespace kesta {

namespace {
QString rtrimmed(const QString& s)
{
    int n = s.size();
    while (n > 0 && s.at(n - 1) == ' ')
        --n;
    return s.left(n);
}

// Whether the entry begins with the text, also after the blanks it starts with.
bool begins(const QString& entry, const QString& t)
{
    if (entry.startsWith(t, Qt::CaseInsensitive))
        return true;
    int blanks = 0;
    while (blanks < entry.size() && entry.at(blanks) == ' ')
        ++blanks;
    return blanks > 0 && QStringView(entry).mid(blanks).startsWith(t, Qt::CaseInsensitive);
}
}  // namespace

int findEntry(const QStringList& entries, const QString& text, MatchMode mode, int from)
{
    // A text of blanks alone becomes empty here and so matches the entry at first.
    const QString t = rtrimmed(text);
    const int first = std::max(0, from);
    for (int i = first; i < entries.size(); ++i)
        if (mode == MatchMode::Prefix ? entries.at(i).startsWith(t, Qt::CaseInsensitive) : begins(entries.at(i), t))
            return i;
    if (mode == MatchMode::Prefix)
        return -1;
    for (int i = first; i < entries.size(); ++i)
        if (entries.at(i).contains(t, Qt::CaseInsensitive))
            return i;
    return -1;
}

QStringList listEntries(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

void selectEntry(QListWidget* list, int i)
{
    if (i < 0 || i >= list->count()) {
        list->setCurrentRow(-1);
        return;
    }
    list->setCurrentRow(i);
    list->scrollToItem(list->item(i));
}

QString currentEntry(const QListWidget* list)
{
    const QListWidgetItem* it = list->currentItem();
    return it ? it->text() : QString();
}

QString highlightedEntry(const QListWidget* list)
{
    const QListWidgetItem* it = list->currentItem();
    // An item can be current without being selected, so both are checked.
    return it && it->isSelected() ? it->text() : QString();
}

int entryForDown(const QListWidget* list)
{
    if (list->count() == 0)
        return -1;
    const int shown = list->isVisible() ? list->currentRow() : -1;
    return shown >= 0 && list->item(shown)->isSelected() ? shown : 0;
}

bool typeAhead(QListWidget* list, MatchMode mode, TypeAheadText& t, QChar c, int* lastMatch,
               const std::function<bool(const QString&)>& alsoAccept)
{
    // A typed blank stays in the text although the search ignores it at the end: URINE plus a
    // blank still matches, and a following R then searches for URINE R.
    const QString longer = t.text + c;
    const int i = findEntry(listEntries(list), longer, mode);
    if (i >= 0) {
        selectEntry(list, i);
        if (lastMatch)
            *lastMatch = i;
        t.text = longer;
        t.matched = longer;
        return true;
    }
    // matched is left behind here, as no entry was found for the longer text.
    if (alsoAccept && alsoAccept(longer)) {
        t.text = longer;
        return true;
    }
    // A stored -1 clears the selection; without lastMatch it stays as it is.
    if (lastMatch)
        selectEntry(list, *lastMatch);
    return false;
}

void typeAheadBackspace(TypeAheadText& t)
{
    t.text.chop(1);
    t.matched = t.text;
}

}  // namespace kesta
