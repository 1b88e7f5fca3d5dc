// Valid companion files for the targets that fuzz one file of a set: the copper
// model and a three-atom Cu(100) target, CR LF line ends.
#pragma once

namespace zanth::fuzz {

inline constexpr char CopperModel[] =
    "0 a01 kind\r\n1.0 a01 scale\r\n0 a11 kind\r\n1.0 a11 scale\r\n0 Morse option\r\n"
    "0.34 D\r\n1.36 alpha\r\n2.87 r0\r\n1.2 r1\r\n1.8 r2\r\n0 static lattice\r\n"
    "63.546 mass\r\n\r\n\r\n\r\n3.5 surface binding energy\r\n5.0 termination energy\r\n"
    "0.007 0.014 0.014\r\n";

inline constexpr char CopperTarget[] =
    "0.0 0.0 0.0 29 63.546 Cu(100) surface\r\n"
    "1.805 1.805 0.0 29 63.546\r\n"
    "0.0 1.805 -1.805 29 63.546\r\n";

}  // namespace zanth::fuzz
