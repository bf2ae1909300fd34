#pragma once
// The look-up popup "SEARCH": a master form names itself in FIND_CALLER and shows the popup,
// which lists the names of that master's table; selecting a name hands the row to the
// opener (WK_S1 code, WK_S2 name), calls the opener's FILLFIELDS and hides the popup.
#include "data/Database.h"
#include "platform/forms/VbForm.h"

#include <QFrame>
#include <QList>

class QLabel;
class QLineEdit;
class QListWidget;

namespace kesta {

// A master form that the popup fills after a pick.
class FindTarget {
public:
    virtual ~FindTarget() = default;
    virtual void FILLFIELDS() = 0;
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
    };
    void closeList();

    FormDb db_{DbRole::Data};
    bool findOpen_ = false;
    QList<Row> rows_;
    // Whether the activation ran since the popup was last shown: a popup hidden by a pick and
    // shown again must read its table again even when no other form was active in between.
    bool activatedSinceShown_ = false;
};

}  // namespace kesta
