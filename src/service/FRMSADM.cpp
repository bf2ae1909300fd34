#include "service/FRMSADM.h"

#include "common/FormNames.h"
#include "common/Globals.h"
#include "data/Database.h"
#include "data/Users.h"
#include "platform/forms/FormStyle.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/VbEvents.h"
#include "service/ServiceStore.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kesta {

namespace {

FRMSADM::CodeAsker& asker()
{
    static FRMSADM::CodeAsker a = [](const QString& prompt) {
        return QInputDialog::getText(nullptr, QStringLiteral("SERVICE"), prompt, QLineEdit::Password);
    };
    return a;
}

}  // namespace

void FRMSADM::setCodeAsker(CodeAsker a)
{
    static const CodeAsker standard = asker();
    asker() = a ? std::move(a) : standard;
}

FRMSADM::FRMSADM() : VbForm(forms::FRMSADM, Kind::TopLevel)
{
    setWindowTitle(QStringLiteral("Form3"));
    const QColor blue(128, 128, 255);
    setFormColour(this, blue);
    const QFont caption = sansFont(9.75, true);
    const QFont text = sansFont(9.75);
    const QList<service::PanelField> fields = service::panelFields(edition());
    const bool older = edition() == Edition::Sms;
    // Left column: the three paths and the first switches; right column: the rest. The older
    // panel has its password box at the top of the left column and the profit-and-loss box
    // in the right one.
    const QStringList left = older ? QStringList{"TXTPASS", "TXT_PRINT_FL", "TXT_D_FL", "TXT_PP_SHOW", "TXT_OD_SLIP",
                                                 "TXT_BG", "TXT_REQ", "TXT_IT_BL", "TXT_BL_NT", "TXT_NM_ED", "TXT_DR_ED"}
                                   : QStringList{"TXT_CROM", "TXT_PRINT_FL", "TXT_D_FL", "TXT_PP_SHOW", "TXT_OD_SLIP",
                                                 "TXT_BG", "TXT_REQ", "TXT_IT_BL", "TXT_BL_NT", "TXT_NM_ED", "TXT_DR_ED"};
    const QStringList right =
        older ? QStringList{"TXT_NM_CP",  "TXT_EXF",   "TXT_UHID_MRJ", "TXT_RPT_DUE", "TXT_AMT_O",   "TXT_PROF",
                            "TXT_SENDER", "TXT_RADIO", "TXT_BL_CL",    "TXT_RPT_DES", "TXT_SLREG_DR"}
              : QStringList{"TXT_NM_CP", "TXT_EXF",   "TXT_UHID_MRJ", "TXT_RPT_DUE", "TXT_AMT_O",   "TXT_SENDER",
                            "TXT_RADIO", "TXT_BL_CL", "TXT_RPT_DES",  "TXTEDFM",     "TXT_SLREG_DR"};
    // The older panel's labels are written in the colour of tooltips on its blue.
    const QColor labelText = QApplication::palette().color(QPalette::ToolTipBase);
    QHash<QString, QLineEdit*> byName;
    auto addBox = [&](const QString& name, const QString& captionText) {
        const bool isLeft = left.contains(name);
        const int row = isLeft ? left.indexOf(name) : right.indexOf(name);
        const int top = 240 + row * 480;
        auto* label = addControl<QLabel>(this, "", isLeft ? 240 : 9000, top + 40, 3000, 300, caption);
        label->setText(captionText);
        if (older) {
            QPalette p = label->palette();
            p.setColor(QPalette::WindowText, labelText);
            label->setPalette(p);
        }
        // The EDFM switch at the foot of the right column has a narrow box.
        const int width = isLeft ? 5055 : name == QLatin1String("TXTEDFM") ? 1095 : 3015;
        auto* e = addControl<QLineEdit>(this, name.toLatin1().constData(), isLeft ? 3360 : 12480, top, width, 375, text);
        byName.insert(name, e);
        return e;
    };
    if (older) {
        TXTPASS = addBox(QStringLiteral("TXTPASS"), QStringLiteral("PASSWORD"));
        TXTPASS->setEchoMode(QLineEdit::Password);
        VbEvents::on(TXTPASS).KeyPress = [this](int& k) { TXTPASS_KeyPress(k); };
        TXT_PROF = addBox(QStringLiteral("TXT_PROF"), QStringLiteral("PROFIT & LOSS"));
        TXT_PROF->setText(QStringLiteral("C"));
    }
    // The switches from BACK GROUND to RPT_DES are designed with a "C", which the older panel
    // shows where the row holds no value.
    const QStringList designedC{"TXT_BG",     "TXT_REQ",    "TXT_IT_BL",  "TXT_BL_NT",  "TXT_NM_ED", "TXT_DR_ED",
                                "TXT_RPT_DUE", "TXT_AMT_O", "TXT_SENDER", "TXT_RADIO", "TXT_BL_CL", "TXT_RPT_DES"};
    for (const service::PanelField& f : fields) {
        QLineEdit* e = addBox(f.box, f.caption);
        if (older && designedC.contains(f.box))
            e->setText(QStringLiteral("C"));
        boxes << e;
    }
    Command7 = addControl<QPushButton>(this, "Command7", 3360, 240 + 11 * 480, 1455, 372, caption);
    Command7->setText(QStringLiteral("UPDATE"));
    Command7->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 192)"));
    // The tab order of the panel.
    const QStringList order{"TXTPASS",     "TXT_PRINT_FL", "Command7",     "TXT_D_FL",  "TXT_PP_SHOW", "TXT_OD_SLIP",
                            "TXT_BG",      "TXT_REQ",      "TXT_IT_BL",    "TXT_BL_NT", "TXT_NM_ED",   "TXT_DR_ED",
                            "TXT_AMT_O",   "TXT_RPT_DUE",  "TXT_PROF",     "TXT_SENDER", "TXT_RADIO",  "TXT_BL_CL",
                            "TXT_RPT_DES", "TXT_EXF",      "TXT_UHID_MRJ", "TXT_NM_CP", "TXTEDFM",     "TXT_CROM",
                            "TXT_SLREG_DR"};
    QWidget* prev = nullptr;
    for (const QString& n : order) {
        QWidget* w = n == QLatin1String("Command7") ? static_cast<QWidget*>(Command7) : byName.value(n);
        if (prev && w)
            setTabOrder(prev, w);
        if (w)
            prev = w;
    }
    VbEvents::on(Command7).Click = [this] { Command7_Click(); };
}

QLineEdit* FRMSADM::box(const QString& name) const
{
    for (QLineEdit* e : boxes)
        if (e->objectName() == name)
            return e;
    return nullptr;
}

bool FRMSADM::unlock()
{
    if (G().LOGIN_USER_TYPE != users::SUADM) {
        MsgBox(users::NOT_AUTHORISED);
        return false;
    }
    if (!service::hasAccessCode())
        return setFirstCode();
    const QString code = asker()(QStringLiteral("SERVICE ACCESS CODE"));
    if (code.isEmpty())
        return false;
    if (!service::accessCodeMatches(code)) {
        MsgBox(QStringLiteral("WRONG ACCESS CODE"));
        return false;
    }
    return true;
}

bool FRMSADM::setFirstCode()
{
    // A code too short or typed differently the second time is asked for again, until
    // one is set or the user gives up with an empty answer.
    for (;;) {
        const QString code = asker()(QStringLiteral("SET THE SERVICE ACCESS CODE (AT LEAST 6 CHARACTERS)"));
        if (code.isEmpty())
            return false;
        if (code.size() < 6) {
            MsgBox(QStringLiteral("THE ACCESS CODE MUST HAVE AT LEAST 6 CHARACTERS"));
            continue;
        }
        const QString again = asker()(QStringLiteral("TYPE THE SERVICE ACCESS CODE AGAIN"));
        if (again.isEmpty())
            return false;
        if (again != code) {
            MsgBox(QStringLiteral("THE TWO CODES DIFFER"));
            continue;
        }
        QString why;
        if (!service::setAccessCode(code, &why)) {
            MsgBox(why);
            return false;
        }
        return true;
    }
}

void FRMSADM::Form_Load()
{
    if (edition() == Edition::Sms) {
        loadOlder();
        return;
    }
    unlocked_ = unlock();
    if (!unlocked_) {
        // Whoever may not use the panel sees none of the settings and can change nothing.
        for (QLineEdit* e : boxes)
            e->clear();
        setEnabled(false);
        return;
    }
    fill();
    box(QStringLiteral("TXT_PRINT_FL"))->setFocus();
}

void FRMSADM::fill()
{
    FormDb db(DbRole::ProgramFolder);
    QString why = QStringLiteral("the database cannot be opened");
    std::optional<QStringList> values;
    QList<bool> stored;
    if (db.reconnect())
        values = service::readPanelValues(db.database(), edition(), &why, &stored);
    db.release(FormDb::Release::Always);
    if (!values) {
        // UPDATE writes every box: with none filled it would overwrite the row with blanks.
        Command7->setEnabled(false);
        MsgBox(QStringLiteral("THE SETTINGS CANNOT BE READ: ") + why, Prompter::Icon::Critical);
        return;
    }
    // The older panel leaves a box with no stored value at the text it was designed with.
    const bool older = edition() == Edition::Sms;
    for (int i = 0; i < boxes.size(); ++i)
        if (!older || stored.value(i))
            boxes[i]->setText(values->value(i));
}

// The older panel: for the super user only, as the newer one; it shows the settings with the
// protected boxes and UPDATE hidden, and takes the access code in its PASSWORD box. A panel
// whose code was never set asks for one first, as the newer panel does, and is then open.
void FRMSADM::loadOlder()
{
    if (G().LOGIN_USER_TYPE != users::SUADM) {
        MsgBox(users::NOT_AUTHORISED);
        for (QLineEdit* e : boxes)
            e->clear();
        setEnabled(false);
        return;
    }
    if (!service::hasAccessCode()) {
        if (!setFirstCode()) {
            for (QLineEdit* e : boxes)
                e->clear();
            setEnabled(false);
            return;
        }
        unlocked_ = true;
    }
    fill();
    showProtected(unlocked_);
    if (unlocked_)
        box(QStringLiteral("TXT_PRINT_FL"))->setFocus();
    else
        TXTPASS->setFocus();
}

void FRMSADM::showProtected(bool shown)
{
    // Only the report switches RADIOLOGY and RPT_DES are in view before the code.
    for (QLineEdit* e : boxes)
        if (e->objectName() != QLatin1String("TXT_RADIO") && e->objectName() != QLatin1String("TXT_RPT_DES"))
            e->setVisible(shown);
    Command7->setVisible(shown);
    if (TXTPASS)
        TXTPASS->setVisible(!shown);
}

void FRMSADM::TXTPASS_KeyPress(int& k)
{
    if (k != 13)
        return;
    k = 0;
    const QString code = TXTPASS->text();
    TXTPASS->clear();
    if (code.isEmpty())
        return;
    if (!service::accessCodeMatches(code)) {
        showProtected(false);
        MsgBox(QStringLiteral("WRONG ACCESS CODE"));
        TXTPASS->setFocus();
        return;
    }
    unlocked_ = true;
    showProtected(true);
    box(QStringLiteral("TXT_PRINT_FL"))->setFocus();
}

void FRMSADM::Form_Activate()
{
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        setFormGeometry(2000, 100, 19500, 9000);
}

void FRMSADM::Command7_Click()
{
    if (!unlocked_)
        return;
    const QList<service::PanelField> fields = service::panelFields(edition());
    QStringList values;
    for (int i = 0; i < boxes.size(); ++i) {
        if (boxes[i]->text().isEmpty())
            boxes[i]->setText(fields[i].kind == service::PanelField::Kind::Number ? QStringLiteral("0")
                                                                                  : QStringLiteral(" "));
        values << boxes[i]->text();
    }
    for (int i = 0; i < boxes.size(); ++i) {
        if (const QString p = service::panelValueProblem(fields[i], values[i]); !p.isEmpty()) {
            MsgBox(QStringLiteral("DATA NOT UPDATED: ") + p, Prompter::Icon::Critical);
            boxes[i]->setFocus();
            boxes[i]->selectAll();
            return;
        }
    }
    FormDb db(DbRole::ProgramFolder);
    QString why;
    const bool opened = db.reconnect();
    const bool saved = opened && service::savePanelValues(db.database(), edition(), values, &why);
    if (!opened)
        why = db::notOpenReason(db.database());
    db.release(FormDb::Release::Always);
    if (!saved) {
        MsgBox(QStringLiteral("DATA NOT UPDATED: ") + why, Prompter::Icon::Critical);
        return;
    }
    MsgBox(QStringLiteral("DATA UPDATED SUCESSFULLY"));
}

}  // namespace kesta
