// Compiled with -m32 by the test of the same name: AEffect.h's layout asserts
// then check the offsets a 32-bit host relies on.
#include "platform/vst2/AEffect.h"

static_assert(sizeof(void*) == 4, "this translation unit must be compiled for 32 bits");
static_assert(sizeof(AEffect) == 144, "AEffect size (32-bit)");
static_assert(sizeof(VstIntPtr) == 4, "intptr is pointer-sized");
