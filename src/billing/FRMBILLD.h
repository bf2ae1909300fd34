#pragma once
// The bill-delete screen: the desk gives the bill date and the reference number, Enter in the
// reference box shows that bill on the bill screen, and DELETE, after a question naming the
// bill and the money taken on it, takes it out of the books. The header, the grid and the pick
// lists take their keys as on the other bill screens, but what is typed changes only the
// screen: nothing typed on it is saved, and the deletion acts on the bill a look-up found,
// never on a number typed or left in a box.
#include "billing/ViewedBillScreen.h"

namespace kesta {

class FRMBILLD : public ViewedBillScreen {
    Q_OBJECT
public:
    FRMBILLD();

    void Form_Load() override;

    // "F3 TO ADD" beside the collection centre's caption: F3 there adds a centre.
    QLabel* Label19;

    // The bill the last look-up found (0: none, DELETE is off).
    qint64 loadedBillNo() const { return loaded_.billNo; }

    void TXTRDT_KeyPress(int& k);
    void TXTREF_KeyPress(int& k);
    void txtkot_KeyPress(int& k);
    void txtname_KeyPress(int& k);
    void TXTSAMP_KeyPress(int& k);
    void MF2_KeyPress(int& k);
    void Command6_Click();  // DELETE

private:
    // Finds the bill of the reference number and date in the boxes and shows it.
    void lookUp();
    // Finds the bill of the number typed in the unlocked bill-number box and shows it.
    void lookUpNumber();
    // Shows the bill found and makes it the one DELETE acts on.
    void showFound(const billing::BillDraft& bill, qint64 billNo);
    // Empties the screen and forgets the bill, so DELETE has nothing to act on.
    void forget();

    struct Loaded {
        qint64 billNo = 0;
        QString ref;
        QString date;
        QString name;
    } loaded_;
    // The collection-centre list was opened by Enter in the empty box: the next Enter takes
    // the centre it shows.
    bool centreListOpened_ = false;
    // The centre text as far as it last matched an entry of the list.
    QString centreMatched_;
};

}  // namespace kesta
