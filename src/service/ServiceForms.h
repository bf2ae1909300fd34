#pragma once

namespace kesta {

// Registers the service panel, printer setup, backup, restore and bulk SMS forms.
void registerServiceForms();

}  // namespace kesta
