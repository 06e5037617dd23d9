// Try an example (#example): types model/console-example.js's session into
// the console as a person would, so that a newcomer watches the dialogue,
// the drawing and the story at work: a fresh run, then each line a key at a
// time once the program waits for it, Enter, and a pause to look. A key
// pressed in the field, Restart or another press stops it where it is.
//   wireExample(button, field, run)
// run: restart() starts a fresh run; waiting() resolves once the run waits
// for input (true) or has ended (false); enter() sends the field's line.
import { EXAMPLE_LINES } from '../model/console-example.js';

const KEY_MS = 70;       // between keys
const ENTER_MS = 350;    // from the last key to Enter
const LOOK_MS = 700;     // after the program has answered, before the next line

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export function wireExample(button, field, run) {
  let playing = 0;   // the press being played; an older one stops
  const stop = () => { playing++; button.removeAttribute('aria-busy'); };
  field.addEventListener('keydown', (event) => { if (event.isTrusted) stop(); });

  async function play(mine) {
    button.setAttribute('aria-busy', 'true');
    run.restart();
    for (const line of EXAMPLE_LINES) {
      if (!await run.waiting() || mine !== playing) return;
      await pause(LOOK_MS);
      for (const key of line) {
        if (mine !== playing) return;
        field.value += key;
        await pause(KEY_MS);
      }
      await pause(ENTER_MS);
      if (mine !== playing) return;
      run.enter();
    }
    await run.waiting();
    if (mine === playing) stop();
  }
  button.addEventListener('click', () => { stop(); play(playing); });
  return { stop };
}
