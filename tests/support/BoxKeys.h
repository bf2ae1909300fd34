#pragma once
// Answers the program's own message boxes with keys, as a user at the desk does: the keys go
// to whatever has the focus in the box once it is up. A box the keys leave open, or one that
// comes up after the keys ran out, is closed with Escape (and the test fails), so a test
// never hangs on it.
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

#include "platform/forms/Prompter.h"

namespace kesta::test {

// While it lives, the prompter is the program's own, and the next message boxes that come up
// get these keys, one list per box in turn.
class BoxKeys {
public:
    BoxKeys(QList<QList<Qt::Key>> perBox, Prompter* restore) : restore_(restore), state_(std::make_shared<State>())
    {
        state_->left = std::move(perBox);
        Prompter::install(nullptr);
        next(state_);
    }
    ~BoxKeys()
    {
        state_->alive = false;
        Prompter::install(restore_);
    }
    // The text of each box the keys were pressed in.
    QStringList texts() const { return state_->texts; }
    // Key lists no box came up for.
    int unused() const { return static_cast<int>(state_->left.size()); }

private:
    struct State {
        bool alive = true;
        QList<QList<Qt::Key>> left;
        QStringList texts;
    };

    static void next(const std::shared_ptr<State>& s)
    {
        if (!s->alive)
            return;
        QTimer::singleShot(10, [s] {
            if (!s->alive)
                return;
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return next(s);  // not up yet: look again shortly
            if (s->left.isEmpty()) {
                // A box no keys were given for.
                ADD_FAILURE() << "a box nobody expected: " << box->text().toStdString();
                s->texts << box->text();
                QTest::keyClick(box, Qt::Key_Escape);
                return next(s);
            }
            const QList<Qt::Key> keys = s->left.takeFirst();
            s->texts << box->text();
            QPointer<QMessageBox> open(box);
            for (Qt::Key k : keys) {
                if (!open || !open->isVisible())
                    break;
                QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : open.data();
                QTest::keyClick(to, k);
                QApplication::processEvents();
            }
            // A key that clicks a button answers a moment later (the click is animated).
            QTimer::singleShot(400, [open, s] {
                if (open && open->isVisible()) {
                    if (s->alive)
                        ADD_FAILURE() << "the keys left the box open: " << open->text().toStdString();
                    QTest::keyClick(open, Qt::Key_Escape);
                }
                next(s);
            });
        });
    }

    Prompter* restore_;
    std::shared_ptr<State> state_;
};

}  // namespace kesta::test
