// Song parts: the genre starters that fill Verse and Chorus, and the song map's section types.

const PART_NAME_MAX = 24;
const SINGER_NAMES = ['Classic', 'Natural', 'Studio', 'Synthetic'];     // by value of singer

// Each starter: the verse and the chorus as [harmony style, level change in dB], and effect values.
const GENRES = dict({
    pop: { n: 'Pop', verse: ['thirds', -2.5], chorus: ['tightpop', 0], fx: { wdOn: 1, wdWidth: 130, wdSpread: 30, toneOn: 1, tnAir: 2, tnPres: 1 } },
    electronic: { n: 'Electronic', verse: ['double', -1], chorus: ['echoir', 0], fx: { wdOn: 1, wdWidth: 170, wdSpread: 45, toneOn: 1, tnAir: -2, tnPres: -1 } },
    dnb: { n: 'DnB', verse: ['double', -0.8], chorus: ['tightpop', 0], fx: { wdOn: 1, wdWidth: 110, wdSpread: 20, toneOn: 1, tnAir: 1, tnPres: 0 } },
});

// Section types of the song map and the overrides each computes from the current values.
const SECT = dict({
    verse: { n: 'Verse', ov: () => ({ bands: 32, release: 45, sib: Math.max(40, Math.round(isNum(P.sib) ? P.sib : 35)), width: 40, hold: 0, smear: 0 }) },
    lift: { n: 'Lift', ov: () => ({ bands: 24, release: 180, width: 85, hold: 35, res: Math.min(100, Math.round(isNum(P.res) ? P.res : 55) + 10) }) },
    gap: { n: 'Gap', ov: () => ({ smear: 45, hold: 60 }) },
    off: { n: 'Off', ov: () => ({}) },
});
const SECT_TYPES = Object.keys(SECT);
