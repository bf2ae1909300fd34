/*
 * Checks and stores the first user of a database, for the dialog and for callers without one. OK
 * leads to accept, which calls store; store checks the fields, then writes the user, and the
 * dialog closes after both succeed. A failure comes back as text and is shown in the message
 * label.
 */
#include "shell/FirstUser.h"

#include "common/Vb.h"
#include "data/Database.h"
#include "data/Users.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace kesta {

QString checkNewUser(const QString& name, const QString& password, const QString& confirm,
                     const QString& type)
{
    // The checks stop at the first reason found, in the order name, password, confirmation, type.
    if (const QString bad = users::nameRefusal(name); !bad.isEmpty())
        return bad;
    // The login reads a password without its outer blanks: blanks alone are no password.
    if (Trim(password).isEmpty())
        return QStringLiteral("PASSWORD is NOT mentioned");
    // Compared as typed: "abc " and "abc" do not match, although their trimmed forms do.
    if (password != confirm)
        return QStringLiteral("CHANGE PASSWORD AND CONFIRMED PASSWORD NOT MATCHING PLEASE CORRECT IT");
    if (!users::hasRights(type))
        return QStringLiteral("USER TYPE must be SUADM, SADM or ADM");
    return {};
}

bool addFirstUser(const QString& name, const QString& password, const QString& type, QString* error)
{
    QString why;
    // The condition that no user exists goes along with the write instead of being tested here
    // beforehand.
    if (users::addInItsOwnWrite(db::connectionFor(db::programFolderFile()), name, password, type,
                                users::Adding::FirstUserOnly, &why))
        return true;
    // The leading ": " lets callers put "ERROR" directly before the text. A null error pointer is
    // allowed.
    if (error)
        *error = QStringLiteral(": ") + why;
    return false;
}

FirstUserDialog::FirstUserDialog()
{
    setWindowTitle(QStringLiteral("FIRST USER"));
    auto* form = new QFormLayout(this);
    form->addRow(new QLabel(QStringLiteral("This database has no user yet. Enter the first user.")));
    name = new QLineEdit(this);
    password = new QLineEdit(this);
    password->setEchoMode(QLineEdit::Password);
    confirm = new QLineEdit(this);
    confirm->setEchoMode(QLineEdit::Password);
    type = new QComboBox(this);
    // The first item of an empty combo box becomes current, so SADM is preselected.
    type->addItems({users::SADM, users::SUADM, users::ADM});
    message = new QLabel(this);
    message->setStyleSheet(QStringLiteral("color: #b00000"));
    form->addRow(QStringLiteral("USER NAME"), name);
    form->addRow(QStringLiteral("PASSWORD"), password);
    form->addRow(QStringLiteral("CONFIRM PASSWORD"), confirm);
    form->addRow(QStringLiteral("USER TYPE"), type);
    form->addRow(message);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // accept is virtual, so this reaches the override below and not the plain closing.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

bool FirstUserDialog::store()
{
    const QString why = checkNewUser(name->text(), password->text(), confirm->text(), type->currentText());
    if (!why.isEmpty()) {
        message->setText(why);
        return false;
    }
    QString error;
    // The name is stored trimmed, " ANN " as "ANN"; the password is handed on as typed.
    if (!addFirstUser(Trim(name->text()), password->text(), type->currentText(), &error)) {
        message->setText(QStringLiteral("ERROR") + error);
        return false;
    }
    return true;
}

void FirstUserDialog::accept()
{
    if (store())
        QDialog::accept();
}

}  // namespace kesta
