/*
 * Checks the patient's mobile number and passes it to the SMS client or, inside an address, to the
 * browser. checkedMobile is the one gate for the number: sendReportReady and chatAddress use only
 * what it returns, and openChat goes through chatAddress. The two page buttons take no number and
 * need just a configured address.
 */
#include "reports/save/ReportNotice.h"

#include "billing/SmsNotice.h"
#include "platform/forms/Prompter.h"

namespace kesta::reports {

std::optional<QString> checkedMobile(const QString& mobileBox)
{
    const QString n = mobileBox.trimmed();
    if (n.size() != 10)
        return std::nullopt;
    // Compared with '0' to '9' because QChar::isDigit would also let digits of other scripts
    // through.
    for (QChar c : n)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return n;
}

bool sendReportReady(const QString& mobileBox, const QString& message, QObject* context,
                     std::function<void(const net::SmsResult&)> done)
{
    const auto mobile = checkedMobile(mobileBox);
    if (!mobile) {
        MsgBox(kMobileNotCorrect);
        return false;
    }
    billing::sendBillNotice(*mobile, message, context, std::move(done));
    return true;
}

std::optional<QString> chatAddress(const QString& chatBase, const QString& mobileBox)
{
    const auto mobile = checkedMobile(mobileBox);
    if (!mobile || chatBase.trimmed().isEmpty())
        return std::nullopt;
    return chatBase.trimmed() + QStringLiteral("91") + *mobile;
}

bool openChat(const QString& browserProgram, const net::LinkConfig& links, const QString& mobileBox)
{
    // Checked before the number, because chatAddress returns nothing in both cases and the user
    // could not be told which one it was.
    if (links.whatsAppChat.trimmed().isEmpty()) {
        MsgBox(kNoChatAddress);
        return false;
    }
    const auto address = chatAddress(links.whatsAppChat, mobileBox);
    if (!address) {
        MsgBox(kMobileNotCorrect);
        return false;
    }
    return net::openInBrowser(browserProgram, *address);
}

bool openWebMail(const QString& browserProgram, const net::LinkConfig& links)
{
    return !links.webMail.isEmpty() && net::openInBrowser(browserProgram, links.webMail);
}

bool openMakerPage(const QString& browserProgram, const net::LinkConfig& links)
{
    return !links.makerPage.isEmpty() && net::openInBrowser(browserProgram, links.makerPage);
}

}  // namespace kesta::reports
