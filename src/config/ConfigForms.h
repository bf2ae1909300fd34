#pragma once

namespace kesta {

// Registers the configuration editor and the data clearing form.
void registerConfigForms();

}  // namespace kesta
