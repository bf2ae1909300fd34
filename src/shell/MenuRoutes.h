#pragma once
// What each entry of the utility menu, button of the main screen and entry of the quick menu
// opens, and for whom: one table per menu, read by the menus instead of chains of comparisons.
#include "common/Edition.h"

#include <QList>
#include <functional>
#include <QString>
#include <QStringList>

namespace kesta {

struct MenuRoute {
    QString name;        // the chosen name the menu compares
    QString listed;      // the text listed; empty when only a test of this name reaches it
    QString form;        // the form it opens; empty when choosing it opens nothing
    QString formByKey;   // the form when chosen by access key, if another
    QStringList types;   // user types that may open it; empty: every user
    QString refusal;     // told to a user without the right; empty: refused without a word
    QStringList listTypes;        // user types that see it listed; empty: every user
    bool (*gate)() = nullptr;     // a settings switch closing both the entry and its opening
    bool (*listGate)() = nullptr; // a switch deciding only whether it is listed
    bool beforeTests = false;     // listed above the tests instead of below them
    bool keepsMenu = false;       // the menu stays open behind the form it opens
};

// The utility menu's entries in the order they are listed (tests go between the entries
// marked beforeTests and the rest). The older edition has no bill-cancellation entry and no
// switch for it: it always lists bill modification first.
const QList<MenuRoute>& utilityRoutes(Edition edition = Edition::Barcode);
// The route of a chosen name in a table; nullptr when none has it.
const MenuRoute* findRoute(const QList<MenuRoute>& routes, const QString& name);
// Whether a route is listed for this user type under the current settings.
bool isListed(const MenuRoute& r, const QString& userType);
// The main screen's buttons, by caption, and the quick menu's entries.
const QList<MenuRoute>& mainScreenRoutes();
const QList<MenuRoute>& quickMenuRoutes();

// Opens the route's form for this user type, telling the refusal when the type has no right.
// `beforeOpen` runs once the right is granted and the form exists (a menu closes itself there).
// Returns the form it showed, or an empty name when it opened nothing.
QString openRoute(const MenuRoute& r, const QString& userType, bool byAccessKey = false,
                  const std::function<void()>& beforeOpen = {});

}  // namespace kesta
