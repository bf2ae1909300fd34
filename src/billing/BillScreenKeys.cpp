/*
 * Turns a key event into a row of a screen's key table. keyPlace names where the key landed,
 * tableKey folds variants of a key into one code, and find matches that pair against the rows in
 * the order they were added, so the first of two equal rows wins.
 */
#include "billing/BillScreenKeys.h"

#include <QKeyEvent>
#include <QWidget>

namespace kesta {

// Given rows for "MF2" and "MF2:1" on one key, column 1 gets its own row wherever it stands, and
// column 3 gets the "MF2" row. The pointer leads into rows_, so it must not be kept across an add.
const KeyRow* BillScreenKeys::find(const QString& place, int key) const
{
    const qsizetype colon = place.indexOf(QLatin1Char(':'));
    const QString whole = colon < 0 ? QString() : place.left(colon);
    const KeyRow* forAll = nullptr;
    for (const KeyRow& r : rows_) {
        if (r.key != key)
            continue;
        if (r.place == place)
            return &r;
        if (!whole.isEmpty() && r.place == whole && !forAll)
            forAll = &r;
    }
    return forAll;
}

void BillScreenKeys::nothing(const char* place, int key, const char* mends)
{
    add({.place = QString::fromLatin1(place), .key = key, .does = KeyDoes::Nothing, .mends = QString::fromLatin1(mends)});
}

void BillScreenKeys::byHandler(const char* place, int key, KeyDoes does, const char* to)
{
    add({.place = QString::fromLatin1(place), .key = key, .does = does, .to = QString::fromLatin1(to), .byHandler = true});
}

void BillScreenKeys::enterOnEmptyNameEndsLines()
{
    add({.place = QStringLiteral("MF2:1"), .key = Qt::Key_Return, .does = KeyDoes::MovesTo, .to = QStringLiteral("LBLTOT"),
         .byHandler = true,
         .mends = QStringLiteral("Enter opened the test list on its first entry and the next Enter billed that test, "
                                 "a test no key had reached")});
}

QString keyPlace(const QWidget* control, int gridColumn)
{
    if (!control)
        return {};
    const QString name = control->objectName();
    if (name == QLatin1String("MF2") || name == QLatin1String("TEXT2"))
        return name + QLatin1Char(':') + QString::number(gridColumn);
    return name;
}

int tableKey(const QKeyEvent* e)
{
    if (e->key() == Qt::Key_Enter)
        return Qt::Key_Return;
    // Shift+Tab can arrive as Backtab or as Tab with Shift, so both must give one code.
    if (e->key() == Qt::Key_Tab && (e->modifiers() & Qt::ShiftModifier))
        return Qt::Key_Backtab;
    return e->key();
}

}  // namespace kesta
