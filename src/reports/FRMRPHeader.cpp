// The report form's header under the keyboard: title, name, age, age unit and sex with their
// pick lists, the reporting date's quick entry, the UHID box, the grid search, and the
// specimen, investigation and doctor boxes that pick from their lists as letters are typed.
#include "reports/FRMRP.h"

#include "common/HandOver.h"
#include "common/Globals.h"
#include "common/GridLines.h"
#include "common/Vb.h"
#include "data/Settings.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/FlexGrid.h"
#include "platform/widgets/TypeAhead.h"
#include "reports/ReportLoadState.h"
#include "reports/calc/ResultGrid.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <utility>

namespace kesta {

namespace {

constexpr int kValueCol = reports::calc::GridCol::Value;

void selectFirst(QListWidget* l)
{
    if (l->count() > 0)
        l->setCurrentRow(0);
}

// Characters that a box takes as typed text (Enter, Esc, Backspace and Ctrl-key codes are not).
bool isTypedCharacter(int k) { return k >= 32; }

}  // namespace

void FRMRP::wireHeader()
{
    auto keys = [](QWidget* w, auto down, auto press) {
        VbEvents& ev = VbEvents::on(w);
        if (down)
            ev.KeyDown = down;
        if (press)
            ev.KeyPress = press;
    };
    using Down = std::function<void(int&, int)>;
    using Press = std::function<void(int&)>;
    keys(txtmr, Down([this](int& c, int s) { txtmr_KeyDown(c, s); }), Press([this](int& k) { txtmr_KeyPress(k); }));
    keys(txtname, Down([this](int& c, int s) { txtname_KeyDown(c, s); }),
         Press([this](int& k) { txtname_KeyPress(k); }));
    keys(txtage, Down([this](int& c, int s) { txtage_KeyDown(c, s); }), Press([this](int& k) { txtage_KeyPress(k); }));
    keys(txtyfm, Down([this](int& c, int s) { txtyfm_KeyDown(c, s); }), Press([this](int& k) { txtyfm_KeyPress(k); }));
    keys(txtcdt, Down(), Press([this](int& k) { txtcdt_KeyPress(k); }));
    keys(TXTCARD, Down(), Press([this](int& k) { TXTCARD_KeyPress(k); }));
    keys(txts, Down(), Press([this](int& k) { txts_KeyPress(k); }));
    keys(List1, Down(), Press([this](int& k) { List1_KeyPress(k); }));
    keys(List2, Down([this](int& c, int s) { List2_KeyDown(c, s); }), Press([this](int& k) { List2_KeyPress(k); }));
    keys(List3, Down([this](int& c, int s) { List3_KeyDown(c, s); }), Press([this](int& k) { List3_KeyPress(k); }));
    for (QListWidget* l : {List1, List2, List3})
        VbEvents::on(l).GotFocus = [l] { selectFirst(l); };

    keys(TXTDR, Down([this](int& c, int s) { TXTDR_KeyDown(c, s); }), Press([this](int& k) { TXTDR_KeyPress(k); }));
    VbEvents::on(TXTDR).GotFocus = [this] { TXTDR_GotFocus(); };
    keys(TXTINV, Down([this](int& c, int s) { TXTINV_KeyDown(c, s); }), Press([this](int& k) { TXTINV_KeyPress(k); }));
    keys(TXTSPECI, Down([this](int& c, int s) { TXTSPECI_KeyDown(c, s); }),
         Press([this](int& k) { TXTSPECI_KeyPress(k); }));
    VbEvents::on(TXTSPECI).GotFocus = [this] { TXTSPECI_GotFocus(); };
    // Only the user's own edits: a specimen the loader or the next bill puts in the box is
    // shown as it is, whatever column the grid last recorded.
    QObject::connect(TXTSPECI, &QLineEdit::textEdited, this, [this] { TXTSPECI_Change(); });
    keys(DLIST, Down([this](int& c, int s) { DLIST_KeyDown(c, s); }), Press([this](int& k) { DLIST_KeyPress(k); }));
    keys(List6, Down(), Press([this](int& k) { List6_KeyPress(k); }));
}

// ---- patient header ------------------------------------------------------------------------

void FRMRP::overwriteKey(QLineEdit* box, int keyAscii)
{
    if (!H().KEY_FLAG || keyAscii <= 32 || box->hasSelectedText())
        return;
    const int pos = box->cursorPosition();
    const QString t = box->text();
    if (pos < t.size() && t.at(pos) != QLatin1Char('\r'))
        box->setSelection(pos, 1);
}

// F10 and F11 of the header boxes: to the print buttons.
static bool printKeys(int& keyCode, QPushButton* print, QPushButton* preview)
{
    if (keyCode == vbKey::F10)
        print->setFocus();
    else if (keyCode == vbKey::F11)
        preview->setFocus();
    else
        return false;
    keyCode = 0;
    return true;
}

void FRMRP::txtmr_KeyDown(int& keyCode, int)
{
    if (keyCode == vbKey::Up) {
        keyCode = 0;
        TXTRDT->setFocus();
        return;
    }
    printKeys(keyCode, Command1, Command6);
}

void FRMRP::txtmr_KeyPress(int& keyAscii)
{
    const int k = keyAscii;
    keyAscii = 0;
    if (k == vbKey::Return) {
        txtname->setFocus();
    } else if (k == vbKey::Escape) {
        ES_CALL2();
    } else if (isTypedCharacter(k)) {
        List1->show();
        List1->raise();
        selectFirst(List1);
        List1->setFocus();
    }
}

void FRMRP::txtname_KeyDown(int& keyCode, int)
{
    switch (keyCode) {
    case vbKey::Up: txtmr->setFocus(); break;
    case vbKey::Down: TXTSPECI->setFocus(); break;
    case vbKey::F6:
        txtname->clear();
        RP().SEL_NAME.clear();
        break;
    default: printKeys(keyCode, Command1, Command6); return;
    }
    keyCode = 0;
}

void FRMRP::txtname_KeyPress(int& keyAscii)
{
    if (keyAscii == vbKey::Return) {
        keyAscii = 0;
        txtage->setFocus();
    } else if (keyAscii == vbKey::Escape) {
        keyAscii = 0;
        ES_CALL2();
    } else {
        overwriteKey(txtname, keyAscii);
    }
}

void FRMRP::txtage_KeyDown(int& keyCode, int)
{
    if (keyCode == vbKey::Up) {
        keyCode = 0;
        txtname->setFocus();
        return;
    }
    printKeys(keyCode, Command1, Command6);
}

void FRMRP::txtage_KeyPress(int& keyAscii)
{
    if (keyAscii == vbKey::Return) {
        keyAscii = 0;
        txtyfm->setFocus();
    } else if (keyAscii == vbKey::Escape) {
        keyAscii = 0;
        ES_CALL2();
    } else {
        overwriteKey(txtage, keyAscii);
    }
}

void FRMRP::txtyfm_KeyDown(int& keyCode, int)
{
    if (keyCode == vbKey::Up) {
        keyCode = 0;
        txtage->setFocus();
        return;
    }
    printKeys(keyCode, Command1, Command6);
}

void FRMRP::txtyfm_KeyPress(int& keyAscii)
{
    const int k = keyAscii;
    keyAscii = 0;
    if (k == vbKey::Return) {
        TXTSPECI->setFocus();
    } else if (k == vbKey::Escape) {
        ES_CALL2();
    } else if (isTypedCharacter(k)) {
        List2->show();
        List2->raise();
        selectFirst(List2);
        List2->setFocus();
    }
}

void FRMRP::List1_KeyPress(int& keyAscii)
{
    if (keyAscii == vbKey::Return) {
        keyAscii = 0;
        txtmr->setText(currentEntry(List1));
        // The next box takes the focus before the list goes, so that the focus does not
        // pass through the boxes whose leaving loads or lists.
        txtname->setFocus();
        List1->hide();
    } else if (keyAscii == vbKey::Escape) {
        keyAscii = 0;
        ES_CALL2();
    }
}

void FRMRP::List2_KeyDown(int& keyCode, int)
{
    if (keyCode != vbKey::Up)
        return;
    keyCode = 0;
    txtyfm->setFocus();
}

void FRMRP::List2_KeyPress(int& keyAscii)
{
    if (keyAscii == vbKey::Return) {
        keyAscii = 0;
        PICK_LIST2 = currentEntry(List2);
        List3->show();
        List3->raise();
        List3->setFocus();
        List2->hide();
    } else if (keyAscii == vbKey::Escape) {
        keyAscii = 0;
        ES_CALL2();
    }
}

void FRMRP::List3_KeyDown(int& keyCode, int)
{
    if (keyCode != vbKey::Up)
        return;
    keyCode = 0;
    List2->show();
    selectFirst(List2);
    List2->setFocus();
}

void FRMRP::List3_KeyPress(int& keyAscii)
{
    if (keyAscii == vbKey::Return) {
        keyAscii = 0;
        PICK_LIST3 = currentEntry(List3);
        txtyfm->setText(PICK_LIST2.trimmed() + PICK_LIST3.trimmed());
        TXTSPECI->setFocus();
        List3->hide();
    } else if (keyAscii == vbKey::Escape) {
        keyAscii = 0;
        ES_CALL2();
    }
}

void FRMRP::txtcdt_KeyPress(int& keyAscii)
{
    const int k = keyAscii;
    keyAscii = 0;
    if (k == vbKey::Return) {
        TXTINV->setFocus();
        return;
    }
    // Any other key starts the short date entry in a box laid over the reporting date.
    TXTRDTW->setGeometry(txtcdt->geometry());
    TXTRDTW->show();
    TXTRDTW->raise();
    TXTRDTW->setText(isTypedCharacter(k) ? QString(QChar(k)) : QString());
    TXTRDTW->setCursorPosition(TXTRDTW->text().size());
    TXTRDTW->setFocus();
    txtcdt->hide();
}

void FRMRP::TXTCARD_KeyPress(int& keyAscii)
{
    if (keyAscii == vbKey::Return) {
        keyAscii = 0;
        TXTDR->setFocus();
    }
}

void FRMRP::txts_KeyPress(int& keyAscii)
{
    if (keyAscii != vbKey::Return)
        return;
    keyAscii = 0;
    // Blanks typed around the text are not part of it, at either end.
    const QString wanted = txts->text().trimmed().toLower();
    const int n = wanted.size();
    for (int r = 1; r < MF3->Rows(); ++r) {
        MF3->setCell(r, 1);
        const QString d = MF3->TextMatrix(r, 1);
        // The bill's rows end at the end marker, which is no line of the report.
        if (gridlines::isEndLine(d, gridlines::kBillEnd))
            return;
        if (d.trimmed().toLower().left(n) == wanted) {
            // The grid puts a returning focus on the VALUE column; the search shows the line's
            // METHOD cell, so the column is set once the grid has the focus.
            MF3->setFocus();
            MF3->setCol(2);
            txts->hide();
            return;
        }
    }
}

// ---- doctor, investigation and specimen --------------------------------------------------------

std::optional<QString> FRMRP::storedDoctor(const QString& name, QString* bareName)
{
    db_.reconnect();
    return reports::storedDoctor(db_.database(), name, bareName);
}

std::optional<QString> FRMRP::storedSpecimen(const QString& name)
{
    db_.reconnect();
    QSqlQuery q = db_.exec(
        QStringLiteral("SELECT DSP_NAME FROM DSPECIMAN WHERE DSP_NAME = ? ORDER BY DSP_NAME"), {name});
    std::optional<QString> out;
    if (q.isActive() && q.next())
        out = q.value(0).toString();
    return out;
}

void FRMRP::shortenSearch(QString& search, QString& lastMatch)
{
    const int k = search.trimmed().size();
    if (k > 0) {
        search = search.left(k - 1);
        lastMatch = search;
    } else {
        search.clear();
        lastMatch.clear();
    }
}

void FRMRP::TXTDR_GotFocus()
{
    if (TXTDR->text() != SEL_TEXT)
        TXTDR->setText(SEL_TEXT);
}

void FRMRP::TXTDR_KeyDown(int& keyCode, int)
{
    switch (keyCode) {
    case vbKey::Up: TXTINV->setFocus(); break;
    case vbKey::Down:
        DLIST->setCurrentRow(DLIST->currentRow() > WK_I5 ? WK_I5 + 1 : 0);
        DLIST->show();
        DLIST->raise();
        DLIST->setFocus();
        break;
    case vbKey::F12:
        SEL_TEXT.clear();
        TXTDR->clear();
        break;
    default: return;
    }
    keyCode = 0;
}

void FRMRP::doctorTypeAhead(QChar c, bool anywhere)
{
    QString& search = SEL_TEXT;
    search += c;
    const QString pattern = RTrim(search).toLower();
    const int n = pattern.size();
    if (anywhere) {
        // The letters anywhere in a name, a name that begins with them first, as in the
        // bill screens' lists.
        if (const int i = findEntry(listEntries(DLIST), search, MatchMode::Substring); i >= 0) {
            DLIST->setCurrentRow(i);
            WK_I5 = i;
            WK_S4 = search.left(n);
            return;
        }
    }
    for (int i = 0; !anywhere && i < DLIST->count(); ++i) {
        DLIST->setCurrentRow(i);
        if (DLIST->item(i)->text().toLower().startsWith(pattern)) {
            WK_I5 = i;
            WK_S4 = search.left(n);
            DLIST->scrollToItem(DLIST->item(i), QAbstractItemView::PositionAtTop);
            DLIST->setFocus();
            return;
        }
    }
    if (!anywhere)
        return;  // the doctor box keeps the letter and the focus
    // The investigation box refuses a letter that no doctor's name continues.
    DLIST->setCurrentRow(WK_I5);
    const int k = search.trimmed().size();
    if (k > 0) {
        search = search.left(k - 1);
        WK_S4 = search;
    } else {
        search = WK_S4;
    }
    TXTINV->setText(search);
}

void FRMRP::TXTDR_KeyPress(int& keyAscii)
{
    const int k = keyAscii;
    keyAscii = 0;  // the box shows the search text, never the raw keys
    if (k == vbKey::Return) {
        setBackColor(TXTDR, kWhite);
        if (!TXTDR->text().isEmpty() || !SEL_TEXT.isEmpty()) {
            // A doctor taken here by a name the doctor table holds is the report's doctor.
            QString bare;
            if (const auto stored = storedDoctor(SEL_TEXT, &bare)) {
                SEL_TEXT = *stored;
                SEL_DOCTOR = bare;
            }
            TXTDR->setText(SEL_TEXT);
        }
        DLIST->hide();
        WK_I2 = kValueCol;
        MF3->setCell(1, kValueCol);
        MF3->setFocus();
        return;
    }
    if (k == vbKey::Back) {
        DLIST->show();
        DLIST->raise();
        shortenSearch(SEL_TEXT, WK_S4);
        TXTDR->setText(SEL_TEXT);
        return;
    }
    if (!isTypedCharacter(k))
        return;
    DLIST->show();
    DLIST->raise();
    // A fresh letter starts a new search rather than continuing the bill's doctor.
    if (!SEL_TEXT.trimmed().isEmpty())
        SEL_TEXT.clear();
    doctorTypeAhead(QChar(k), false);
    TXTDR->setText(SEL_TEXT);
}

void FRMRP::DLIST_KeyDown(int& keyCode, int)
{
    if (keyCode != vbKey::F3)
        return;
    keyCode = 0;
    db_.release();
    if (G().CUR_USER_TYPE != QLatin1String("ADM")) {
        MsgBox(QStringLiteral("You  are not Authorised"));
        return;
    }
    DLIST_FLAG = -1;
    FRMDA::openFor(this, [this](const NewDoctor& d) { takeNewDoctor(d.shown, d.name); });
}

void FRMRP::takeNewDoctor(const QString& shown, const QString& name)
{
    SEL_TEXT = shown;
    SEL_DOCTOR = name;
    TXTDR->setText(shown);
}

void FRMRP::DLIST_KeyPress(int& keyAscii)
{
    if (keyAscii == vbKey::Escape) {
        keyAscii = 0;
        ES_CALL2();
        return;
    }
    if (keyAscii != vbKey::Return)
        return;
    keyAscii = 0;
    const QString entry = currentEntry(DLIST);
    SEL_TEXT = entry;
    QString bare;
    if (const auto stored = storedDoctor(entry, &bare)) {
        SEL_TEXT = *stored;
        SEL_DOCTOR = bare;
    } else {
        SEL_DOCTOR = bare.isEmpty() ? entry : bare;
    }
    TXTDR->setText(SEL_TEXT);
    MF3->setCell(1, reports::calc::GridCol::Method);
    MF3->setFocus();
    DLIST->hide();
    TEXT2->hide();
    TEXT2->setGeometry(MF3->cellRectInParent(MF3->Row(), MF3->Col()));
}

void FRMRP::TXTINV_KeyDown(int& keyCode, int)
{
    if (keyCode == vbKey::Up || keyCode == vbKey::Down)
        DOCTOR_KEPT_BY_F2 = false;
    switch (keyCode) {
    case vbKey::Up: TXTSPECI->setFocus(); break;
    case vbKey::Down: TXTDR->setFocus(); break;
    default: printKeys(keyCode, Command1, Command6); return;
    }
    keyCode = 0;
}

void FRMRP::TXTINV_KeyPress(int& keyAscii)
{
    const int k = keyAscii;
    // After F2 the report's doctor stands in the search text as a choice made: the first
    // letter typed here starts a new search instead of continuing that name.
    const bool freshSearch = std::exchange(DOCTOR_KEPT_BY_F2, false);
    if (k == vbKey::Escape) {
        keyAscii = 0;
        ES_CALL2();
        return;
    }
    // Without the doctor-edit setting the box is plain text.
    if (S().G_D_DR_ED < 1) {
        if (k == vbKey::Return)
            keyAscii = 0;
        return;
    }
    if (k == vbKey::Back) {
        DLIST->show();
        shortenSearch(SEL_TEXT, WK_S4);
        return;
    }
    if (k != vbKey::Return) {
        if (!isTypedCharacter(k))
            return;
        DLIST->show();
        DLIST_FLAG = 0;
        if (freshSearch) {
            SEL_TEXT.clear();
            WK_S4.clear();
        }
        const QString before = SEL_TEXT;
        doctorTypeAhead(QChar(k), true);
        // A refused letter was taken out of the search and the box shows the search text.
        if (SEL_TEXT.size() <= before.size())
            keyAscii = 0;
        return;
    }
    keyAscii = 0;
    setBackColor(TXTINV, kWhite);
    auto toBillList = [this] {
        MF2->show();
        MF2->setCell(1, 1);
        MF2->setCellBackColor(1, 1, kFocusRed);
        MF2->setFocus();
    };
    if (!TXTINV->text().isEmpty() && DLIST_FLAG == -1) {
        toBillList();
        return;
    }
    if (TXTINV->text().isEmpty()) {
        DLIST->show();
        DLIST->raise();
        selectFirst(DLIST);
        DLIST_FLAG = -1;
        const QString first = currentEntry(DLIST);
        SEL_DOCTOR = first;
        SEL_TEXT = first;
        TXTINV->setText(first);
        return;
    }
    TEXTA->setText(QStringLiteral("DNMK"));
    QString bare;
    std::optional<QString> stored = storedDoctor(currentEntry(DLIST), &bare);
    const bool fromList = stored.has_value();
    if (!stored)
        stored = storedDoctor(SEL_TEXT, &bare);
    if (!stored)
        return;
    SEL_TEXT = *stored;
    TXTINV->setText(*stored);
    SEL_DOCTOR = bare;
    if (fromList)
        DLIST->hide();
    toBillList();
}

void FRMRP::TXTSPECI_KeyDown(int& keyCode, int)
{
    if (keyCode != vbKey::Down)
        return;
    keyCode = 0;
    if (!List6->isVisible())
        return;
    List6->setCurrentRow(std::min(WK_I5 + 1, List6->count() - 1));
    List6->setFocus();
}

void FRMRP::TXTSPECI_GotFocus()
{
    if (WK_I2 != reports::calc::GridCol::Description)
        return;
    TXTSPECI->setText(TSPXX);
    TXTSPECI->setCursorPosition(TSPXX.size());
}

void FRMRP::TXTSPECI_Change() { TXTSPECI_GotFocus(); }

void FRMRP::takeSpecimen(const QString& entry)
{
    TSPXX = entry;
    TXTSPECI->setText(entry);
    if (const auto name = storedSpecimen(entry)) {
        TSPXX = *name;
        TXTSPECI->setText(*name);
        List6->hide();
    }
}

void FRMRP::TXTSPECI_KeyPress(int& keyAscii)
{
    const int k = keyAscii;
    keyAscii = 0;
    if (k == vbKey::Escape) {
        ES_CALL2();
        return;
    }
    if (k == vbKey::Return) {
        setBackColor(TXTSPECI, kWhite);
        if (TXTSPECI->text().isEmpty() && !SPECI_LIST_OPEN) {
            List6->show();
            List6->raise();
            selectFirst(List6);
            SPECI_LIST_OPEN = true;
            return;
        }
        // With no entry chosen in the list the box's own text is what is meant.
        takeSpecimen(List6->currentItem() ? currentEntry(List6) : TXTSPECI->text());
        MF3->setFocus();
        return;
    }
    List6->show();
    List6->raise();
    if (k == vbKey::Back) {
        shortenSearch(TSPXX, TSPXXX);
        TXTSPECI->setText(TSPXX);
        return;
    }
    if (!isTypedCharacter(k))
        return;
    TSPXX += QChar(k);
    const QString pattern = RTrim(TSPXX).toLower();
    for (int i = 0; i < List6->count(); ++i) {
        List6->setCurrentRow(i);
        if (List6->item(i)->text().toLower().startsWith(pattern)) {
            WK_I5 = i;
            TSPXXX = TSPXX.left(pattern.size());
            TXTSPECI->setText(TSPXX);
            return;
        }
    }
    // Refused: the letter no specimen continues goes again.
    List6->setCurrentRow(WK_I5);
    const int n = TSPXX.trimmed().size();
    if (n > 0) {
        TSPXX = TSPXX.left(n - 1);
        TSPXXX = TSPXX;
    } else {
        TSPXX = TSPXXX;
    }
    TXTSPECI->setText(TSPXX);
}

void FRMRP::List6_KeyPress(int& keyAscii)
{
    if (keyAscii != vbKey::Return)
        return;
    keyAscii = 0;
    const QString entry = currentEntry(List6);
    MF3->setFocus();
    List6->hide();
    takeSpecimen(entry);
}

}  // namespace kesta
