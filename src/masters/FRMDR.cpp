/*
 * Edits two blocks of four text boxes, each block backed by one table. The constructor builds the
 * boxes and wires their keys, Form_Load fills them from the tables, and Command1_Click writes both
 * blocks back in one transaction. The order given by column() carries the whole form: tab order,
 * Enter and arrow movement and the split into blocks all come from it. Leaving through Command2
 * unloads the form, which releases the connection and shows FRMI.
 */
#include "masters/FRMDR.h"

#include "common/Globals.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace kesta {

namespace {

// The position in this array is the block number: entry 0 belongs to boxes 0 to 3 of column(),
// entry 1 to boxes 4 to 7.
const char* const kTables[] = {"DOCTOR1", "DOCTOR2"};

QLineEdit* box(QWidget* parent, const char* name, int top)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    setTwipsGeometry(e, 2400, top, 5000, 375);
    return e;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, int top)
{
    auto* lb = new QLabel(text, parent);
    lb->setObjectName(QString::fromLatin1(name));
    setTwipsGeometry(lb, 240, top, 2000, 375);
    return lb;
}

}  // namespace

FRMDR::FRMDR() : VbForm(Name, Kind::TopLevel)
{
    setWindowTitle(QStringLiteral("PATHOLOGIST DETAILS"));

    Label1 = label(this, "Label1", QStringLiteral("DOCTOR NAME"), 360);
    TXTDR1 = box(this, "TXTDR1", 360);
    Label2 = label(this, "Label2", QStringLiteral("DESIGNATION"), 840);
    DES1 = box(this, "DES1", 840);
    DES2 = box(this, "DES2", 1320);
    DES3 = box(this, "DES3", 1800);
    Label3 = label(this, "Label3", QStringLiteral("DOCTOR NAME"), 2640);
    TXTDR2 = box(this, "TXTDR2", 2640);
    Label4 = label(this, "Label4", QStringLiteral("DESIGNATION"), 3120);
    DES11 = box(this, "DES11", 3120);
    DES22 = box(this, "DES22", 3600);
    DES33 = box(this, "DES33", 4080);

    Command1 = new QPushButton(QStringLiteral("UPDATE"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    setTwipsGeometry(Command1, 2400, 4800, 1500, 500);
    Command2 = new QPushButton(QStringLiteral("QUIT"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    setTwipsGeometry(Command2, 4200, 4800, 1500, 500);

    // The two buttons follow the boxes in the tab chain, so Tab from the last box reaches
    // Command1.
    const QList<QLineEdit*> boxes = column();
    QList<QWidget*> tabOrder(boxes.begin(), boxes.end());
    tabOrder << Command1 << Command2;
    for (int i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    for (int i = 0; i < boxes.size(); ++i) {
        // The last box has Command1 below it. The first has nothing above it, so Up does nothing
        // there.
        QWidget* below = i + 1 < boxes.size() ? static_cast<QWidget*>(boxes[i + 1]) : Command1;
        QWidget* above = i > 0 ? boxes[i - 1] : nullptr;
        // The neighbours are captured by value because below and above end with each pass of the
        // loop. The key is passed by reference, so setting it to 0 takes Enter away from the box.
        VbEvents::on(boxes[i]).KeyPress = [below](int& k) {
            if (k == 13) {
                k = 0;
                below->setFocus();
            }
        };
        VbEvents::on(boxes[i]).KeyDown = [below, above](int& code, int) {
            if (code == vbKey::Down)
                below->setFocus();
            else if (code == vbKey::Up && above)
                above->setFocus();
        };
    }
    VbEvents::on(Command1).Click = [this] { Command1_Click(); };
    VbEvents::on(Command1).KeyPress = [this](int& k) { Command1_KeyPress(k); };
    VbEvents::on(Command2).Click = [this] { Command2_Click(); };
    VbEvents::on(Command2).GotFocus = [this] { Command2_GotFocus(); };
    resize(tw(8000), tw(9000));
    TXTDR1->setFocus();
}

QList<QLineEdit*> FRMDR::column() const { return {TXTDR1, DES1, DES2, DES3, TXTDR2, DES11, DES22, DES33}; }

// Index 0 gives TXTDR1 to DES3. Index 1 starts at position 4 and gives TXTDR2 to DES33.
QList<QLineEdit*> FRMDR::block(int index) const { return column().mid(index * 4, 4); }

void FRMDR::connect() { db_.connect(); }

void FRMDR::Form_Load()
{
    db_.reconnect();
    for (int t = 0; t < 2; ++t) {
        // Only the first row of a table counts; a table without a row leaves its boxes empty.
        QSqlQuery q = db_.exec(QStringLiteral("SELECT FIELD1, FIELD2, FIELD3, FIELD4 FROM %1")
                                   .arg(QLatin1String(kTables[t])));
        // A value may be read only after next() has reached a row. Otherwise the boxes are
        // cleared, so no text from an earlier load remains.
        const bool found = q.isActive() && q.next();
        const QList<QLineEdit*> boxes = block(t);
        for (int i = 0; i < 4; ++i)
            boxes[i]->setText(found ? q.value(i).toString() : QString());
    }
    db_.release(FormDb::Release::Always);
}

void FRMDR::Form_Activate() { outerWindow()->resize(tw(8000), tw(9000)); }

// UPDATE: both blocks are written together. A table without its row gets the row, so a
// fresh database keeps what was typed instead of dropping it without a word.
void FRMDR::Command1_Click()
{
    db_.reconnect();
    QString error;
    // Opened after the reconnect, because it works on the database that db_ holds at this moment.
    Transaction tx(db_.database(), Transaction::Mode::Write);
    bool ok = tx.ok();
    if (!ok)
        error = tx.failure(QStringLiteral("the database could not be written"));
    // The first failure ends the loop, and error keeps the text that the message shows.
    for (int t = 0; ok && t < 2; ++t) {
        const QLatin1String table(kTables[t]);
        QVariantList values;
        for (QLineEdit* b : block(t))
            values << b->text();
        // Only the table name, taken from kTables, is put into the statement. The typed text is
        // bound, in the order of block(): the name to FIELD1, the three designations to FIELD2 to
        // FIELD4.
        QSqlQuery q = db_.exec(
            QStringLiteral("UPDATE %1 SET FIELD1 = ?, FIELD2 = ?, FIELD3 = ?, FIELD4 = ?").arg(table), values, &error);
        ok = q.isActive();
        // An UPDATE on an empty table succeeds but touches 0 rows, which is the sign that the row
        // must be inserted.
        if (ok && q.numRowsAffected() <= 0)
            ok = db_.exec(QStringLiteral("INSERT INTO %1 (FIELD1, FIELD2, FIELD3, FIELD4) VALUES (?, ?, ?, ?)")
                              .arg(table),
                          values, &error)
                     .isActive();
    }
    if (ok)
        ok = tx.commit(&error);
    // Also reached when the commit fails. If the second table fails, the rollback takes back the
    // first as well, so the two blocks never end up half saved.
    if (!ok) {
        tx.rollback();
        MsgBox(QStringLiteral("COULD NOT SAVE: ") + error, Prompter::Icon::Critical);
    }
    // The connection stays open until QUIT.
}

void FRMDR::Command1_KeyPress(int& k)
{
    if (k == 'q' || k == 'Q')
        Command2->setFocus();
}

// QUIT acts as soon as it has the focus: reached by Tab, by the letter q on UPDATE, or by a
// click, it closes the form without saving.
void FRMDR::Command2_GotFocus() { Unload(); }

void FRMDR::Command2_Click() { Unload(); }

// Releases the connection that a save may have left open, then returns to FRMI.
void FRMDR::Form_Unload()
{
    db_.release();
    Forms().show(QStringLiteral("FRMI"));
}

}  // namespace kesta
