#include "common/NumberBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <algorithm>

namespace kesta {

QValidator::State NumberBoxValidator::validate(QString& input, int&) const
{
    int whole = 0, decimals = 0;
    bool point = false;
    for (int i = 0; i < input.size(); ++i) {
        const QChar c = input.at(i);
        if (c.unicode() >= '0' && c.unicode() <= '9') {
            if (point)
                ++decimals;
            else
                ++whole;
        } else if (c == ' ' && (i == 0 || i == input.size() - 1)) {
            // a blank the desk writes into an empty box ("0 " or " ") may stand around it
        } else if (c == '.' && !point && rule_.decimals > 0) {
            point = true;
        } else {
            return Invalid;
        }
    }
    if (rule_.limitsDigits && (whole > rule_.wholeDigits || decimals > rule_.decimals))
        return Invalid;
    if (rule_.exactDigits && whole > 0 && whole < rule_.wholeDigits)
        return Intermediate;
    return Acceptable;
}

void acceptOnly(QLineEdit* box, NumberRule rule)
{
    const QValidator* old = box->validator();
    box->setValidator(new NumberBoxValidator(rule, box));
    delete old;
}

namespace {

int refusedKeys = 0;

const char* const kNoteName = "refusedKeyNote";
const char* const kSignalName = "refusedKeySignal";

// Watches the keys typed into an amount box: one the box's rule refuses is signalled before
// the box drops it, so no key goes without a word.
class RefusedKeySignal : public QObject {
public:
    explicit RefusedKeySignal(QLineEdit* box) : QObject(box), box_(box)
    {
        setObjectName(QLatin1String(kSignalName));
        QObject::connect(box, &QLineEdit::textEdited, this, [this] { hideNote(); });
    }
    // The note shown about the last refused key; empty when none is shown.
    QString shown() const { return note_ && note_->isVisible() ? note_->text() : QString(); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != box_)
            return false;
        if (e->type() == QEvent::FocusOut || e->type() == QEvent::Hide) {
            hideNote();
        } else if (e->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(e);
            const QString typed = k->text();
            // Enter, Esc, Backspace and the keys with Ctrl or Alt are the box's to act on.
            if (typed.isEmpty() || typed.at(0).unicode() < 32 || typed.at(0).unicode() == 127
                || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) || box_->isReadOnly())
                return false;
            QString after = box_->text();
            if (box_->hasSelectedText())
                after.replace(box_->selectionStart(), box_->selectedText().size(), typed);
            else
                after.insert(box_->cursorPosition(), typed);
            int pos = 0;
            if (box_->validator() && box_->validator()->validate(after, pos) == QValidator::Invalid)
                refused(typed);
        }
        return false;
    }

private:
    void refused(const QString& key)
    {
        ++refusedKeys;
        QApplication::beep();
        QWidget* host = box_->parentWidget() ? box_->parentWidget() : box_;
        if (!note_) {
            note_ = new QLabel(host);
            note_->setObjectName(QLatin1String(kNoteName));
            note_->setStyleSheet(QStringLiteral("QLabel { background: rgb(255, 255, 192); color: black; "
                                                "border: 1px solid black; padding: 1px 3px; }"));
        }
        note_->setText(QStringLiteral("\"%1\" IS NOT TAKEN: TYPE THE AMOUNT IN DIGITS (300 OR 300.50)").arg(key));
        note_->adjustSize();
        // Under the box, kept inside the window.
        QPoint at = host == box_ ? QPoint(0, box_->height()) : box_->geometry().bottomLeft() + QPoint(0, 1);
        at.setX(std::max(0, std::min(at.x(), host->width() - note_->width())));
        if (at.y() + note_->height() > host->height())
            at.setY(std::max(0, (host == box_ ? 0 : box_->y()) - note_->height() - 1));
        note_->move(at);
        note_->show();
        note_->raise();
    }
    void hideNote()
    {
        if (note_)
            note_->hide();
    }

    QLineEdit* box_;
    QPointer<QLabel> note_;
};

RefusedKeySignal* signalOf(const QLineEdit* box)
{
    return static_cast<RefusedKeySignal*>(box->findChild<QObject*>(QLatin1String(kSignalName), Qt::FindDirectChildrenOnly));
}

}  // namespace

void acceptTypedAmount(QLineEdit* box)
{
    acceptOnly(box, typedAmountRule());
    if (!signalOf(box)) {
        auto* signal = new RefusedKeySignal(box);
        box->installEventFilter(signal);
    }
}

int refusedAmountKeys() { return refusedKeys; }

QString refusalShown(const QLineEdit* box)
{
    const RefusedKeySignal* signal = signalOf(box);
    return signal ? signal->shown() : QString();
}

}  // namespace kesta
