#pragma once
// The look-up popup "SEARCH": a master form opens it with its caller key (mirrored in
// FIND_CALLER), and the popup lists the names of that master's table; selecting a name hands
// the row back to the form that opened it (mirrored in WK_S1 code, WK_S2 name; the master's
// receiver calls its FILLFIELDS) and hides the popup. The pop-up convention of
// platform/forms/HandBack.h.
#include "data/Database.h"
#include "platform/forms/HandBack.h"
#include "platform/forms/VbForm.h"

#include <QFrame>
#include <QList>
#include <QVariantList>

class QLabel;
class QLineEdit;
class QListWidget;

namespace kesta {

// The row picked in the popup.
struct FoundRow {
    QString code;  // WK_S1
    QString name;  // WK_S2
    // The raw-material master's further values: unit (empty where the row holds none),
    // price, tax and minimum stock (0 where the row holds none), so that every box of the
    // opener shows the picked row and none keeps a figure of an earlier pick. Not set for
    // the other masters.
    QString unit;
    double price = 0, tax = 0, minimum = 0;
};

// A combo box of the simple kind: one text line with its list always shown below it. The
// text line holds the focus; the arrow keys move the selection in the list, and a selection
// made by the user (arrow key or click on an entry) is reported by selectedByUser().
class SimpleCombo : public QFrame {
    Q_OBJECT
public:
    explicit SimpleCombo(QWidget* parent = nullptr);
    QLineEdit* lineEdit() const { return edit_; }
    QListWidget* list() const { return list_; }

    QString text() const;
    void setText(const QString& text);
    // Removes the entries and the text.
    void clear();
    void addItem(const QString& text);
    int count() const;
    QString itemText(int index) const;
    int listIndex() const;

signals:
    void selectedByUser();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void select(int row);
    QLineEdit* edit_;
    QListWidget* list_;
};

class FRMFIND : public VbForm {
    Q_OBJECT
public:
    static inline const QString Name = QStringLiteral("FRMFIND");
    FRMFIND();

    // Loads the popup for the master that opens it with its caller key; the opener sizes,
    // shows and places it. A pick reaches that master's receiver only.
    static FRMFIND* loadFor(QObject* opener, const QString& callerKey, HandBack<FoundRow>::Receiver receiver);

    QLabel* Label3;
    SimpleCombo* CmbFind;
    QLineEdit* TEXTA;  // hidden: the table being listed

    // Opens the popup's own connection to the data file.
    void connect();

    void Form_Activate() override;
    void Form_Unload() override;
    void CmbFind_Click();
    void CmbFind_KeyPress(int& keyAscii);

    // Set while the popup's connection and the rows of its list are open.
    bool findOpen() const { return findOpen_; }

protected:
    bool event(QEvent* e) override;

private:
    struct Row {
        QString code;
        QString name;
        QVariantList more;  // the caller's further columns
    };
    void closeList();
    // The hand-back: the row into the mirrors, the list closed, the opener's receiver, the
    // popup hidden and the opener active again.
    void handBack(const FoundRow& row);

    FormDb db_{DbRole::Data};
    HandBack<FoundRow> handBack_;
    bool findOpen_ = false;
    QList<Row> rows_;
    // Whether the activation ran since the popup was last shown: a popup hidden by a pick and
    // shown again must read its table again even when no other form was active in between.
    bool activatedSinceShown_ = false;
};

}  // namespace kesta
