#pragma once
// The report desk's notices to the patient: the report-ready SMS through the shared gateway
// client, and the chat, web-mail and maker's-page buttons through the browser launcher. The
// report form's SEND, CMDEXTR, CMDBILL and CMDUT handlers call these.
#include "platform/net/Browser.h"
#include "platform/net/SmsGateway.h"

#include <QString>
#include <functional>
#include <optional>

class QObject;

namespace kesta::reports {

inline const QString kMobileNotCorrect = QStringLiteral("MOBILE NO IS NOT CORRECT");
inline const QString kNoChatAddress = QStringLiteral("THE CHAT ADDRESS IS NOT SET");

// The mobile box's number, blanks around it dropped, when it is ten digits; nothing else
// ever becomes part of an address or a message.
std::optional<QString> checkedMobile(const QString& mobileBox);

// Sends the message box's text to the mobile box's number and tells the user how it went
// (" MESSAGE SEND SUCCESSFULLY", or "ERROR " and the reason). A number that is not ten
// digits is refused with kMobileNotCorrect before anything is sent; false then. Returns at
// once otherwise; done runs after the message box while context lives.
bool sendReportReady(const QString& mobileBox, const QString& message, QObject* context = nullptr,
                     std::function<void(const net::SmsResult&)> done = {});

// The chat address of a number: the click-to-chat address, "91" and the ten digits.
std::optional<QString> chatAddress(const QString& chatBase, const QString& mobileBox);

// The chat button: opens the patient's chat in the browser (D_CROM_FL). A wrong number or a
// missing chat address is told to the user and nothing opens.
bool openChat(const QString& browserProgram, const net::LinkConfig& links, const QString& mobileBox);
// The web-mail and maker's-page buttons: nothing opens when the address is not configured.
bool openWebMail(const QString& browserProgram, const net::LinkConfig& links);
bool openMakerPage(const QString& browserProgram, const net::LinkConfig& links);

}  // namespace kesta::reports
