#include "platform/forms/Prompter.h"

#include <QApplication>
#include <QMessageBox>

namespace kesta {

namespace {

QMessageBox::Icon toBoxIcon(Prompter::Icon icon)
{
    switch (icon) {
    case Prompter::Icon::Information: return QMessageBox::Information;
    case Prompter::Icon::Question: return QMessageBox::Question;
    case Prompter::Icon::Exclamation: return QMessageBox::Warning;
    case Prompter::Icon::Critical: return QMessageBox::Critical;
    case Prompter::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

class BoxPrompter : public Prompter {
public:
    void info(const QString& text, Icon icon) override
    {
        QMessageBox box(toBoxIcon(icon), QApplication::applicationDisplayName(), text,
                        QMessageBox::Ok, QApplication::activeWindow());
        box.exec();
    }
    bool askYesNo(const QString& text, Icon icon) override
    {
        QMessageBox box(toBoxIcon(icon), QApplication::applicationDisplayName(), text,
                        QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
        return box.exec() == QMessageBox::Yes;
    }
    bool askYesNoDefaultNo(const QString& text, Icon icon) override
    {
        QMessageBox box(toBoxIcon(icon), QApplication::applicationDisplayName(), text,
                        QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }
};

BoxPrompter g_boxes;
Prompter* g_current = nullptr;

}  // namespace

Prompter& Prompter::instance() { return g_current ? *g_current : g_boxes; }
void Prompter::install(Prompter* p) { g_current = p; }

}  // namespace kesta
