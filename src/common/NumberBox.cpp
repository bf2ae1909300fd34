#include "common/NumberBox.h"

#include "common/Vb.h"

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
        } else if (c == ',' && rule_.groups && !point && i > 0 && input.at(i - 1).unicode() >= '0'
                   && input.at(i - 1).unicode() <= '9') {
            // a digit-group separator, after a digit of the whole part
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

int signalledKeys = 0;

const char* const kNoteName = "refusedKeyNote";
const char* const kSignalName = "refusedKeySignal";

bool isAsciiDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// What the note says of a refused key. A digit is refused only for one too many; any other
// key for not being part of such a number.
QString noteText(const QString& key, const BoxWords& w)
{
    const QString refused = QStringLiteral("\"%1\" IS NOT TAKEN: ").arg(key);
    if (!w.reason.isEmpty())
        return refused + w.reason;
    if (!key.isEmpty() && isAsciiDigit(key.at(0)) && w.rule.limitsDigits) {
        if (w.rule.exactDigits)
            return refused + QStringLiteral("THE %1 HAS %2 DIGITS").arg(w.name).arg(w.rule.wholeDigits);
        QString most = refused + QStringLiteral("THE %1 TAKES AT MOST %2 DIGITS").arg(w.name).arg(w.rule.wholeDigits);
        if (w.rule.decimals > 0)
            most += QStringLiteral(" AND %1 AFTER THE POINT").arg(w.rule.decimals);
        return most;
    }
    return refused + QStringLiteral("TYPE THE %1 IN DIGITS (%2)").arg(w.name, w.example);
}

// Hides a note at the next key pressed anywhere in the program. The key the note is about
// may still be on its way to the box's parents; it is told apart by being the event being
// delivered, until its release.
class NextKeyHides : public QObject {
public:
    NextKeyHides(QObject* parent, std::function<void()> hide) : QObject(parent), hide_(std::move(hide)) {}
    void watch(const QEvent* about)
    {
        about_ = about;
        if (!watching_)
            qApp->installEventFilter(this);
        watching_ = true;
    }
    void stop()
    {
        if (watching_)
            qApp->removeEventFilter(this);
        watching_ = false;
        about_ = nullptr;
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyRelease)
            about_ = nullptr;
        else if (e->type() == QEvent::KeyPress && e != about_)
            hide_();
        return false;
    }

private:
    std::function<void()> hide_;
    const QEvent* about_ = nullptr;
    bool watching_ = false;
};

// Watches the keys typed into a number box: one the box refuses is signalled as the box drops
// it, so no key goes without a word, and is kept: the box holds less than was typed until its
// text is made anew.
class RefusedKeySignal : public QObject {
public:
    RefusedKeySignal(QLineEdit* box, std::function<BoxWords()> words)
        : QObject(box), box_(box), words_(std::move(words))
    {
        setObjectName(QLatin1String(kSignalName));
        // The box refuses a key it is typed; the program's own writing into it is not watched.
        QObject::connect(box, &QLineEdit::inputRejected, this, [this] {
            if (pending_.isEmpty())
                return;
            const QString key = pending_;
            pending_.clear();
            lost_ += key;
            refused(key);
        });
        // A text the user empties, or types over whole, is typed anew.
        QObject::connect(box, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (fresh_ || text.isEmpty())
                lost_.clear();
            fresh_ = false;
            pending_.clear();
        });
        box->installEventFilter(this);
        nextKey_ = new NextKeyHides(this, [this] { hideNote(); });
    }
    void setWords(std::function<BoxWords()> words) { words_ = std::move(words); }
    // The note shown about the last refused key; empty when none is shown.
    QString shown() const { return note_ && note_->isVisible() ? note_->text() : QString(); }
    QString lost() const { return lost_; }
    QString name() const { return words_ ? words_().name : QString(); }
    BoxWords words() const { return words_ ? words_() : BoxWords{}; }
    void forget()
    {
        lost_.clear();
        hideNote();
    }
    void refusedElsewhere(const QString& key)
    {
        current_ = nullptr;
        refused(key);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != box_)
            return false;
        if (e->type() == QEvent::FocusOut || e->type() == QEvent::Hide) {
            hideNote();
            pending_.clear();
        } else if (e->type() == QEvent::KeyRelease) {
            pending_.clear();
        } else if (e->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(e);
            const QString typed = k->text();
            pending_.clear();
            fresh_ = false;
            // Enter, Esc, Backspace and the keys with Ctrl or Alt are the box's to act on.
            if (typed.isEmpty() || typed.at(0).unicode() < 32 || typed.at(0).unicode() == 127
                || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) || box_->isReadOnly())
                return false;
            pending_ = typed;
            current_ = e;
            fresh_ = box_->text().isEmpty() || (box_->hasSelectedText() && box_->selectedText() == box_->text());
        }
        return false;
    }

private:
    void refused(const QString& key)
    {
        ++signalledKeys;
        QApplication::beep();
        QWidget* host = box_->parentWidget() ? box_->parentWidget() : box_;
        if (!note_) {
            note_ = new QLabel(host);
            note_->setObjectName(QLatin1String(kNoteName));
            note_->setStyleSheet(QStringLiteral("QLabel { background: rgb(255, 255, 192); color: black; "
                                                "border: 1px solid black; padding: 1px 3px; }"));
        }
        note_->setText(noteText(key, words_ ? words_() : BoxWords{}));
        note_->adjustSize();
        // Under the box, kept inside the window.
        QPoint at = host == box_ ? QPoint(0, box_->height()) : box_->geometry().bottomLeft() + QPoint(0, 1);
        at.setX(std::max(0, std::min(at.x(), host->width() - note_->width())));
        if (at.y() + note_->height() > host->height())
            at.setY(std::max(0, (host == box_ ? 0 : box_->y()) - note_->height() - 1));
        note_->move(at);
        note_->show();
        note_->raise();
        // Shown, the note stays until the next key.
        nextKey_->watch(current_);
        current_ = nullptr;
    }
    void hideNote()
    {
        if (note_)
            note_->hide();
        nextKey_->stop();
    }

    QLineEdit* box_;
    std::function<BoxWords()> words_;
    QPointer<QLabel> note_;
    QString pending_;           // the key being typed, until the box takes or refuses it
    QString lost_;              // the keys refused since the text was made anew
    bool fresh_ = false;        // the key being typed replaces the whole text
    const QEvent* current_ = nullptr;  // the key event the box was last typed
    NextKeyHides* nextKey_ = nullptr;
};

RefusedKeySignal* signalOf(const QLineEdit* box)
{
    return static_cast<RefusedKeySignal*>(box->findChild<QObject*>(QLatin1String(kSignalName), Qt::FindDirectChildrenOnly));
}

}  // namespace

void signalRefusedKeys(QLineEdit* box, std::function<BoxWords()> words)
{
    if (RefusedKeySignal* signal = signalOf(box))
        signal->setWords(std::move(words));
    else
        new RefusedKeySignal(box, std::move(words));
}

void acceptNumber(QLineEdit* box, const BoxWords& words)
{
    acceptOnly(box, words.rule);
    signalRefusedKeys(box, [words] { return words; });
}

void signalRefusedKey(QLineEdit* box, const QString& key)
{
    if (RefusedKeySignal* signal = signalOf(box))
        signal->refusedElsewhere(key);
    else
        QApplication::beep();
}

void acceptTypedAmount(QLineEdit* box, const QString& name)
{
    acceptNumber(box, BoxWords{name, QStringLiteral("300 OR 300.50"), typedAmountRule()});
}

void acceptTypedAmount(QLineEdit* box, std::function<BoxWords()> words)
{
    acceptOnly(box, typedAmountRule());
    signalRefusedKeys(box, std::move(words));
}

int signalledKeyCount() { return signalledKeys; }

QString refusalShown(const QLineEdit* box)
{
    const RefusedKeySignal* signal = signalOf(box);
    return signal ? signal->shown() : QString();
}

QString refusedKeys(const QLineEdit* box)
{
    const RefusedKeySignal* signal = signalOf(box);
    return signal ? signal->lost() : QString();
}

QString numberBoxName(const QLineEdit* box)
{
    const RefusedKeySignal* signal = signalOf(box);
    return signal ? signal->name() : QString();
}

BoxWords numberBoxWords(const QLineEdit* box)
{
    const RefusedKeySignal* signal = signalOf(box);
    return signal ? signal->words() : BoxWords{};
}

void forgetRefusedKeys(QWidget* within)
{
    for (QObject* o : within->findChildren<QObject*>(QLatin1String(kSignalName)))
        if (auto* signal = dynamic_cast<RefusedKeySignal*>(o))
            signal->forget();
}

QString notAsTypedText(const QString& name, const QString& keys)
{
    return QStringLiteral("%1 IS NOT AS TYPED: \"%2\" WAS NOT TAKEN. TYPE IT AGAIN IN DIGITS").arg(name, keys);
}

QString notANumberText(const BoxWords& words)
{
    return QStringLiteral("%1 IS NOT A NUMBER: TYPE IT IN DIGITS (%2)").arg(words.name, words.example);
}

QString plainAmountText(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) || !readAmount(text))
        return text;
    QString plain = text;
    plain.remove(QLatin1Char(','));
    return plain;
}

}  // namespace kesta
