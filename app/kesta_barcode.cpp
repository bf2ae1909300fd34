#include "common/AppPaths.h"
#include "shell/Application.h"

int main(int argc, char** argv)
{
    // Before anything can write into the program folder.
    kesta::AppPaths::keepNewFilesPrivate();
    return kesta::runApplication(argc, argv, kesta::Edition::Barcode);
}
