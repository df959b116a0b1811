// The Guide's topics, in order: [title, paragraph]. "Signal flow" also gets a drawing.

const GUIDE_TOPICS = Object.freeze([
    ['Signal flow', 'Your voice goes through Ostrel in this order. The effects run in the order of the effect bar: drag a card or a tile to change it.'],
    ['What Ostrel does', 'Ostrel listens to your vocal: its pitch, its vowels and consonants, the key and, with the song on the sidechain, the chords. '
        + 'It turns your voice into harmony voices that sound like real singers, or into a vocoder that plays a synth with your words, '
        + 'and adds the effects a vocal needs.'],
    ['Clean and Classic layout', 'Clean, the start layout, shows your effects as cards in a row, with the voices or the vocoder in the display at the top. '
        + 'Classic shows the whole chain as small tiles with one module open big below them. Switch under Layout and look in the settings menu; '
        + 'every control works the same in both.'],
    ['Start in three steps', '1. Play your vocal in {host}. 2. Click an idea, or pick a preset from the menu at the top. '
        + '3. Try the takes Safe, Expressive and Wild, then fine-tune the voices.'],
    ['The band', 'The band over the live picture shows the key Ostrel hears and the chord of the song, and lets you set the key by hand. '
        + 'Lock keeps a key once Ostrel is sure; Relisten forgets it and listens again. Follow chooses whether the voices stay in the key '
        + 'or move with the chords.'],
    ['Ideas and takes', 'Ideas are eight ready harmonies to click while the vocal plays. Each has three takes: Safe is tight and polished, '
        + 'Expressive sounds like real backing singers and Wild is big, wide and bold. The takes are matched in loudness, so you judge them by their sound.'],
    ['Compare takes', 'Compare takes plays the three takes in turn, one on each pass of {host}\'s cycle, and switches half a beat before the cycle '
        + 'starts again. Without a cycle it switches every 2, 4 or 8 bars. Ostrel measures how loud each take is and evens them out.'],
    ['Record balance', 'Record balance keeps the harmony voices sitting under your lead while you record, so no voice drowns the others.'],
    ['Song parts', 'Save a sound in Verse, Lift, Chorus and Ad-lib, then switch between them with the Song Section automation in {host}. '
        + 'What you change while a part plays goes into that part. The genre starters fill Verse and Chorus in one click.'],
    ['Delay and recording', 'Ostrel needs a few milliseconds of your voice before it answers; the latency text tells you how many. '
        + 'Up to 12 ms is fine for recording through it, more is for mixing. Auto latency follows what the sound needs; Fixed latency keeps it '
        + 'the same for every setting.'],
    ['No vocal coming in', 'When the picture says that no vocal is coming in, check that {host} plays, that Ostrel sits on the vocal track and '
        + 'that the track reaches it: the Input meter moves while you sing.'],
    ['Singers', 'Singers sets how the harmony voices sound, Classic, Natural, Studio or Synthetic, and how far apart they stand, how expressive '
        + 'they sing and how much breath and consonants come through.'],
    ['Arrangement', 'Arrangement lets the voices sing in a style, Tight Pop, Soul, Gospel, Electronic, Cinematic or Minimal, or exactly as you set them.'],
    ['Starting from a dry vocal', 'Reset brings back your dry vocal: no voices and every effect off. Undo brings your sound back.'],
    ['Staying in key', 'Ostrel finds the key from your voice, faster and surer with the song on the sidechain. When you know the key, set it by hand: '
        + 'the voices and Tune then never guess.'],
    ['Level', 'Level comes first: it rides your voice up and down, compresses it, keeps its character and softens sharp s sounds, '
        + 'so the voices and the effects get an even vocal.'],
    ['The tiles', 'In the Classic layout each tile is one module, in the order the sound goes through them. Click a tile to open it big, '
        + 'use its switch to turn it on or off, and drag it to move the effect in the chain.'],
    ['Quick presets row', 'The quick presets are the presets of the category you are in, one click each.'],
    ['Mix and Edit', 'MIX is the main view with the voices and the effects. EDIT shows every control on its own page, in the tabs along the top.'],
    ['Updates', 'Ostrel looks now and then whether a newer version exists and shows it at the logo. Nothing is installed until you press Update now.'],
    ['Knobs', 'Drag a knob up or down, with Shift for fine steps. Double-click it, or Cmd-click it, for its start value, '
        + 'and click its value to type one, such as 2.5k or -3.'],
    ['First minute', 'A new sound starts on the Ideas with three starters: Backing singers, Big choir and Robot vocoder. '
        + 'A short tip walks you through the first three steps; close it with its cross.'],
    ['Eyes off', 'The crossed-out eye hides everything that moves and matches the loudness, so you compare two sounds by ear alone: '
        + 'A and B, or Ostrel on and off. Hide which is which, listen, then reveal.'],
    ['Choir throws', 'A throw sends the end of a phrase into a long echo. With Throw choir the echo sings back in thirds, in octaves or as a full choir. '
        + 'Try the Delay styles Throw and Choir Throw.'],
    ['Undo, A/B and help', 'Undo and redo walk back and forth through your changes. A and B hold two sounds to compare; the copy button puts the one '
        + 'you hear into the other slot. A switch between them is a step too: undo takes you back to the slot a change was made on, '
        + 'and never changes the other one. Rest the pointer on a control for a short explanation, or switch that off in the settings menu.'],
]);

const GUIDE_FLOW = Object.freeze(['Your voice', 'Harmony voices or vocoder', 'Level', 'Effects, in the order of the effect bar',
    'Dry/Wet against your clean voice', 'Output', 'Safety guard']);

// The regions listed after the topics: [title, where].
const GUIDE_REGIONS = Object.freeze([
    ['Top bar', '#hdr'],
    ['Status strip', '#strip'],
    ['Presets', '[data-guide="presets"]'],
    ['Key and chords band', '[data-guide="keyband"]'],
    ['Input / Output', '[data-guide="io"]'],
    ['Voices cards', '#vpanel, [data-guide="voices"]'],
    ['Quick presets', '[data-guide="quick"]'],
]);
