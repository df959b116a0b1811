/*
 * Carries nine engine settings from one record to another, leaving the other fields of the target
 * alone. A new override must be added to both capture() and applyTo(), or it is lost on the way.
 */
#include "plugin/audio/SectionOverrides.h"

void SectionOverrideCache::capture (int sectionIndex, const ostrel::EngineParams& p) noexcept
{
    index = sectionIndex;
    bands = p.bands;
    release = p.release;
    sib = p.sib;
    width = p.width;
    hold = p.hold;
    smear = p.smear;
    res = p.res;
    formant = p.formant;
    morph = p.morph;
}

void SectionOverrideCache::applyTo (ostrel::EngineParams& p) const noexcept
{
    p.bands = bands;
    p.release = release;
    p.sib = sib;
    p.width = width;
    p.hold = hold;
    p.smear = smear;
    p.res = res;
    p.formant = formant;
    p.morph = morph;
}
