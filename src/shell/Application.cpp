/*
 * Starts the program for one edition: the command line decides between a console command that runs
 * and exits, and the desk with its windows. runApplication() takes the first branch that fits, in
 * the order database copy, server preparation, user setup or a refused command line, then the
 * desk. The console branches use QCoreApplication and read passwords from standard input. The desk
 * prepares its folder and database first, makes sure a user exists, registers the forms and shows
 * the login. Forms and database connections are closed after the event loop ends, while the
 * application object still exists.
 */
#include "shell/Application.h"

#include "common/AppPaths.h"
#include "common/Log.h"
#include "data/Bootstrap.h"
#include "data/Database.h"
#include "data/ServerFileCopy.h"
#include "data/Users.h"
#include "platform/forms/DeskStyle.h"
#include "platform/forms/VbForm.h"
#include "service/ServiceForms.h"
#include "shell/FirstUser.h"
#include "shell/ShellForms.h"
#include "shell/UserSetup.h"
#include "shell/frmlogin.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace kesta {

namespace {

// What parse() made of the command line. The commands are filled in only after all checks have
// passed, so when ok is false they still hold their defaults and only error is of use.
struct Options {
    QString home;
    UserSetupCommand users;
    bool copyToServer = false;
    bool copyFromServer = false;
    bool servicePanel = false;
    bool prepareServer = false;
    QString owner;
    // Also false for a request for help: the usage text then travels in error, and the desk does
    // not start.
    bool ok = true;
    QString error;
};

Options parse(const QStringList& args)
{
    QCommandLineParser p;
    p.addHelpOption();
    p.addOption({QStringLiteral("home"), QStringLiteral("Program folder (database, kesta.ini, prints/)."),
                 QStringLiteral("DIR")});
    p.addOption({QStringLiteral("add-user"),
                 QStringLiteral("Add a user of the given --type; the password is read from standard input. On a "
                                "server database that has users, only with --owner."),
                 QStringLiteral("NAME")});
    p.addOption({QStringLiteral("type"),
                 QStringLiteral("Type of the added user: SUADM, SADM, ADM, or NONE for no rights."),
                 QStringLiteral("TYPE")});
    p.addOption({QStringLiteral("supervisor-password"),
                 QStringLiteral("Set the supervisor password (bill-number unlock, stock register panel), read from "
                                "standard input. On a server database only with --owner.")});
    p.addOption({QStringLiteral("copy-to-server"),
                 QStringLiteral("Copy the program folder's database file into the empty server database of kesta.ini.")});
    p.addOption({QStringLiteral("copy-from-server"),
                 QStringLiteral("Copy the server database of kesta.ini into a new database file in the program folder.")});
    p.addOption({QStringLiteral("service-panel"),
                 QStringLiteral("After login, open the service settings panel (SUADM users; asks the service access code).")});
    p.addOption({QStringLiteral("prepare-server"),
                 QStringLiteral("Create or upgrade the tables of the server database of kesta.ini with the account that "
                                "owns it, and give the desks' account of kesta.ini its rights; the owner's password is "
                                "read from standard input.")});
    p.addOption({QStringLiteral("owner"),
                 QStringLiteral("The account that owns the server database (--prepare-server, --copy-to-server, "
                                "--add-user, --supervisor-password); its password is the first line of standard input."),
                 QStringLiteral("NAME")});
    Options o;
    // A command line the program cannot follow whole is refused with the usage: an option
    // it does not know, a word that is no option, or an option that means nothing without
    // the one it goes with. None of them starts the desk in its place.
    // The usage is made before the application is, so it is given the program's name here.
    const QString program = args.isEmpty() ? QString() : QFileInfo(args.constFirst()).fileName();
    auto usage = [&] { return p.helpText().replace(QStringLiteral("<executable_name>"), program); };
    auto refuse = [&](const QString& why) {
        o.ok = false;
        o.error = why + QStringLiteral("\n\n") + usage();
        return o;
    };
    // parse() only reports a problem, where process() would print and end the program by itself.
    // It also works before an application object exists.
    if (!p.parse(args))
        return refuse(p.errorText());
    // parse() does not act on the help options, so they are tested by hand. This stands before the
    // checks on combinations, so help is given even with an option that would be refused.
    if (p.isSet(QStringLiteral("help")) || p.isSet(QStringLiteral("help-all"))) {
        o.ok = false;
        o.error = usage();
        return o;
    }
    if (!p.positionalArguments().isEmpty())
        return refuse(QStringLiteral("Unknown argument '%1'.").arg(p.positionalArguments().constFirst()));
    if (p.isSet(QStringLiteral("type")) && !p.isSet(QStringLiteral("add-user")))
        return refuse(QStringLiteral("--type needs --add-user."));
    if (p.isSet(QStringLiteral("owner"))) {
        bool taken = false;
        // One of these commands is enough. With just --home beside it, --owner is refused.
        for (const char* command :
             {"prepare-server", "copy-to-server", "copy-from-server", "add-user", "supervisor-password"})
            taken = taken || p.isSet(QString::fromLatin1(command));
        if (!taken)
            return refuse(QStringLiteral("--owner needs --prepare-server, --copy-to-server, --copy-from-server, "
                                         "--add-user or --supervisor-password."));
    }
    o.home = p.value(QStringLiteral("home"));
    // Set only when the option was given, because runApplication() picks its branch by whether
    // addUser holds a value.
    if (p.isSet(QStringLiteral("add-user")))
        o.users.addUser = p.value(QStringLiteral("add-user"));
    if (p.isSet(QStringLiteral("type")))
        o.users.type = p.value(QStringLiteral("type"));
    o.users.supervisorPassword = p.isSet(QStringLiteral("supervisor-password"));
    o.copyToServer = p.isSet(QStringLiteral("copy-to-server"));
    o.copyFromServer = p.isSet(QStringLiteral("copy-from-server"));
    o.servicePanel = p.isSet(QStringLiteral("service-panel"));
    o.prepareServer = p.isSet(QStringLiteral("prepare-server"));
    o.owner = p.value(QStringLiteral("owner"));
    o.users.owner = o.owner.trimmed();
    return o;
}

bool prepareFolderAndDatabase(const QString& home, Edition edition, QString* error)
{
    return startProgramFolder(home, edition, error);
}

// The program folder for a command that sets up users: made private as at every start; its
// database is opened by the command itself, with the account it needs.
bool setUpFolder(const QString& home, QTextStream& err)
{
    // Comes before setHome(), which may create the folder, so that the rule for new files is in
    // force by then.
    AppPaths::keepNewFilesPrivate();
    const QString dir = home.isEmpty() ? AppPaths::defaultHome() : home;
    if (!AppPaths::setHome(dir)) {
        err << "the program folder " << dir << " cannot be made or written" << Qt::endl;
        return false;
    }
    // The lines returned are logged as warnings and do not stop the command.
    for (const QString& line : AppPaths::tightenPermissions())
        logWarning(line);
    return true;
}

}  // namespace

int runApplication(int argc, char** argv, Edition edition)
{
    // The edition is stored in both shared places before a branch is chosen, so each of them finds
    // it set.
    G().edition = edition;
    Forms().setEdition(edition);
    QStringList args;
    // The arguments are decoded by hand because QCoreApplication::arguments() needs an application
    // object, and which kind to create is known only after parsing.
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const Options opt = parse(args);

    if (opt.ok && (opt.copyToServer || opt.copyFromServer)) {
        // No window is needed, so the copy also runs in a terminal without a display.
        QCoreApplication app(argc, argv);
        QTextStream out(stdout), err(stderr);
        AppPaths::keepNewFilesPrivate();
        QString error;
        const QString home = opt.home.isEmpty() ? AppPaths::defaultHome() : opt.home;
        // A failure here only fills error; the test before copyProgramDatabase() then skips the
        // copy and prints this reason.
        if (!AppPaths::setHome(home))
            error = QStringLiteral("the program folder %1 cannot be made or written").arg(home);
        // A folder made by hand, and the file copied into it, are the owner's only, as at
        // every start: the file holds the users' passwords, kesta.ini the server's.
        else
            for (const QString& line : AppPaths::tightenPermissions())
                logWarning(line);
        // A line per table and per whole percent of all rows: a copy of years of bills runs for
        // minutes, and the terminal shows that it moves.
        int shownPercent = -1;
        // The last table whose end was printed, so that its closing line is not repeated at the
        // same percentage.
        QString shownTable;
        auto progress = [&](const db::CopyProgress& p) {
            // Multiplying before dividing keeps the fraction: 50 of 200 rows gives 25, where 50 /
            // 200 in whole numbers would give 0. Without any rows the copy counts as complete and
            // the division by zero is avoided.
            const int percent = p.rows > 0 ? int(p.done * 100 / p.rows) : 100;
            const bool tableDone = p.tableDone == p.tableRows;
            // A line is due when the percentage moves or a table is newly finished. With 1000 rows
            // in all and a first table of 4, row 1 prints 0 %, rows 2 and 3 are silent, and row 4
            // prints because the table is done although the figure is still 0.
            if (percent == shownPercent && !(tableDone && p.table != shownTable))
                return;
            shownPercent = percent;
            if (tableDone)
                shownTable = p.table;
            // Qt::endl flushes, so each line is seen at once even when the output goes to a pipe.
            out << QStringLiteral("%1: %2 of %3 rows; %4 % of all %5 rows")
                       .arg(p.table)
                       .arg(p.tableDone)
                       .arg(p.tableRows)
                       .arg(percent)
                       .arg(p.rows)
                << Qt::endl;
        };
        // The owner's account, when named, copies (its password read from standard input).
        db::ServerAccount owner{opt.owner, {}};
        // Without --owner standard input is not read, so the command does not sit waiting for a
        // password.
        if (!owner.user.isEmpty()) {
            owner.password = QTextStream(stdin).readLine();
            // A carriage return left from the line end would become part of the password and make
            // the login fail. Only one is removed, and blanks are kept as they may belong to the
            // password.
            if (owner.password.endsWith(QLatin1Char('\r')))
                owner.password.chop(1);
        }
        // The order of the test matters: with error already set the copy is not called. Its first
        // argument gives the direction, true meaning towards the server.
        if (!error.isEmpty() || !db::copyProgramDatabase(opt.copyToServer, edition, &error, progress, owner)) {
            err << "copy failed: " << error << Qt::endl;
            db::closeAll();
            return 1;
        }
        out << "copied" << Qt::endl;
        db::closeAll();
        return 0;
    }
    if (opt.ok && opt.prepareServer) {
        QCoreApplication app(argc, argv);
        QTextStream out(stdout), err(stderr), in(stdin);
        AppPaths::keepNewFilesPrivate();
        const QString home = opt.home.isEmpty() ? AppPaths::defaultHome() : opt.home;
        if (!AppPaths::setHome(home)) {
            err << "the program folder " << home << " cannot be made or written" << Qt::endl;
            return 1;
        }
        for (const QString& line : AppPaths::tightenPermissions())
            logWarning(line);
        QString password = in.readLine();
        if (password.endsWith(QLatin1Char('\r')))
            password.chop(1);
        QString error;
        QStringList notes;
        const bool ok = prepareServerDatabase(opt.owner, password, edition, &error, &notes);
        // The connections are closed before the outcome is looked at, so both ways out leave none
        // open when the application object goes.
        db::closeAll();
        if (!ok) {
            err << error << Qt::endl;
            return 1;
        }
        // Notes go to the error stream, which leaves only the closing line on standard output for
        // a script to read.
        for (const QString& note : notes)
            err << note << Qt::endl;
        out << "the server database " << db::serverSettings().name << " is ready; desks use the account "
            << db::serverSettings().user << Qt::endl;
        return 0;
    }
    // The branches above require opt.ok, so a refused command line arrives here and leaves with
    // code 2 before any folder or database is touched.
    if (opt.users.addUser || opt.users.supervisorPassword || !opt.ok) {
        QCoreApplication app(argc, argv);
        QTextStream out(stdout), err(stderr), in(stdin);
        if (!opt.ok) {
            err << opt.error << Qt::endl;
            return 2;
        }
        if (!setUpFolder(opt.home, err))
            return 1;
        // The stream is handed on instead of opened a second time: a QTextStream reads ahead, and
        // a second one on the same input could miss lines the first has already buffered.
        const int rc = runUserSetup(opt.users, edition, in, out, err);
        db::closeAll();
        return rc;
    }

    // From here on windows are shown, which needs a QApplication; this point is reached only when
    // no console command was given.
    QApplication app(argc, argv);
    QApplication::setApplicationName(programName(edition));
    QApplication::setApplicationDisplayName(QStringLiteral("KESTA"));
    applyDeskStyle();
    QString error;
    // The first start of a new version on a file of many years builds its indexes for some
    // seconds before the login: the window tells the user the program is at work.
    std::unique_ptr<QProgressDialog> upgrading;
    // The window is created at the first reported step, so a start with nothing to upgrade shows
    // none. The callback holds a reference to the local variable upgrading and must not outlive
    // it.
    setStartProgress([&upgrading](int step, int steps) {
        if (!upgrading) {
            // The empty button text leaves out the cancel button, so the upgrade cannot be broken
            // off from this window.
            upgrading = std::make_unique<QProgressDialog>(QStringLiteral("UPDATING THE DATABASE FOR THIS VERSION"),
                                                          QString(), 0, steps);
            upgrading->setWindowTitle(QStringLiteral("KESTA"));
            // By default a QProgressDialog waits some seconds before it appears; 0 shows it from
            // the first step.
            upgrading->setMinimumDuration(0);
        }
        // Steps count from 0 and are shown from 1: step 0 of 5 reads "1 OF 5". The limit keeps a
        // closing call with step 5 at "5 OF 5" where it would otherwise say 6.
        upgrading->setLabelText(
            QStringLiteral("UPDATING THE DATABASE FOR THIS VERSION (%1 OF %2)").arg(std::min(step + 1, steps)).arg(steps));
        upgrading->setValue(step);
        upgrading->show();
        // The event loop has not started yet, so the window is painted only if its events are
        // handled here.
        QApplication::processEvents();
    });
    const bool started = prepareFolderAndDatabase(opt.home, edition, &error);
    // Removes the callback before the dialog it refers to is destroyed; left in place, a later
    // step would use a variable that no longer exists.
    setStartProgress({});
    // Closed on success and failure alike, so that the window does not stay beside the error
    // message or the login.
    upgrading.reset();
    if (!started) {
        QMessageBox::critical(nullptr, QStringLiteral("KESTA"), QStringLiteral("could not start: ") + error);
        return 1;
    }
    // Without a user nobody could pass the login, so the first one is created here. Cancelling
    // ends the program with code 0, before any form is registered.
    if (!users::any(db::connectionFor(db::programFolderFile()))) {
        FirstUserDialog first;
        if (first.exec() != QDialog::Accepted)
            return 0;
    }
    // The form names must be registered before Forms().show() can create the login by its name.
    registerAllForms();
    Forms().setQuitWhenNoWindow(true);
    VbForm* login = Forms().show(frmlogin::Name);
    // Connected before app.exec(), while the login is still open, so its closing cannot be missed.
    if (opt.servicePanel)
        openServicePanelAfterLogin(login);
    const int rc = app.exec();
    // Switched off before the forms are unloaded, as the loop has already ended and closing the
    // last window need not ask for another quit.
    Forms().setQuitWhenNoWindow(false);
    // Forms go before the connections, since a form may still use the database while it unloads.
    Forms().unloadAll();
    db::closeAll();
    return rc;
}

}  // namespace kesta
