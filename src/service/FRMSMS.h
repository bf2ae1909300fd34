#pragma once
// Bulk SMS: one text to the ticked mobile numbers of past bills, sent through the shared
// gateway client a batch at a time, each reply shown, with progress and a cancel.
#include "platform/forms/VbForm.h"
#include "platform/net/SmsGateway.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace kesta {

namespace service {
class BulkSender;
struct BulkOutcome;
}

class FRMSMS : public VbForm {
    Q_OBJECT
public:
    FRMSMS();
    void Form_Load() override;
    void Form_Activate() override;
    bool Form_QueryUnload() override;

    // The gateway to send through (kesta.ini unless a test gives one) and the batch size.
    static void setGatewayForTests(std::optional<net::SmsGatewayConfig> config, int batchSize = 0);

    QLineEdit* TXTF;
    QLineEdit* TXTTO;
    QLineEdit* TXT_MSG;
    QPushButton* Command3;  // CLEAR MESSAGE BOX
    QPushButton* Command1;  // SEND
    QLineEdit* TXT_FNT;
    QListWidget* FN_LIST;
    QListWidget* List1;     // the recipients, ticked to send
    QPushButton* Command4;  // SELECT ALL
    QProgressBar* Progress;
    QPushButton* CmdCancel;
    QListWidget* Replies;   // one line per gateway reply

    void TXT_FNT_KeyPress(int& k);
    void FN_LIST_KeyPress(int& k);
    void Command1_Click();
    void Command3_Click();
    void Command4_Click();
    bool sending() const;

private:
    void finish(const service::BulkOutcome& o);
    service::BulkSender* sender_ = nullptr;
};

}  // namespace kesta
