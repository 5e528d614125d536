/*
 * Writes the per-pass figures as CSV: a header naming seven columns, and rows with the same fields
 * in the same order. Numbers are written by ShortestNumberText.
 */
#include "session/figures_csv.h"

#include "session/number_text.h"

namespace {

void WriteNumber(std::ostream& out, double value) {
    out << ShortestNumberText(value);
}

}  // namespace

void WriteFiguresHeader(std::ostream& out) {
    out << "pass,kinetic_energy,contacts,largest_stick_error,step_ms,received_light,"
           "received_by_body\n";
}

void WriteFiguresRow(std::ostream& out, int64_t pass, const PassFigures& figures,
                     double stepMilliseconds, const std::vector<double>& received) {
    out << pass << ',';
    WriteNumber(out, figures.kineticEnergy);
    out << ',' << figures.contacts << ',';
    WriteNumber(out, figures.largestStickError);
    out << ',';
    WriteNumber(out, stepMilliseconds);
    // With received {0.5, 1.5}, the total column holds 2 and the last field holds both values
    // separated by a space, so it stays one CSV field. An empty list gives a total of 0 and an
    // empty last field.
    double total = 0;
    for (double light : received) {
        total += light;
    }
    out << ',';
    WriteNumber(out, total);
    out << ',';
    const char* space = "";
    for (double light : received) {
        out << space;
        WriteNumber(out, light);
        space = " ";
    }
    out << '\n';
}
