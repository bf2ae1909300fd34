#include "purchase/FRMNM.h"

#include "common/Amounts.h"
#include "common/NumberBox.h"
#include "common/Vb.h"
#include "data/TableSync.h"
#include "platform/forms/FormStyle.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/VbEvents.h"
#include "platform/grid/FlexGrid.h"
#include "purchase/FormulationStore.h"
#include "purchase/LineGrid.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace kesta {

using namespace purchase;

namespace {

const QColor kFormBack(128, 128, 255);
const QColor kLightBlue(192, 192, 255);
const QColor kPink(255, 192, 255);

QLabel* caption(QWidget* parent, const char* name, const QString& text, int l, int t, int w, int h)
{
    auto* lb = addControl<QLabel>(parent, name, l, t, w, h, sansFont(9.75, true));
    lb->setText(text);
    return lb;
}

QListWidget* pickList(QWidget* parent, const char* name, int l, int t, int w, int h)
{
    auto* lw = addControl<QListWidget>(parent, name, l, t, w, h, sansFont(9.75));
    QPalette p = lw->palette();
    p.setColor(QPalette::Base, kPink);
    lw->setPalette(p);
    lw->setFocusPolicy(Qt::ClickFocus);
    lw->hide();
    return lw;
}

// A key typed in a box with a pick list: the list opens and the box shows the search text
// the key leaves; a character after which no entry matches is refused.
void typeIntoList(QLineEdit* box, QListWidget* list, TypeAheadText& t, int* lastMatch, int key)
{
    // Esc closes the list and leaves the box as it is.
    if (key == vbKey::Escape) {
        list->hide();
        return;
    }
    list->show();
    if (key == vbKey::Back)
        typeAheadBackspace(t);
    else if (key >= 32)
        typeAhead(list, MatchMode::Prefix, t, QChar(key), lastMatch);
    box->setText(t.text);
}

}  // namespace

FRMNM::FRMNM() : VbForm(Name, Kind::TopLevel)
{
    setWindowTitle(QStringLiteral("FROMULATION"));
    setFormColour(this, kFormBack);

    Label4 = caption(this, "Label4", QStringLiteral("Select Product"), 240, 960, 1575, 255);
    txtname = addControl<QLineEdit>(this, "txtname", 2040, 840, 3855, 405, sansFont(9.75));
    Label5 = caption(this, "Label5", QStringLiteral("QTY."), 6240, 960, 495, 255);
    TXTQTY = addControl<QLineEdit>(this, "TXTQTY", 6960, 960, 855, 288, sansFont(9.75));
    Label3 = caption(this, "Label3", QStringLiteral("UNIT"), 8040, 960, 615, 375);
    TXTUN = addControl<QLineEdit>(this, "TXTUN", 8880, 960, 1215, 288, sansFont(9.75));
    MF2 = addControl<FlexGrid>(this, "MF2", 0, 3960, 10800, 3975, sansFont(9.75));
    Label1 = caption(this, "Label1", QStringLiteral("TOTAL"), 5880, 8040, 1335, 255);
    LBLTOT = caption(this, "LBLTOT", QString(), 8280, 7920, 1215, 375);
    LBLTOT->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption(this, "Label2", QStringLiteral("PRESS F2 TO SAVE"), 240, 8040, 3000, 255);
    for (QLineEdit* e : {TXTQTY, TXTUN})
        setBackColor(e, kLightBlue);
    // The pick lists open over what lies below their boxes, so they come last.
    wlist = pickList(this, "wlist", 2040, 1340, 3855, 2460);
    List2 = pickList(this, "List2", 8880, 1320, 1215, 1425);
    List1 = pickList(this, "List1", 8520, 3960, 2415, 3570);
    TEXT2 = addControl<QLineEdit>(this, "TEXT2", 11880, 5400, 1452, 372, sansFont(9.75));

    grid_ = new LineGrid(MF2, List1, TEXT2, LBLTOT, this);
    grid_->layOut(QStringLiteral("RAWMATERIAL"), false);
    grid_->onF2 = [this] { SAVE(); };
    grid_->onGridFocus = [this] {
        wlist->hide();
        List2->hide();
    };

    setTabOrder(txtname, TXTQTY);
    setTabOrder(TXTQTY, TXTUN);
    setTabOrder(TXTUN, MF2);

    useFocusColour(txtname, true);
    VbEvents::on(txtname).GotFocus = [this] { product_ = {txtname->text(), txtname->text()}; };
    VbEvents::on(txtname).KeyPress = [this](int& k) { txtname_KeyPress(k); };
    VbEvents::on(txtname).KeyDown = [this](int& k, int s) { txtname_KeyDown(k, s); };
    VbEvents::on(wlist).KeyPress = [this](int& k) { wlist_KeyPress(k); };
    VbEvents::on(TXTQTY).KeyPress = [this](int& k) { TXTQTY_KeyPress(k); };
    VbEvents::on(TXTUN).GotFocus = [this] {
        // The blank a cleared form leaves stands for no unit typed yet: typing replaces it.
        const QString shown = Trim(TXTUN->text()).isEmpty() ? QString() : TXTUN->text();
        unit_ = {shown, shown};
        TXTUN->setCursorPosition(TXTUN->text().size());
    };
    VbEvents::on(TXTUN).KeyPress = [this](int& k) { TXTUN_KeyPress(k); };
    VbEvents::on(TXTUN).KeyDown = [this](int& k, int s) { TXTUN_KeyDown(k, s); };
    VbEvents::on(List2).KeyPress = [this](int& k) { List2_KeyPress(k); };
    // A box emptied by the user (its text selected and deleted) starts a new search: the
    // next character is looked up on its own, not after what was typed before.
    QObject::connect(txtname, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty())
            product_ = {};
    });
    QObject::connect(TXTUN, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty())
            unit_ = {};
    });
}

QSqlDatabase FRMNM::database()
{
    if (!db_.isOpen())
        db_.connect();
    return db_.database();
}

void FRMNM::Form_Load()
{
    const QSqlDatabase d = database();
    grid_->setNames(rawMaterialNames(d));
    grid_->setCodes(rawMaterialCodes(d));
    grid_->lookUp = [this](const QString& text, FindBy by) { return findRawMaterial(database(), text, by); };
    List2->addItems(unitNames(d));
    wlist->addItems(testNames(d));
    grid_->clearLines();
    txtname->setFocus();
}

void FRMNM::Form_Activate() { setFormGeometry(100, 600, 11000, 9000); }

void FRMNM::Form_Unload() { db_.close(); }

// ---- the product ------------------------------------------------------------------------

void FRMNM::txtname_KeyPress(int& k)
{
    const int key = k;
    k = 0;
    if (key == vbKey::Return) {
        setBackColor(txtname, kWhite);
        if (txtname->text().isEmpty() && !listShown_) {
            wlist->show();
            selectEntry(wlist, 0);
            listShown_ = true;
            return;
        }
        loadProduct();
        return;
    }
    // A selected name typed over starts a new search, not one after the name it replaces.
    if (key >= 32 && txtname->hasSelectedText())
        product_ = {};
    typeIntoList(txtname, wlist, product_, &productMatch_, key);
}

void FRMNM::txtname_KeyDown(int& k, int)
{
    if (k != vbKey::Down)
        return;
    k = 0;
    downIntoList(wlist, productMatch_);
}

// Esc in an open pick list closes it and gives the keyboard back to its box, as it was.
static bool leaveList(int& k, QListWidget* list, QLineEdit* box)
{
    if (k != vbKey::Escape)
        return false;
    k = 0;
    list->hide();
    box->setFocus();
    box->setCursorPosition(box->text().size());
    return true;
}

void FRMNM::wlist_KeyPress(int& k)
{
    if (leaveList(k, wlist, txtname))
        return;
    if (k != vbKey::Return)
        return;
    k = 0;
    txtname->setText(currentEntry(wlist));
    loadProduct();
}

// Loads the formulation of the test chosen in the list, failing that of the name typed;
// a test without one starts a new formulation.
void FRMNM::loadProduct()
{
    const QString entry = wlist->isVisible() || !txtname->text().isEmpty() ? currentEntry(wlist) : QString();
    const QString typed = Trim(txtname->text());
    std::optional<Formulation> f;
    if (!entry.isEmpty())
        f = loadFormulation(database(), entry);
    if (!f && !typed.isEmpty() && typed.compare(entry, Qt::CaseInsensitive) != 0) {
        f = loadFormulation(database(), typed);
        if (f && findEntry(listEntries(wlist), f->item, MatchMode::Prefix) < 0)
            wlist->addItem(f->item);
    }
    wlist->hide();
    CLEAR_FIELDS1();
    if (f) {
        txtname->setText(f->item);
        TXTQTY->setText(plainText(f->qty));
        TXTUN->setText(f->unit);
        grid_->setLines(f->lines);
    } else {
        txtname->setText(entry.isEmpty() ? typed : entry);
    }
    product_ = {};
    TXTQTY->setFocus();
}

void FRMNM::CLEAR_FIELDS1()
{
    TXTQTY->setText(QStringLiteral("0"));
    // A single blank: a unit the user need not type (the unit master may well be empty).
    TXTUN->setText(QStringLiteral(" "));
    grid_->clearLines();
}

// ---- quantity and unit ------------------------------------------------------------------

void FRMNM::TXTQTY_KeyPress(int& k)
{
    if (k == vbKey::Return) {
        k = 0;
        // The quantity is read whole where it is typed: with digit groups it is written plain
        // ("1,000" is 1000, as stored); a text that is no number stays, selected, to be mended.
        if (readTypedAmount(TXTQTY->text()).kind == TypedAmount::Kind::NotAnAmount) {
            MsgBox(QStringLiteral("Qty is not a Number"));
            TXTQTY->setFocus();
            TXTQTY->selectAll();
            return;
        }
        TXTQTY->setText(plainAmountText(TXTQTY->text()));
        TXTUN->setFocus();
    }
}

void FRMNM::TXTUN_KeyPress(int& k)
{
    const int key = k;
    k = 0;
    if (key == vbKey::Return) {
        // The unit stands as typed; a unit of the list is taken by Enter in the list.
        if (!TXTUN->text().isEmpty() || List2->count() == 0) {
            List2->hide();
            grid_->enterAtTop();
        } else {
            List2->show();
            selectEntry(List2, 0);
        }
        return;
    }
    if (List2->count() == 0) {
        // No unit in the master to pick from: the box takes the unit typed as any box does,
        // and the blank that stands for no unit gives way to the first character.
        if (key >= 32 && !TXTUN->text().isEmpty() && Trim(TXTUN->text()).isEmpty())
            TXTUN->clear();
        k = key;
        return;
    }
    // A selected text typed over starts a new search.
    if (key >= 32 && TXTUN->hasSelectedText())
        unit_ = {};
    // A character after which no unit of the list matches is refused. Refused before any
    // unit was matched, it leaves the blank that stands for no unit, which still saves.
    const QString before = TXTUN->text();
    typeIntoList(TXTUN, List2, unit_, &unitMatch_, key);
    if (key >= 32 && unit_.text.isEmpty() && !before.isEmpty() && Trim(before).isEmpty())
        TXTUN->setText(before);
}

void FRMNM::TXTUN_KeyDown(int& k, int)
{
    if (k != vbKey::Down || List2->count() == 0)
        return;
    k = 0;
    downIntoList(List2, unitMatch_);
}

void FRMNM::List2_KeyPress(int& k)
{
    if (leaveList(k, List2, TXTUN))
        return;
    if (k != vbKey::Return)
        return;
    k = 0;
    TXTUN->setText(currentEntry(List2));
    List2->hide();
    TXTUN->setFocus();
}

// ---- saving -----------------------------------------------------------------------------

bool FRMNM::CHECK_FIELDS()
{
    if (Trim(txtname->text()).isEmpty()) {
        MsgBox(QStringLiteral("Product Name is Empty"));
        txtname->setFocus();
        return false;
    }
    // The quantity as it reads, digit groups and all, as its Enter takes it.
    const QString qty = plainAmountText(TXTQTY->text());
    if (Val(qty) <= 0) {
        MsgBox(QStringLiteral("Qty is Empty"));
        TXTQTY->setFocus();
        return false;
    }
    if (!toNumber(qty)) {
        MsgBox(QStringLiteral("Qty is not a Number"));
        TXTQTY->setFocus();
        return false;
    }
    // Only an empty box stops the save: blanks are a unit left unsaid, and are kept.
    if (TXTUN->text().isEmpty()) {
        MsgBox(QStringLiteral("Unit is Empty"));
        TXTUN->setFocus();
        return false;
    }
    return true;
}

void FRMNM::SAVE()
{
    if (!CHECK_FIELDS())
        return;
    Formulation f;
    f.item = Trim(txtname->text());
    f.qty = leadingMicro(plainAmountText(TXTQTY->text()));
    f.unit = TXTUN->text();
    f.lines = grid_->lines();
    if (f.lines.isEmpty()) {
        if (!loadFormulation(database(), f.item)) {
            MsgBox(QStringLiteral("NO RAW MATERIAL TO SAVE"));
            grid_->enterAtTop();
            return;
        }
        if (!AskYesNoDefaultNo(QStringLiteral("REMOVE THE FORMULATION OF %1 ?").arg(f.item))) {
            grid_->enterAtTop();
            return;
        }
    }
    QString error;
    if (!saveFormulation(database(), f, &error)) {
        MsgBox(saveFailedText(error));
        return;
    }
    CLEAR_FIELDS1();
    txtname->setText(f.item);
    txtname->setFocus();
}

}  // namespace kesta
