/*
 * Adds a user or sets the supervisor password from the command line. The command and the passwords
 * are checked before a database is opened. Then there are three ways: a server with the desks'
 * account, which finishes in its own block, a server with the owner's account, and the
 * program-folder file; the last two fill usersDb and rptDb and share the final steps. The result
 * is 0 for success, 2 for a wrong command or input and 1 when the work itself fails.
 */
#include "shell/UserSetup.h"

#include "common/Vb.h"
#include "data/Bootstrap.h"
#include "data/Database.h"
#include "data/Users.h"
#include "shell/FirstUser.h"

#include <QSqlQuery>
#include <QTextStream>

namespace kesta {

namespace {

const QString kTypeChoices = QStringLiteral("USER TYPE must be SUADM, SADM, ADM or NONE (no rights)");

QString ownerHowTo()
{
    return QStringLiteral("give the account that owns the database with --owner NAME, its password on the first "
                          "line of the input and the new password on the second");
}

QString readLine(QTextStream& in)
{
    QString line = in.readLine();
    // Input with Windows line ends would otherwise leave a carriage return as the last character
    // of the password. Blanks are kept; at the end of the input the line is empty.
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}

// The file the desks' forms read the RPT row from: the data file of the settings row.
QSqlDatabase dataFileConnection(const QSqlDatabase& programFolder, QString* error)
{
    QSqlQuery q = db::exec(programFolder, QStringLiteral("SELECT D_DATA_FL FROM RPTSS"), {}, error);
    // A missing settings row gives an empty path, just as an unusable file name does.
    const QString path = q.next() ? db::dataFileOf(q.value(0).toString()) : QString();
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("the settings name no data file (D_DATA_FL)");
        return {};
    }
    QSqlDatabase d = db::connectionFor(path);
    // The closed connection is still returned; the caller tests both isOpen and the error text.
    if (!d.isOpen() && error)
        *error = QStringLiteral("the data file %1 cannot be opened").arg(path);
    return d;
}

}  // namespace

std::optional<QString> userTypeOf(const QString& typed)
{
    // Three outcomes: a type with rights is returned as typed, a blank or "none" in any letter
    // case gives NO_RIGHTS, and anything else, such as "XYZ", gives no value.
    if (users::hasRights(typed))
        return typed;
    if (Trim(typed).isEmpty() || typed.compare(QLatin1String("NONE"), Qt::CaseInsensitive) == 0)
        return users::NO_RIGHTS;
    return std::nullopt;
}

bool setSupervisorPassword(QSqlDatabase database, const QString& password, QString* error)
{
    // The callback receives the finished hash, so the plain password does not enter the statements
    // below.
    return users::writePasswordHash(
        database, password,
        [&](const QString& hash, QString* why) {
            QSqlQuery q = db::exec(database, QStringLiteral("SELECT COUNT(*) FROM RPT"), {}, why);
            if (!q.next())
                return false;
            // The rows are counted because an UPDATE on an empty table succeeds without storing
            // anything, and isActive would report that as done.
            const bool hasRow = q.value(0).toLongLong() > 0;
            // Ends the read, so that it is not still active on this connection when the write
            // starts.
            q.finish();
            // A data file without its RPT row (one made by hand) gets the row a new file starts
            // with, so the password set is the one every check reads.
            return hasRow ? db::exec(database, QStringLiteral("UPDATE RPT SET DPASS = ?"), {hash}, why).isActive()
                          : db::exec(database,
                                     QStringLiteral("INSERT INTO RPT (DPASS, RPTS_TY, VATP, DDISp) VALUES (?, '', 0, 100)"),
                                     {hash}, why)
                                .isActive();
        },
        error);
}

int runUserSetup(const UserSetupCommand& c, Edition edition, QTextStream& in, QTextStream& out, QTextStream& err)
{
    // Equal means both were given or neither was; exactly one passes.
    if (c.addUser.has_value() == c.supervisorPassword) {
        err << "give --add-user NAME --type TYPE or --supervisor-password, one at a time" << Qt::endl;
        return 2;
    }
    QString name, type;
    if (c.addUser) {
        name = Trim(*c.addUser);
        // A missing --type is an error, while an empty one or NONE asks for a user without rights.
        const std::optional<QString> stored = c.type ? userTypeOf(*c.type) : std::nullopt;
        if (!stored) {
            err << kTypeChoices << Qt::endl;
            return 2;
        }
        type = *stored;
        if (const QString bad = users::nameRefusal(name); !bad.isEmpty()) {
            err << bad << Qt::endl;
            return 2;
        }
    }
    const bool server = db::serverSettings().isServer();
    if (!server && !c.owner.isEmpty()) {
        err << "--owner names the account of a server database; kesta.ini names none, and on a file the users "
               "are given without it"
            << Qt::endl;
        return 2;
    }
    // The order is fixed by ownerHowTo: the owner's password first, then the new one. Without
    // --owner the first line is already the new password.
    const QString ownerPassword = c.owner.isEmpty() ? QString() : readLine(in);
    const QString password = readLine(in);
    // The login reads a password without its outer blanks: blanks alone are no password.
    if (Trim(password).isEmpty()) {
        err << "PASSWORD is NOT mentioned" << Qt::endl;
        return 2;
    }

    QString error;
    QSqlDatabase usersDb, rptDb;
    if (server && c.owner.isEmpty()) {
        // The desks' account may add only the first user, through the server's own function.
        if (!ensureProgramDatabase(edition, &error)) {
            err << error << Qt::endl;
            return 1;
        }
        if (c.supervisorPassword) {
            err << "on a server database the supervisor password is set only with the owner's account: "
                << ownerHowTo() << Qt::endl;
            return 1;
        }
        // Tested first so that the message can name the way out; addFirstUser applies the same
        // condition again with its write.
        if (users::any(db::connectionFor(db::programFolderFile()))) {
            err << "this database already has users: on a server a user is added to it from here only with the "
                   "owner's account ("
                << ownerHowTo() << "); the user master adds users of no rights" << Qt::endl;
            return 1;
        }
        // NONE passed userTypeOf as a valid choice, so it has to be turned away here for a first
        // user.
        if (!users::hasRights(type)) {
            err << "the first user of a database is of type SUADM, SADM or ADM: nothing was added" << Qt::endl;
            return 1;
        }
        if (!addFirstUser(name, password, type, &error)) {
            // No colon here, because the text from addFirstUser begins with ": ".
            err << "ERROR" << error << Qt::endl;
            return 1;
        }
        out << "user " << name << " added" << Qt::endl;
        return 0;
    }
    if (server) {
        usersDb = openServerAsOwner(c.owner, ownerPassword, &error);
        // The owner's connection can open on a database without tables. The error set here stops
        // the run below although usersDb is open.
        if (usersDb.isOpen() && db::tableRecord(usersDb, QStringLiteral("USM")).isEmpty())
            error = QStringLiteral("the server database %1 has no tables yet: prepare it first (--prepare-server)")
                        .arg(db::serverSettings().name);
        // On a server the users and the RPT row are reached through the same connection.
        rptDb = usersDb;
    } else if (ensureProgramDatabase(edition, &error)) {
        // If the preparation fails, usersDb stays unopened and the check below reports the error.
        usersDb = db::connectionFor(db::programFolderFile());
        if (c.supervisorPassword)
            rptDb = dataFileConnection(usersDb, &error);
    }
    // An open connection is not enough: an error text also stops the run, and rptDb counts just
    // when the supervisor password is to be set.
    if (!usersDb.isOpen() || !error.isEmpty() || (c.supervisorPassword && !rptDb.isOpen())) {
        err << (error.isEmpty() ? QStringLiteral("the database cannot be opened") : error) << Qt::endl;
        return 1;
    }
    if (c.supervisorPassword) {
        if (!setSupervisorPassword(rptDb, password, &error)) {
            err << "ERROR: " << error << Qt::endl;
            return 1;
        }
        out << "the supervisor password is set" << Qt::endl;
        return 0;
    }
    // AnyUser lets this way add to a database that already has users, unlike addFirstUser.
    if (!users::addInItsOwnWrite(usersDb, name, password, type, users::Adding::AnyUser, &error)) {
        err << "ERROR: " << error << Qt::endl;
        return 1;
    }
    out << "user " << name << " added"
        << (users::hasRights(type) ? QStringLiteral(" as ") + type : QStringLiteral(" without rights")) << Qt::endl;
    return 0;
}

}  // namespace kesta
