#pragma once
// The controls the law and the time step read, gathered into one value. The window fills
// it from its radio buttons and check boxes; kes2 from its options.

enum class Formula { E, PE, PES };
enum class Scope { Gravoscope, Taoscope };
// The last 30, 15 or 10 slots form group 2; each value is that count.
enum class Split { Last30 = 30, Last15 = 15, Last10 = 10 };

inline int Group2Size(Split split) {
  return static_cast<int>(split);
}

// The fields bear the names of the window's variables and controls; the type names are
// written with :: where a field of the same name hides them.
struct EngineSettings {
  ::Formula Formula = ::Formula::E;     // "E", "PE" or "PES". Default: E.
  ::Split Split = ::Split::Last30;      // which taons act with group 2. Default: the last 30.
  ::Scope Scope = ::Scope::Gravoscope;  // sign rule of the pairs. Default: Gravoscope.
  bool T1Off = false;                   // PES term "(1+6)'" left out. Default: false.
  bool T2Off = false;                   // PES term "(2)'" left out. Default: false.
  bool T3Off = false;                   // PES term "(3-:-5)'" left out. Default: false.
  bool Blockade = false;                // taons 1..4 are not moved. Default: false.
};

// The first taon that moves: 5 with the blockade of taons 1..4, otherwise 1. The moving
// range runs from it to the last slot.
inline int FirstMovingTaon(const EngineSettings& settings) {
  return settings.Blockade ? 5 : 1;
}

inline EngineSettings DefaultEngineSettings() {
  return EngineSettings{};
}
