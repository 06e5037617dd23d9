// Browser tests of the viewer's store panel: the listings, each record's
// fate, the step slider, the memory view and the input export, checked
// against the real program. Run:
//   EWG_PROGRAM=build/edge-weighted-graph node tests/viewer/store.test.mjs
// Exits 77 (skipped) when EWG_PROGRAM is unset or Chromium or
// playwright-core is missing.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { prerequisites, launch, viewerUrl, SKIP } from './browser.mjs';

const PROGRAM = process.env.EWG_PROGRAM;
if (!PROGRAM) {
  console.log('SKIP: EWG_PROGRAM is not set; point it at the edge-weighted-graph program to compare the page with');
  process.exit(SKIP);
}
const env = await prerequisites();
if (env.skip) {
  console.log(`SKIP: ${env.skip}`);
  process.exit(SKIP);
}

const TRANSCRIPTS = join(dirname(fileURLToPath(import.meta.url)), '..', 'transcripts');

// ---- the program ------------------------------------------------------------

// Runs the program on input, under a limit on its address space (one
// transcript asks for more vertices than fit), and returns its output.
function run(input) {
  const r = spawnSync('sh', ['-c', 'ulimit -v 400000 && exec "$0"', PROGRAM], { input, encoding: 'utf8', timeout: 10000 });
  assert.equal(r.status, 0, `the program failed on:\n${input}\n${r.stderr}`);
  return r.stdout;
}

// Splits the program's output into one block per edge typed: the refusal
// lines it printed (addresses masked as #n, n the edge's number), the
// adjacency lines, the all-edges lines and the link's query.
function blocks(output) {
  const lines = output.split('\n');
  const out = [];
  let messages = [];
  for (let i = 0; i < lines.length; i++) {
    const refusal = lines[i].match(/(addAdj(:|\(\)).*)$/);
    if (refusal) {
      messages.push(refusal[1].replace(/0x[0-9a-f]+/g, `#${out.length + 1}`));
      continue;
    }
    if (lines[i] !== 'Adjacencies: All Vertices and their respective adj lists:') continue;
    const adjacency = [], allEdges = [];
    while (lines[++i] !== '') adjacency.push(lines[i]);
    assert.equal(lines[++i], 'printAllEdges():  Unique Edges');
    while (lines[++i] !== '') allEdges.push(lines[i]);
    const link = lines[++i];
    out.push({ messages, adjacency, allEdges, query: link.slice(link.indexOf('?')) });
    messages = [];
  }
  return out;
}

const text = (lines) => lines.map((l) => `${l}\n`).join('');

// What the program's messages for one edge say became of it.
function stateFrom(directed, a, b, messages) {
  if (messages.length === 0) return 'linked';
  if (directed || messages.length === 2) return 'refused';
  return a === b ? 'linked' : 'partial';
}

// ---- the page -----------------------------------------------------------------

let browser;
before(async () => { browser = await launch(env.chromium, env.executablePath); });
after(async () => { await browser?.close(); });

async function withPage(query, fn) {
  const page = await browser.newPage({ viewport: { width: 1200, height: 900 } });
  const problems = [];
  page.on('console', (m) => { if (['error', 'warning'].includes(m.type())) problems.push(`console ${m.type()}: ${m.text()}`); });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('request', (r) => { if (!/^(file|blob):/.test(r.url())) problems.push(`request: ${r.url()}`); });
  try {
    await page.goto(viewerUrl(query));
    await fn(page);
    assert.deepEqual(problems, [], `problems on ${query}`);
  } finally {
    await page.close();
  }
}

// The listings and every record's fate, as the page shows them.
const readStore = (page) => page.evaluate(() => ({
  adjacency: document.getElementById('adjacency').textContent,
  allEdges: document.getElementById('all-edges').textContent,
  fates: [...document.querySelectorAll('#all-edges [data-record]')].reverse().map((e) => ({
    i: Number(e.dataset.record), state: e.dataset.state, reasons: e.title ? e.title.split('\n').slice(1) : [],
  })),
  drawn: Object.fromEntries([...document.querySelectorAll('#drawing [data-record][data-state]')].map((e) => [e.dataset.record, e.dataset.state])),
}));

async function setStep(page, k) {
  await page.evaluate((k) => {
    const slider = document.getElementById('step');
    slider.value = k;
    slider.dispatchEvent(new Event('input', { bubbles: true }));
  }, k);
}

// Checks the page's listings and fates against one block of the program's output.
function assertMatches(shown, block, where) {
  assert.equal(shown.adjacency, text(block.adjacency), `${where}: adjacency`);
  assert.equal(shown.allEdges, text(block.allEdges), `${where}: all edges`);
}

function transcriptRuns() {
  return readdirSync(TRANSCRIPTS).filter((f) => f.endsWith('.in')).sort().map((f) => {
    const input = readFileSync(join(TRANSCRIPTS, f), 'utf8');
    return { name: f.replace(/\.in$/, ''), input, blocks: blocks(run(input)) };
  }).filter((t) => t.blocks.length > 0);
}

// ---- generated sessions -------------------------------------------------------

// A small seeded generator (mulberry32), so every run types the same sessions.
function generator(seed) {
  return () => {
    seed = (seed + 0x6d2b79f5) | 0;
    let t = Math.imul(seed ^ (seed >>> 15), 1 | seed);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const WEIGHTS = [0, 1, 5, -4, 999999, 1000000, 1234565, 1234575, 2147483647, -2147483648, 99999950];

// Sessions with refusals, self-loops, reversed and repeated pairs, ends out
// of range, both kinds of graph, and 0 and 1 vertices.
function sessions(n, seed) {
  const rnd = generator(seed), pick = (xs) => xs[Math.floor(rnd() * xs.length)];
  const out = [];
  for (let s = 0; s < n; s++) {
    const count = pick([0, 1, 1, 2, 3, 4, 5, 8]);
    const directed = rnd() < 0.5;
    const triples = [];
    const typed = 1 + Math.floor(rnd() * 12);
    for (let t = 0; t < typed; t++) {
      const id = () => Math.floor(rnd() * (count + 2));
      const roll = rnd();
      const w = roll < 0.2 ? pick(WEIGHTS)
        : roll < 0.3 ? Math.floor(rnd() * 2 ** 32) - 2 ** 31                  // any int
        : roll < 0.4 ? (Math.floor(rnd() * 2e5) * 10 + 5) * pick([1, 10, 100]) // ties at 6 digits
        : Math.floor(rnd() * 20) - 5;
      const earlier = triples.length ? pick(triples) : null;
      const how = rnd();
      if (earlier && how < 0.15) triples.push([earlier[1], earlier[0], w]);        // reversed
      else if (earlier && how < 0.25) triples.push([earlier[0], earlier[1], w]);   // repeated
      else if (how < 0.35) { const v = id(); triples.push([v, v, w]); }            // self-loop
      else triples.push([id(), id(), w]);
    }
    const input = [count, directed ? 'y' : 'n', ...triples.map((t) => t.join(' ')), '-1 -1 -1', ''].join('\n');
    out.push({ input, directed, triples });
  }
  return out;
}

// ---- tests ------------------------------------------------------------------

describe('listings and fates match the program', () => {
  const transcripts = transcriptRuns();

  test('the last link of every transcript, through the page', async () => {
    assert.ok(transcripts.length >= 10, 'the transcripts print links');
    for (const t of transcripts) {
      const last = t.blocks[t.blocks.length - 1];
      await withPage(last.query, async (page) => {
        const shown = await readStore(page);
        assertMatches(shown, last, t.name);
        assert.deepEqual(shown.fates.map((f) => f.reasons), t.blocks.map((b) => b.messages), `${t.name}: reasons`);
      });
    }
  });

  test('the step slider shows the program\'s k-th listings, and k = 0 shows empty chains', async () => {
    for (const t of transcripts.filter((t) => t.blocks.length > 1)) {
      const last = t.blocks[t.blocks.length - 1];
      await withPage(last.query, async (page) => {
        assert.equal(await page.inputValue('#step'), String(t.blocks.length), `${t.name}: starts at the last step`);
        for (let k = 0; k <= t.blocks.length; k++) {
          await setStep(page, k);
          const shown = await readStore(page);
          if (k === 0) {
            const count = Number(last.query.split('graph=')[1].split(',')[0]);
            assert.equal(shown.adjacency, text(Array.from({ length: count }, (_, v) => `${v}->`)), `${t.name}: step 0`);
            assert.equal(shown.allEdges, '');
            assert.deepEqual(shown.drawn, {}, `${t.name}: nothing drawn at step 0`);
          } else {
            assertMatches(shown, t.blocks[k - 1], `${t.name} step ${k}`);
            assert.equal(shown.fates.length, k);
            assert.ok(Object.keys(shown.drawn).every((i) => Number(i) <= k), `${t.name} step ${k}: later records drawn`);
          }
        }
      });
    }
  });

  test('the buttons and the arrow keys move the step', () =>
    withPage('?u&w&graph=5,7,1,4,1,0,9,0,1,5,2,2,3', async (page) => {
      const step = () => page.inputValue('#step');
      await page.click('#step-back');
      assert.equal(await step(), '3');
      assert.equal((await readStore(page)).allEdges, text(['(1,0:9)', '(0,1:5)', '(2,2:3)']));
      await page.focus('body');
      await page.keyboard.press('ArrowLeft');
      await page.keyboard.press('ArrowLeft');
      assert.equal(await step(), '1');
      await page.click('#step-forward');
      assert.equal(await step(), '2');
      for (let i = 0; i < 5; i++) await page.keyboard.press('ArrowRight');
      assert.equal(await step(), '4', 'stops at the last record');
      assert.ok(await page.isDisabled('#step-forward'));
      await page.focus('[data-vertex="0"]');
      await page.keyboard.press('ArrowLeft');
      assert.equal(await step(), '4', 'on a vertex the arrow keys move the vertex');
      await page.fill('#link', '?u&w&graph=5,0,1,5');
      assert.equal(await page.inputValue('#step'), '1', 'a new link shows its last step');
      assert.equal(await page.getAttribute('#step', 'max'), '1');
    }));

  test('a few hundred generated sessions: listings, states and reasons', async () => {
    const runs = sessions(300, 20261221).map((s) => ({ ...s, blocks: blocks(run(s.input)) }));
    const checked = runs.filter((r) => r.blocks.length > 0);
    assert.ok(checked.length > 250);
    await withPage('', async (page) => {
      // One page for all of them: each link is pasted into the box in turn.
      const shown = await page.evaluate((queries) => queries.map((q) => {
        const box = document.getElementById('link');
        box.value = q;
        box.dispatchEvent(new Event('input', { bubbles: true }));
        return {
          adjacency: document.getElementById('adjacency').textContent,
          allEdges: document.getElementById('all-edges').textContent,
          fates: [...document.querySelectorAll('#all-edges [data-record]')].reverse().map((e) => ({
            state: e.dataset.state, reasons: e.title.split('\n').slice(1),
          })),
        };
      }), checked.map((r) => r.blocks[r.blocks.length - 1].query));
      checked.forEach((r, n) => {
        const last = r.blocks[r.blocks.length - 1], where = `session ${n}:\n${r.input}`;
        assertMatches(shown[n], last, where);
        assert.deepEqual(shown[n].fates.map((f) => f.reasons), r.blocks.map((b) => b.messages), `${where}: reasons`);
        assert.deepEqual(shown[n].fates.map((f) => f.state),
          r.blocks.map((b, k) => stateFrom(r.directed, r.triples[k][0], r.triples[k][1], b.messages)), `${where}: states`);
      });
    });
  });
});

describe('what became of each record', () => {
  const dup = (i, v) => `addAdj(): duplicate adjacency. Edge #${i} already exists for ${v}. Ignorning add for edge #${i}`;
  const oob = (v, n) => `addAdj: vertex ${v} is out of bounds 0, ${n - 1}. Abort.`;
  // Links hold records newest first; fates are listed oldest first.
  const cases = [
    ['undirected edge', '?u&w&graph=3,0,1,5', [['linked']]],
    ['undirected self-loop kept once', '?u&w&graph=3,1,1,2', [['linked', dup(1, 1)]]],
    ['the same self-loop again', '?u&w&graph=3,2,2,3,2,2,4', [['linked', dup(1, 2)], ['refused', dup(2, 2), dup(2, 2)]]],
    ['reversed pair, undirected', '?u&w&graph=3,1,0,9,0,1,5', [['linked'], ['refused', dup(2, 1), dup(2, 0)]]],
    ['first end out of range', '?u&w&graph=5,7,1,4', [['partial', oob(7, 5)]]],
    ['second end out of range', '?u&w&graph=5,1,7,4', [['partial', oob(7, 5)]]],
    ['a pair held through a second record', '?u&w&graph=5,1,7,3,7,1,4', [['partial', oob(7, 5)], ['refused', dup(2, 1), oob(7, 5)]]],
    ['no vertices', '?u&w&graph=0,0,0,1', [['refused', oob(0, 0), oob(0, 0)]]],
    ['parallel, directed', '?d&w&graph=3,0,1,9,0,1,5', [['linked'], ['refused', dup(2, 0)]]],
    ['reversed, directed', '?d&w&graph=3,1,0,9,0,1,5', [['linked'], ['linked']]],
    ['directed self-loop', '?d&w&graph=3,2,2,4,2,2,3', [['linked'], ['refused', dup(2, 2)]]],
    ['out of range, directed', '?d&w&graph=3,5,1,1', [['refused', oob(5, 3)]]],
  ];
  for (const [name, query, expected] of cases) {
    test(name, () => withPage(query, async (page) => {
      const shown = await readStore(page);
      assert.deepEqual(shown.fates.map((f) => [f.state, ...f.reasons]), expected);
      const drawn = Object.entries(shown.drawn);
      assert.ok(drawn.every(([i, state]) => state === expected[i - 1][0]), `drawn states ${JSON.stringify(shown.drawn)}`);
    }));
  }
});

describe('memory view', () => {
  const count = (page) => page.evaluate(() => {
    const n = (sel) => document.querySelectorAll(`#memory ${sel}`).length;
    return { heads: n('[data-head]'), boxes: n('[data-box]'), seconds: n('[data-box][data-second]'),
             nextAll: n('[data-next-all]'), nextAdj: n('[data-next-adj]'), headPointers: n('[data-head-pointer]') };
  });
  const cases = [
    ['one undirected edge', '?u&w&graph=3,0,1,5', { heads: 3, boxes: 2, seconds: 1, nextAll: 0, nextAdj: 0, headPointers: 3 }],
    ['a path of two', '?u&w&graph=3,1,2,7,0,1,5', { heads: 3, boxes: 4, seconds: 2, nextAll: 1, nextAdj: 1, headPointers: 4 }],
    ['a self-loop: its second record is freed', '?u&w&graph=3,1,1,2', { heads: 3, boxes: 1, seconds: 0, nextAll: 0, nextAdj: 0, headPointers: 2 }],
    ['a refused record stays on the all-edges chain', '?u&w&graph=3,1,0,9,0,1,5', { heads: 3, boxes: 3, seconds: 1, nextAll: 1, nextAdj: 0, headPointers: 3 }],
    ['directed, one refused', '?d&w&graph=3,0,2,1,0,1,5,0,1,9', { heads: 3, boxes: 3, seconds: 0, nextAll: 2, nextAdj: 1, headPointers: 2 }],
    ['no vertices', '?u&w&graph=0,0,1,5', { heads: 0, boxes: 1, seconds: 0, nextAll: 0, nextAdj: 0, headPointers: 1 }],
    ['no records', '?d&w&graph=3,', { heads: 3, boxes: 0, seconds: 0, nextAll: 0, nextAdj: 0, headPointers: 0 }],
    ['30 vertices and 60 records', '?d&w&graph=30,' + Array.from({ length: 60 }, (_, i) => `${i % 30},${(i + 1 + (i >= 30)) % 30},${i}`).join(','),
      { heads: 30, boxes: 60, seconds: 0, nextAll: 59, nextAdj: 30, headPointers: 31 }],
  ];
  for (const [name, query, expected] of cases) {
    test(name, () => withPage(query, async (page) => assert.deepEqual(await count(page), expected)));
  }

  test('stepping back removes the newer records and their links', () =>
    withPage('?u&w&graph=3,1,2,7,0,1,5', async (page) => {
      await setStep(page, 1);
      assert.deepEqual(await count(page), { heads: 3, boxes: 2, seconds: 1, nextAll: 0, nextAdj: 0, headPointers: 3 });
    }));

  test('too large a graph gets a sentence instead of the view and its key, and the listings still show', async () => {
    for (const query of ['?u&w&graph=31,0,1,5', '?u&w&graph=5,' + Array(61).fill('0,1,5').join(',')]) {
      await withPage(query, async (page) => {
        assert.equal(await page.locator('#memory svg').count(), 0);
        assert.match(await page.textContent('#memory'), /too large|up to 30 vertices and 60 records/);
        assert.equal(await page.locator('#memory-key').isVisible(), false, 'no key to boxes that are not drawn');
        assert.match((await readStore(page)).adjacency, /^0->\(0,1:5\)/);
      });
    }
  });

  test('hovering a listing entry or a box highlights the same record everywhere', () =>
    withPage('?u&w&graph=3,1,2,7,0,1,5', async (page) => {
      const lit = () => page.evaluate(() => [...document.querySelectorAll('.incident')].map((e) =>
        `${e.closest('#memory') ? 'memory' : e.closest('#drawing') ? 'drawing' : e.closest('#adjacency') ? 'adjacency' : 'other'}:${e.dataset.record}`).sort());
      await page.hover('#all-edges [data-record="2"]');
      const fromListing = await lit();
      assert.ok(fromListing.every((s) => s.endsWith(':2')), fromListing.join(' '));
      for (const where of ['memory', 'drawing', 'adjacency']) assert.ok(fromListing.includes(`${where}:2`), `${where} lit`);
      const heads = await page.evaluate(() => [...document.querySelectorAll('#memory .head.incident')].map((h) => h.dataset.head ?? 'all'));
      assert.deepEqual(heads.sort(), ['2', 'all'], 'the heads that point at #2 (its second record heads vertex 2)');
      await page.hover('#memory [data-box][data-record="1"]:not([data-second])');
      const fromBox = await lit();
      assert.ok(fromBox.every((s) => s.endsWith(':1')) && fromBox.includes('adjacency:1') && fromBox.includes('drawing:1'), fromBox.join(' '));
    }));
});

describe('download as program input', () => {
  async function download(page) {
    const [file] = await Promise.all([page.waitForEvent('download'), page.click('#export-input')]);
    return readFileSync(await file.path(), 'utf8');
  }

  test('the program rebuilds the graph as shown, at the last step and earlier ones', async () => {
    const links = new Set(transcriptRuns().map((t) => t.blocks[t.blocks.length - 1].query));
    const cases = [...links].map((query) => ({ query }));
    cases.push({ query: '?u&w&graph=3,0,0,1e+06,1,2,-2.14748e+09,0,1,1.23457e+06,2,1,2.14748e+09' });
    cases.push({ query: '?u&w&graph=5,7,1,4,1,0,9,0,1,5,2,2,3', step: 2 }, { query: '?d&w&graph=3,0,1,5', step: 0 });
    // A page for each download: Chromium may hold back a page's later downloads.
    for (const c of cases) {
      await withPage(c.query, async (page) => {
        if (c.step !== undefined) await setStep(page, c.step);
        const input = await download(page);
        const got = blocks(run(input));
        const items = c.query.split(',');
        const shown = c.step === undefined ? c.query : [items[0], ...items.slice(1).slice(-3 * c.step)].join(',');
        if (c.step === 0) assert.equal(got.length, 0, `${c.query}: nothing typed`);
        else assert.equal(got[got.length - 1].query, shown, `${c.query}: the program's link from\n${input}`);
        assert.match(input, /\n-1 -1 -1\n$/);
      });
    }
  });

  const refused = [
    ['?u&w&graph=3,0,1,0.5', /whole numbers/],
    ['?u&w&graph=3,0,1,3e+09', /beyond .*int/],
    ['?d&w&graph=3,0,1,5,-1,2,2', /negative vertex id.*ends the program's run/],
  ];
  for (const [query, why] of refused) {
    test(`cannot be typed: ${query}`, () => withPage(query, async (page) => {
      assert.ok(await page.isDisabled('#export-input'));
      assert.match(await page.getAttribute('#export-input', 'title'), why);
      assert.match(await page.textContent('#store'), why);
    }));
  }

  test('the step before a record that cannot be typed can be', () =>
    withPage('?d&w&graph=3,-1,2,2,0,1,5', async (page) => {
      await setStep(page, 1);
      assert.ok(!(await page.isDisabled('#export-input')));
      assert.equal(await download(page), '3\ny\n0 1 5\n-1 -1 -1\n');
    }));
});
