/*
 * Turns the typed text into a test code, opens the data file for one restore by
 * labtests::restoreTemplate, and releases it before reporting the outcome. Each press of the
 * button reconnects, so nothing depends on an earlier click. A restore that succeeds shows no
 * message.
 */
#include "labtests/FRMTEJ.h"

#include "common/Globals.h"
#include "data/TableSync.h"
#include "labtests/TestStore.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/FlexGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kesta {

FRMTEJ::FRMTEJ() : VbForm(Name, Kind::MdiChild)
{
    setWindowTitle(QStringLiteral("TEST DETAILS"));
    // Without this a child widget would not paint the palette's Window colour set below.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(128, 128, 255));
    setPalette(p);

    Label1 = new QLabel(QStringLiteral("TEST NAME"), this);
    setTwipsGeometry(Label1, 2880, 240, 1332, 372);
    TCODE = new QLineEdit(this);
    TCODE->setObjectName(QStringLiteral("TCODE"));
    setTwipsGeometry(TCODE, 5400, 120, 2175, 492);
    setBackColor(TCODE, QColor(255, 192, 128));
    MF3 = new FlexGrid(this);
    MF3->setObjectName(QStringLiteral("MF3"));
    MF3->setRows(105);
    MF3->setCols(6);
    setTwipsGeometry(MF3, 120, 720, 14295, 5535);
    TEXT2 = new QLineEdit(this);
    TEXT2->setObjectName(QStringLiteral("TEXT2"));
    setTwipsGeometry(TEXT2, 2040, 1920, 1932, 288);
    // The box lies within the grid's rectangle, so it has to be stacked above MF3 to be visible.
    TEXT2->raise();
    Label2 = new QLabel(QStringLiteral("F10 = SAVE"), this);
    setTwipsGeometry(Label2, 2280, 6480, 1215, 375);
    Command1 = new QPushButton(QStringLiteral("Command1"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    setTwipsGeometry(Command1, 6000, 6960, 1335, 375);
    Command1->setAutoDefault(false);
    VbEvents::on(Command1).Click = [this] { Command1_Click(); };
    setTabOrder(TCODE, Command1);
}

void FRMTEJ::Form_Load() { TCODE->setFocus(); }

void FRMTEJ::Form_Unload() { db_.release(); }

bool FRMTEJ::connect() { return db_.reconnect(); }

void FRMTEJ::Command1_Click()
{
    const auto code = labtests::testCode(TCODE->text());
    // Text that yields no code stops here, before the data file is opened.
    if (!code) {
        MsgBox(QStringLiteral("NO DATA FOUND"));
        return;
    }
    connect();
    QString error;
    // -1 marks a file that did not open; error is then still empty, so the failure branch below
    // shows the not-open reason instead.
    const int restored = db_.isOpen() ? labtests::restoreTemplate(db_.database(), *code, edition(), &error) : -1;
    db_.release(FormDb::Release::Always);
    if (restored < 0)
        MsgBox(saveFailedText(error.isEmpty() ? db::notOpenReason(db_.database()) : error),
               Prompter::Icon::Critical);
    else if (restored == 0)
        MsgBox(QStringLiteral("NO DATA FOUND"));
}

}  // namespace kesta
