#pragma once
// What another desk may do to a bill that this desk holds loaded, and what a save of this
// desk is told afterwards: the cases every screen that saves onto a loaded bill is tried on.
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <ostream>

namespace kesta::test {

struct BillChangeElsewhere {
    const char* name;       // also the test's name: letters only
    const char* statement;  // on the other desk: the value (when given) bound first, then the bill number
    QVariant value;
    QString message;        // what the save then says
};

inline void PrintTo(const BillChangeElsewhere& c, std::ostream* os) { *os << c.name; }

// Renumbered, re-dated, given another reference, deleted, cancelled.
const QList<BillChangeElsewhere>& billChangesElsewhere();

// Runs the change on the other desk's connection; false with the reason when it fails.
bool changeBillElsewhere(const QSqlDatabase& other, const BillChangeElsewhere& change, qint64 billNo,
                         QString* why = nullptr);

}  // namespace kesta::test
