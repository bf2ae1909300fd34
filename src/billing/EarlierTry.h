#pragma once
// A save whose commit answer was lost is kept by its screen as the earlier try; the next save
// asks the server about it first, so a bill or a receipt is never written twice.
#include "data/Database.h"

#include <optional>

namespace kesta::billing {

// The earlier try as the server tells it: stored, it is this save (told as found stored); not
// told yet, it is handed back with the reason; nothing when it did not count and the save
// goes on.
template <class Result>
std::optional<Result> earlierTryOutcome(const QSqlDatabase& db, const Result& lastTry)
{
    QString why;
    switch (db::commitOutcome(db, lastTry.unconfirmed, &why)) {
    case db::CommitOutcome::Committed: {
        Result found = lastTry;
        found.status = Result::Status::Saved;
        found.unconfirmed = {};
        found.error.clear();
        found.foundStored = true;
        return found;
    }
    case db::CommitOutcome::RolledBack: return std::nullopt;
    case db::CommitOutcome::Unknown: {
        Result still = lastTry;
        still.error = why;
        return still;
    }
    }
    return std::nullopt;
}

}  // namespace kesta::billing
