#pragma once

namespace kesta {

// Registers the register forms by name.
void registerRegisterForms();

}  // namespace kesta
