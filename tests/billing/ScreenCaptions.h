#pragma once
// Reading a screen as the desk does: the labels it shows and which caption stands beside a box.
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdlib>

namespace kesta::test {

// The labels the screen shows, wherever they stand (in a frame too).
inline QList<QLabel*> shownLabels(QWidget* form)
{
    QList<QLabel*> out;
    for (QLabel* l : form->findChildren<QLabel*>())
        if (l->isVisibleTo(form) && !l->text().trimmed().isEmpty())
            out << l;
    return out;
}

// Where a control stands on the screen.
inline QRect placeOn(QWidget* form, const QWidget* w) { return QRect(w->mapTo(form, QPoint(0, 0)), w->size()); }

// The caption a reader takes for a box's: the nearest label to its left on its line, else the
// label standing right above its left edge; "(none)" when there is neither.
inline QString captionOf(QWidget* form, const QWidget* box)
{
    const QRect b = placeOn(form, box);
    const QLabel* best = nullptr;
    int bestGap = 0;
    for (const QLabel* l : shownLabels(form)) {
        if (l == box)
            continue;
        const QRect r = placeOn(form, l);
        const int gap = b.left() - r.right();
        if (r.center().y() >= b.top() && r.center().y() <= b.bottom() && gap >= 0 && gap < 170
            && (!best || gap < bestGap)) {
            best = l;
            bestGap = gap;
        }
    }
    if (best)
        return best->text();
    for (const QLabel* l : shownLabels(form)) {
        const QRect r = placeOn(form, l);
        if (r.bottom() < b.top() && b.top() - r.bottom() < 30 && std::abs(r.left() - b.left()) < 10)
            return l->text();
    }
    return QStringLiteral("(none)");
}

// The shown box (a text box, or a label showing an amount) that a caption stands beside;
// null when no box the screen shows has it.
inline QWidget* boxCaptioned(QWidget* form, const QString& caption)
{
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(form) || !(qobject_cast<QLineEdit*>(w) || qobject_cast<QLabel*>(w)))
            continue;
        if (auto* l = qobject_cast<QLabel*>(w); l && l->text() == caption)
            continue;
        if (captionOf(form, w) == caption)
            return w;
    }
    return nullptr;
}

inline QString textOf(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    return {};
}

}  // namespace kesta::test
