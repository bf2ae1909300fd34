#pragma once
// User types and the supervisor password, given from the command line: the desk's own forms
// give neither a type (the user master adds users of no rights only) nor a first supervisor
// password. On a file this is for whoever holds the program folder (it is private to its
// user); on a server only for the account that owns the database, since the desks' account
// may not write the users' table.
#include "common/Edition.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

class QTextStream;

namespace kesta {

struct UserSetupCommand {
    std::optional<QString> addUser;   // --add-user NAME
    std::optional<QString> type;      // --type TYPE
    bool supervisorPassword = false;  // --supervisor-password
    QString owner;                    // --owner NAME, for a server database
};

// The stored type a --type value stands for: SUADM, SADM and ADM as written, NONE (any letter
// case) or a blank for no rights (four blanks, as the user master gives); nothing otherwise.
std::optional<QString> userTypeOf(const QString& typed);

// Runs the command on the program folder already set. Standard input gives the passwords, a
// line each: with --owner the owner's password first, then the new one; otherwise the new
// one alone. Says what was done on `out` and why nothing was on `err`; returns the program's
// exit status (0 done, 1 refused or failed, 2 a command that is not complete).
int runUserSetup(const UserSetupCommand& command, Edition edition, QTextStream& in, QTextStream& out,
                 QTextStream& err);

// The supervisor password, on a file or with the owner's connection to a server (a typed user
// goes in through users::addInItsOwnWrite); stored without its outer blanks. False with the
// reason.
bool setSupervisorPassword(QSqlDatabase database, const QString& password, QString* error);

}  // namespace kesta
