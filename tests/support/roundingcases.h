#pragma once

#include <vector>

// The vectors of the program's one rounding: half to even on the decimal value a double stands for (its
// 15 significant digits). The rounding routine, the shell's Arrotonda and the report engine's number
// formats are each checked against this one table.
struct RoundingCase {
    double value;
    int decimals;
    double rounded;
};

inline const std::vector<RoundingCase> &roundingCases()
{
    static const std::vector<RoundingCase> cases = {
        {2.675, 2, 2.68},   // binary 2.67499999...: still a tie, to the even 8
        {2.665, 2, 2.66},   // binary 2.66500000...01: still a tie, to the even 6
        {0.125, 2, 0.12},   {0.135, 2, 0.14},     {1.005, 2, 1.0},     {1.0051, 2, 1.01},
        {12.125, 2, 12.12}, {112.125, 2, 112.12}, {12.135, 2, 12.14},  {100.125, 2, 100.12},
        {-2.675, 2, -2.68}, {-0.125, 2, -0.12},   {-0.015, 2, -0.02},  {0.005, 2, 0.0},  {0.015, 2, 0.02},
        {2.5, 0, 2.0},      {3.5, 0, 4.0},        {1234.5, 0, 1234.0}, {1235.5, 0, 1236.0}, {-2.5, 0, -2.0},
        {109.0 / 100 * 50, 0, 54.0},  // 54.50000000000001 in binary: a tie on its decimal value
        {999.995, 2, 1000.0},         // the carry makes a new digit
        {1234567.891, 2, 1234567.89}, {0.1 + 0.2, 2, 0.3}, {1.2345675, 6, 1.234568}, {0.0000004, 6, 0.0},
        {0.0000015, 6, 0.000002},     {999999999.995, 2, 1000000000.0}, {0.0, 2, 0.0},
    };
    return cases;
}
