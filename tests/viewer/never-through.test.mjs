// No record is drawn through a vertex, measured on screen: once the layout
// rests, no drawn record's path comes within its vertex circle's radius and
// 2 px of a vertex that is not one of its ends, for a session typed into
// the console record by record and for a link of 30 vertices and 60
// records laid out as a circle. Re-layout gives another layout at each
// press, and opening the same link again gives the same one.
// Run: EWG_PROGRAM=build/edge-weighted-graph node tests/viewer/never-through.test.mjs
// (exits 77, skipped, without EWG_PROGRAM, Chromium or playwright-core).
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { prerequisitesOrSkip, usePages } from './browser.mjs';
import { read, settled, PARALLEL } from './drawing.mjs';
import { TYPED_THROUGH, CIRCLE_30_60 } from '../model/layout-sessions.mjs';

const env = await prerequisitesOrSkip('to type into the console');
const withPage = usePages(env, { width: 1280, height: 900 });
const SAMPLES = 400;   // points read along each record's path

// The distance from p to the segment from a to b.
function segmentDistance(p, a, b) {
  const dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  const t = len2 > 0 ? Math.max(0, Math.min(1, ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2)) : 0;
  return Math.hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

// Every drawn record that runs within a vertex's radius and 2 px of a vertex not its end, as text.
function through(s) {
  const found = [];
  for (const e of s.edges) {
    const ends = e.key.split(',').slice(0, 2);
    for (const v of s.vertices) {
      if (ends.includes(v.id)) continue;
      let d = Infinity;
      for (let i = 1; i < e.pts.length; i++) d = Math.min(d, segmentDistance(v, e.pts[i - 1], e.pts[i]));
      if (d <= v.r + 2) found.push(`${e.key} runs ${d.toFixed(1)} px from vertex ${v.id} (radius ${v.r.toFixed(1)} px)`);
    }
  }
  return found;
}

// Where each vertex is in the drawing's own units (its circle's cx, cy), which no zoom changes.
const places = (page) => page.$$eval('#vertices [data-vertex]', (cs) => cs.map((c) => `${c.dataset.vertex}:${c.getAttribute('cx')},${c.getAttribute('cy')}`));

/** Waits until the console's program waits for input, nothing queued. */
const waiting = (page) => page.waitForSelector('#console[data-state="waiting"]', { timeout: 60000 });

async function typeLine(page, line) {
  await page.fill('#console-input', line);
  await page.press('#console-input', 'Enter');
  await waiting(page);
}

describe('no record is drawn through a vertex', { concurrency: PARALLEL }, () => {
  for (const [name, { count, lines }] of Object.entries(TYPED_THROUGH)) {
    test(`typed into the console: ${name}`, () => withPage('', async (page) => {
      await waiting(page);
      await typeLine(page, String(count));
      await typeLine(page, 'n');
      for (const [k, line] of lines.entries()) {
        await typeLine(page, line);
        await page.waitForFunction((n) => document.querySelectorAll('#edges [data-edge]').length === n, k + 1);
        await settled(page);
        assert.deepEqual(through(await read(page, SAMPLES)), [], `after ${line}`);
      }
    }));
  }

  test('the circle of 30 vertices and 60 records, and each Re-layout of it', () => withPage(`?${CIRCLE_30_60}`, async (page) => {
    await settled(page);
    assert.deepEqual(through(await read(page, SAMPLES)), [], 'as opened');
    const seen = [await places(page)];
    for (const press of [1, 2]) {
      await page.click('#relayout');
      await settled(page);
      assert.deepEqual(through(await read(page, SAMPLES)), [], `after Re-layout ${press}`);
      seen.push(await places(page));
      assert.notDeepEqual(seen[press], seen[press - 1], `Re-layout ${press} moved the vertices`);
    }
  }));

  test('the same link opened twice gives the same picture', async () => {
    const query = `?${CIRCLE_30_60}`, seen = [];
    for (let i = 0; i < 2; i++) await withPage(query, async (page) => { await settled(page); seen.push(await places(page)); });
    assert.deepEqual(seen[0], seen[1]);
  });
});
