// The module handle of the Windows module, kept by its DLL entry while the
// module is loaded; the kit's bitmaps, its window class and the version
// read-out find the module's resources through it.
#pragma once

// HINSTANCE of the module; null before the DLL entry ran and after it
// detached, and in a program, whose resources null names as well.
extern void* hInstance;
