#pragma once
namespace kesta {
// Registers the forms of the application shell with the form registry.
void registerShellForms();
// Registers every form this program has; each subsystem adds its line in ShellForms.cpp.
void registerAllForms();
}  // namespace kesta
