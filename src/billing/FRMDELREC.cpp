/*
 * Deletes the stored records of the bills in a range of days, after showing the user what would
 * go. Enter leads from the first date to the second and on to the button, whose click does all the
 * work: it checks the user type and the dates, counts, asks, deletes and reports. One connection
 * serves both the count and the deletion, and each way out after the count releases it before a
 * message waits for the user. The form closes only after a successful deletion; otherwise it stays
 * open for another try.
 */
#include "billing/FRMDELREC.h"

#include "billing/BillCancel.h"
#include "billing/BillDelete.h"
#include "common/Dates.h"
#include "common/FormNames.h"
#include "common/Globals.h"
#include "data/Database.h"
#include "data/Users.h"
#include "platform/forms/FormStyle.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kesta {

namespace {

// Only 1 takes the singular; 0 gives "0 BILLS".
QString billsText(int n) { return n == 1 ? QStringLiteral("1 BILL") : QStringLiteral("%1 BILLS").arg(n); }

}  // namespace

FRMDELREC::FRMDELREC() : VbForm(forms::FRMDELREC, Kind::TopLevel)
{
    setWindowTitle(QStringLiteral("DELETE RECORDS"));
    setFormColour(this, QColor(128, 128, 255));
    const QFont caption = sansFont(9.75, true);
    const QFont box = sansFont(12, false);

    Label5 = new QLabel(QStringLiteral("FROM"), this);
    Label5->setFont(caption);
    setTwipsGeometry(Label5, 240, 420, 800, 300);
    TXTDT1 = addControl<QLineEdit>(this, "TXTDT1", 1080, 360, 1700, 375, box);
    Label1 = new QLabel(QStringLiteral("TO"), this);
    Label1->setFont(caption);
    setTwipsGeometry(Label1, 3000, 420, 500, 300);
    txtdt2 = addControl<QLineEdit>(this, "txtdt2", 3540, 360, 1700, 375, box);
    Command1 = new QPushButton(QStringLiteral("DELETE RECORDS"), this);
    Command1->setFont(caption);
    Command1->setAutoDefault(false);
    setTwipsGeometry(Command1, 1080, 1080, 4160, 500);
    for (QLineEdit* e : {TXTDT1, txtdt2}) {
        e->setPlaceholderText(QStringLiteral("DD-MM-YYYY"));
        useFocusColour(e, true);
    }
    setTabOrder(TXTDT1, txtdt2);
    setTabOrder(txtdt2, Command1);

    VbEvents::on(TXTDT1).KeyPress = [this](int& k) { TXTDT1_KeyPress(k); };
    VbEvents::on(txtdt2).KeyPress = [this](int& k) { txtdt2_KeyPress(k); };
    VbEvents::on(Command1).Click = [this] { Command1_Click(); };
}

void FRMDELREC::Form_Load()
{
    // Both boxes start at today, so a click without typing asks about today's records alone.
    const QString today = dmyDash(QDate::currentDate());
    TXTDT1->setText(today);
    txtdt2->setText(today);
    setFormGeometry(1, 1, 5800, 2300);
    TXTDT1->setFocus();
}

void FRMDELREC::TXTDT1_KeyPress(int& k)
{
    if (k == 13) {
        k = 0;
        txtdt2->setFocus();
    }
}

void FRMDELREC::txtdt2_KeyPress(int& k)
{
    if (k == 13) {
        k = 0;
        Command1->setFocus();
    }
}

void FRMDELREC::Command1_Click()
{
    // Read once, so that the check here and the purge below judge the same user type.
    const QString userType = G().LOGIN_USER_TYPE;
    if (!billing::mayCancelBills(userType)) {
        MsgBox(users::NOT_AUTHORISED);
        return;
    }
    const auto first = billing::readPurgeDate(TXTDT1->text());
    const auto last = billing::readPurgeDate(txtdt2->text());
    // The first box that cannot be read gets the message and the focus, with its text selected for
    // retyping. Past this loop both dates are known to hold a value, which the dereferences below
    // rely on.
    for (auto [date, box] : {std::pair{first, TXTDT1}, std::pair{last, txtdt2}}) {
        if (!date) {
            MsgBox(QStringLiteral("DATE IS NOT CORRECT: TYPE IT AS DD-MM-YYYY"));
            box->setFocus();
            box->selectAll();
            return;
        }
    }
    // Written from the dates as they were read, not from the typed text, so the question shows the
    // days that will really be used.
    const QString range = QStringLiteral("FROM %1 TO %2").arg(dmyDash(*first), dmyDash(*last));
    // Equal dates pass and make a range of one day.
    if (*first > *last) {
        MsgBox(QStringLiteral("THE FROM DATE IS LATER THAN THE TO DATE: NOTHING DELETED"));
        TXTDT1->setFocus();
        return;
    }

    FormDb db(DbRole::Data);
    if (!db.reconnect()) {
        MsgBox(QStringLiteral("THE DATA FILE CANNOT BE OPENED: NOTHING DELETED"));
        return;
    }
    // This count only feeds the question. The closing message uses the purge's own figures, which
    // can differ if records changed while the question was open.
    const billing::DeleteResult counted = billing::purgeCounts(db.database(), *first, *last, edition());
    if (counted.status == billing::DeleteResult::Status::Failed) {
        db.release(FormDb::Release::Always);
        MsgBox(QStringLiteral("THE RECORDS COULD NOT BE READ: %1").arg(counted.error));
        return;
    }
    // Rows decide here, not bills: with 0 bills and 3 rows the question is still asked, and reads
    // "0 BILLS".
    if (counted.rows == 0) {
        db.release(FormDb::Release::Always);
        MsgBox(QStringLiteral("NO BILL %1: NOTHING TO DELETE").arg(range));
        return;
    }
    QStringList kept = billing::purgeKeeps(edition());
    kept << QStringLiteral("MASTERS AND SETTINGS");
    const QString question = QStringLiteral("DELETE OLD RECORDS\n\n%1 %2:\n%3\n\nKEPT: %4.")
                                 .arg(billsText(counted.bills), range, billing::rowsText(counted),
                                      kept.join(QStringLiteral(", ")));
    if (!AskYesNoDefaultNo(question, Prompter::Icon::Question)) {
        db.release(FormDb::Release::Always);
        return;
    }
    // The user type goes along because the purge can itself answer NotAllowed, which is handled
    // below.
    const billing::DeleteResult r = billing::purgeBills(db.database(), *first, *last, userType, edition());
    db.release(FormDb::Release::Always);
    switch (r.status) {
    case billing::DeleteResult::Status::Deleted:
        MsgBox(QStringLiteral("RECORDS DELETED SUCESSFULLY\n\n%1, %2 ROWS:\n%3")
                   .arg(billsText(r.bills))
                   .arg(r.rows)
                   .arg(billing::rowsText(r)));
        Unload();
        break;
    // Reached when the count found rows but the purge found none. The form stays open with its
    // dates.
    case billing::DeleteResult::Status::NothingToDelete:
        MsgBox(QStringLiteral("NO BILL %1: NOTHING TO DELETE").arg(range));
        break;
    case billing::DeleteResult::Status::NotAllowed:
        MsgBox(users::NOT_AUTHORISED);
        break;
    // Takes Failed and any status not named above, so that no outcome passes without a message.
    default:
        MsgBox(QStringLiteral("THE RECORDS COULD NOT BE DELETED (NOTHING WAS DELETED): %1").arg(r.error));
        break;
    }
}

}  // namespace kesta
