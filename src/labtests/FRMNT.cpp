#include "labtests/FRMNT.h"

#include "platform/forms/Twips.h"
#include "platform/forms/VbEvents.h"

#include <QLineEdit>
#include <QTimer>

#include <utility>

namespace kesta {

std::array<QString, 10>& NOTE_LINES()
{
    static std::array<QString, 10> lines;
    return lines;
}

FRMNT::FRMNT() : VbForm(Name, Kind::TopLevel)
{
    setWindowTitle(QStringLiteral("NOTES"));
    QLineEdit** members[10] = {&TXTNT1, &TXTNT2, &TXTNT3, &TXTNT4, &TXTNT5,
                               &TXTNT6, &TXTNT7, &TXTNT8, &TXTNT9, &TXTNT10};
    for (int i = 0; i < 10; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("TXTNT%1").arg(i + 1));
        setTwipsGeometry(box, 360, 360 + i * 480, 7575, 495);
        QFont f = box->font();
        f.setPointSize(12);
        box->setFont(f);
        useFocusColour(box, true);
        VbEvents& ev = VbEvents::on(box);
        ev.KeyPress = [this, i](int& k) { box_KeyPress(i, k); };
        ev.LostFocus = [this, i] { box_LostFocus(i); };
        *members[i] = box;
        boxes_[i] = box;
    }
    TXTNT1->setFocus();
}

std::array<QString, 10> FRMNT::texts() const
{
    std::array<QString, 10> t;
    for (int i = 0; i < 10; ++i)
        t[i] = boxes_[i]->text();
    return t;
}

void FRMNT::setTexts(const std::array<QString, 10>& lines)
{
    for (int i = 0; i < 10; ++i)
        boxes_[i]->setText(lines[i]);
}

FRMNT* FRMNT::openFor(QObject* opener, LinesReceiver linesChanged, std::function<void()> done)
{
    auto* f = qobject_cast<FRMNT*>(Forms().show(Name));
    if (!f)
        return nullptr;
    f->owner = opener;
    f->LinesChanged = std::move(linesChanged);
    f->Done = std::move(done);
    return f;
}

void FRMNT::Form_Load() { setTexts(NOTE_LINES()); }

void FRMNT::handBack(int first, int last)
{
    for (int i = first; i <= last; ++i)
        NOTE_LINES()[i] = boxes_[i]->text();
    if (owner && LinesChanged) {
        const LinesReceiver receive = LinesChanged;
        receive(NOTE_LINES());
    }
}

void FRMNT::Form_Activate() { setFormGeometry(6000, 4000, 9000, 7000); }

void FRMNT::Form_Unload()
{
    // Closing the window keeps what was typed in the box that still had the focus.
    handBack(0, 9);
    // Closed by its window rather than by Enter in the last line: the opener takes the
    // focus back once this window is gone, so the keyboard is never left on no control.
    if (owner && Done)
        QTimer::singleShot(0, owner, std::exchange(Done, nullptr));
}

void FRMNT::box_LostFocus(int i) { handBack(i, i); }

void FRMNT::box_KeyPress(int i, int& k)
{
    if (k != 13)
        return;
    k = 0;
    if (i < 9) {
        boxes_[i + 1]->setFocus();
        return;
    }
    // Closing hands every line back (Form_Unload); then the opener takes the focus.
    const QPointer<QObject> opener = owner;
    const std::function<void()> done = std::exchange(Done, nullptr);
    Unload();
    if (opener && done)
        done();
}

}  // namespace kesta
