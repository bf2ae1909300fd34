#include "platform/forms/VbForm.h"

#include "common/Log.h"
#include "platform/forms/Twips.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace kesta {

VbForm::VbForm(const QString& formName, Kind kind, QWidget* parent)
    : QWidget(parent), name_(formName), kind_(kind)
{
    setObjectName(formName);
}

void VbForm::Unload() { FormRegistry::instance().unload(name_); }

QWidget* VbForm::outerWindow()
{
    if (subWindow_)
        return subWindow_;
    return this;
}

void VbForm::setFormGeometry(int left, int top, int width, int height)
{
    outerWindow()->setGeometry(tw(left), tw(top), tw(width), tw(height));
}

void VbForm::setFormPosition(int left, int top) { outerWindow()->move(tw(left), tw(top)); }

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
    if (e->type() == QEvent::WindowActivate && kind_ == Kind::TopLevel && !unloading_
        && isWindow() && g_activeTopLevel != this) {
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

// ---- registry -------------------------------------------------------------------------

FormRegistry& FormRegistry::instance()
{
    static FormRegistry r;
    return r;
}

void FormRegistry::add(const QString& name, Factory factory) { factories_.insert(name, std::move(factory)); }

void FormRegistry::remove(const QString& name)
{
    unload(name);
    factories_.remove(name);
}

bool FormRegistry::isRegistered(const QString& name) const { return factories_.contains(name); }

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
    const auto it = factories_.constFind(name);
    if (it == factories_.constEnd()) {
        logWarning(QStringLiteral("forms: %1 is not a form of this program").arg(name));
        return nullptr;
    }
    VbForm* f = it.value()();
    forms_.insert(name, f);
    if (f->kind() == VbForm::Kind::MdiChild)
        placeInFrame(f);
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
    QWidget* outer = f->outerWindow();
    const bool wasVisible = outer->isVisible();
    outer->show();
    if (f->subWindow_) {
        f->show();
        if (auto* area = f->subWindow_->mdiArea()) {
            if (area->activeSubWindow() == f->subWindow_ && !wasVisible) {
                g_activeChild = f;
                f->Form_Activate();
            } else
                area->setActiveSubWindow(f->subWindow_);
        }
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
    outer->deleteLater();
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
    shuttingDown_ = false;
}

}  // namespace kesta
