// ValueFormatter: the shared base's destructor.
#include "params/ValueFormatter.h"

ValueFormatter::~ValueFormatter() = default;
