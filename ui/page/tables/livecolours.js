// Colours of the live pitch picture and the scales its key lines are drawn from.

// Voice 1 to 8, and the lead.
const VCOL = ['#B26BF5', '#19CEF4', '#F8A153', '#E528C7', '#4FBFDE', '#F14C6A', '#7B6CF0', '#3D9BF2'];
const LEAD_COL = '#F2F4F7';

// Pitch classes from the root, in the order of the scale parameter.
const SCALES = [
    { n: 'Minor', pcs: [0, 2, 3, 5, 7, 8, 10] },
    { n: 'Major', pcs: [0, 2, 4, 5, 7, 9, 11] },
    { n: 'Dorian', pcs: [0, 2, 3, 5, 7, 9, 10] },
    { n: 'Pentatonic', pcs: [0, 3, 5, 7, 10] },
    { n: 'Harmonic minor', pcs: [0, 2, 3, 5, 7, 8, 11] },
    { n: 'Chromatic', pcs: [0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11] },
];
