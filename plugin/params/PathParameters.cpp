/*
 * Binds each member to its parameter by id at construction, so a later read is one atomic load.
 * The state passed in must already hold its parameters and must outlive this object, which keeps
 * pointers into it.
 */
#include "plugin/params/PathParameters.h"

PathParameters::PathParameters (juce::AudioProcessorValueTreeState& s)
    : engMode (s, "engMode"), fixedLat (s, "fixedLat"), pitchOn (s, "pitchOn"), pitchKeep (s, "pitchKeep"),
      bypass (s, "bypass"), inGain (s, "inGain"), outGain (s, "outGain"), mix (s, "mix"), dryWet (s, "dryWet"),
      wetSolo (s, "wetSolo"), part (s, "part"), hBal (s, "hBal"), sectionsOn (s, "sectionsOn"), keyAuto (s, "keyAuto"),
      root (s, "root"), scale (s, "scale"), fxTarget (s, "fxTarget"), freeze (s, "freeze"),
      feedback (s, "feedback"), rvbOn (s, "rvbOn"), rvbSize (s, "rvbSize"), rvbShimmer (s, "rvbShimmer"),
      rvbPre (s, "rvbPre"), dlyOn (s, "dlyOn"), dlyTime (s, "dlyTime"), dlyFb (s, "dlyFb"), dlyWash (s, "dlyWash")
{
}
