/*
 * Runs the screen on which one patient's results for the test in G().CUR_TEST_NAME are entered,
 * stored and printed. Form_Load fills the grid from the test's template lines, and the key
 * handlers then lead from the reference through the header to the doctor and on to the grid. A key
 * typed in the grid opens the TEXT2 editor or a pick list, depending on the line's type code and
 * flag, and the answer lands in the value column. SAVE turns the grid into stored print rows, and
 * PRINT saves first and builds the letter from those stored rows. SEL_TEXT holds the doctor text
 * between the box, the list and the add-doctor form, so it has to be kept in step with TXTDR.
 */
#include "reports/FRMRPBR.h"

#include "billing/FRMDA.h"
#include "common/Dates.h"
#include "common/FormNames.h"
#include "common/Globals.h"
#include "common/Vb.h"
#include "data/Settings.h"
#include "masters/FRMWI.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/CellEditor.h"
#include "platform/grid/FlexGrid.h"
#include "platform/report/ReportPreview.h"
#include "reports/CurrentCell.h"
#include "reports/ReportLoad.h"
#include "reports/older/OlderReport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>

namespace kesta {

using reports::older::GridLine;

namespace {
const QColor kLabelBlue(128, 128, 255);
constexpr int kRows = 400;  // heading row and 399 lines
constexpr int kCols = 7;
// Column 0 holds the row number and columns 1 to 6 the template fields. These three are the ones
// the key handling depends on: the value typed, the type code that selects how it is typed, and
// the flag that skips or locks lines.
constexpr int kValueCol = 2;
constexpr int kKindCol = 4;
constexpr int kFlagCol = 6;
// The order is tied to the row offsets 0, 3, 6 and 7 in MF3_KeyPress: entry i goes to the i-th
// offset.
const char* kSmear[] = {"Normocytic and normochromic . No immature cell seen",
                        "TLC within normal limit. No immature cell seen", "Adequate in no.", "None found"};

QLineEdit* box(QWidget* parent, const char* name, int l, int t, int w, int h)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    setTwipsGeometry(e, l, t, w, h);
    QFont f = e->font();
    f.setPointSizeF(12);
    e->setFont(f);
    return e;
}

// The buttons share one top and height, so a caller gives just the left edge and the width, in
// twips.
QPushButton* button(QWidget* parent, const char* caption, const char* name, int l, int w)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    setTwipsGeometry(b, l, 7080, w, 495);
    return b;
}

// Gives the specimen box its starting text. BIOCHEM becomes BLOOD, CULTURE and GENERAL start empty
// for the user to fill in, and another name, such as HISTROPATH, is passed through unchanged;
// wireHeader compares the box with that spelling.
QString specimenFor(const QString& test)
{
    if (test == QLatin1String("CULTURE") || test == QLatin1String("GENERAL"))
        return {};
    if (test == QLatin1String("BIOCHEM") || test == QLatin1String("WIDAL TEST"))
        return QStringLiteral("BLOOD");
    return test;
}

QString cellText(const QSqlQuery& q, const char* column)
{
    const QVariant v = q.value(QString::fromLatin1(column));
    return v.isNull() ? QString() : v.toString();
}
// A type code of a template line: a single blank when it has none.
QString codeText(const QSqlQuery& q, const char* column)
{
    // The blank has a meaning in MF3_KeyPress: a kind of exactly one blank is a free-text line,
    // while an empty kind marks a row that no template line filled. Returning an empty string for
    // NULL here would stop such lines from taking text.
    const QVariant v = q.value(QString::fromLatin1(column));
    return v.isNull() ? QStringLiteral(" ") : v.toString();
}
}  // namespace

FRMRPBR::FRMRPBR() : VbForm(Name, Kind::MdiChild)
{
    setWindowTitle(QStringLiteral("REPORT"));
    TXTREF = box(this, "TXTREF", 1320, 0, 1812, 492);
    // Wide enough for a whole dd/mm/yyyy date at the boxes' 12-point size.
    TXTRDT = box(this, "TXTRDT", 5040, 0, 1420, 492);
    txtname = box(this, "txtname", 7440, 0, 4452, 492);
    TXTSPECI = box(this, "TXTSPECI", 2280, 600, 6012, 492);
    TXTINV = box(this, "TXTINV", 2280, 1200, 6012, 372);
    TXTDR = box(this, "TXTDR", 2280, 1680, 6012, 492);
    MF3 = new FlexGrid(this);
    MF3->setObjectName(QStringLiteral("MF3"));
    setTwipsGeometry(MF3, 0, 2280, 14175, 4215);
    MF3->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TEXT2 = box(this, "TEXT2", 1440, 3480, 1932, 288);
    Command1 = button(this, "PRINT", "Command1", 2040, 1215);
    Command2 = button(this, "SAVE", "Command2", 3360, 975);
    Command3 = button(this, "NEXT", "Command3", 4440, 975);
    Command5 = button(this, "CHANGE", "Command5", 5520, 1095);
    Command4 = button(this, "&QUIT", "Command4", 6720, 1095);
    DLIST = new QListWidget(this);
    DLIST->setObjectName(QStringLiteral("DLIST"));
    setTwipsGeometry(DLIST, 8280, 720, 3252, 1860);
    TXTRDTW = box(this, "TXTRDTW", 600, 7560, 1215, 375);

    struct L {
        const char* caption;
        int l, t, w, h;
        bool blue;
        bool red;
    };
    // The loop below is bounded by labels.size(), not by this table, so the two must stay the same
    // length; a larger labels array would read past the last entry.
    const L ls[] = {{"Ref No.", 360, 0, 852, 372, true, false},
                    {"Received On.", 3240, 0, 1455, 375, true, false},
                    {"Name", 6480, 0, 852, 492, true, false},
                    {"Specimen", 360, 600, 1212, 372, true, false},
                    {"Investigation", 360, 1200, 1572, 372, true, false},
                    {"TO", 360, 1800, 972, 492, true, false},
                    {"F3 ADD DOCTOR", 8400, 1800, 2652, 372, true, false},
                    {"PRESS F9 TO DELETE A LINE", 240, 6600, 3015, 375, false, true},
                    {"PRESS F10 TO GO PRINT MODE", 3480, 6600, 6255, 375, false, true},
                    {"F7 TO DELETE DATE", 8400, 7200, 2295, 375, true, false}};
    for (size_t i = 0; i < labels.size(); ++i) {
        auto* label = new QLabel(QString::fromLatin1(ls[i].caption), this);
        setTwipsGeometry(label, ls[i].l, ls[i].t, ls[i].w, ls[i].h);
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
        QPalette p = label->palette();
        if (ls[i].blue) {
            label->setAutoFillBackground(true);
            p.setColor(QPalette::Window, kLabelBlue);
        }
        if (ls[i].red)
            p.setColor(QPalette::WindowText, Qt::red);
        label->setPalette(p);
        labels[i] = label;
    }
    setTabOrder(TXTREF, TXTRDT);
    setTabOrder(TXTRDT, txtname);
    setTabOrder(txtname, TXTSPECI);
    setTabOrder(TXTSPECI, TXTINV);
    setTabOrder(TXTINV, TXTDR);
    setTabOrder(TXTDR, MF3);
    setTabOrder(MF3, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    setTabOrder(Command3, Command5);
    setTabOrder(Command5, Command4);

    for (QLineEdit* e : {TXTREF, TXTRDT, txtname, TXTSPECI, TXTINV, TXTDR})
        useFocusColour(e, true);
    wireHeader();
    wireGrid();
    VbEvents::on(Command1).Click = [this] { Command1_Click(); };
    VbEvents::on(Command2).Click = [this] { Command2_Click(); };
    VbEvents::on(Command3).Click = [this] { Command3_Click(); };
    VbEvents::on(Command5).Click = [this] { TXTREF->setFocus(); };
    VbEvents::on(Command4).Click = [this] { Command4_Click(); };
    // Q on PRINT or SAVE leaves the form.
    for (QPushButton* b : {Command1, Command2})
        VbEvents::on(b).KeyPress = [this](int& k) {
            if (k == 'q' || k == 'Q') {
                k = 0;
                Command4_Click();
            }
        };
    TXTREF->setFocus();
}

void FRMRPBR::Form_Load()
{
    // RDT_FLAG is -1 while the received date should start as today. F7 in the date box sets it to
    // 0, so forms loaded afterwards start with an empty date.
    TXTRDT->setText(G().RDT_FLAG == -1 ? dmySlash(QDate::currentDate()) : QString());
    TXTRDTW->hide();
    TXTSPECI->setText(specimenFor(G().CUR_TEST_NAME));

    // The size is set before anything is written, because the numbering, the headings and
    // fillTemplate all address cells that must already exist.
    MF3->setCols(kCols);
    MF3->setRows(kRows);
    for (int r = 1; r < kRows; ++r)
        MF3->setTextMatrix(r, 0, QLatin1Char(' ') + QString::number(r));
    const char* headings[] = {"DESCRIPTION", "VALUE", "NORMAL VALUE", "TYPE", "UNIT", "FLAG"};
    for (int c = 1; c < kCols; ++c)
        MF3->setTextMatrix(0, c, QString::fromLatin1(headings[c - 1]));
    const int widths[] = {500, 4000, 7000, 1500, 600, 1500, 1000};
    for (int c = 0; c < kCols; ++c)
        MF3->setColWidth(c, widths[c]);

    // One connection serves the four reads that follow. The fill and read helpers use db_ without
    // connecting themselves, so a caller has to reconnect before them and release afterwards.
    db_.reconnect();
    QSqlQuery t = db_.exec(QStringLiteral("SELECT DV FROM TNMK WHERE TEST_NAME = ?"), {G().CUR_TEST_NAME});
    if (t.isActive() && t.next())
        TXTINV->setText(t.value(0).isNull() ? QStringLiteral(" ") : t.value(0).toString());
    fillTemplate();
    fillDoctors();
    readPathologists();
    db_.release(FormDb::Release::Always);
    SEL_TEXT.clear();
    DLIST->hide();
    TEXT2->hide();
}

void FRMRPBR::Form_Activate() { setFormGeometry(1, 1, 16000, 12000); }

// Needs an open db_ and a grid that already has its columns. Rows beyond the template stay empty
// in all six columns, and that empty kind is how MF3_KeyPress tells them from template lines.
void FRMRPBR::fillTemplate()
{
    // The grid starts empty: nothing of the test or patient before stays in a row.
    for (int r = 1; r < MF3->Rows(); ++r)
        for (int c = 1; c < kCols; ++c)
            MF3->setTextMatrix(r, c, QString());
    // The T_CODE order decides which line lands on which row. The two-line step of flag J and the
    // smear comment offsets count rows, so a different order would put values beside the wrong
    // descriptions.
    QSqlQuery q = db_.exec(QStringLiteral("SELECT DESCRIPTION, TEST_V, NORMAL_R, T_TYPE, f_type, S_TYPE FROM TSDT "
                                          "WHERE TEST_NAME = ? ORDER BY T_CODE"),
                           {G().CUR_TEST_NAME});
    int r = 1;
    while (q.isActive() && q.next()) {
        // A long template gets the rows it needs.
        if (r >= MF3->Rows()) {
            MF3->setRows(r + 1);
            MF3->setTextMatrix(r, 0, QLatin1Char(' ') + QString::number(r));
        }
        MF3->setTextMatrix(r, 1, cellText(q, "DESCRIPTION"));
        MF3->setTextMatrix(r, 2, cellText(q, "TEST_V"));
        MF3->setTextMatrix(r, 3, cellText(q, "NORMAL_R"));
        MF3->setTextMatrix(r, 4, codeText(q, "T_TYPE"));
        MF3->setTextMatrix(r, 5, q.value(4).isNull() ? QStringLiteral(" ") : LTrim(q.value(4).toString()));
        MF3->setTextMatrix(r, 6, codeText(q, "S_TYPE"));
        ++r;
    }
}

void FRMRPBR::fillDoctors()
{
    // A blank first entry: the type-ahead searches from the second one, so every doctor can
    // be found.
    DLIST->clear();
    DLIST->addItem(QStringLiteral(" "));
    DLIST->addItems(reports::doctorNames(db_.database()));
}

void FRMRPBR::readPathologists()
{
    // A table name cannot be bound as a query parameter, so it is put into the SQL text; both
    // names come from this fixed list. A table without a row leaves its four lines as they were.
    for (auto [table, lines] : {std::pair{"DOCTOR1", &firstPathologist}, std::pair{"DOCTOR2", &secondPathologist}}) {
        QSqlQuery q = db_.exec(
            QStringLiteral("SELECT FIELD1, FIELD2, FIELD3, FIELD4 FROM %1 LIMIT 1").arg(QLatin1String(table)));
        if (q.isActive() && q.next())
            for (int i = 0; i < 4; ++i)
                (*lines)[size_t(i)] = q.value(i).toString();
    }
}

// Readies the form for another patient of the same test by reloading the template, which also
// wipes the typed values. The pathologist lines are not read again, since they stay in their
// fields from Form_Load.
void FRMRPBR::NE()
{
    MsgBox(G().CUR_TEST_NAME);
    db_.reconnect();
    fillTemplate();
    fillDoctors();
    db_.release(FormDb::Release::Always);
    // TXTDR follows this text: its GotFocus handler copies SEL_TEXT into the box, so an empty
    // SEL_TEXT gives an empty box on the next visit.
    SEL_TEXT.clear();
    DLIST->hide();
    TEXT2->hide();
}

// Returns false after telling the user about the error, so callers need no message of their own.
// Command1_Click relies on the result to avoid printing rows left from an earlier save.
bool FRMRPBR::SAVE()
{
    QList<GridLine> lines;
    // Starts below the heading row and hands over the remaining rows, empty ones included. The
    // fields follow grid columns 1 to 6 in order, so moving a grid column means changing this list
    // too.
    for (int r = 1; r < MF3->Rows(); ++r)
        lines << GridLine{MF3->TextMatrix(r, 1), MF3->TextMatrix(r, 2), MF3->TextMatrix(r, 3),
                          MF3->TextMatrix(r, 4), MF3->TextMatrix(r, 5), MF3->TextMatrix(r, 6)};
    const auto rows = reports::older::printRows(lines, TXTSPECI->text());
    db_.reconnect();
    QString error;
    const bool ok = reports::older::storePrintRows(db_.database(), rows, &error);
    db_.release(FormDb::Release::Always);
    if (!ok)
        MsgBox(QStringLiteral("could not save the report: %1").arg(error), Prompter::Icon::Critical);
    return ok;
}

void FRMRPBR::Command1_Click()
{
    if (!SAVE())
        return;
    // The letter is built from the rows read back, not from the grid, so it shows what was stored.
    // With no stored rows nothing is previewed and the focus simply moves to SAVE.
    db_.reconnect();
    const ReportRows rows = reports::older::storedPrintRows(db_.database());
    db_.release(FormDb::Release::Always);
    if (rows.rowCount() > 0) {
        reports::older::LetterHeader h;
        h.ref = TXTREF->text();
        h.doctor = TXTDR->text();
        h.name = txtname->text();
        h.specimen = TXTSPECI->text();
        h.investigation = TXTINV->text();
        h.received = TXTRDT->text();
        h.today = QDate::currentDate();
        h.first = firstPathologist;
        h.second = secondPathologist;
        // Blank address parts are dropped before joining, so no stray commas appear: "A", "", "B"
        // gives "A, B".
        QStringList address;
        for (const QString& a : {S().G_D_COMP_AD1, S().G_D_COMP_AD2, S().G_D_COMP_AD3, S().G_D_COMP_AD4,
                                 S().G_D_COMP_AD5})
            if (!Trim(a).isEmpty())
                address << Trim(a);
        h.address = address.join(QStringLiteral(", "));
        QString error;
        std::unique_ptr<Report> rpt = reports::older::letterReport(rows, h, &error);
        if (rpt)
            preview = rpt->show();
        else
            MsgBox(QStringLiteral("could not print the report: %1").arg(error), Prompter::Icon::Critical);
    }
    Command2->setFocus();
}

void FRMRPBR::Command2_Click() { SAVE(); }

// The name is the one header box cleared here. NE runs first because it ends with the grid and
// lists reset, and the focus must finish on the name.
void FRMRPBR::Command3_Click()
{
    NE();
    txtname->clear();
    txtname->setFocus();
}

void FRMRPBR::Command4_Click()
{
    db_.release();
    Unload();
    Forms().show(forms::FRMI);
}

// ---- header ---------------------------------------------------------------------------------

void FRMRPBR::wireHeader()
{
    // Enter and the arrows move through the header; the previous and next box of each.
    struct Step {
        QLineEdit* box;
        QWidget* up;
        QWidget* down;
    };
    // Only the boxes with plain movement are listed. The reference, date and doctor boxes have
    // rules of their own and get separate handlers below.
    const Step steps[] = {{txtname, TXTRDT, TXTSPECI}, {TXTSPECI, txtname, TXTINV}, {TXTINV, TXTSPECI, TXTDR}};
    for (const Step& s : steps) {
        // The step is captured by value because the steps array is gone once wireHeader returns,
        // while the handlers live on and run later.
        VbEvents::on(s.box).KeyDown = [s](int& k, int) {
            if (k == vbKey::Up)
                s.up->setFocus();
            else if (k == vbKey::Down)
                s.down->setFocus();
        };
        VbEvents::on(s.box).KeyPress = [s](int& k) {
            if (k == vbKey::Return) {
                k = 0;
                s.down->setFocus();
            }
        };
    }

    // Evaluated at each key press rather than once at wiring time, so a specimen the user has
    // changed takes effect at once.
    const auto histopath = [this] { return TXTSPECI->text() == QLatin1String("HISTROPATH"); };
    // With specimen HISTROPATH an empty reference keeps the focus where it is; otherwise Enter and
    // Down both go on to the date.
    const auto leaveReference = [this, histopath] {
        if (!(histopath() && TXTREF->text().isEmpty()))
            TXTRDT->setFocus();
    };
    VbEvents::on(TXTREF).KeyDown = [this, leaveReference](int& k, int) {
        if (k == vbKey::Down) {
            leaveReference();
        } else if (k == vbKey::Escape) {
            // The key is cleared before the form is left, and the KeyPress handler below drops
            // Escape as well, so the box does not act on it.
            k = 0;
            Command4_Click();
        }
    };
    VbEvents::on(TXTREF).KeyPress = [leaveReference](int& k) {
        if (k == vbKey::Return) {
            k = 0;
            leaveReference();
        } else if (k == vbKey::Escape) {
            k = 0;
        }
    };

    VbEvents::on(TXTRDT).KeyDown = [this](int& k, int) {
        if (k == vbKey::Up) {
            TXTREF->setFocus();
        } else if (k == vbKey::Down) {
            txtname->setFocus();
        } else if (k == vbKey::F7) {
            G().RDT_FLAG = 0;
            TXTRDT->clear();
        }
    };
    VbEvents::on(TXTRDT).KeyPress = [this, histopath](int& k) {
        const int typed = k;
        // Every character is taken away from the date box, which is therefore never edited in
        // place. Printable keys and Backspace open the day entry instead, and the box receives a
        // complete date from dayEntered.
        k = 0;
        if (typed == vbKey::Return) {
            // For these two specimens Enter does not go on while the date is empty.
            const bool needed = histopath() || TXTSPECI->text() == QLatin1String("CULTURE");
            if (!(needed && TXTRDT->text().isEmpty()))
                txtname->setFocus();
        } else if (typed >= 32) {
            openDayEntry(QChar(typed));
        } else if (typed == vbKey::Back) {
            // Backspace starts the day afresh: the day entry opens empty.
            openDayEntry(QChar());
        }
    };
    VbEvents::on(TXTRDTW).KeyPress = [this](int& k) {
        if (k == vbKey::Return) {
            k = 0;
            dayEntered();
        }
    };

    // SEL_TEXT is the master copy, so text put into TXTDR alone would be lost on the next focus.
    // Code that sets a doctor has to set SEL_TEXT first, as the F3 callback below does.
    VbEvents::on(TXTDR).GotFocus = [this] { TXTDR->setText(SEL_TEXT); };
    VbEvents::on(TXTDR).KeyPress = [this](int& k) { doctorKeyPress(k); };
    VbEvents::on(TXTDR).KeyDown = [this](int& k, int) {
        if (k == vbKey::Up) {
            TXTINV->setFocus();
        } else if (k == vbKey::Down) {
            // One past the doctor matched last when the list stands further down, else the
            // first entry.
            k = 0;
            DLIST->show();
            const int next = WK_I5 < DLIST->currentRow() ? WK_I5 + 1 : 0;
            if (next < DLIST->count())
                DLIST->setCurrentRow(next);
            DLIST->setFocus();
        } else if (k == vbKey::F3) {
            k = 0;
            FRMDA::openFor(this, [this](const NewDoctor& d) {
                SEL_TEXT = d.shown;
                TXTDR->setText(SEL_TEXT);
            });
        }
    };
    VbEvents::on(DLIST).KeyPress = [this](int& k) {
        if (k == vbKey::Return) {
            k = 0;
            takeDoctorFromList();
        }
    };
}

// Lays the small entry box exactly over the date box and hides the latter. The key that opened it
// becomes its first character, with the cursor behind it: after "1", typing "5" gives "15".
void FRMRPBR::openDayEntry(QChar typed)
{
    TXTRDTW->setGeometry(TXTRDT->geometry());
    TXTRDT->hide();
    TXTRDTW->setText(typed.isNull() ? QString() : QString(typed));
    TXTRDTW->show();
    TXTRDTW->setCursorPosition(int(TXTRDTW->text().size()));
    TXTRDTW->setFocus();
}

void FRMRPBR::dayEntered()
{
    const std::optional<QDate> d = reports::older::dayOfThisMonth(TXTRDTW->text(), QDate::currentDate());
    // Text that yields no date leaves the entry box open with its content, so the user can correct
    // it. The old date stays in the hidden TXTRDT.
    if (!d) {
        MsgBox(QStringLiteral("DATE IS NOT CORRECT"));
        TXTRDTW->setFocus();
        return;
    }
    TXTRDT->setText(dmySlash(*d));
    TXTRDT->show();
    // The focus moves before the entry box is hidden. Qt passes the focus on by itself when a
    // focused widget disappears, which could leave it on some other box.
    txtname->setFocus();
    TXTRDTW->hide();
}

QString FRMRPBR::storedDoctor(const QString& name)
{
    // The doctor's title, a blank and the name; the name as it is when the doctor has no
    // title or is not in the doctor list.
    db_.reconnect();
    const auto shown = reports::storedDoctor(db_.database(), name);
    db_.release(FormDb::Release::Always);
    return shown.value_or(name);
}

// Builds the doctor's name in SEL_TEXT and mirrors it into the box. The key is zeroed first so
// that the box does not insert the character a second time.
void FRMRPBR::doctorKeyPress(int& keyAscii)
{
    const int typed = keyAscii;
    keyAscii = 0;
    if (typed == vbKey::Return) {
        doctorEnter();
        return;
    }
    DLIST->show();
    if (typed == vbKey::Back) {
        // The length is counted without blanks at the ends, so a trailing blank goes together with
        // the letter before it: "RAO " has trimmed length 3, keeps two characters and becomes
        // "RA".
        const qsizetype n = Trim(SEL_TEXT).size();
        SEL_TEXT = n > 0 ? SEL_TEXT.left(n - 1) : QString();
        TXTDR->setText(SEL_TEXT);
        return;
    }
    if (typed < 32)
        return;
    SEL_TEXT += QChar(typed);
    TXTDR->setText(SEL_TEXT);
    // The first doctor whose name begins with the typed text is chosen, or the first
    // entry; either way the list takes the focus for Enter or the arrows.
    const QString wanted = RTrim(SEL_TEXT).toLower();
    bool found = false;
    for (int i = 1; i < DLIST->count() && !found; ++i) {
        if (DLIST->item(i)->text().left(wanted.size()).toLower() == wanted) {
            DLIST->setCurrentRow(i);
            // Remembers the matched row, from which the Down key in TXTDR works out where to enter
            // the list.
            WK_I5 = i;
            found = true;
        }
    }
    if (!found && DLIST->count() > 0)
        DLIST->setCurrentRow(0);
    DLIST->setFocus();
}

void FRMRPBR::doctorEnter()
{
    // With both texts empty the lookup is skipped, so a report may go on without a doctor.
    if (!TXTDR->text().isEmpty() || !SEL_TEXT.isEmpty()) {
        SEL_TEXT = storedDoctor(SEL_TEXT);
        TXTDR->setText(SEL_TEXT);
    }
    DLIST->hide();
    // Row 1 is what counts here: the grid's GotFocus handler then moves the current cell to the
    // value column of the same row.
    MF3->setCell(1, 3);
    MF3->setFocus();
}

void FRMRPBR::takeDoctorFromList()
{
    const QListWidgetItem* item = DLIST->currentItem();
    // Without a current entry the lookup gets an empty name. The list shows bare names, and
    // storedDoctor adds the title where there is one.
    SEL_TEXT = storedDoctor(item ? item->text() : QString());
    TXTDR->setText(SEL_TEXT);
    DLIST->hide();
    MF3->setCell(1, 1);
    MF3->setFocus();
}

// ---- result grid ----------------------------------------------------------------------------

void FRMRPBR::wireGrid()
{
    reports::markCurrentCell(MF3);
    // Entering the grid puts the cursor in the value column and never on heading row 0. This also
    // applies when the editor or a pick list hands the focus back, whatever column was set before.
    VbEvents::on(MF3).GotFocus = [this] { MF3->setCell(std::max(1, MF3->Row()), kValueCol); };
    VbEvents::on(MF3).KeyPress = [this](int& k) { MF3_KeyPress(k); };
    VbEvents::on(MF3).KeyDown = [this](int& k, int s) { MF3_KeyDown(k, s); };
    // PageUp returns to the doctor box for a fresh choice. SEL_TEXT has to be emptied before the
    // focus moves, or the box's GotFocus would bring the old name back.
    VbEvents::on(MF3).KeyUp = [this](int& k, int) {
        if (k != vbKey::PageUp)
            return;
        MF3->setCellBackColor(MF3->Row(), MF3->Col(), kWhite);
        SEL_TEXT.clear();
        TXTDR->clear();
        TXTDR->setFocus();
    };
    VbEvents::on(TEXT2).KeyPress = [this](int& k) {
        if (k == vbKey::Return) {
            k = 0;
            editorEnter();
        }
    };
}

void FRMRPBR::MF3_KeyDown(int& keyCode, int)
{
    const int r = MF3->Row();
    switch (keyCode) {
    case vbKey::F6: MF3->setText(QString()); break;
    // F9 empties the description and value but leaves the normal value, type, unit and flag, so
    // the row stays in place and still reacts to keys by its type code.
    case vbKey::F9:
        MF3->setCell(r, 1);
        MF3->setText(QString());
        MF3->setCell(r, kValueCol);
        MF3->setText(QString());
        break;
    case vbKey::F10: Command1->setFocus(); break;
    // Keys not handled here keep their code and go on to the grid; the handled ones are zeroed
    // below.
    default: return;
    }
    keyCode = 0;
}

// Decides what a typed character does, in a fixed order: Enter moves, a locked line passes the
// cursor on, and then the type code selects smear defaults, the free editor or a pick list. Enter
// comes before the lock test, so it follows flag J or the normal step on each line.
void FRMRPBR::MF3_KeyPress(int& keyAscii)
{
    const int typed = keyAscii;
    keyAscii = 0;
    const int r = MF3->Row();
    const int c = MF3->Col();
    if (r < 1)
        return;
    if (typed == vbKey::Return) {
        const QString flag = Trim(MF3->TextMatrix(r, kFlagCol));
        // Flag J makes Enter skip the following line: from row 10 it goes to row 12, otherwise to
        // row 11. A target past the last row leaves the cursor where it is.
        const int target = r + (flag.compare(QLatin1String("J"), Qt::CaseInsensitive) == 0 ? 2 : 1);
        if (target < MF3->Rows())
            MF3->setCell(target, c < kFlagCol ? c : kValueCol);
        TEXT2->hide();
        return;
    }
    const QString flag = LTrim(MF3->TextMatrix(r, kFlagCol));
    if (flag == QLatin1String("Y") || flag == QLatin1String("y")) {
        // A locked line takes nothing: the key moves on to the next line.
        if (r + 1 < MF3->Rows())
            MF3->setCell(r + 1, c);
        return;
    }
    const QString kind = MF3->TextMatrix(r, kKindCol);
    if (LTrim(kind) == QLatin1String("ESC") || RTrim(kind).toLower() == QLatin1String("esc")) {
        // On such a line just the Esc key fills in the defaults; other keys open the editor as on
        // a free line.
        if (typed != vbKey::Escape) {
            openEditor(QChar(typed));
            return;
        }
        // The four default comments of a blood-smear block.
        int last = r;
        for (int i = 0; i < 4; ++i) {
            // From row 20 the comments go to rows 20, 23, 26 and 27. Near the end the loop stops
            // at the first row that does not exist: with 400 rows and a start at 395, rows 395 and
            // 398 are filled and the cursor rests on 398.
            const int row = r + std::array{0, 3, 6, 7}[size_t(i)];
            if (row >= MF3->Rows())
                break;
            MF3->setTextMatrix(row, kValueCol, QString::fromLatin1(kSmear[i]));
            last = row;
        }
        MF3->setCell(last, kValueCol);
        return;
    }
    if (kind == QLatin1String(" ")) {
        if (typed != vbKey::Escape)  // Esc is no character of a value
            openEditor(QChar(typed));
        return;
    }
    // A line whose kind names a pick list takes its value from the list, picked by a letter;
    // Backspace and Esc are none. A list without values opens no window, which would offer
    // nothing and swallow the next value: a line naming one is typed as a free one, and a
    // row no template line filled (no kind at all) takes no text.
    if (typed < 32)
        return;
    if (!FRMWI::listHoldsValues(kind)) {
        if (Trim(kind).isEmpty())
            QApplication::beep();
        else
            openEditor(QChar(typed));
        return;
    }
    MF3->setCell(r, kValueCol);
    MF3->setCellBackColor(r, kValueCol, kWhite);
    // The answer arrives later through the callback, when the current cell may have changed, so
    // the row is kept here for pickListClosed.
    pickRow_ = r;
    FRMWI::openFor(this, {kind, QString(QChar(typed)), r}, [this](const PickListResult& res) { pickListClosed(res); });
}

// Opens TEXT2 over the value cell, starting from the cell's text combined with the typed key. The
// current cell is moved to the value column first because editorEnter writes to whatever cell is
// current.
void FRMRPBR::openEditor(QChar typed)
{
    const int r = MF3->Row();
    MF3->setCell(r, kValueCol);
    const QString text = textAfterKey(MF3->TextMatrix(r, kValueCol), typed);
    TEXT2->setText(text);
    // TEXT2 is a sibling of the grid on the form, not its child. It therefore needs the cell's
    // rectangle in form coordinates, and raise() to lie above the grid.
    TEXT2->setGeometry(MF3->cellRectInParent(r, kValueCol));
    TEXT2->show();
    TEXT2->raise();
    TEXT2->setCursorPosition(int(TEXT2->text().size()));
    TEXT2->setFocus();
}

// Stores the edited text in the current cell and steps down one line, from row 12 to row 13; on
// the last row the cursor stays. An emptied editor empties the cell.
void FRMRPBR::editorEnter()
{
    const int r = MF3->Row();
    const int s = MF3->Col();
    MF3->setText(TEXT2->text());
    if (s < kFlagCol) {
        if (r + 1 < MF3->Rows())
            MF3->setCell(r + 1, s);
    } else {
        MF3->setCell(r, 3);
    }
    TEXT2->hide();
    TEXT2->clear();
    MF3->setFocus();
}

void FRMRPBR::pickListClosed(const PickListResult& result)
{
    // A negative pickRow_ means no answer is awaited, so a repeated call changes nothing. A form
    // being unloaded must not have its grid touched either.
    if (pickRow_ < 0 || isUnloading())
        return;
    const int row = pickRow_;
    pickRow_ = -1;
    // The value goes once into the line the key was typed on.
    if (result.taken)
        MF3->setTextMatrix(row, kValueCol, result.value);
    MF3->setCell(row, kValueCol);
    MF3->setFocus();
}

}  // namespace kesta
