#pragma once

namespace kesta {

// Registers the stock forms by name: the stock registers and the raw-material master.
void registerStockForms();

}  // namespace kesta
