#include "config/FRM_CONFO.h"

#include "common/Globals.h"
#include "common/Log.h"
#include "data/Settings.h"
#include "data/Users.h"
#include "platform/forms/FormStyle.h"
#include "platform/forms/Prompter.h"
#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

namespace kesta {

namespace {

// The keyboard of the boxes that have one: whether the box turns red while it has the focus
// (and white again at each change of its text), where Enter takes the focus ("" for the UPDATE
// button, "=" to stay), and whether Esc asks to leave.
struct Keys {
    const char* box;
    bool red;
    bool whiteOnChange;
    const char* next;
    bool esc;
};

const Keys kChain[] = {
    {"TXT_TP_M", true, false, "TXT_BT_M", true},
    {"TXT_BT_M", true, false, "TXT_LF_M", true},
    {"TXT_LF_M", true, false, "TXT_RT_M", true},
    {"TXT_RT_M", true, false, "TXT_LN_PG", true},
    {"TXT_LN_PG", true, false, "TXT_RPT_I_LN", true},
    {"TXT_RPT_I_LN", true, false, "TXT_RPT_US_LN", true},
    {"TXT_RPT_US_LN", true, false, "TXT_RPT_LIP_LN", true},
    {"TXT_RPT_LIP_LN", true, false, "TXT_RPT_CU_LN", true},
    {"TXT_RPT_CU_LN", true, false, "TXT_RPT_BIO_LN", true},
    {"TXT_RPT_BIO_LN", true, false, "TXT_LINE_1", true},
    {"TXT_LINE_1", true, false, "TXT_LINE_2", true},
    {"TXT_LINE_2", true, false, "TXT_LINE_3", true},
    {"TXT_LINE_3", true, false, "TXT_LINE_4", true},
    {"TXT_LINE_4", true, false, "TXT_FRM_CL", true},
    {"TXT_FRM_CL", true, false, "TXT_FRM_LOGIN", true},
    {"TXT_FRM_LOGIN", true, false, "TXT_MED_DT", true},
    {"TXT_MED_DT", true, false, "TXT_GP", true},
    {"TXT_GP", true, false, "TXT_PRINT_PLAIN", true},
    {"TXT_PRINT_PLAIN", true, false, "TXT_COMP_NAME", true},
    {"TXT_COMP_NAME", true, false, "TXT_COMP_AD1", true},
    {"TXT_COMP_AD1", true, false, "TXT_COMP_AD2", true},
    {"TXT_COMP_AD2", true, false, "TXT_COMP_AD3", true},
    {"TXT_COMP_AD3", true, false, "TXT_COMP_AD4", true},
    {"TXT_COMP_AD4", false, false, "TXT_RPT", true},
    {"TXT_RPT", true, false, "TXT_RPT_GN_LN", false},
    {"TXT_RPT_GN_LN", false, false, "TXT_SIG_CHECK", true},
    {"TXT_SIG_CHECK", true, false, "TXT_DIGIT_SIG", true},
    {"TXT_DIGIT_SIG", true, false, "TXT_LOGO", true},
    {"TXT_LOGO", true, false, "TXT_LOGO_FL", false},
    {"TXT_LOGO_FL", true, false, "TXT_DIGIT_SIG_FL", true},
    {"TXT_DIGIT_SIG_FL", true, false, "TXT_FT_PRINT", true},
    {"TXT_FT_PRINT", true, false, "TXT_FONT", true},
    {"TXT_FONT", true, true, "TXT_MTHD", true},
    {"TXT_MTHD", true, true, "TXT_FT_ST1", true},
    {"TXT_FT_ST1", false, false, "TXT_FT_ST2", false},
    {"TXT_FT_ST2", false, false, "TXT_FT_ST3", false},
    {"TXT_FT_ST3", false, false, "", false},
    {"TXT_SL", false, false, "=", true},
};

const Keys* keysOf(const QString& box)
{
    for (const Keys& k : kChain)
        if (box == QLatin1String(k.box))
            return &k;
    return nullptr;
}

// The caption colour: the desktop's tooltip background (light yellow).
const QColor kCaption(255, 255, 225);

}  // namespace

FRM_CONFO::FRM_CONFO() : VbForm(Name, Kind::TopLevel)
{
    setWindowTitle(QStringLiteral("CONFIGURATION"));
    setFormColour(this, QColor(128, 128, 255));
    const QFont captionFont = sansFont(9.75, true);
    const QFont boxFont = sansFont(9.75);

    Command7 = addControl<QPushButton>(this, "Command7", 960, 240, 1455, 372, captionFont);
    Command7->setText(QStringLiteral("UPDATE"));
    setBackColor(Command7, QColor(255, 255, 192));
    VbEvents::on(Command7).Click = [this] { Command7_Click(); };

    FrameLogo1 = addControl<QGroupBox>(this, "FrameLogo1", 360, 735, 2415, 5535, captionFont);
    FrameLogo1->setTitle(QStringLiteral("logo1 alignment"));
    FrameLogo2 = addControl<QGroupBox>(this, "FrameLogo2", 360, 6360, 2415, 3615, captionFont);
    FrameLogo2->setTitle(QStringLiteral("logo2 alignment"));
    for (QGroupBox* g : {FrameLogo1, FrameLogo2})
        setTextColour(g, Qt::white);

    fields_ = config::fields(edition());
    for (const config::Field& f : fields_) {
        QWidget* parent = f.frame == config::Frame::Logo1   ? static_cast<QWidget*>(FrameLogo1)
                          : f.frame == config::Frame::Logo2 ? static_cast<QWidget*>(FrameLogo2)
                                                            : static_cast<QWidget*>(this);
        auto* e = addControl<QLineEdit>(parent, f.box.toLatin1().constData(), f.left, f.top, f.width, 375, boxFont);
        boxes_.insert(f.box, e);
        // A box whose text is never saved takes no typing, so nothing typed is silently lost.
        if (f.rule == config::Rule::None)
            e->setReadOnly(true);
        if (!f.caption.trimmed().isEmpty()) {
            // "&" is shown as typed, not taken as an access key.
            auto* l = new QLabel(QString(f.caption).replace(QLatin1Char('&'), QStringLiteral("&&")), parent);
            l->setFont(captionFont);
            const bool inFrame = f.frame != config::Frame::Form;
            const bool white = inFrame || f.box == QLatin1String("TXT_RPT_SINGLE")
                               || f.box == QLatin1String("TXT_HD_ALIN");
            setTextColour(l, white ? QColor(Qt::white) : kCaption);
            if (f.captionLeft >= 0) {
                // A caption placed by the layout may reach under its box: the box stays on top.
                setTwipsGeometry(l, f.captionLeft, f.captionTop, f.captionWidth, f.captionHeight);
                l->setWordWrap(true);
                l->setAlignment(f.captionAbove ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignRight | Qt::AlignVCenter);
                l->stackUnder(e);
            } else if (f.captionAbove || inFrame) {
                setTwipsGeometry(l, f.left, f.top - 270, std::max(f.width, 2000), 270);
            } else {
                // The caption takes the room up to the nearest box on its left in the same row.
                int from = FrameLogo1->geometry().right() * twipsPerPixel;
                for (const config::Field& o : fields_)
                    if (o.frame == config::Frame::Form && o.left + o.width <= f.left
                        && std::abs(o.top - f.top) < 375)
                        from = std::max(from, o.left + o.width);
                const int width = std::min(2600, f.left - 60 - (from + 60));
                // A narrow caption takes a little height above and below its box for its lines.
                const bool narrow = width < 1500;
                setTwipsGeometry(l, f.left - width - 60, narrow ? f.top - 90 : f.top, width, narrow ? 555 : 375);
                l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                l->setWordWrap(true);
            }
            l->setBuddy(e);
        }
    }
    for (const config::Field& f : fields_) {
        const Keys* k = keysOf(f.box);
        if (!k)
            continue;
        QLineEdit* e = boxes_.value(f.box);
        if (k->red)
            useFocusColour(e, k->whiteOnChange);
        const QString name = f.box;
        VbEvents::on(e).KeyPress = [this, name](int& key) { keyPress(name, key); };
    }
    // Tab order: the field table's order, from the fourth header line on, then the button.
    QList<QWidget*> order;
    const int first = [this] {
        for (int i = 0; i < fields_.size(); ++i)
            if (fields_[i].box == QLatin1String("TXT_LINE_4"))
                return i;
        return 0;
    }();
    for (int i = 0; i < fields_.size(); ++i)
        order << boxes_.value(fields_[(first + i) % fields_.size()].box);
    order << Command7;
    for (int i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);
}

QStringList FRM_CONFO::boxNames() const
{
    QStringList names;
    for (const config::Field& f : fields_)
        names << f.box;
    return names;
}

void FRM_CONFO::connect()
{
    if (!db_.connect())
        logWarning(QStringLiteral("configuration: the settings file cannot be opened"));
}

void FRM_CONFO::Form_Load()
{
    allowed_ = config::mayConfigure(G().LOGIN_USER_TYPE);
    if (!allowed_) {
        for (QLineEdit* e : std::as_const(boxes_))
            e->setEnabled(false);
        Command7->setEnabled(false);
        MsgBox(users::NOT_AUTHORISED);
        QTimer::singleShot(0, this, [this] { Unload(); });
        return;
    }
    db_.reconnect();
    const QHash<QString, QString> texts = config::loadBoxes(db_.database(), edition(), S());
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        if (QLineEdit* e = boxes_.value(it.key()))
            e->setText(it.value());
    kept_ = boxTexts();
    if (QLineEdit* first = boxes_.value(QStringLiteral("TXT_LINE_4")))
        first->setFocus();
}

QHash<QString, QString> FRM_CONFO::boxTexts() const
{
    QHash<QString, QString> texts;
    for (auto it = boxes_.cbegin(); it != boxes_.cend(); ++it)
        texts.insert(it.key(), it.value()->text());
    return texts;
}

bool FRM_CONFO::unsaved() const { return boxTexts() != kept_; }

void FRM_CONFO::Form_Activate() { setFormGeometry(600, 100, 19500, 11000); }

bool FRM_CONFO::Form_QueryUnload() { return !unsaved() || AskYesNoDefaultNo(QStringLiteral("DO WANT TO QUIT ")); }

void FRM_CONFO::Form_Unload() { db_.release(); }

void FRM_CONFO::Command7_Click()
{
    if (!allowed_ || !config::mayConfigure(G().LOGIN_USER_TYPE)) {
        MsgBox(users::NOT_AUTHORISED);
        return;
    }
    db_.reconnect();
    const QHash<QString, QString> texts = boxTexts();
    const config::SaveResult r = config::saveBoxes(db_.database(), edition(), texts, G().LOGIN_USER_TYPE, S());
    if (r.ok()) {
        // The second report-medium box repeats the saved one.
        if (QLineEdit* mirror = boxes_.value(config::kReportTypeMirror))
            mirror->setText(config::shownText(S().value(QStringLiteral("D_RPT_TY"))));
        kept_ = boxTexts();
        MsgBox(r.message);
        return;
    }
    MsgBox(r.message, Prompter::Icon::Exclamation);
    // The keyboard goes back into the form: to the box at fault, else to the first box, where
    // Esc asks to leave and Enter walks the boxes again.
    QLineEdit* back = boxes_.value(r.box);
    if (!back)
        back = boxes_.value(QStringLiteral("TXT_LINE_4"));
    if (back) {
        back->setFocus();
        back->selectAll();
    }
}

void FRM_CONFO::ES_CALL2()
{
    // Leaving throws away what was typed and not saved: then No is the default answer, so an
    // Enter struck in passing keeps it.
    const QString question = QStringLiteral("DO WANT TO QUIT ");
    if (!(unsaved() ? AskYesNoDefaultNo(question) : AskYesNo(question)))
        return;
    db_.release();
    Unload();
}

void FRM_CONFO::keyPress(const QString& boxName, int& k)
{
    const Keys* keys = keysOf(boxName);
    if (!keys)
        return;
    if (k == 27 && keys->esc) {
        ES_CALL2();
        return;
    }
    if (k == 13) {
        const QString next = QString::fromLatin1(keys->next);
        if (next == QLatin1String("="))
            return;
        if (next.isEmpty())
            Command7->setFocus();
        else if (QLineEdit* e = boxes_.value(next))
            e->setFocus();
    }
}

}  // namespace kesta
