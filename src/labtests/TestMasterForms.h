#pragma once
namespace kesta {
// Registers the test master's forms with the form registry.
void registerTestMasterForms();
}  // namespace kesta
