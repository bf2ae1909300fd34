#include "registers/FRMSLR.h"

#include "common/Dates.h"
#include "common/Globals.h"
#include "data/Settings.h"
#include "platform/forms/FormStyle.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"
#include "registers/RegisterSheets.h"

#include <QDate>
#include <QEvent>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kesta {

namespace {

// A box is red while it has the focus and white again when left.
class FocusTint : public QObject {
public:
    explicit FocusTint(QWidget* w) : QObject(w)
    {
        w->installEventFilter(this);
        setBackColor(w, Qt::white);
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* w = static_cast<QWidget*>(o);
        if (e->type() == QEvent::FocusIn) {
            setBackColor(w, kFocusRed);
        } else if (e->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(e)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                setBackColor(w, Qt::white);
        }
        return false;
    }
};

QLabel* label(QWidget* parent, const char* name, const QString& text, int l, int t, int w)
{
    auto* lb = addControl<QLabel>(parent, name, l, t, w, 330, sansFont(9.75, true));
    lb->setText(text);
    return lb;
}

QLineEdit* box(QWidget* parent, const char* name, int l, int t, int w)
{
    auto* e = addControl<QLineEdit>(parent, name, l, t, w, 375, sansFont(9.75, true));
    new FocusTint(e);
    return e;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, int l, int t)
{
    auto* b = addControl<QPushButton>(parent, name, l, t, 2520, 615, sansFont(9.75, true));
    b->setText(caption);
    return b;
}

constexpr int kEnter = 13;

}  // namespace

FRMSLR::FRMSLR() : VbForm(Name, Kind::TopLevel)
{
    setWindowTitle(QStringLiteral("SALE REGISTER"));

    Label1 = label(this, "Label1", QStringLiteral("FROM"), 240, 285, 840);
    TXTDT1 = box(this, "TXTDT1", 1080, 240, 1455);
    Label2 = label(this, "Label2", QStringLiteral("TO"), 2880, 285, 480);
    TXTDT2 = box(this, "TXTDT2", 3360, 240, 1455);
    for (QLineEdit* d : {TXTDT1, TXTDT2})
        d->setInputMask(QStringLiteral("99/99/9999; "));
    Label5 = label(this, "Label5", QStringLiteral("USER"), 5160, 285, 720);
    TXTUSER = box(this, "TXTUSER", 5880, 240, 2760);

    Frame1 = addControl<QGroupBox>(this, "Frame1", 240, 840, 8400, 1455, sansFont(8.25));
    Label3 = label(Frame1, "Label3", QStringLiteral("Doctor/Company Name"), 120, 285, 2400);
    TXTINV = box(Frame1, "TXTINV", 2640, 240, 5520);
    Label4 = label(Frame1, "Label4", QStringLiteral("Sales Person/Party"), 120, 825, 2400);
    TXT_SALES_PER = box(Frame1, "TXT_SALES_PER", 2640, 780, 5520);

    Command5 = button(this, "Command5", QStringLiteral("BILL WISE IN EXCEL"), 240, 2520);
    CMD_BL_IT = button(this, "CMD_BL_IT", QStringLiteral("BILL && ITEM IN  EXCEL"), 3180, 2520);
    Command2 = button(this, "Command2", QStringLiteral("QUIT"), 6120, 2520);

    setTabOrder(TXTDT1, TXTDT2);
    setTabOrder(TXTDT2, TXTUSER);
    setTabOrder(TXTUSER, TXTINV);
    setTabOrder(TXTINV, TXT_SALES_PER);
    setTabOrder(TXT_SALES_PER, Command5);
    setTabOrder(Command5, CMD_BL_IT);
    setTabOrder(CMD_BL_IT, Command2);

    VbEvents::on(TXTDT1).KeyPress = [this](int& k) { TXTDT1_KeyPress(k); };
    VbEvents::on(TXTDT2).KeyPress = [this](int& k) { TXTDT2_KeyPress(k); };
    VbEvents::on(TXTINV).KeyPress = [this](int& k) { TXTINV_KeyPress(k); };
    VbEvents::on(Command5).Click = [this] { Command5_Click(); };
    VbEvents::on(CMD_BL_IT).Click = [this] { CMD_BL_IT_Click(); };
    VbEvents::on(Command2).Click = [this] { Command2_Click(); };
    setFormGeometry(1, 1, 9000, 3700);
}

void FRMSLR::connect() { db_.connect(); }

void FRMSLR::Form_Load()
{
    const QString today = dmySlash(QDate::currentDate());
    TXTDT1->setText(today);
    TXTDT2->setText(today);
    db_.reconnect();
    Frame1->hide();
    TXTDT1->setFocus();
}

void FRMSLR::Form_Unload() { db_.release(); }

void FRMSLR::TXTDT1_KeyPress(int& k)
{
    if (k == kEnter)
        TXTDT2->setFocus();
}

void FRMSLR::TXTDT2_KeyPress(int& k)
{
    if (k != kEnter)
        return;
    Frame1->show();
    TXTINV->setFocus();
}

void FRMSLR::TXTINV_KeyPress(int& k)
{
    if (k == kEnter)
        TXT_SALES_PER->setFocus();
}

std::optional<registers::RegisterQuery> FRMSLR::typedRange()
{
    const auto from = readBillDate(TXTDT1->text());
    const auto to = readBillDate(TXTDT2->text());
    QLineEdit* wrong = !from ? TXTDT1 : !to || *to < *from ? TXTDT2 : nullptr;
    if (wrong) {
        MsgBox(QStringLiteral("DATE IS NOT CORRECT"));
        wrong->setFocus();
        wrong->selectAll();
        return std::nullopt;
    }
    registers::RegisterQuery q;
    q.from = *from;
    q.to = *to;
    q.discountIsPercent = S().G_D_DIS_PER > 0;
    return q;
}

void FRMSLR::Command5_Click()
{
    auto q = typedRange();
    if (!q)
        return;
    q->user = TXTUSER->text();
    db_.reconnect();
    QString path;
    if (registers::exportSalesRegister(registers::RegisterKind::BillWise, db_.database(), *q,
                                       registers::RegisterLayout::fromSettings(S()), &path))
        lastWorkbook_ = path;
}

void FRMSLR::CMD_BL_IT_Click()
{
    auto q = typedRange();
    if (!q)
        return;
    q->doctor = TXTINV->text();
    q->salesPerson = TXT_SALES_PER->text();
    db_.reconnect();
    QString path;
    if (registers::exportSalesRegister(registers::RegisterKind::BillAndItem, db_.database(), *q,
                                       registers::RegisterLayout::fromSettings(S()), &path))
        lastWorkbook_ = path;
}

void FRMSLR::Command2_Click() { Unload(); }

}  // namespace kesta
