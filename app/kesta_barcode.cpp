#include "shell/Application.h"

int main(int argc, char** argv) { return kesta::runApplication(argc, argv, kesta::Edition::Barcode); }
