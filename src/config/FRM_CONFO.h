#pragma once
// The configuration editor: one box per setting of the settings row, built from the field
// table (config/ConfigFields.h). Enter walks a fixed chain of boxes to the UPDATE button, the
// box being edited turns red, and Esc asks whether to leave.
#include "config/ConfigFields.h"
#include "data/Database.h"
#include "platform/forms/VbForm.h"

#include <QHash>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kesta {

class FRM_CONFO : public VbForm {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRM_CONFO");
    FRM_CONFO();

    QPushButton* Command7;  // UPDATE
    QGroupBox* FrameLogo1;
    QGroupBox* FrameLogo2;

    // A box of the field table by its name (nullptr for a name the table lacks).
    QLineEdit* box(const QString& name) const { return boxes_.value(name); }
    QStringList boxNames() const;

    void Form_Load() override;
    void Form_Activate() override;
    // The window's X and Alt+F4 ask first when a value was typed and not saved.
    bool Form_QueryUnload() override;
    void Form_Unload() override;

    void Command7_Click();
    void ES_CALL2();
    void connect();

private:
    void keyPress(const QString& boxName, int& k);
    // What the boxes held when they were last loaded or saved.
    QHash<QString, QString> boxTexts() const;
    bool unsaved() const;

    QList<config::Field> fields_;
    QHash<QString, QLineEdit*> boxes_;
    FormDb db_{DbRole::ProgramFolder};
    bool allowed_ = false;
    QHash<QString, QString> kept_;
};

}  // namespace kesta
