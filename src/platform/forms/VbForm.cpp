#include "platform/forms/VbForm.h"

#include "common/Log.h"
#include "platform/forms/FormFit.h"
#include "platform/forms/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace kesta {

VbForm::VbForm(const QString& formName, Kind kind, QWidget* parent)
    : QWidget(parent), name_(formName), kind_(kind), edition_(FormRegistry::instance().edition())
{
    setObjectName(formName);
}

void VbForm::Unload() { FormRegistry::instance().unload(name_); }

QWidget* VbForm::outerWindow()
{
    if (subWindow_)
        return subWindow_;
    if (host_)
        return host_;
    return this;
}

namespace {

// A form whose controls do not fit the screen is shown in this window: the form scrolls inside
// it, and the window passes its title and its closing on to the form.
class FormHost : public QScrollArea {
public:
    explicit FormHost(VbForm* form) : form_(form)
    {
        setObjectName(form->formName() + QStringLiteral("_window"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(false);
        setFocusPolicy(Qt::NoFocus);
        setWindowTitle(form->windowTitle());
        setWindowIcon(form->windowIcon());
        setWidget(form);
        form->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == form_ && e->type() == QEvent::WindowTitleChange)
            setWindowTitle(form_->windowTitle());
        return QScrollArea::eventFilter(o, e);
    }
    void closeEvent(QCloseEvent* e) override
    {
        if (!form_ || form_->isUnloading()) {
            e->accept();
            return;
        }
        // The form decides (Form_QueryUnload); unloading hides this window.
        if (form_->close())
            e->accept();
        else
            e->ignore();
    }

private:
    QPointer<VbForm> form_;
};

// The window frame's margins; before a window is shown its frame is not known, so a usual
// title bar and border are assumed.
QMargins frameOf(const QWidget* win)
{
    if (win->isVisible() && win->testAttribute(Qt::WA_Mapped)) {
        const QRect f = win->frameGeometry(), g = win->geometry();
        return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    }
    return QMargins(8, 31, 8, 8);
}

}  // namespace

QSize VbForm::contentExtent() const
{
    if (layout())
        return minimumSizeHint().expandedTo(QSize(0, 0));
    const QRect r = childrenRect();
    if (r.isEmpty())
        return QSize(0, 0);
    constexpr int margin = 8;
    return QSize(r.right() + 1 + margin, r.bottom() + 1 + margin);
}

void VbForm::hostWhenTooLarge()
{
    if (kind_ != Kind::TopLevel || host_ || subWindow_ || !isWindow() || isVisible())
        return;
    const QRect room = roomOnScreen(this);
    const QSize need = contentExtent().grownBy(frameOf(this));
    if (need.width() <= room.width() && need.height() <= room.height())
        return;
    const QSize own = size();
    host_ = new FormHost(this);
    resize(own.expandedTo(contentExtent()));
}

void VbForm::placeTopLevel()
{
    QWidget* win = outerWindow();
    const QRect room = roomOnScreen(win);
    const QMargins m = frameOf(win);
    const QSize most = room.size().shrunkBy(m);
    if (host_) {
        // The window shows as much of the form as the screen has room for; the rest scrolls.
        QSize client = size();
        if (client.width() > most.width())
            client.rheight() += host_->horizontalScrollBar()->sizeHint().height();
        if (client.height() > most.height())
            client.rwidth() += host_->verticalScrollBar()->sizeHint().width();
        win->resize(client.boundedTo(most));
    } else {
        win->resize(win->size().boundedTo(most));
    }
    const QSize frame = win->size().grownBy(m);
    QPoint at = place_ ? room.topLeft() + *place_
                       : room.topLeft() + QPoint((room.width() - frame.width()) / 2, (room.height() - frame.height()) / 2);
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - frame.width())));
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - frame.height())));
    win->move(at);  // a window's position is that of its frame
}

void VbForm::fitWindow()
{
    if (subWindow_) {
        // An MDI child keeps its size where the frame's area has room; a larger one is cut
        // down to the area (never below its controls), and the area scrolls to the rest.
        QMdiArea* area = subWindow_->mdiArea();
        if (!area)
            return;
        const QSize frameExtra = subWindow_->size() - size();
        const QSize need = contentExtent() + frameExtra;
        const QSize port = area->viewport()->size();
        QSize s = subWindow_->size().expandedTo(need);
        s = QSize(std::min(s.width(), std::max(port.width(), need.width())),
                  std::min(s.height(), std::max(port.height(), need.height())));
        subWindow_->resize(s);
        // A child that fits the area lies wholly inside it; a larger one starts at its corner.
        QPoint at = subWindow_->pos();
        at.setX(std::clamp(at.x(), 0, std::max(0, port.width() - s.width())));
        at.setY(std::clamp(at.y(), 0, std::max(0, port.height() - s.height())));
        subWindow_->move(at);
        return;
    }
    if (kind_ == Kind::TopLevel && (isWindow() || host_))
        placeTopLevel();
}

void VbForm::setFormGeometry(int left, int top, int width, int height)
{
    if (subWindow_) {
        subWindow_->setGeometry(tw(left), tw(top), tw(width), tw(height));
        fitWindow();
        return;
    }
    if (!isWindow() && !host_) {
        setGeometry(tw(left), tw(top), tw(width), tw(height));
        return;
    }
    // The size given is the window's with its frame; the form gets what is inside the frame,
    // and never less than its controls need.
    const QMargins m = frameOf(outerWindow());
    const QSize client = QSize(tw(width), tw(height)).shrunkBy(m).expandedTo(contentExtent());
    resize(client);
    if (host_)
        host_->resize(client);
    // The corner of the screen is where a form lands that asks for no place of its own.
    if (left <= 100 && top <= 100)
        place_.reset();
    else
        place_ = QPoint(tw(left), tw(top));
    placeTopLevel();
}

void VbForm::setFormPosition(int left, int top)
{
    if (subWindow_ || (!isWindow() && !host_)) {
        outerWindow()->move(tw(left), tw(top));
        return;
    }
    if (left <= 100 && top <= 100)
        place_.reset();
    else
        place_ = QPoint(tw(left), tw(top));
    placeTopLevel();
}

// Activate fires when a form becomes the active form of the program; a message box or
// another program taking the activation and giving it back is no change of form.
static QPointer<VbForm> g_activeTopLevel;
static QPointer<VbForm> g_activeChild;

bool VbForm::event(QEvent* e)
{
    // A form that is hidden is no longer the active one: showing it again activates it anew.
    if (e->type() == QEvent::Hide) {
        if (g_activeTopLevel == this)
            g_activeTopLevel = nullptr;
        if (g_activeChild == this)
            g_activeChild = nullptr;
    }
    // A form in a scrolling window hears of the window's activation through the window.
    if (e->type() == QEvent::WindowActivate && kind_ == Kind::TopLevel && !unloading_
        && (isWindow() || host_) && g_activeTopLevel != this) {
        g_activeTopLevel = this;
        Form_Activate();
    }
    return QWidget::event(e);
}

void VbForm::closeEvent(QCloseEvent* e)
{
    if (unloading_) {
        e->accept();
        return;
    }
    if (!Form_QueryUnload()) {
        e->ignore();
        return;
    }
    e->accept();
    FormRegistry::instance().unload(name_);
}

// ---- keys of every form ---------------------------------------------------------------

namespace {

VbForm* innermostForm(QObject* o)
{
    for (auto* w = qobject_cast<QWidget*>(o); w; w = w->parentWidget())
        if (auto* f = qobject_cast<VbForm*>(w))
            return f;
    return nullptr;
}

// Keys that mean the same on every form, whatever its own handlers do.
//
// Enter on a focused push button presses it. The button takes Enter last, after the form's
// handlers and key tables: a button given another Enter keeps it.
//
// Alt+F4 closes the form the keyboard is in, asking first as its QUIT does. Left to the
// system, it closes the frame's window when the form is a child of the frame, and with it the
// program.
class DeskKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Polish) {
            if (auto* b = qobject_cast<QPushButton*>(o); b && innermostForm(b))
                b->setAutoDefault(true);
            return false;
        }
        if (e->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_F4 || (k->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier)
            return false;
        VbForm* f = innermostForm(o);
        // A message box or a list popped up over the form closes as the system closes it.
        if (!f || f->isUnloading() || static_cast<QWidget*>(o)->window() != f->window())
            return false;
        if (QWidget* w = f->windowAltF4Closes())
            w->close();
        return true;
    }
};

void installDeskKeys()
{
    static QPointer<DeskKeys> keys;
    if (!keys && qApp)
        qApp->installEventFilter(keys = new DeskKeys(qApp));
}

}  // namespace

// ---- registry -------------------------------------------------------------------------

FormRegistry& FormRegistry::instance()
{
    static FormRegistry r;
    return r;
}

void FormRegistry::add(const QString& name, Factory factory)
{
    add(name, Edition::Sms, factory);
    add(name, Edition::Barcode, std::move(factory));
}

void FormRegistry::add(const QString& name, Edition edition, Factory factory)
{
    // A form kept from the factory replaced would not be the one this factory builds.
    endKept(name);
    factories_[editionIndex(edition)].insert(name, std::move(factory));
}

void FormRegistry::remove(const QString& name)
{
    unload(name);
    endKept(name);
    for (auto& f : factories_)
        f.remove(name);
}

VbForm* FormRegistry::takeKept(const QString& name)
{
    QPointer<VbForm> f = kept_.take(name);
    if (!f)
        return nullptr;
    if (f->edition() != edition_) {
        f->outerWindow()->deleteLater();
        return nullptr;
    }
    f->unloading_ = false;
    return f;
}

void FormRegistry::prepare(const QString& name)
{
    if (shuttingDown_ || isLoaded(name) || kept_.value(name))
        return;
    const auto it = factories().constFind(name);
    if (it == factories().constEnd())
        return;
    VbForm* f = it.value()();
    if (!f->keepsControls() || f->kind() != VbForm::Kind::TopLevel) {
        delete f;
        return;
    }
    // Not loaded: no Form_Load has run on it, and it hears no activation until it is.
    f->unloading_ = true;
    kept_.insert(name, f);
}

void FormRegistry::endKept(const QString& name)
{
    if (QPointer<VbForm> f = kept_.take(name))
        f->outerWindow()->deleteLater();
}

bool FormRegistry::isRegistered(const QString& name) const { return factories().contains(name); }

QStringList FormRegistry::registeredForms() const
{
    QStringList names = factories().keys();
    names.sort();
    return names;
}

bool FormRegistry::isLoaded(const QString& name) const
{
    const auto it = forms_.constFind(name);
    return it != forms_.constEnd() && !it.value().isNull();
}

VbForm* FormRegistry::form(const QString& name) const
{
    const auto it = forms_.constFind(name);
    return it == forms_.constEnd() ? nullptr : it.value().data();
}

QStringList FormRegistry::loadedForms() const
{
    QStringList names;
    for (auto it = forms_.cbegin(); it != forms_.cend(); ++it)
        if (!it.value().isNull())
            names << it.key();
    return names;
}

VbForm* FormRegistry::load(const QString& name)
{
    if (VbForm* f = form(name))
        return f;
    if (shuttingDown_)
        return nullptr;
    installDeskKeys();
    const auto it = factories().constFind(name);
    if (it == factories().constEnd()) {
        logWarning(QStringLiteral("forms: %1 is not a form of this program").arg(name));
        endKept(name);
        return nullptr;
    }
    VbForm* f = takeKept(name);
    if (f) {
        forms_.insert(name, f);
        f->takeUpAgain();
    } else {
        f = it.value()();
        forms_.insert(name, f);
        if (f->kind() == VbForm::Kind::MdiChild)
            placeInFrame(f);
    }
    f->Form_Load();
    // Form_Load may unload the form again.
    return form(name);
}

void FormRegistry::placeInFrame(VbForm* f)
{
    QMdiArea* area = mdiProvider_ ? mdiProvider_() : nullptr;
    if (!area)
        return;
    QMdiSubWindow* sub = area->addSubWindow(f);
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    f->subWindow_ = sub;
    QObject::connect(area, &QMdiArea::subWindowActivated, f, [f, sub](QMdiSubWindow* w) {
        if (w == sub && !f->isUnloading() && g_activeChild != f) {
            g_activeChild = f;
            f->Form_Activate();
        }
    });
}

VbForm* FormRegistry::show(const QString& name)
{
    VbForm* f = load(name);
    if (!f)
        return nullptr;
    followFocusInScrolledViews();
    f->hostWhenTooLarge();
    QWidget* outer = f->outerWindow();
    const bool wasVisible = outer->isVisible();
    if (!wasVisible && !f->subWindow_ && (f->isWindow() || f->host_))
        f->placeTopLevel();
    outer->show();
    if (!wasVisible) {
        f->fitWindow();
        fitCaptions(f);
    }
    if (f->subWindow_) {
        f->show();
        if (auto* area = f->subWindow_->mdiArea()) {
            if (area->activeSubWindow() == f->subWindow_ && !wasVisible) {
                g_activeChild = f;
                f->Form_Activate();
            } else
                area->setActiveSubWindow(f->subWindow_);
        }
        // A form shown in the frame as the window that had the keys closes (a bill screen
        // left for the main screen) takes them: with no window active, no control shows the
        // focus. A window still active in front keeps them.
        QWidget* frameWindow = f->subWindow_->window();
        const QWidget* active = QApplication::activeWindow();
        if (frameWindow && active != frameWindow && (!active || !active->isVisible()))
            frameWindow->activateWindow();
    } else {
        outer->raise();
        outer->activateWindow();
    }
    return form(name);
}

void FormRegistry::unload(const QString& name)
{
    const auto it = forms_.find(name);
    if (it == forms_.end())
        return;
    QPointer<VbForm> f = it.value();
    forms_.erase(it);
    if (!f)
        return;
    f->unloading_ = true;
    f->Form_Unload();
    if (!f)
        return;
    QWidget* outer = f->outerWindow();
    outer->hide();
    // A top-level form that keeps its controls waits hidden for its next load.
    if (f->keepsControls() && f->kind() == VbForm::Kind::TopLevel && !shuttingDown_ && factories().contains(name)) {
        endKept(name);
        kept_.insert(name, f);
    } else {
        outer->deleteLater();
    }
    // A form's QUIT unloads it and then shows the next form: whether the program ends is
    // decided after that, never from the moment between the two.
    if (quitWhenNoWindow_)
        QMetaObject::invokeMethod(qApp, [this] { quitIfNoFormShown(); }, Qt::QueuedConnection);
}

bool FormRegistry::anyFormShown() const
{
    for (const QString& n : loadedForms())
        if (VbForm* other = form(n); other && !other->isUnloading() && other->outerWindow()->isVisible())
            return true;
    return false;
}

void FormRegistry::quitIfNoFormShown()
{
    if (!quitWhenNoWindow_ || anyFormShown())
        return;
    if (quit_)
        quit_();
    else
        QCoreApplication::quit();
}

void FormRegistry::unloadAll()
{
    // Forms that show another form when they close must not load new ones now.
    shuttingDown_ = true;
    // Children first, so that a frame's unload finds no child to close.
    for (int pass = 0; pass < 2; ++pass) {
        const QStringList names = loadedForms();
        for (const QString& n : names) {
            VbForm* f = form(n);
            if (f && (pass == 1 || f->kind() == VbForm::Kind::MdiChild))
                unload(n);
        }
    }
    forms_.clear();
    for (const QString& n : kept_.keys())
        endKept(n);
    shuttingDown_ = false;
}

}  // namespace kesta
