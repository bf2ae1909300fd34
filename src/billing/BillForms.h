#pragma once
namespace kesta {
// Registers the bill forms (the new-bill form, the add-doctor dialog) with the form registry.
void registerBillForms();
}  // namespace kesta
