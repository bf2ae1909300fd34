#pragma once
// The look every window of the desk shares: the Fusion style, with the keyboard focus drawn
// so that a user working with the keys always sees where the next key goes, and a list's
// highlighted entry shown as strongly when the list waits behind the box being typed in.
class QApplication;

namespace kesta {

// Installs the desk's style and palette on the application.
void applyDeskStyle();

}  // namespace kesta
