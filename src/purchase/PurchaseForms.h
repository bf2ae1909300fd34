#pragma once

namespace kesta {

// Registers the purchase entry and formulation forms by name.
void registerPurchaseForms();

}  // namespace kesta
