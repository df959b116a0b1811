// Colours of the live pictures and the scales the key lines are drawn from.

// Voice 1 to 8, and the lead.
const VCOL = ['#B26BF5', '#19CEF4', '#F8A153', '#E528C7', '#4FBFDE', '#F14C6A', '#7B6CF0', '#3D9BF2'];
const LEAD_COL = '#F2F4F7';

// The colour ramp of the preset pictures and the live picture's background, as RGB stops.
const DW_COL = [[25, 206, 244], [96, 92, 255], [192, 47, 224], [255, 72, 160], [248, 161, 83]];

// Pitch classes from the root, in the order of the scale parameter.
const SCALES = [
    { n: 'Minor', pcs: [0, 2, 3, 5, 7, 8, 10] },
    { n: 'Major', pcs: [0, 2, 4, 5, 7, 9, 11] },
    { n: 'Dorian', pcs: [0, 2, 3, 5, 7, 9, 10] },
    { n: 'Pentatonic', pcs: [0, 3, 5, 7, 10] },
    { n: 'Harmonic minor', pcs: [0, 2, 3, 5, 7, 8, 11] },
    { n: 'Chromatic', pcs: [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11] },
];

// An RGB colour of the ramp at t in 0..1.
function rampRgb(t) {
    const x = clamp(isNum(t) ? t : 0, 0, 1) * (DW_COL.length - 1);
    const i = Math.min(DW_COL.length - 2, Math.floor(x));
    const f = x - i;
    return DW_COL[i].map((c, k) => Math.round(c + (DW_COL[i + 1][k] - c) * f));
}

const rampColour = (t, alpha = 1) => `rgba(${rampRgb(t).join(', ')}, ${alpha})`;
