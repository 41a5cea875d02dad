// The text of math/Tables.h, computed with GNU MPFR.
#pragma once

#include <string>

std::string mathTablesText();
