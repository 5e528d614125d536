#pragma once

// The per-pass figures of the plots as CSV, for a spreadsheet: a header row,
// then one row a pass.

#include <cstdint>
#include <ostream>
#include <vector>

#include "dynamics/measures.h"

// "pass,kinetic_energy,contacts,largest_stick_error,step_ms,received_light,received_by_body"
void WriteFiguresHeader(std::ostream& out);

// One row; numbers in the shortest form that reads back to the same double.
// `received` is the light each body but the world body received, in body
// order (lighting/received_light.h): their sum, then each, one space apart.
void WriteFiguresRow(std::ostream& out, int64_t pass, const PassFigures& figures,
                     double stepMilliseconds, const std::vector<double>& received);
