#pragma once
// The utility menu: one keyboard-driven list of entries by user type and settings switches,
// with the tests of TNMK among them. Enter or an entry's access key chooses it; choosing
// closes the menu and opens the entry's form after its rights rule.
#include "data/Database.h"
#include "platform/forms/VbForm.h"

class QLabel;
class QLineEdit;
class QListWidget;

namespace kesta {

// One entry: its text as listed, and the name the dispatch compares. A test's name is kept
// whole, whatever its access key.
struct MenuEntry {
    QString text;
    QString name;
};

// The entries of the menu for the logged-in user and the settings, tests in T_CODE order.
QList<MenuEntry> utilityMenuEntries(const QList<MenuEntry>& tests, Edition edition = Edition::Barcode);
// The entry an access key selects: the first from the second on whose first character
// equals the key, letter case ignored; -1 when none.
int accessKeyIndex(const QList<MenuEntry>& entries, const QString& key);
// A test's entry: access key, "-" and name.
MenuEntry testEntry(const QString& akey, const QString& testName);

class FRMUT : public VbForm {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRMUT");
    FRMUT();

    QListWidget* List1;
    QLabel* Label1;
    QLineEdit* Text1;

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;

    const QList<MenuEntry>& entries() const { return entries_; }
    // Opens what a chosen name names, after its rights rule (exposed for the tests).
    static void dispatch(const QString& name, bool byAccessKey, Edition edition = Edition::Barcode);

private:
    void List1_KeyPress(int& keyAscii);
    void chooseCurrent();
    // Acts on a chosen entry's name: closes the menu and opens what it names.
    void choose(const QString& name, bool byAccessKey);
    QList<MenuEntry> readTests();

    FormDb db_{DbRole::Data};
    QList<MenuEntry> entries_;
};

}  // namespace kesta
