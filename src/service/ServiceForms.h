#pragma once

class QObject;

namespace kesta {

// Registers the service panel, printer setup, backup, restore and bulk SMS forms.
void registerServiceForms();

// The service settings panel's one way in (no menu opens it): once the login form is gone
// after a successful login (the main screen is shown), the panel opens over the main screen
// and asks the SUADM user for the service access code. Any other user type is told so and
// gets no panel; a cancelled login opens nothing.
void openServicePanelAfterLogin(QObject* login);

}  // namespace kesta
