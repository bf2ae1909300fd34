#pragma once
namespace kesta {
// Registers the masters' forms with the form registry.
void registerMasterForms();
}  // namespace kesta
