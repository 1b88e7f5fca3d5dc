// Morse pair form of target-target pairs at long range:
//   V(r)   =  D (exp(−2α(r − r0)) − 2 exp(−α(r − r0)))     minimum −D at r = r0
//   dV/dr  = −2Dα (exp(−2α(r − r0)) − exp(−α(r − r0)))
//   F/r    =  2Dα (E² − E) / r,   E = exp(α(r0 − r))
// D in J, α in 1/m, r and r0 in m; forceFactor is 2Dα in N.
#pragma once

namespace zanth {

double MorseEnergy(double r, double depth, double alpha, double r0);      // J
double MorseDerivative(double r, double depth, double alpha, double r0);  // J/m
double MorseForceOverR(double r, double forceFactor, double alpha, double r0);  // N/m

}  // namespace zanth
