/*
 * Shows a window of buttons that load ready-made result templates. A wired click passes a stock
 * table and a test name to load(), which opens the data file, runs the template loader, releases
 * the connection and shows a message if anything failed. The table names passed must match the
 * stock tables that testTables() defines.
 */
#include "labtests/FRMAUTOENT.h"

#include "common/Globals.h"
#include "data/TableSync.h"
#include "labtests/TestStore.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"

#include <QPushButton>

namespace kesta {

FRMAUTOENT::FRMAUTOENT() : VbForm(Name, Kind::TopLevel)
{
    setWindowTitle(QStringLiteral("AUTOENT"));
    const char* captions[] = {"BIOENT",    "BLDENT", "BONENT", "CSFENT", "CULTENT",
                              "HISTROENT", "SEMENT", "STLENT", "URENT",  "WIDENT"};
    // Runs parallel to the captions: entry i of both belongs to the same button, so they must be
    // reordered together.
    QPushButton** members[] = {&Command1, &Command2, &Command3, &Command4, &Command5,
                               &Command6, &Command7, &Command8, &Command9, &Command10};
    QWidget* previous = nullptr;
    for (int i = 0; i < 10; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(captions[i]), this);
        b->setObjectName(QStringLiteral("Command%1").arg(i + 1));
        // In a Qt dialog an auto-default button can be pressed by Enter, which here could start a
        // load.
        b->setAutoDefault(false);
        // Two columns, filled row by row: i = 3 gives column 1, row 1, so left 2520 and top 960
        // twips.
        setTwipsGeometry(b, 360 + (i % 2) * 2160, 360 + (i / 2) * 600, 1935, 495);
        *members[i] = b;
        if (previous)
            setTabOrder(previous, b);
        previous = b;
    }
    setTwipsGeometry(this, 0, 0, 4800, 3600);
    // The handlers are attached after the loop because the button pointers are set there.
    VbEvents::on(Command1).Click = [this] { Command1_Click(); };
    VbEvents::on(Command3).Click = [this] { Command3_Click(); };
    VbEvents::on(Command4).Click = [this] { Command4_Click(); };
    VbEvents::on(Command5).Click = [this] { Command5_Click(); };
    VbEvents::on(Command7).Click = [this] { Command7_Click(); };
    VbEvents::on(Command8).Click = [this] { Command8_Click(); };
    VbEvents::on(Command9).Click = [this] { Command9_Click(); };
    VbEvents::on(Command10).Click = [this] { Command10_Click(); };
}

void FRMAUTOENT::Form_Unload() { db_.release(); }

bool FRMAUTOENT::connect() { return db_.reconnect(); }

bool FRMAUTOENT::load(const QString& stockTable, const QString& testName)
{
    // The result is not used here; isOpen() below decides whether the loader runs.
    connect();
    QString error;
    // A file that cannot be opened cannot be read either.
    bool readFailed = !db_.isOpen();
    const int lines = readFailed
                          ? -1
                          : labtests::loadStockTemplate(db_.database(), stockTable, testName, &error, &readFailed);
    // Released before a message box opens, so the connection is not held while the user reads it;
    // the outcome is already in local variables.
    db_.release(FormDb::Release::Always);
    // Zero lines counts as success; a negative count is the failure.
    if (lines >= 0)
        return true;
    // If the file did not open, the loader never ran and error is still empty, hence the fallback
    // text.
    if (readFailed)
        MsgBox(QStringLiteral("COULD NOT READ THE STOCK TEMPLATE %1: %2")
                   .arg(stockTable, error.isEmpty() ? QStringLiteral("the data file cannot be opened") : error),
               Prompter::Icon::Critical);
    else
        MsgBox(saveFailedText(error), Prompter::Icon::Critical);
    return false;
}

void FRMAUTOENT::Command1_Click()
{
    // load() has already reported a failure, so this message appears on success alone.
    if (load(QStringLiteral("BIOENT"), QStringLiteral("BIOCHEM")))
        MsgBox(QStringLiteral("DATA IS TRANSFERED"));
}

void FRMAUTOENT::Command3_Click() { load(QStringLiteral("BONENT"), QStringLiteral("BONE MARROW")); }
void FRMAUTOENT::Command4_Click() { load(QStringLiteral("CSFENT"), QStringLiteral("C.S.F")); }
// The table is CULENT, although the button's caption reads CULTENT.
void FRMAUTOENT::Command5_Click() { load(QStringLiteral("CULENT"), QStringLiteral("CULTURE")); }
void FRMAUTOENT::Command7_Click() { load(QStringLiteral("SEMENT"), QStringLiteral("SEMINAL FLUID")); }
void FRMAUTOENT::Command8_Click() { load(QStringLiteral("STLENT"), QStringLiteral("STOOL")); }
void FRMAUTOENT::Command9_Click() { load(QStringLiteral("URENT"), QStringLiteral("URINE")); }
void FRMAUTOENT::Command10_Click() { load(QStringLiteral("WIDENT"), QStringLiteral("WIDAL TEST")); }

}  // namespace kesta
