// What the states of records mean: the legend, the title, the tooltip,
// the listings and the story of a step.
// Run: node tests/viewer/states.test.mjs (exits 77, skipped, without Chromium
// or playwright-core).
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { prerequisitesOrSkip, usePages } from './browser.mjs';
import { read, PARALLEL, SQUARE, STATES } from './drawing.mjs';

const env = await prerequisitesOrSkip();
const withPage = usePages(env, { width: 1280, height: 900 });

describe('what the states mean', { concurrency: PARALLEL }, () => {
  const legend = (page) => page.evaluate(() => {
    const el = document.getElementById('legend');
    return { shown: !el.hidden && el.getClientRects().length > 0,
             lines: [...el.querySelectorAll('li')].map((li) => [li.dataset.legend, li.textContent]) };
  });

  test('the legend explains each way a record of the graph is drawn, in its own style, one line each', () =>
    withPage(STATES, async (page) => {
      const { shown, lines } = await legend(page);
      assert.ok(shown);
      assert.deepEqual(lines.map(([kind]) => kind), ['linked', 'partial', 'refused', 'stub', 'newest']);
      for (const [kind, text] of lines) assert.ok(text.startsWith(kind === 'newest' ? 'thicker' : kind), text);
      // Each sample looks as those records do in the drawing (#4, partial, is the newest).
      const looks = await page.evaluate(() => {
        const look = (el, props) => props.map((k) => getComputedStyle(el)[k]).join(' ');
        const pair = (kind, i, props) => [look(document.querySelector(`#legend [data-legend="${kind}"] .edge`), props),
                                          look(document.querySelector(`#edges [data-record="${i}"]`), props)];
        const all = ['stroke', 'strokeDasharray', 'strokeWidth'];
        return { linked: pair('linked', 1, all), refused: pair('refused', 3, all),
                 partial: pair('partial', 4, ['stroke', 'strokeDasharray']), newest: pair('newest', 4, ['strokeWidth']) };
      });
      for (const [kind, [sample, drawn]] of Object.entries(looks)) assert.equal(sample, drawn, `${kind} sample`);
      assert.notEqual(looks.linked[0], looks.refused[0]);
      const heights = await page.$$eval('#legend li', (lis) => lis.map((li) => li.getBoundingClientRect().height));
      assert.ok(Math.max(...heights) < 24, `one line each: ${heights}`);
      await page.locator('#step').fill('0');
      assert.deepEqual((await legend(page)).lines, lines, 'stepping leaves the legend as it is');
    }));

  for (const [q, want] of [[SQUARE, null], ['?d&w&graph=3,0,1,9,0,1,5', ['linked', 'refused', 'newest']],
                           ['?d&w&graph=3,0,7,1', ['linked', 'stub', 'newest']]]) {
    test(`the legend ${want ? `has ${want.join(', ')}` : 'is hidden'}: ${q}`, () => withPage(q, async (page) => {
      const { shown, lines } = await legend(page);
      assert.equal(shown, Boolean(want));
      if (want) assert.deepEqual(lines.map(([kind]) => kind), want);
    }));
  }

  test('the title counts the states; tooltip, listings and memory view name each by one word', () =>
    withPage(STATES, async (page) => {
      assert.equal(await page.textContent('#summary'),
        'Undirected graph: 4 vertices, 4 edges: 2 linked, 1 partial, 1 refused (1 with an end out of range)');
      const words = await page.evaluate(() => {
        const first = (el) => el.getAttribute('title').split('\n')[0];
        return { listing: [...document.querySelectorAll('#all-edges [data-record]')].map(first).reverse(),
                 memory: [...document.querySelectorAll('#memory [data-box]:not([data-second])')].map((b) => b.querySelector('title').textContent.split('\n')[0]) };
      });
      const want = ['#1 linked', '#2 linked', '#3 refused', '#4 partial'];
      assert.deepEqual(words.listing, want);
      assert.deepEqual(words.memory, want);
      for (const [i, state] of [['3', 'refused'], ['4', 'partial']]) {
        await page.hover(`#labels [data-record="${i}"]`);
        await page.waitForSelector('#tip:not([hidden])');
        assert.equal((await page.textContent('#tip')).split('\n')[1], `(${state})`);
      }
      const everything = await page.evaluate(() => document.body.textContent +
        [...document.querySelectorAll('[title], [aria-label]')].map((e) => `${e.title} ${e.getAttribute('aria-label')}`).join(' '));
      assert.doesNotMatch(everything, /partly/);
      await page.locator('#step').fill('3');
      assert.equal(await page.textContent('#summary'), 'Undirected graph: 4 vertices, 3 edges of 4: 2 linked, 1 refused');
    }));

  test('a vertex is named with the records on its own list; a stub shows its weight, and its far end says it is no vertex', () =>
    withPage(STATES, async (page) => {
      const names = await page.$$eval('[data-vertex]', (gs) => gs.map((g) => g.getAttribute('aria-label')));
      assert.deepEqual(names, ['vertex 0, 1 record on its list', 'vertex 1, 2 records on its list',
                               'vertex 2, 2 records on its list', 'vertex 3, 0 records on its list']);
      const drawn = await read(page), stub = drawn.edges.find((e) => e.record === '4');
      assert.equal(stub.label, '3', 'the weight, as every record shows it');
      assert.equal(stub.end, '5: no such vertex');
      // The note is against the stub's far end (the end of its path away from vertex 2), not floating off it.
      const v = drawn.vertices.find((x) => x.id === '2'), ends = [stub.pts[0], stub.pts[stub.pts.length - 1]];
      const far = ends.sort((p, q) => Math.hypot(q.x - v.x, q.y - v.y) - Math.hypot(p.x - v.x, p.y - v.y))[0], b = stub.endBox;
      const gap = Math.hypot(Math.max(b.x0 - far.x, 0, far.x - b.x1), Math.max(b.y0 - far.y, 0, far.y - b.y1));
      assert.ok(gap <= 6, `the note is ${gap} px from the stub's end`);
      // And the weight sits on the stub itself.
      const near = Math.min(...stub.pts.map((q) => Math.hypot(q.x - stub.labelAt.x, q.y - stub.labelAt.y)));
      assert.ok(near <= 12, `the weight is ${near} px from the stub`);
    }, { viewport: { width: 1280, height: 615 } }));   // (the drawing at the size these bounds were set for, about 720 x 450 px)

  test('the story of steps 3 and 4, and the newest record marked in the drawing and the listings', () =>
    withPage(STATES, async (page) => {
      const at = async (step) => {
        await page.locator('#step').fill(String(step));
        return page.evaluate(() => ({
          story: document.getElementById('step-story').textContent,
          newest: [...document.querySelectorAll('#drawing .newest, .listing .newest')].map((e) =>
            `${e.closest('#drawing') ? 'drawing' : e.closest('.listing').id} ${e.tagName}:${e.dataset.record}`).sort(),
        }));
      };
      assert.deepEqual(await at(3), {
        story: 'Record #3 (1,0:9) was refused on both lists, because {0,1} is already there as #1; it is on the all-edges list only.',
        newest: ['all-edges SPAN:3', 'drawing path:3', 'drawing text:3'],
      });
      assert.deepEqual(await at(4), {
        story: 'Record #4 (5,2:3) is partial: it went on vertex 2\'s list only, as vertex 5 is out of range (0 to 3).',
        newest: ['adjacency SPAN:4', 'all-edges SPAN:4', 'drawing path:4', 'drawing text:4', 'drawing text:4'],   // (its weight, and its far end's note)
      });
      assert.deepEqual(await at(0), { story: 'No record typed yet: every list is empty.', newest: [] });
      await page.locator('#step').fill('3');
      await page.hover('#step-story [data-record="1"]');
      const lit = await page.$$eval('#drawing .incident', (els) => els.map((e) => e.dataset.record));
      assert.deepEqual(lit, ['1', '1'], 'the record the story names lights up in the drawing');
    }));
});
