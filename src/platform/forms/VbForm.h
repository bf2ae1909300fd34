#pragma once
// A form of the desk: one class per form, named as the form, holding its controls as
// members and its handlers as methods. The registry below holds the single instance of
// each form: showing a form that is not loaded loads it (Form_Load runs), unloading it
// ends the instance (the next show runs Form_Load again).
//
// One name, one form per edition: a form is registered under its name (src/common/FormNames.h)
// either for both editions or as a variant for one edition, and the registry builds the
// variant of the edition it runs for. Each form knows that edition as edition(), from its
// constructor on, and is the one place a form's code asks for it.
#include "common/Edition.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QMdiArea;
class QMdiSubWindow;
class QScrollArea;

class QKeyEvent;

namespace kesta {

class VbForm : public QWidget {
    Q_OBJECT
public:
    enum class Kind { TopLevel, MdiChild };
    VbForm(const QString& formName, Kind kind, QWidget* parent = nullptr);

    QString formName() const { return name_; }
    Kind kind() const { return kind_; }
    // The edition this form runs for: the registry's when the form was built.
    Edition edition() const { return edition_; }

    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    // Return false to refuse closing the window.
    virtual bool Form_QueryUnload() { return true; }
    virtual void Form_Unload() {}
    // A key pressed in one of the form's controls, before the control's own handlers see it.
    // A form whose keys are laid down as data does here what its table says for the control
    // and returns true; the key then goes no further (its release neither).
    virtual bool takesKey(QWidget* control, const QKeyEvent* e)
    {
        Q_UNUSED(control);
        Q_UNUSED(e);
        return false;
    }

    // A form whose controls cost much of its opening may keep them when it is unloaded: the
    // registry then hides the window rather than ending it, and the next load of the form
    // runs takeUpAgain and Form_Load on it in place of the constructor and Form_Load. The
    // form is then to be as its constructor left it, whatever the earlier opening did.
    virtual bool keepsControls() const { return false; }
    virtual void takeUpAgain() {}

    // The window Alt+F4 closes while the keyboard is in this form: the form's own.
    virtual QWidget* windowAltF4Closes() { return outerWindow(); }

    // Unloads this form through the registry.
    void Unload();
    bool isUnloading() const { return unloading_; }

    // Position and size of the form's window, frame included, in twips. The window is kept
    // on the screen (in the frame's area for an MDI child) and never smaller than its controls;
    // a top-level form placed at the screen's corner is centred.
    void setFormGeometry(int left, int top, int width, int height);
    void setFormPosition(int left, int top);
    // The window the form is shown in: the form itself, its MDI sub-window, or the scrolled
    // window that holds a form too large for the screen.
    QWidget* outerWindow();
    // The size the form's controls need: their extent with a small margin right and below.
    QSize contentExtent() const;
    // Sizes and places the window so that it fits the room it is shown in.
    void fitWindow();

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    friend class FormRegistry;
    QString name_;
    Kind kind_;
    Edition edition_;
    bool unloading_ = false;
    QPointer<QMdiSubWindow> subWindow_;
    QPointer<QScrollArea> host_;
    // Position asked for in setFormGeometry (pixels; none: centred).
    std::optional<QPoint> place_;
    void hostWhenTooLarge();
    void placeTopLevel();
};

class FormRegistry {
public:
    using Factory = std::function<VbForm*()>;
    static FormRegistry& instance();

    // The form of this name for both editions.
    void add(const QString& name, Factory factory);
    // The form of this name for one edition only: its variant there. Registering again for
    // an edition replaces what that edition had under the name.
    void add(const QString& name, Edition edition, Factory factory);
    // Takes a form out of the program, in both editions (it is unloaded first).
    void remove(const QString& name);
    // Whether the running edition has a form of this name.
    bool isRegistered(const QString& name) const;
    // The running edition's forms.
    QStringList registeredForms() const;

    // The edition the program runs (set by main(), by a test's fixture): load builds that
    // edition's variant of a form. A form already loaded stays as it was built.
    void setEdition(Edition edition) { edition_ = edition; }
    Edition edition() const { return edition_; }

    // Loads the form when it is not loaded (its constructor and Form_Load run, or takeUpAgain
    // and Form_Load on the controls it kept); nullptr when no such form is built.
    VbForm* load(const QString& name);
    // Builds a form that keeps its controls ahead of its first load, while the desk waits
    // for the user: it waits hidden, as a kept form does, and its first load costs what its
    // next ones do. Nothing when the form is loaded or kept already, or keeps no controls.
    void prepare(const QString& name);
    // Loads when needed and shows the form modeless, raised and active.
    VbForm* show(const QString& name);
    void unload(const QString& name);
    bool isLoaded(const QString& name) const;
    VbForm* form(const QString& name) const;
    template <class T> T* form(const QString& name) const { return qobject_cast<T*>(form(name)); }

    // The frame's MDI area, loading the frame when needed; set by the frame form.
    void setMdiAreaProvider(std::function<QMdiArea*()> provider) { mdiProvider_ = std::move(provider); }
    // Unloads every loaded form and ends the ones kept (end of the run, tests).
    void unloadAll();
    QStringList loadedForms() const;
    // The program ends when a form is unloaded and, once the handler that unloaded it has
    // run (it may show the next form), no form is shown any more. Off in tests; quit, when
    // given, stands in for ending the program.
    void setQuitWhenNoWindow(bool on, std::function<void()> quit = {})
    {
        quitWhenNoWindow_ = on;
        quit_ = std::move(quit);
    }

private:
    void placeInFrame(VbForm* f);
    // A form kept for its next load, taken (nullptr: none, or one of another edition, ended).
    VbForm* takeKept(const QString& name);
    void endKept(const QString& name);
    bool anyFormShown() const;
    void quitIfNoFormShown();
    const QHash<QString, Factory>& factories() const { return factories_[editionIndex(edition_)]; }
    static int editionIndex(Edition e) { return e == Edition::Sms ? 1 : 0; }
    std::function<void()> quit_;
    Edition edition_ = Edition::Barcode;
    QHash<QString, Factory> factories_[2];
    QHash<QString, QPointer<VbForm>> forms_;
    // Unloaded forms that kept their controls, hidden, for their next load.
    QHash<QString, QPointer<VbForm>> kept_;
    std::function<QMdiArea*()> mdiProvider_;
    bool quitWhenNoWindow_ = false;
    bool shuttingDown_ = false;
};

inline FormRegistry& Forms() { return FormRegistry::instance(); }

}  // namespace kesta
