// The patient header of the bill screen: bill number and its supervisor unlock, dates,
// reference number, mobile number, patient type, title, name, age, age unit and sex, the
// extra field.
#include "billing/BillScreen.h"

#include "common/HandOver.h"
#include "billing/SmsNotice.h"
#include "common/Dates.h"
#include "common/Globals.h"
#include "common/NumberBox.h"
#include "common/Vb.h"
#include "data/Passwords.h"
#include "data/Settings.h"
#include "data/Users.h"
#include "platform/forms/FormStyle.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/FlexGrid.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTime>

namespace kesta {

namespace {
// A move to a box that is hidden or disabled goes to the next box of the list instead.
void focusFirstAvailable(std::initializer_list<QWidget*> boxes)
{
    for (QWidget* w : boxes) {
        if (w->isVisibleTo(w->window()) && w->isEnabled()) {
            w->setFocus();
            return;
        }
    }
}

// The age unit and sex box holds the age unit followed by the sex mark ("Months/F"). The
// unit is what stands before the mark's slash; a box without a slash holds a unit of the
// unit list followed by the mark, or the mark alone ("F").
struct UnitAndSex {
    QString unit, sex;
};
UnitAndSex unitAndSex(const QString& text, const QListWidget* units)
{
    const int slash = text.indexOf(QLatin1Char('/'));
    if (slash >= 0)
        return {text.left(slash), text.mid(slash)};
    QString longest;
    for (int i = 0; i < units->count(); ++i) {
        const QString unit = Trim(units->item(i)->text());
        if (!unit.isEmpty() && unit.size() > longest.size() && text.startsWith(unit, Qt::CaseInsensitive))
            longest = unit;
    }
    return {text.left(longest.size()), text.mid(longest.size())};
}

// The unit list opens on the unit the box holds, so Enter in it keeps that unit; a box
// without one opens it on its first entry.
void selectHeldUnit(QListWidget* units, const QString& boxText)
{
    const QString held = Trim(unitAndSex(boxText, units).unit);
    for (int i = 0; i < units->count(); ++i)
        if (!held.isEmpty() && Trim(units->item(i)->text()).compare(held, Qt::CaseInsensitive) == 0) {
            selectEntry(units, i);
            return;
        }
    selectEntry(units, 0);
}
}  // namespace

// Boxes that hold a number refuse any other key as it is typed, each signalled. The box
// beside the reference number holds a ten-digit mobile number, except where it takes a
// proposal number.
void BillScreen::numberBoxes()
{
    acceptNumber(txtage, BoxWords{QStringLiteral("AGE"), QStringLiteral("40 OR 1.5"), ageRule()});
    const std::pair<QLineEdit*, const char*> amounts[] = {
        {TXTCOL_CH, "COLLECTION CHARGE"}, {txtpay, "PAYMENT"}, {LBLTOT, "TOTAL AMOUNT"}};
    for (const auto& [box, name] : amounts)
        acceptTypedAmount(box, QString::fromLatin1(name));
    // The discount is whole, in rupees or per cent as the setting takes it.
    acceptTypedAmount(txtdisp, [] {
        const bool percent = on(S().G_D_DIS_PER);
        return BoxWords{billing::discountBoxName(percent), billing::discountExample(percent), typedAmountRule()};
    });
    if (on(S().G_D_LIC_MOD)) {
        delete txtmob->validator();
        txtmob->setValidator(nullptr);
    } else {
        acceptNumber(txtmob, BoxWords{QStringLiteral("MOBILE NO"), QStringLiteral("9876543210"), mobileRule()});
    }
    // The dates refuse what no date holds, signalled the same way.
    for (QLineEdit* date : {TXTRDT, TXTMDT})
        signalRefusedDateKeys(date);
    // The cell editor names the column it stands on.
    signalRefusedKeys(TEXT2, [this] {
        switch (MF2->Col()) {
        case billing::ColQty:
            return BoxWords{QStringLiteral("QTY"), QStringLiteral("1 OR 1.5"), NumberRule{5, 2, false}};
        case billing::ColRate:
            return BoxWords{QStringLiteral("RATE"), QStringLiteral("150 OR 62.50"), amountRule()};
        default:
            return BoxWords{QStringLiteral("AMOUNT"), QStringLiteral("150 OR 62.50"), amountRule()};
        }
    });
}

void BillScreen::signalRefusedDateKeys(QLineEdit* date)
{
    signalRefusedKeys(date, [] { return BoxWords{QStringLiteral("DATE"), QStringLiteral("25/12/2026"), NumberRule{8, 0, true}}; });
}

bool BillScreen::numbersAsTyped(std::initializer_list<QLineEdit*> boxes, const QString& unsaved)
{
    for (QLineEdit* box : boxes) {
        const QString lost = refusedKeys(box);
        if (lost.isEmpty())
            continue;
        MsgBox(notAsTypedText(numberBoxName(box), lost) + (unsaved.isEmpty() ? QString() : QLatin1Char('\n') + unsaved));
        box->setFocus();
        box->selectAll();
        return false;
    }
    return true;
}

void BillScreen::txtkot_KeyPress(int& k)
{
    if (k == 13) {
        k = 0;
        TXTRDT->setFocus();
    }
}

// ---- dates and reference number --------------------------------------------------------

void BillScreen::billDateMove()
{
    if (on(S().G_D_LIC_MOD))
        focusFirstAvailable({TXTMDT, TXTREF, txtmob});
    else
        focusFirstAvailable({TXTREF, txtmob});
}

void BillScreen::TXTRDT_KeyPress(int& k)
{
    if (k == 27) {
        k = 0;
        ES_CALL2();
    } else if (k == 13) {
        k = 0;
        billDateMove();
    }
}

void BillScreen::TXTRDT_KeyUp(int& code, int)
{
    // The bill number is changed only after the supervisor password; an ADM user's Up
    // arrow leads to the password box rather than round it.
    if (code != vbKey::Up || G().CUR_USER_TYPE != users::ADM)
        return;
    if (txtkot->isEnabled()) {
        txtkot->setFocus();
        return;
    }
    Frame1->show();
    Frame1->raise();
    TXTPASS->clear();
    TXTPASS->setFocus();
}

void BillScreen::TXTMDT_KeyPress(int& k)
{
    if (k == 27) {
        k = 0;
        ES_CALL2();
    } else if (k == 13) {
        k = 0;
        focusFirstAvailable({TXTREF, txtmob});
    }
}

void BillScreen::TXTMDT_KeyUp(int& code, int)
{
    if (code == vbKey::Up)
        TXTRDT->setFocus();
}

void BillScreen::TXTREF_KeyDown(int& code, int)
{
    // The move happens as the key goes up, so that the release does not reach the date box
    // as a key of its own.
    if (code == vbKey::Up)
        code = 0;
}

void BillScreen::TXTREF_KeyUp(int& code, int)
{
    if (code != vbKey::Up)
        return;
    if (on(S().G_D_LIC_MOD))
        focusFirstAvailable({TXTMDT, TXTRDT});
    else
        TXTRDT->setFocus();
}

void BillScreen::TXTREF_KeyPress(int& k)
{
    if (k == 27) {
        k = 0;
        ES_CALL2();
    } else if (k == 13) {
        k = 0;
        txtmob->setFocus();
    }
}

void BillScreen::TXTREF_LostFocus()
{
    setBackColor(TXTREF, kWhite);
    if (TXTREF->text().isEmpty()) {
        MsgBox(QStringLiteral("REF NO SHOULD NOT EMPTY"));
        TXTREF->setFocus();
        return;
    }
    bool used = false;
    if (const auto date = readBillDate(TXTRDT->displayText()))
        used = billing::refInUse(data(), TXTREF->text(), *date, ownBillNo_);
    db_.release();
    if (used) {
        MsgBox(QStringLiteral("REF NO ALREADY EXSIST PLEASE ENTER ANOTHER REF NO"));
        TXTREF->setFocus();
        return;
    }
    // The older edition's bills carry no bar code: the UHID box keeps what was typed.
    if (edition() == Edition::Barcode)
        BAR_CODE_CAL();
}

void BillScreen::BAR_CODE_CAL()
{
    uhidComposed_ = billing::composeUhid(txtkot->text(), TXTRDT->displayText(), TXTREF->text(), QTime::currentTime());
    TXTUHID->setText(uhidComposed_);
}

void BillScreen::TXTRDTW_KeyPress(int& k)
{
    if (k != 13)
        return;
    k = 0;
    const auto d = billing::typedBillDate(TXTRDTW->text(), QDate::currentDate());
    if (!d) {
        MsgBox(QStringLiteral("DATE IS NOT CORRECT"));
        TXTRDTW->setFocus();
        return;
    }
    TXTRDT->setText(dmySlash(*d));
    TXTRDTW->hide();
    TXTRDT->show();
    txtname->setFocus();
}

void BillScreen::txtmob_KeyPress(int& k)
{
    if (k == 27) {
        k = 0;
        ES_CALL2();
    } else if (k == 13) {
        k = 0;
        // A number that lost a key is refused here, where it is taken, not first at PRINT.
        if (!numbersAsTyped({txtmob}))
            return;
        TXTSAMP->setFocus();
    }
}

void BillScreen::txtmob_KeyUp(int& code, int)
{
    if (code == vbKey::Up)
        focusFirstAvailable({TXTREF});
}

// ---- type-ahead boxes ------------------------------------------------------------------

void BillScreen::showSearchText(QLineEdit* box, const QString& text, bool selectWhole)
{
    if (box->text() != text)
        box->setText(text);
    if (selectWhole)
        box->selectAll();
    else
        box->setCursorPosition(text.size());
}

namespace {
// Tab (or a shortcut) into a line box selects its whole text, so the next key looks as if it
// replaced the text; in a type-ahead box it extends it. The box is entered as by any other
// way in: its got-focus handler shows the kept text with the caret at the end, nothing
// selected.
class EnteredWithCaretAtEnd : public QObject {
public:
    explicit EnteredWithCaretAtEnd(QLineEdit* box) : QObject(box) { box->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::FocusIn || resending_)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::ShortcutFocusReason)
            return false;
        resending_ = true;
        QFocusEvent entered(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(watched, &entered);
        resending_ = false;
        return true;
    }

private:
    bool resending_ = false;
};
}  // namespace

void BillScreen::keepsCaretAtEndOnTab(QLineEdit* box) { new EnteredWithCaretAtEnd(box); }

bool BillScreen::typeAheadKey(QLineEdit* box, QListWidget* list, MatchMode mode, QString& text, QString& matched,
                              int& k, const std::function<bool(const QString&)>& alsoAccept)
{
    // Entering the box keeps its text: the next key extends it. Only a text selected whole
    // gives way to the key, which then starts a new search; a key no entry answers leaves
    // the text as it was.
    const bool overWhole = box && !box->text().isEmpty() && box->selectedText() == box->text();
    TypeAheadText t{overWhole ? QString() : text, overWhole ? QString() : matched};
    bool taken = true;
    if (k == 8)
        typeAheadBackspace(t);
    else
        taken = typeAhead(list, mode, t, QChar(k), &I1, alsoAccept);
    if (taken || !overWhole) {
        text = t.text;
        matched = t.matched;
    }
    k = 0;
    return taken;
}

// ---- patient type ------------------------------------------------------------------------

void BillScreen::TXTSAMP_GotFocus() { showSearchText(TXTSAMP, G().SAMPLE_TXT, false); }

void BillScreen::TXTSAMP_KeyPress(int& k)
{
    if (escapes(k))
        return;
    if (k == 13) {
        k = 0;
        setBackColor(TXTSAMP, kWhite);
        // Enter takes the entry the typed text matched; on an empty box, the first one.
        const int i = TXTSAMP->text().isEmpty() ? 0
                                                : findEntry(listEntries(SAMPLIST), TXTSAMP->text(), MatchMode::Prefix);
        // A text no entry begins with (a stored bill's, from before the list changed) stays
        // as it is rather than giving way to whatever entry the list highlights.
        if (i >= 0) {
            selectEntry(SAMPLIST, i);
            G().SAMPLE_TXT = currentEntry(SAMPLIST);
        } else {
            G().SAMPLE_TXT = TXTSAMP->text();
        }
        TXTSAMP->setText(G().SAMPLE_TXT);
        SAMPLIST->hide();
        txtmr->setFocus();
        return;
    }
    SAMPLIST->show();
    SAMPLIST->raise();
    QString matched = G().SAMPLE_TXT;
    typeAheadKey(TXTSAMP, SAMPLIST, MatchMode::Prefix, G().SAMPLE_TXT, matched, k);
    showSearchText(TXTSAMP, G().SAMPLE_TXT, false);
}

void BillScreen::TXTSAMP_KeyDown(int& code, int)
{
    if (code == vbKey::F3) {
        code = 0;
        db_.release();
        if (G().CUR_USER_TYPE == users::ADM) {
            DLIST_FLAG = -1;
            Forms().show(QStringLiteral("frmuna"));
        } else {
            MsgBox(QStringLiteral("You  are not Authorised"));
        }
    } else if (code == vbKey::Down) {
        code = 0;
        I1 = I1 > 1 ? 1 : 0;
        SAMPLIST->show();
        SAMPLIST->raise();
        selectEntry(SAMPLIST, I1);
        SAMPLIST->setFocus();
    }
}

void BillScreen::SAMPLIST_KeyPress(int& k)
{
    if (k == 27) {
        k = 0;
        ES_CALL2();
    } else if (k == 13) {
        k = 0;
        G().SAMPLE_TXT = currentEntry(SAMPLIST);
        TXTSAMP->setText(G().SAMPLE_TXT);
        SAMPLIST->hide();
        txtmr->setFocus();
    }
}

// ---- title, name, age, sex ------------------------------------------------------------------

namespace {

// The sex of the fixed titles (the screens that offer those): "/M" or "/F"; none for any
// other title. The letters must stand as the titles are written ("mr." gives none, and the
// sex list then asks); the blanks around the title do not count.
QString sexOfFixedTitle(const QString& title)
{
    const QString t = Trim(title);
    for (const char* male : {"Mr.", "Master", "Md."})
        if (t == QLatin1String(male))
            return QStringLiteral("/M");
    for (const char* female : {"Mrs.", "Miss", "Baby"})
        if (t == QLatin1String(female))
            return QStringLiteral("/F");
    return {};
}

// The age unit and sex box with another sex part: the unit typed or taken stays.
QString withSex(const QString& unitAndSex, const QString& sex)
{
    const int slash = unitAndSex.lastIndexOf(QLatin1Char('/'));
    return (slash >= 0 ? unitAndSex.left(slash) : unitAndSex) + sex;
}

}  // namespace

void BillScreen::txtmr_KeyPress(int& k)
{
    setBackColor(txtmr, kWhite);
    if (escapes(k))
        return;
    if (k == 13) {
        k = 0;
        confirmTypedTitle();
        return;
    }
    // Any other key is typed into the box, and the title list opens on its first entry with
    // the focus: the title is taken there with the arrows, or typed on.
    beginTitleChange();
    if (k == 8)
        txtmr->backspace();
    else if (k >= 32)
        txtmr->insert(QString(QChar(k)));
    k = 0;
    titleTyped_ = txtmr->text();
    openTitleList(0);
}

void BillScreen::txtmr_KeyDown(int& code, int)
{
    if (code != vbKey::Down)
        return;
    code = 0;
    // Down moves one entry on from the entry the open list highlights; into a closed list it
    // goes on the title in the box, else on the first entry.
    int at = 0;
    if (List4->isVisible() && !highlightedEntry(List4).isEmpty()) {
        at = std::min(List4->currentRow() + 1, List4->count() - 1);
    } else {
        const QString title = Trim(txtmr->text());
        const QStringList titles = listEntries(List4);
        for (int i = 0; i < titles.size() && !title.isEmpty(); ++i)
            if (Trim(titles.at(i)).compare(title, Qt::CaseInsensitive) == 0) {
                at = i;
                break;
            }
    }
    openTitleList(at);
}

void BillScreen::beginTitleChange()
{
    if (titleChanging_)
        return;
    titleChanging_ = true;
    titleBefore_ = txtmr->text();
}

void BillScreen::openTitleList(int entry)
{
    beginTitleChange();
    List4->show();
    List4->raise();
    selectEntry(List4, entry);
    List4->setFocus();
}

// The list keeps the entry its opener highlighted; a list entered with none highlights its
// first entry.
void BillScreen::List4_GotFocus()
{
    if (!List4->currentItem())
        selectEntry(List4, 0);
}

void BillScreen::List4_KeyPress(int& k)
{
    if (k == 13) {
        k = 0;
        // The first entry, the blank title, stands for the title typed, when one was.
        if (List4->currentRow() <= 0 && !titleTyped_.isEmpty())
            confirmTypedTitle();
        else
            takeTitle(currentEntry(List4));
        return;
    }
    if (k != 8 && k < 32)
        return;
    // Letters typed in the list go on with the title in the box (a new title when none was
    // typed yet), and the list goes back to the first entry, which stands for it.
    QString t = titleTyped_.isEmpty() && k != 8 ? QString() : txtmr->text();
    if (k == 8)
        t.chop(1);
    else
        t += QChar(k);
    k = 0;
    txtmr->setText(t);
    titleTyped_ = t;
    selectEntry(List4, 0);
}

void BillScreen::confirmTypedTitle()
{
    const QString title = txtmr->text();
    const QString before = titleChanging_ ? titleBefore_ : title;
    H().SEL_MR = title;
    titleTyped_.clear();
    List4->hide();
    followTitleSex(before, title, true);
    txtname->setFocus();
}

void BillScreen::takeTitle(const QString& title)
{
    const QString before = titleChanging_ ? titleBefore_ : txtmr->text();
    H().SEL_MR = title;
    txtmr->setText(title);
    titleTyped_.clear();
    List4->hide();
    followTitleSex(before, title, false);
    txtname->setFocus();
}

QString BillScreen::sexOfTitle(const QString& title, bool typed)
{
    if (opt_.fixedTitles)
        return sexOfFixedTitle(title);
    const QString t = Trim(title);
    if (t.isEmpty())
        return {};
    // The row of the title master that holds the title: taken from the list, the row it
    // came from; typed, the row that writes it so (letter case counts, "mrs." is none).
    QSqlQuery q = db::exec(data(),
                           QStringLiteral("SELECT GN_NAME, GN_CODE FROM GN_MAST WHERE TRIM(GN_NAME) = ? COLLATE NOCASE "
                                          "ORDER BY GN_SL, rowid"),
                           {t});
    QString sex;
    while (q.isActive() && q.next()) {
        if (typed && Trim(q.value(0).toString()) != t)
            continue;
        const QString code = Trim(q.value(1).toString());
        sex = code.isEmpty() ? QString() : QStringLiteral("/") + code;
        break;
    }
    q.finish();
    db_.release();
    return sex;
}

void BillScreen::followTitleSex(const QString& before, const QString& title, bool typed)
{
    titleChanging_ = false;
    // The sex mark is replaced; the age unit before it stays.
    const QString sex = sexOfTitle(title, typed);
    if (!sex.isEmpty()) {
        txtyfm->setText(withSex(txtyfm->text(), sex));
        return;
    }
    const QString held = unitAndSex(txtyfm->text(), List2).sex;
    if (held.isEmpty() || Trim(before) == Trim(title))
        return;
    // The title before gave the sex held (as typed or as taken, whichever gives one).
    QString given = sexOfTitle(before, true);
    if (given.isEmpty())
        given = sexOfTitle(before, false);
    if (!given.isEmpty() && given == held)
        txtyfm->setText(withSex(txtyfm->text(), QString()));
}

void BillScreen::txtname_KeyPress(int& k)
{
    setBackColor(txtname, kWhite);
    if (escapes(k))
        return;
    if (k == 13) {
        k = 0;
        noticeGreeting_ = billing::noticeGreeting(txtname->text(), TXTREF->text());
        TXT_MSG->setPlainText(noticeGreeting_);
        noticeAmount_.clear();
        txtage->setFocus();
        return;
    }
    if ((opt_.namesInCapitals || on(S().G_D_NM_CP)) && k > 0)
        k = QChar(k).toUpper().unicode();
}

void BillScreen::txtname_KeyDown(int& code, int)
{
    if (code != vbKey::F10)
        return;
    code = 0;
    Frame1->show();
    Frame1->raise();
    TXTPASS->clear();
    TXTPASS->setFocus();
}

void BillScreen::TXTPASS_KeyPress(int& k)
{
    if (k != 13)
        return;
    k = 0;
    const QString typed = TXTPASS->text();
    if (!opt_.keepsWrongPassword)
        TXTPASS->clear();
    if (!verifyPassword(typed, supervisorHash_)) {
        MsgBox(QStringLiteral("YOUR ARE NOT AUTHORISED"));
        TXTPASS->setFocus();
        // Kept, it is selected whole: mended with the arrows, or typed again over it.
        if (opt_.keepsWrongPassword)
            TXTPASS->selectAll();
        return;
    }
    TXTPASS->clear();
    Frame1->hide();
    txtkot->setEnabled(true);
    txtkot->setFocus();
}

void BillScreen::txtage_KeyPress(int& k)
{
    if (k == 27) {
        k = 0;
        ES_CALL2();
    } else if (k == 13) {
        k = 0;
        if (!numbersAsTyped({txtage}))
            return;
        List2->show();
        List2->raise();
        List2->setFocus();
    } else if (k > 32 && H().KEY_FLAG != 0 && !txtage->hasSelectedText()) {
        // Overtype: the typed character replaces the one after the caret.
        const int at = txtage->cursorPosition();
        if (at < txtage->text().size() && txtage->text().at(at) != QLatin1Char('\r'))
            txtage->setSelection(at, 1);
    }
}

void BillScreen::List2_GotFocus() { selectHeldUnit(List2, txtyfm->text()); }

void BillScreen::List2_KeyDown(int& code, int)
{
    if (code == vbKey::Up) {
        code = 0;
        txtyfm->setFocus();
    }
}

void BillScreen::List2_KeyPress(int& k)
{
    if (escapes(k))
        return;
    if (k != 13)
        return;
    k = 0;
    // The unit taken replaces the one the box held, in front of the sex mark it keeps.
    PICK_LIST2 = currentEntry(List2);
    txtyfm->setText(Trim(PICK_LIST2) + unitAndSex(txtyfm->text(), List2).sex);
    List2->hide();
    if (!asksSex())
        txtyfm->setFocus();
}

// A title that says no sex (one the title master does not hold, or typed) leaves the box
// without one, and the report desk would read the patient as male: the sex list asks for it.
bool BillScreen::asksSex()
{
    if (!opt_.asksMissingSex || !unitAndSex(txtyfm->text(), List2).sex.isEmpty())
        return false;
    List3->show();
    List3->raise();
    selectEntry(List3, 0);
    List3->setFocus();
    return true;
}

void BillScreen::txtyfm_KeyPress(int& k)
{
    if (k == 27) {
        k = 0;
        ES_CALL2();
    } else if (k == 13) {
        k = 0;
        H().SEL_YFM = txtyfm->text();
        if (asksSex())
            return;
        if (on(S().G_D_OTH_FLD_RPT))
            focusFirstAvailable({TXTUHID, TXTINV});
        else
            TXTINV->setFocus();
    } else {
        // The unit is taken from the list, not typed.
        k = 0;
        List2->show();
        List2->raise();
        selectHeldUnit(List2, txtyfm->text());
        List2->setFocus();
    }
}

void BillScreen::List3_KeyPress(int& k)
{
    if (k != 13)
        return;
    k = 0;
    // The sex goes after the unit the box holds (the one taken from the unit list).
    txtyfm->setText(Trim(unitAndSex(txtyfm->text(), List2).unit) + currentEntry(List3));
    H().SEL_YFM = txtyfm->text();
    List3->hide();
    if (on(S().G_D_OTH_FLD_RPT))
        focusFirstAvailable({TXTUHID, TXTINV});
    else
        TXTINV->setFocus();
}

void BillScreen::TXTUHID_KeyPress(int& k)
{
    setBackColor(TXTUHID, kWhite);
    if (k == 27) {
        k = 0;
        ES_CALL2();
    } else if (k == 13) {
        k = 0;
        TXTINV->setFocus();
    }
}

BillScreen::PreviousRefFrame BillScreen::addPreviousRefFrame(int left, int top, int width, int height)
{
    auto* frame = new QGroupBox(QStringLiteral("Previous Ref"), this);
    frame->setObjectName(QStringLiteral("Frame2"));
    frame->setFont(sansFont(8.25, true));
    setTextColour(frame, QColor(255, 0, 0));
    setTwipsGeometry(frame, left, top, width, height);
    auto* label = new QLabel(QStringLiteral("Age/Serx"), frame);
    label->setObjectName(QStringLiteral("lblrefpp"));
    label->setFont(sansFont(9.75, true));
    setTwipsGeometry(label, 150, 280, width - 300, 300);
    setTextColour(label, QColor(0, 0, 0));
    return {frame, label};
}

}  // namespace kesta
