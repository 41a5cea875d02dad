// The one definition of the module handle; only the DLL entry writes it.
#include "platform/os/ModuleHandle.h"

void* hInstance = nullptr;
