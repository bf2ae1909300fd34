/*
 * Form for sending one text message to the mobile numbers ticked in a list. Loading reads the
 * recipients from the data file into List1, each row carrying its number as hidden item data. SEND
 * checks the entries, gathers the ticked numbers and hands them to a BulkSender, whose signals
 * fill the progress bar and the reply list and end in finish(). The sender runs on after the click
 * returns, so its busy state is what blocks a second send and the closing of the form.
 */
#include "service/FRMSMS.h"

#include "common/FormNames.h"
#include "common/Vb.h"
#include "data/Database.h"
#include "data/Settings.h"
#include "platform/forms/FormStyle.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/VbEvents.h"
#include "service/BulkSms.h"
#include "service/ServiceStore.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <cmath>

namespace kesta {

namespace {

// Held in a function rather than in the form, so a gateway set here applies to forms created later
// too, until it is set again; empty means the ini settings are used.
std::optional<net::SmsGatewayConfig>& testGateway()
{
    static std::optional<net::SmsGatewayConfig> c;
    return c;
}
// 0 leaves the sender's own batch size alone; Command1_Click passes on positive values only.
int& testBatch()
{
    static int n = 0;
    return n;
}

QString listed(const QStringList& numbers)
{
    return numbers.isEmpty() ? QStringLiteral("NONE") : numbers.join(QStringLiteral(", "));
}

}  // namespace

// Passing nullopt and 0 puts the ordinary gateway and batch size back.
void FRMSMS::setGatewayForTests(std::optional<net::SmsGatewayConfig> config, int batchSize)
{
    testGateway() = std::move(config);
    testBatch() = batchSize;
}

FRMSMS::FRMSMS() : VbForm(forms::FRMSMS, Kind::TopLevel)
{
    setWindowTitle(QStringLiteral("SEND SMS"));
    setFormColour(this, QColor(128, 128, 255));
    const QFont f = sansFont(9.75, true);
    auto label = [&](const char* text, int l, int t, int w) {
        auto* c = addControl<QLabel>(this, "", l, t, w, 300, f);
        c->setText(QLatin1String(text));
    };
    label("FROM EXCEL ROW NO", 240, 300, 2200);
    TXTF = addControl<QLineEdit>(this, "TXTF", 2520, 240, 1200, 375, f);
    label("TO  EXCEL ROW NO", 3960, 300, 2200);
    TXTTO = addControl<QLineEdit>(this, "TXTTO", 6240, 240, 1200, 375, f);
    label("LANGWAGE", 240, 840, 2200);
    TXT_FNT = addControl<QLineEdit>(this, "TXT_FNT", 2520, 780, 2400, 375, f);
    label("MESSAGE", 240, 1380, 2200);
    TXT_MSG = addControl<QLineEdit>(this, "TXT_MSG", 2520, 1320, 7200, 375, sansFont(12));
    // Lies over the message box and the top of Command3 (1160 to 2060 against 1320 and 1920), so
    // it stays hidden except while a language is being picked.
    FN_LIST = addControl<QListWidget>(this, "FN_LIST", 2520, 1160, 2400, 900, f);
    Command3 = addControl<QPushButton>(this, "Command3", 2520, 1920, 2600, 450, f);
    Command3->setText(QStringLiteral("CLEAR MESSAGE BOX"));
    Command1 = addControl<QPushButton>(this, "Command1", 5280, 1920, 2000, 450, f);
    Command1->setText(QStringLiteral("SEND"));
    Progress = addControl<QProgressBar>(this, "Progress", 2520, 2520, 5000, 375, f);
    CmdCancel = addControl<QPushButton>(this, "CmdCancel", 7680, 2480, 2000, 450, f);
    CmdCancel->setText(QStringLiteral("CANCEL"));
    label("GATEWAY REPLIES", 240, 3060, 2200);
    Replies = addControl<QListWidget>(this, "Replies", 240, 3420, 9480, 3600, sansFont(9.75));
    label("MOBILE NO", 10200, 300, 2000);
    Command4 = addControl<QPushButton>(this, "Command4", 13200, 180, 2000, 450, f);
    Command4->setText(QStringLiteral("SELECT ALL"));
    List1 = addControl<QListWidget>(this, "List1", 10200, 720, 5000, 6300, sansFont(9.75));
    const QString pink = QStringLiteral("background-color: rgb(255, 192, 255)");
    List1->setStyleSheet(pink);
    FN_LIST->setStyleSheet(pink);
    // Enter is used to walk from box to box, so no button may take it as a dialog's default
    // button.
    for (QPushButton* b : {Command1, Command3, Command4, CmdCancel})
        b->setAutoDefault(false);
    setTabOrder(TXTF, TXTTO);
    setTabOrder(TXTTO, TXT_MSG);
    setTabOrder(TXT_MSG, Command3);
    setTabOrder(Command3, Command1);
    setTabOrder(Command1, TXT_FNT);
    setTabOrder(TXT_FNT, List1);
    setTabOrder(List1, Command4);

    VbEvents::on(TXTF).KeyPress = [this](int& k) { if (k == 13) { k = 0; TXTTO->setFocus(); } };
    VbEvents::on(TXTTO).KeyPress = [this](int& k) { if (k == 13) { k = 0; TXT_FNT->setFocus(); } };
    VbEvents::on(TXT_FNT).KeyPress = [this](int& k) { TXT_FNT_KeyPress(k); };
    VbEvents::on(FN_LIST).KeyPress = [this](int& k) { FN_LIST_KeyPress(k); };
    VbEvents::on(TXT_MSG).KeyPress = [this](int& k) { if (k == 13) { k = 0; Command1->setFocus(); } };
    VbEvents::on(Command1).Click = [this] { Command1_Click(); };
    VbEvents::on(Command3).Click = [this] { Command3_Click(); };
    VbEvents::on(Command4).Click = [this] { Command4_Click(); };
    // Cancelling only asks the sender to stop; the form returns to rest in finish(). The button is
    // disabled against a second press, and the next send enables it again.
    VbEvents::on(CmdCancel).Click = [this] {
        if (sender_)
            sender_->cancel();
        CmdCancel->setEnabled(false);
    };
    for (QWidget* w : std::initializer_list<QWidget*>{TXTF, TXTTO, TXT_MSG, Command1, Command3})
        useFocusColour(w, true);
}

// A finished sender is kept until the next send, so its existence alone doesn't mean that messages
// are under way.
bool FRMSMS::sending() const { return sender_ && sender_->busy(); }

void FRMSMS::Form_Load()
{
    TXT_MSG->clear();
    TXTF->setText(QStringLiteral("1"));
    TXTTO->setText(QStringLiteral("1"));
    FN_LIST->clear();
    FN_LIST->addItems({QStringLiteral("ENGLISH"), QStringLiteral("HINDI")});
    TXT_FNT->setText(QStringLiteral("ENGLISH"));
    FN_LIST->hide();
    Progress->hide();
    CmdCancel->hide();
    List1->clear();
    FormDb db(DbRole::Data);
    // Stands as the reason if the database doesn't open; once it has opened, the text is cleared
    // so that only a failure of the read can fill it. An empty reason at the end means success.
    QString why = QStringLiteral("the data file cannot be opened");
    QList<service::Recipient> recipients;
    const bool read = db.reconnect();
    if (read)
        why.clear(), recipients = service::readRecipients(db.database(), &why);
    db.release(FormDb::Release::Always);
    for (const service::Recipient& r : recipients) {
        auto* item = new QListWidgetItem(r.name + QStringLiteral("  ") + r.stored, List1);
        // The row shows the text as stored, while sending uses this number.
        item->setData(Qt::UserRole, r.number);
        if (r.number.isEmpty()) {
            // A stored text that is no mobile number cannot be chosen.
            item->setFlags(item->flags() & ~(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled));
            item->setText(item->text() + QStringLiteral("  (NOT A MOBILE NUMBER)"));
        } else {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    if (!why.isEmpty())
        MsgBox(QStringLiteral("THE MOBILE NUMBERS CANNOT BE READ: ") + why, Prompter::Icon::Critical);
    TXTF->setFocus();
}

void FRMSMS::Form_Activate() { setFormGeometry(200, 100, 20500, 9000); }

// Refuses to unload while the sender is busy, since the sender is a child of this form and would
// be destroyed with it.
bool FRMSMS::Form_QueryUnload()
{
    if (sending()) {
        MsgBox(QStringLiteral("THE MESSAGES ARE BEING SENT: CANCEL FIRST"));
        return false;
    }
    return true;
}

// Enter in an empty box opens the language list; otherwise it sets the message font and moves on
// to the message.
void FRMSMS::TXT_FNT_KeyPress(int& k)
{
    if (k != 13)
        return;
    k = 0;
    if (TXT_FNT->text().isEmpty()) {
        FN_LIST->show();
        // Command3 was created after the list and would otherwise be drawn over its lower edge.
        FN_LIST->raise();
        FN_LIST->setCurrentRow(0);
        return;
    }
    // The box shows the text in a font with the language's letters; what is sent is the text
    // as typed, in UTF-8.
    QFont font = TXT_MSG->font();
    // The comparison is exact: whatever isn't "ENGLISH" in capitals gets the Devanagari font.
    font.setFamily(TXT_FNT->text() == QLatin1String("ENGLISH") ? QStringLiteral("Times New Roman")
                                                              : QStringLiteral("Noto Sans Devanagari"));
    TXT_MSG->setFont(font);
    TXT_MSG->setFocus();
}

// Focus goes back to the language box, so a second Enter there applies the font.
void FRMSMS::FN_LIST_KeyPress(int& k)
{
    if (k != 13)
        return;
    k = 0;
    if (FN_LIST->currentItem())
        TXT_FNT->setText(FN_LIST->currentItem()->text());
    FN_LIST->hide();
    TXT_FNT->setFocus();
}

void FRMSMS::Command3_Click()
{
    TXT_MSG->clear();
    TXT_MSG->setFocus();
}

// Flips each selectable row on its own: with A ticked and B not, A ends unticked and B ticked.
// Rows without a valid number are skipped.
void FRMSMS::Command4_Click()
{
    for (int i = 0; i < List1->count(); ++i) {
        QListWidgetItem* it = List1->item(i);
        if (!(it->flags() & Qt::ItemIsUserCheckable))
            continue;
        it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        List1->setCurrentItem(it);
    }
}

// Checks run from the row numbers to the gateway settings, and nothing on the form changes until
// the user confirms. The row numbers are only checked here; the ticks alone decide who gets the
// message.
void FRMSMS::Command1_Click()
{
    if (sending())
        return;
    const double from = Val(TXTF->text());
    // Rounds halves to the even number, then holds the result to 16 bits: 2.5 gives 2, 32767.4
    // passes as 32767 and 32767.5 is refused as 32768. The FROM value keeps its fraction.
    const double to = std::nearbyint(Val(TXTTO->text()));
    if (to < -32768 || to > 32767) {
        MsgBox(QStringLiteral("ERROR Overflow"));
        return;
    }
    if (from > to) {
        MsgBox(QStringLiteral("YOUR TO ROW VALUE IS MUST GREATER THAN FROM ROW VALUE"));
        return;
    }
    QStringList numbers;
    for (int i = 0; i < List1->count(); ++i) {
        const QListWidgetItem* it = List1->item(i);
        // Two ticked rows with the same number add it twice, and the count in the question
        // includes both.
        if (it->checkState() == Qt::Checked && !it->data(Qt::UserRole).toString().isEmpty())
            numbers << it->data(Qt::UserRole).toString();
    }
    if (numbers.isEmpty()) {
        MsgBox(QStringLiteral("TICK THE MOBILE NUMBERS TO SEND TO"));
        List1->setFocus();
        return;
    }
    if (TXT_MSG->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("TYPE THE MESSAGE FIRST"));
        TXT_MSG->setFocus();
        return;
    }
    // The ini settings are read even when a test gateway is set, because value_or evaluates its
    // argument first.
    const net::SmsGatewayConfig config = testGateway().value_or(net::SmsGatewayConfig::fromIni());
    if (const QString p = config.problem(); !p.isEmpty()) {
        MsgBox(QStringLiteral("ERROR ") + p, Prompter::Icon::Critical);
        return;
    }
    if (!AskYesNo(QStringLiteral("SEND THIS MESSAGE TO %1 MOBILE NUMBER(S)?").arg(numbers.size())))
        return;

    // The previous sender is idle here, as the check at the top returned otherwise. It is removed
    // now rather than in finish(), which runs inside that sender's own signal.
    delete sender_;
    sender_ = new service::BulkSender(config, this);
    if (testBatch() > 0)
        sender_->setBatchSize(testBatch());
    Replies->clear();
    // The range counts numbers, not replies, as one reply can cover several numbers. It can't be 0
    // to 0, which Qt shows as an endless busy bar, because an empty list was refused above.
    Progress->setRange(0, int(numbers.size()));
    Progress->setValue(0);
    Progress->show();
    CmdCancel->setEnabled(true);
    CmdCancel->show();
    Command1->setEnabled(false);
    // Both signals are connected before start(), so a reply or an end reported at once isn't
    // missed.
    connect(sender_, &service::BulkSender::replied, this, [this](const service::BulkReply& r, int done, int) {
        Progress->setValue(done);
        const QString what = r.result.ok() ? QStringLiteral("SENT: ") + r.result.reply
                                           : QStringLiteral("NOT SENT: ") + r.result.error;
        Replies->addItem(listed(r.numbers) + QStringLiteral(" - ") + what);
        Replies->scrollToBottom();
    });
    connect(sender_, &service::BulkSender::finished, this, [this](const service::BulkOutcome& o) { finish(o); });
    sender_->start(numbers, TXT_MSG->text(), S().G_DMSDR);
}

// Puts the buttons back before showing a message, so the form is ready again once the box is
// closed. The progress bar and the replies stay in view until the next send or load.
void FRMSMS::finish(const service::BulkOutcome& o)
{
    CmdCancel->hide();
    Command1->setEnabled(true);
    if (o.ok()) {
        MsgBox(QStringLiteral(" MESSAGE SEND SUCCESSFULLY"));
        return;
    }
    // A cancelled run is reported as such even if an error text is present.
    const QString head = o.cancelled ? QStringLiteral("SENDING CANCELLED")
                                     : QStringLiteral("MESSAGE NOT SENT TO ALL NUMBERS: ") + o.error;
    // Failed and unsent numbers are reported together: 2 sent, 1 failed and 2 not sent give "SENT
    // TO (2)" and "NOT SENT TO (3)".
    QStringList notSent = o.failed + o.notSent;
    MsgBox(QStringLiteral("%1\n\nSENT TO (%2): %3\nNOT SENT TO (%4): %5")
               .arg(head)
               .arg(o.sent.size())
               .arg(listed(o.sent))
               .arg(notSent.size())
               .arg(listed(notSent)),
           Prompter::Icon::Exclamation);
}

}  // namespace kesta
