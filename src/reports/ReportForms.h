#pragma once
namespace kesta {
// Registers the report desk's forms with the form registry.
void registerReportForms();
}  // namespace kesta
