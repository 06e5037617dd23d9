// The story of a step tells what the program did with the input typed into
// the console: a token asked for again and the rest of its line discarded,
// a decimal read as its whole part, a number beyond an int, a refused count,
// at the record they went into, and, at the last record, what was typed
// since. What the page tells is what the model tells from the native
// program's output for the same input (tests/model/reading.test.mjs checks
// the model word for word); a few lines are checked word for word here too.
// Run:
//   EWG_PROGRAM=build/edge-weighted-graph node tests/viewer/typed-story.test.mjs
// Exits 77 (skipped) when EWG_PROGRAM is unset or Chromium or
// playwright-core is missing.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { consoleSettled as settled, typeLines } from './typing.mjs';
import { prerequisitesOrSkip, usePages, setStep } from './browser.mjs';
import { PROGRAM, run } from '../model/native.mjs';
import { Reading } from '../../viewer/src/model/reading.js';
import { typedStory, sinceStory } from '../../viewer/src/model/story.js';
import { parseQuery } from '../../viewer/src/model/link.js';
import { replay } from '../../viewer/src/model/replay.js';

const env = await prerequisitesOrSkip('to compare the story with');

// The story's parts as the page shows them at the step shown.
const story = (page) => page.evaluate(() => {
  const part = (cls) => document.querySelector(`#step-story .${cls}`)?.textContent ?? null;
  return { step: part('story-step'), typed: part('story-typed'), since: part('story-since') };
});

// What the model makes of the lines and the native program's output for them:
// the typed part of each record's story, and what was typed since the last.
function expected(lines) {
  const input = lines.map((l) => `${l}\n`).join(''), output = run(input);
  const reading = new Reading();
  reading.typed(input);
  reading.printed(output);
  const query = output.match(/\?(\S*graph=\S*)$/gm)?.pop();
  const graph = query && parseQuery(query);
  const typed = graph ? graph.records.map((r) => typedStory(replay(graph, r.i), reading).join(' ')) : [];
  return { typed, since: sinceStory(reading).join(' ') };
}
const lead = (text, words) => (words ? `${text} ${words}` : null);

for (const [name, viewport] of [['desktop', { width: 1400, height: 850 }], ['phone', { width: 390, height: 844 }]]) {
  const withPage = usePages(env, viewport);
  describe(`the story tells what became of the input typed (${name})`, () => {
    const CASES = [
      ['a bad token between records', ['3', 'n', '0 1 5', '2 x 5', '1 2 3']],
      ['a decimal and the rest of its line', ['3', 'n', '3.5 4 2', '1 2']],
      ['a number beyond an int, a decimal weight', ['4', 'n', '0 99999999999 5', '0 1 2.5', '1 1 1']],
      ['refused counts, an odd direction', ['-3', '99999999999', '3', 'maybe', '0 1 5']],
    ];
    for (const [title, lines] of CASES) {
      test(`${title}: told line by line, at the record it went into and since`, () => withPage('', async (page) => {
        await settled(page);
        for (let k = 1; k <= lines.length; k++) {
          await typeLines(page, [lines[k - 1]]);
          const want = expected(lines.slice(0, k));
          if (!want.typed.length) { assert.ok(await page.isHidden('#store'), 'no graph yet'); continue; }
          const last = want.typed.length;
          const seen = await story(page);
          assert.match(seen.step, new RegExp(`^Record #${last} `), `after ${lines[k - 1]}`);
          assert.equal(seen.typed, lead('As typed:', want.typed[last - 1]), `as typed, after ${lines[k - 1]}`);
          assert.equal(seen.since, lead(`Since record #${last}:`, want.since), `since, after ${lines[k - 1]}`);
        }
        // Stepping back, each record tells its own input, and none what came after the last.
        const { typed } = expected(lines);
        for (let step = typed.length - 1; step >= 1; step--) {
          await setStep(page, step);
          const seen = await story(page);
          assert.equal(seen.typed, lead('As typed:', typed[step - 1]), `step ${step}`);
          assert.equal(seen.since, null, `step ${step}`);
        }
      }));
    }

    test('word for word: the retry the page used to leave untold, then the record a decimal became', () => withPage('', async (page) => {
      await settled(page);
      await typeLines(page, ['3', 'n', '0 1 5', '2 x 5']);
      assert.deepEqual(await story(page), {
        step: 'Record #1 (0,1:5) is linked: it went on vertex 0\'s list, and its second record on vertex 1\'s list.',
        typed: null,
        since: 'Since record #1: x, read as the second vertex id, is not an integer: the program discarded the rest of the line (5) ' +
               'and asked for it again. So far the next record has 2 as its first vertex id.',
      });
      await page.click('#console-restart');
      await settled(page);
      await typeLines(page, ['3', 'n', '3.5 4 2', '1 2']);
      assert.deepEqual(await story(page), {
        step: 'Record #1 (3,1:2) is partial: it went on vertex 1\'s list only, as vertex 3 is out of range (0 to 2).',
        typed: 'As typed: 3.5 was read as 3 (the first vertex id), and its .5 as the second vertex id, which is not an integer: ' +
               'the program discarded the rest of the line (4 2) and asked for it again.',
        since: null,
      });
      // The story stays inside the side pane, and the record it names still lights up.
      const fits = await page.evaluate(() => {
        const s = document.getElementById('step-story').getBoundingClientRect();
        return s.left >= 0 && s.right <= document.documentElement.clientWidth;
      });
      assert.ok(fits, 'the story fits the page width');
      await page.hover('#step-story .story-record');
      await page.waitForSelector('#edges [data-record="1"].incident', { state: 'attached' });
    }));

    test('a link pasted from elsewhere tells no input, even one the console printed before', () => withPage('', async (page) => {
      await settled(page);
      await typeLines(page, ['3', 'n', '3.5 4 2', '1 2']);
      await page.fill('#link', '?u&w&graph=3,0,1,2');
      await page.waitForFunction(() => /0,1:2/.test(document.getElementById('step-story').textContent));
      assert.equal((await story(page)).typed, null);
      assert.equal((await story(page)).since, null);
    }));
  });
}
