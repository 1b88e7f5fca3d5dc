// Every number of the program with a physical or numerical meaning, named as the
// physics names it. SI inside the engine; the conversions below are the ones the
// input files and the report lines use, digit for digit.
#pragma once

#include <cstdint>
#include <numbers>

namespace zanth::constants {

// --- Unit conversions ------------------------------------------------------
inline constexpr double MetresPerAngstrom = 1e-10;
inline constexpr double AngstromsPerMetre = 1e10;
inline constexpr double KilogramsPerAmu = 1.66053e-27;
inline constexpr double JoulesPerEV = 1.602192e-19;            // input conversion of energies
inline constexpr double EVPerJoule = 6.241449214576030838e18;  // 1/1.602192e-19, report lines
inline constexpr double SecondsPerFemtosecond = 1e-15;
inline constexpr double FemtosecondsPerSecond = 1e15;
inline constexpr double PiOfDegrees = 3.141592654;  // degrees × 2 × PiOfDegrees / 360 on input
inline constexpr double TwiceJoulesPerKeV = 3.204384e-16;  // 2 × 1.602192e-16 J per keV
inline constexpr double OutputJoulesPerEV = 1.60219e-19;   // thresholds of the record writers
inline constexpr double OutputJoulesPerHundredEV = 1.60219e-17;
inline constexpr int AngstromsPerMetreExponent = 10;      // 1e10: a shift of the decimal point
inline constexpr int FemtosecondsPerSecondExponent = 15;  // 1e15

// --- Limits ----------------------------------------------------------------
inline constexpr int32_t MaxTargetAtoms = 8190;
inline constexpr int32_t MaxPartnersAllowed = 500;
inline constexpr int32_t MaxPartnerRefreshInterval = 65535;  // steps
inline constexpr std::size_t LogLineLength = 100;
inline constexpr uint16_t MinTargetZ = 1;
inline constexpr uint16_t MaxTargetZ = 100;
inline constexpr double TargetMassTolerance = 0.1;  // amu, atom 1's mass against the model's
// Å. No two atoms of a solid lie closer than about 1.5 Å, and the shortest bond there is,
// that of H2, is 0.74 Å: target atoms closer than this are a mistake in the file (a line
// written twice), and two of them would hold keV of repulsion, infinite when they coincide.
inline constexpr double MinimumAtomDistance = 0.5;

// --- Input file codes ------------------------------------------------------
inline constexpr int32_t ScreeningKindCount = 3;           // 0 universal, 1 Lindhard, 2 Firsov
inline constexpr int ModelFreeLines = 3;                   // .MDL lines 13-15, never read
inline constexpr uint16_t SamplingModeCount = 4;           // .RUN sampling modes 0..3
inline constexpr uint16_t UserDefinedOutputSelection = 6;  // refused with its own box
inline constexpr double MaxThetaDegrees = 180;             // theta lies strictly inside (0, 180)

// --- Pair potentials -------------------------------------------------------
inline constexpr double CoulombK = 2.3071290524035386e-28;  // e²/(4πε0), J·m
inline constexpr double ScreeningBase = 4.685e-11;          // m
inline constexpr double UniversalC[4] = {0.0281, 0.2802, 0.5099, 0.1818};
inline constexpr double MoliereC[3] = {0.35, 0.55, 0.1};
// Elements 0-3: universal (ZBL) exponents; 4-6: Moliere exponents.
inline constexpr double ScreenExponents[7] = {0.2016, 0.4029, 0.9423, 3.2, 0.3, 1.2, 6.0};
inline constexpr double UniversalLengthPower = 0.23;
// Lindhard: (Za^p + Zb^p)^(1/2); Firsov: (Za^(1/2) + Zb^(1/2))^p.
inline constexpr double LindhardFirsovPower = 2.0 / 3.0;

// --- Morse table -------------------------------------------------------------
inline constexpr int32_t MorseTableFirstIndex = 988;
inline constexpr int32_t MorseTableLastIndex = 8000;
inline constexpr int32_t MorseTableSize = 7013;
inline constexpr double MorseGridPerMetre = 9.88e12;
inline constexpr double MorseGridSpacing = 1.012145748987854250990825e-13;  // m, 1/9.88e12
inline constexpr double MorseLowestSplineOuter = 1e-10;                     // m
inline constexpr double MorseHighestCutoff = 8e-10;                         // m
inline constexpr double MorseCheckStep = 1e-11;                             // m
inline constexpr double MorseCheckEndMargin = 2e-11;                        // m
inline constexpr double MorseRatioLow = 0.9999;
inline constexpr double MorseRatioHigh = 1.0001;
inline constexpr double MinimumForceFraction = 0.1;
inline constexpr double MorseOffSplineInnerFactor = 2;
inline constexpr double MorseOffSplineOuterFactor = 3;

// --- Trajectory loop ---------------------------------------------------------
inline constexpr double SearchRadiusKeep = 2.0 / 3.0;
inline constexpr double SearchRadiusRelax = 1.0 / 3.0;
inline constexpr double SearchRadiusSpeedShare = 0.7;
inline constexpr int32_t TimeStepAdaptPeriod = 3;
inline constexpr double TimeStepKeep = 2;            // weight of the current step
inline constexpr double TimeStepRelax = 1.0 / 3.0;   // share moved towards the target step
inline constexpr double EmissionHeight = 2e-10;      // m above ZMax
inline constexpr double EmissionSpeed = 100;         // m/s outward
inline constexpr uint16_t NoSamplingPeriod = 65535;  // period used when SamplingPeriod is 0
inline constexpr double Percent = 100;
inline constexpr double ElectronvoltsPerKeV = 1000;
// m: a gap this wide between consecutive heights of the initial lattice starts a new
// layer. Layers of low-index faces lie 1.2 Å apart or more; thermal displacements of a
// few hundredths of Å² leave gaps of a few hundredths of Å within a layer.
inline constexpr double LayerGap = 4e-11;

// --- Target preparation --------------------------------------------------------
inline constexpr double ProjectileStartHeight = 3e-10;  // m above atom 1
inline constexpr double SurfaceLayerThickness = 0.5;    // Å below atom 1
inline constexpr double GaussianTwoPi = 6.283185308;
inline constexpr double GaussianSignThreshold = 0.5;  // uniform below it: positive deviate
inline constexpr double SmallestUniformStep = 1.0 / 4294967296.0;  // 2^-32
inline constexpr uint32_t RandomMultiplier = 134775813;
inline constexpr uint32_t RandomIncrement = 1;
inline constexpr uint64_t ThermalDeviatesPerAtom = 3;  // x, y, z
inline constexpr uint64_t UniformDrawsPerDeviate = 3;  // sign, angle, radius
inline constexpr double TargetBoxMarginXY = 1.5e-10;   // m
inline constexpr double TargetBoxMarginBelow = 1.5e-10;
inline constexpr double TargetBoxMarginAbove = 2.01e-10;

// --- Heat bath: the damped border and the thermal start ----------------------------
inline constexpr double BoltzmannConstant = 1.380649e-23;  // J/K
// The Langevin friction of the bath, γ = (π/6)·ω_D: the Markovian friction of an atom
// bound to a semi-infinite Debye solid (Adelman and Doll), the coupling at which the
// border carries off vibrations as the crystal beyond it would. ω_D = √(5/3)·ω_E,
// the Debye frequency whose spectrum has the measured Einstein frequency as its mean
// square.
inline constexpr double BathFrictionPerDebyeFrequency = 0.5235987755982988;  // π/6
inline constexpr double DebyePerEinsteinFrequencySq = 5.0 / 3.0;
// m: the displacement by which the curvature of the energy at one atom is measured.
inline constexpr double EinsteinProbeDisplacement = 2e-12;
// The thermal crystal's runs, in Einstein periods 2π/ω_E: the step, and the
// equilibration before each impact. The bath's friction forgets an atom's vibration
// (its amplitude falls by e) in 2/γ, about half a period: five periods leave e^-10 of
// the crystal it started from.
inline constexpr double ThermalStepsPerPeriod = 100;
inline constexpr double EquilibrationPeriods = 5;
// The skin of the thermal runs' partner rows, in cut-off radii; the rows are rebuilt
// once an atom has moved half of it.
inline constexpr double ThermalSkinPerCutoff = 0.1;

// --- Output records ------------------------------------------------------------
inline constexpr double EmittedRecordHeight = 5e-11;  // m above z = 0
inline constexpr double TanFiveDegrees = 0.0874887;

// --- Final-state analysis --------------------------------------------------------
inline constexpr double SputterHeight = 1e-10;  // m
inline constexpr double MomentumDisplayFactor = 1e21;
inline constexpr double AngularMomentumDisplayFactor = 1e31;

// --- Results tables ------------------------------------------------------------
inline constexpr double DegreesPerRadian = 180 / std::numbers::pi;
inline constexpr double FullTurnDegrees = 360;

}  // namespace zanth::constants
