/*
 * Times one bulk copy of a folder's database file into a server database and prints the progress
 * and the rates. The home folder is set first, because the later calls for the file path and the
 * fallback server settings take no folder. Both ends must be open before the copy starts, and its
 * progress callback gathers the row count and times that the closing summary uses. A missing
 * folder or server setting returns 2, and a failed step returns 1.
 */
#include "CopyBench.h"

#include "common/AppPaths.h"
#include "data/Database.h"
#include "data/ServerFileCopy.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>
#include <optional>

namespace kesta::bench {

namespace {

std::optional<db::ServerSettings> testServer() { return db::serverNamedForTests(); }

}  // namespace

int copyToServer(const QString& home)
{
    if (home.isEmpty() || !AppPaths::setHome(home)) {
        std::fprintf(stderr, "--copy-to-server needs the program folder of a database file (--home DIR)\n");
        return 2;
    }
    const QString file = db::programFolderFile();
    if (!QFileInfo::exists(file)) {
        std::fprintf(stderr, "%s does not exist: build it first (kesta_bench --years Y --home DIR)\n", qPrintable(file));
        return 1;
    }
    const std::optional<db::ServerSettings> throwAway = testServer();
    const db::ServerSettings server = throwAway ? *throwAway : db::serverSettings();
    if (!server.isServer() || !server.fault().isEmpty()) {
        std::fprintf(stderr, "no database server: name one in the KESTA_TEST_PG* environment or in kesta.ini\n");
        return 2;
    }
    QString error;
    QSqlDatabase to = db::openServer(server, &error);
    if (!to.isOpen()) {
        std::fprintf(stderr, "cannot open the server database %s: %s\n", qPrintable(server.name), qPrintable(error));
        return 1;
    }
    // Only a server that came from testServer() is emptied; one taken from serverSettings() keeps
    // what it holds. The || stops at the first statement that fails, so lastError() belongs to
    // that one.
    if (throwAway) {
        QSqlQuery q(to);
        if (!q.exec(QStringLiteral("DROP SCHEMA IF EXISTS public CASCADE")) || !q.exec(QStringLiteral("CREATE SCHEMA public"))) {
            std::fprintf(stderr, "cannot empty the test server: %s\n", qPrintable(q.lastError().text()));
            return 1;
        }
    }
    QSqlDatabase from = db::fileConnection(file);
    if (!from.isOpen()) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(file));
        return 1;
    }
    std::printf("copying %s (%.0f MB) into the server database %s\n", qPrintable(file),
                QFileInfo(file).size() / 1e6, qPrintable(server.name));
    QElapsedTimer clock;
    clock.start();
    qint64 rows = 0;
    // Starts at -1 so that the first call prints a line even at 0 %.
    int shown = -1;
    // When the last row went in: what follows is the build of the keys and indexes.
    double rowsIn = -1;
    db::CopyOptions o;
    o.progress = [&](const db::CopyProgress& p) {
        rows = p.rows;
        // Only the first call with all rows done sets the time, so later calls while indexes are
        // built cannot move it.
        if (rowsIn < 0 && p.done == p.rows)
            rowsIn = clock.elapsed() / 1000.0;
        // Whole tenths keep the output short: 370 of 1000 rows gives 3, printed as 30 %. With no
        // rows it counts as finished, which also avoids dividing by zero.
        const int tenth = p.rows > 0 ? int(p.done * 10 / p.rows) : 10;
        if (tenth != shown) {
            shown = tenth;
            std::printf("  %3d %% %10lld rows  %7.1f s  (%s)\n", tenth * 10, p.done, clock.elapsed() / 1000.0,
                        qPrintable(p.table));
            std::fflush(stdout);
        }
    };
    const bool ok = db::copyDatabase(from, to, Edition::Barcode, &error, o);
    const double seconds = clock.elapsed() / 1000.0;
    if (!ok) {
        std::fprintf(stderr, "copy failed after %.1f s: %s\n", seconds, qPrintable(error));
        return 1;
    }
    std::printf("  rows in %.1f s (%.0f rows/s), then keys and indexes in %.1f s\n", rowsIn, rowsIn > 0 ? rows / rowsIn : 0.0,
                seconds - rowsIn);
    std::printf("| %-44s | %12lld rows | %8.1f s | %10.0f rows/s |\n", "copy of the file to the server", rows, seconds,
                seconds > 0 ? rows / seconds : 0.0);
    db::closeAll();
    return 0;
}

}  // namespace kesta::bench
