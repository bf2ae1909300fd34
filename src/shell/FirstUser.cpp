#include "shell/FirstUser.h"

#include "common/Vb.h"
#include "data/Database.h"
#include "data/Passwords.h"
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
    if (Trim(name).isEmpty())
        return QStringLiteral("USER NAME shound not be empty");
    // The login reads a password without its outer blanks: blanks alone are no password.
    if (Trim(password).isEmpty())
        return QStringLiteral("PASSWORD is NOT mentioned");
    if (password != confirm)
        return QStringLiteral("CHANGE PASSWORD AND CONFIRMED PASSWORD NOT MATCHING PLEASE CORRECT IT");
    if (type != users::SUADM && type != users::SADM && type != users::ADM)
        return QStringLiteral("USER TYPE must be SUADM, SADM or ADM");
    return {};
}

bool addFirstUser(const QString& name, const QString& password, const QString& type, QString* error)
{
    // Hashed as the login compares it (without outer blanks), before the write starts: the
    // hash takes a while, and the other desks wait for the write lock meanwhile.
    const QString hash = makePasswordHash(Trim(password));
    if (hash.isEmpty()) {
        if (error)
            *error = QStringLiteral(": the password could not be hashed");
        return false;
    }
    QSqlDatabase d = db::connectionFor(db::programFolderFile());
    // Who may add users once there are any is the user master's to check, after a login.
    // Whether there are any is asked inside the write, so that two first starts at once add
    // one first user, and a neighbour's save is waited for instead of failing the insert.
    Transaction tx(d, Transaction::Mode::Write);
    if (!tx.ok()) {
        if (error)
            *error = QStringLiteral(": ") + tx.failure(QStringLiteral("the database cannot be written"));
        return false;
    }
    QString why;
    QSqlQuery q = db::exec(d, QStringLiteral("SELECT COUNT(*) FROM USM"), {}, &why);
    if (!q.next()) {
        if (error)
            *error = QStringLiteral(": ") + why;
        return false;
    }
    const bool hasUsers = q.value(0).toInt() > 0;
    q.finish();
    if (hasUsers) {
        if (error)
            *error = QStringLiteral(": this database already has users. A user is added here only to a database "
                                    "without users; add users in the user master after logging in as an "
                                    "administrator.");
        return false;
    }
    if (!users::addFirst(d, name, hash, type, &why) || !tx.commit(&why)) {
        if (error)
            *error = QStringLiteral(": ") + why;
        return false;
    }
    return true;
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
    type->addItems({users::SADM, users::SUADM, users::ADM});
    message = new QLabel(this);
    message->setStyleSheet(QStringLiteral("color: #b00000"));
    form->addRow(QStringLiteral("USER NAME"), name);
    form->addRow(QStringLiteral("PASSWORD"), password);
    form->addRow(QStringLiteral("CONFIRM PASSWORD"), confirm);
    form->addRow(QStringLiteral("USER TYPE"), type);
    form->addRow(message);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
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
