#pragma once
// User types are given outside the desk's own forms: the first start on a database without
// users asks for the first user; the command line gives further typed users (UserSetup.h).
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

namespace kesta {

// Checks a new user's name, password and type; empty when they may be stored, otherwise
// the reason to show.
QString checkNewUser(const QString& name, const QString& password, const QString& confirm,
                     const QString& type);

// Adds the first user of a database without users; a database that has users already is
// refused (its users are added in the user master, by a logged-in administrator).
bool addFirstUser(const QString& name, const QString& password, const QString& type, QString* error);

class FirstUserDialog : public QDialog {
    Q_OBJECT
public:
    FirstUserDialog();
    QLineEdit* name;
    QLineEdit* password;
    QLineEdit* confirm;
    QComboBox* type;
    QLabel* message;
    // Stores the user in the program-folder database; false keeps the dialog open.
    bool store();

protected:
    void accept() override;
};

}  // namespace kesta
