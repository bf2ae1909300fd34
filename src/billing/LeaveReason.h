#pragma once
// How a box last lost the focus: whether the user moved it (Tab either way, a click, an access
// key) or the screen did (a box hidden, the focus put elsewhere by a handler).
#include <QEvent>
#include <QFocusEvent>
#include <QObject>
#include <QWidget>

namespace kesta {

class LeaveReason : public QObject {
public:
    explicit LeaveReason(QWidget* box) : QObject(box) { box->installEventFilter(this); }
    bool byUser() const
    {
        return reason_ == Qt::TabFocusReason || reason_ == Qt::BacktabFocusReason || reason_ == Qt::MouseFocusReason
               || reason_ == Qt::ShortcutFocusReason;
    }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::FocusOut)
            reason_ = static_cast<QFocusEvent*>(e)->reason();
        return false;
    }

private:
    Qt::FocusReason reason_ = Qt::OtherFocusReason;
};

}  // namespace kesta
