// The console's figures and the link box's, measured in the viewer, each
// group in a page of its own: the first prompt after navigation, a session
// typed line by line, the same session pasted at once against the native
// program on the same input, a very long line, the program's whole output
// pasted into the link box, a graph small enough for the memory view (its
// link opened, and its session typed into the console), and three loads: a
// paste of 10,000 lines against the same program run by the page's own
// host in node, one record of a graph of 3,000,000 vertices
// (29 MB printed), and Continue on a graph of 3,000 vertices and 5,000
// records (hundreds of megabytes printed).
import { spawn, spawnSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { startProgram } from '../../viewer/src/model/wasi-host.js';
import { bigSessionLines } from '../../tests/model/sessions.mjs';
import { sessionInput } from '../../tests/model/native.mjs';
import { linkLine } from '../../viewer/src/model/link.js';
import { frames, startLongTasks, longestTask, paintTimer, watch } from './page.mjs';

export const VIEWPORT = { width: 1400, height: 850 };
export const SESSION = { vertices: 300, edges: 1000 };
export const MEMORY_SESSION = { vertices: 100, edges: 300 };   // as large as the memory view is drawn for
export const LONG_LINES = [['1 MiB', 2 ** 20], ['5 MB', 5e6]];

// Run in the page before its own script: notes when the program first waits for input.
function watchPrompt() {
  new MutationObserver((_, observer) => {
    if (document.getElementById('console')?.dataset.state !== 'waiting') return;
    window.__firstPrompt = performance.now();
    observer.disconnect();
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-state'] });
}

const waiting = (page) => page.waitForSelector('#console[data-state="waiting"]', { state: 'attached', timeout: 120000 });

// Opens the viewer with no graph in a context of its own, runs fn(page)
// once its program waits for input, and returns { firstPrompt, ...fn's }.
async function withConsole(browser, url, what, fn) {
  const context = await browser.newContext({ viewport: VIEWPORT });
  try {
    const page = await context.newPage();
    watch(page, what);
    await page.addInitScript(watchPrompt);
    await page.addInitScript(paintTimer);
    await page.goto(url, { timeout: 60000 });
    await waiting(page);
    await frames(page, 2);
    const firstPrompt = await page.evaluate(() => window.__firstPrompt);
    return { firstPrompt, ...(await fn(page)) };
  } finally {
    await context.close();
  }
}

async function typeLine(page, line) {
  await page.fill('#console-input', line);
  await page.press('#console-input', 'Enter');
  await waiting(page);
}

// Enter on a triple in the input line, to the painted frame in which its
// record is drawn: in the drawing's records (#edges) or, held as the
// memory view's boxes, under #memory.
const enterToPaint = (page, line, root = '#edges', held = '[data-record]', subtree = false) => page.evaluate(({ line, root, held, subtree }) => {
  const field = document.getElementById('console-input'), within = document.querySelector(root);
  const n = within.querySelectorAll(held).length + 1;
  return window.__paintedAfter(() => {
    field.value = line;
    field.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true, cancelable: true }));
  }, () => within.querySelector(`${held}[data-record="${n}"]`) !== null, within, { childList: true, subtree });
}, { line, root, held, subtree });

// Text pasted into an element as a clipboard paste does, to the painted
// frame after done holds: a count of records drawn, or the console's
// program in one of the states listed (a paste into the console makes it
// 'running' at once); done null: at once, not timed.
const pasteTo = (page, id, text, done) => page.evaluate(({ id, text, done }) => {
  const el = document.getElementById(id), panel = document.getElementById('console'), edges = document.getElementById('edges');
  const act = () => {
    const data = new DataTransfer();
    data.setData('text/plain', text);
    el.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  };
  if (done === null) return act();
  if (typeof done === 'number') return window.__paintedAfter(act, () => edges.querySelectorAll('[data-edge]').length === done, edges, { childList: true });
  return window.__paintedAfter(act, () => done.includes(panel.dataset.state), panel, { attributes: true, attributeFilter: ['data-state'] });
}, { id, text, done });

// The session typed: its first `typed` triples one by one, timed, the
// middle ones pasted (not timed), the last `typed` one by one, timed.
async function typedSession(page, lines, typed) {
  await typeLine(page, lines[0].trim());
  await typeLine(page, lines[1].trim());
  const edges = lines.slice(2, -1).map((l) => l.trim());
  const timeAll = async (part) => {
    const out = [];
    for (const line of part) { out.push(await enterToPaint(page, line)); await waiting(page); }
    return out;
  };
  const first = await timeAll(edges.slice(0, typed));
  await pasteTo(page, 'console-input', edges.slice(typed, -typed).map((l) => `${l}\n`).join(''), null);
  await waiting(page);
  const last = await timeAll(edges.slice(-typed));
  return { first, last };
}

// The memory view's session: all but its last `typed` triples pasted (not
// timed), then those typed one by one, each timed to its box painted.
async function typedIntoMemory(page, lines, typed) {
  await typeLine(page, lines[0].trim());
  await typeLine(page, lines[1].trim());
  const edges = lines.slice(2, -1).map((l) => l.trim());
  await pasteTo(page, 'console-input', edges.slice(0, -typed).map((l) => `${l}\n`).join(''), null);
  await waiting(page);
  await page.waitForFunction((n) => document.querySelector(`#memory [data-box][data-record="${n}"]`), edges.length - typed,
                             { timeout: 120000, polling: 50 });
  const out = [];
  for (const line of edges.slice(-typed)) {
    // (the panel, and the memory view in it, is filled on the frame after the drawing's)
    out.push(await enterToPaint(page, line, '#memory', '[data-box]:not([data-second])', true));
    await waiting(page);
  }
  return out;
}

// The native program on input, its output read through a pipe by cat (as
// quick a reader as any: node's own reading of a line at a time would
// double the time): milliseconds, from start to end.
export function timeNative(program, input) {
  return new Promise((resolve, reject) => {
    const started = process.hrtime.bigint();
    const child = spawn('sh', ['-c', '"$0" | cat >/dev/null', program], { stdio: ['pipe', 'ignore', 'inherit'] });
    child.on('error', reject);
    child.on('close', (status) => {
      if (status !== 0) reject(new Error(`${program} exited with status ${status}`));
      else resolve(Number(process.hrtime.bigint() - started) / 1e6);
    });
    child.stdin.end(input);
  });
}

// The last link the native program prints for input.
function lastLink(program, input) {
  const r = spawnSync(program, [], { input, encoding: 'utf8', maxBuffer: 1 << 28 });
  if (r.status !== 0) throw new Error(`${program} exited with status ${r.status}`);
  return { output: r.stdout, query: linkLine(r.stdout).split('?')[1] };
}

// The program built to WebAssembly, run by the page's own host in node on
// input fed at once: milliseconds from its start to its end.
export async function timeWasm(wasmFile, input) {
  const module = await WebAssembly.compile(readFileSync(wasmFile));
  const started = process.hrtime.bigint();
  const run = await startProgram(module, {});
  run.feed(input);
  run.end();
  if (run.state !== 'ended') throw new Error(`the wasm program ${run.state}`);
  return Number(process.hrtime.bigint() - started) / 1e6;
}

// 10,000 lines on 3 vertices, a third of them starting with a token that is
// no integer, the rest self-loops that the lists mostly refuse.
export function hostilePaste(n = 10000) {
  const lines = ['3', 'n'];
  for (let i = 0; i < n - 3; i++) lines.push(i % 3 === 0 ? `x${i} 1 2` : `${i % 3} ${(i * 7) % 3} ${i}`);
  return `${[...lines, '-1 -1 -1'].join('\n')}\n`;
}

// A link of count vertices and records random records.
function randomLink(count, records) {
  let x = 7;
  const rand = (n) => { x = (x * 1103515245 + 12345) % 2147483648; return x % n; };
  const triples = Array.from({ length: records }, () => [rand(count), rand(count), 1 + rand(98)]);
  return `u&w&graph=${count},${triples.reverse().flat().join(',')}`;
}

// What every round uses: the session's lines, the output for the link box
// (a 200-vertex, 400-edge session's, about 4 MB, as the viewer's tests
// paste) and the memory view's session (100 vertices, 300 records) and its last link.
export function consoleInputs(program) {
  const lines = bigSessionLines(SESSION.vertices, SESSION.edges);
  const triples = Array.from({ length: 400 }, (_, i) => [(i * 37) % 200, (i * 91 + 7) % 200, 100000 + i * 7]);
  const memoryLines = bigSessionLines(MEMORY_SESSION.vertices, MEMORY_SESSION.edges);
  return {
    lines,
    session: lines.join(''),
    output: lastLink(program, sessionInput(200, false, triples)).output,
    memoryQuery: lastLink(program, memoryLines.join('')).query,
    memoryLines,
    hostile: hostilePaste(),
    continueQuery: randomLink(3000, 5000),
  };
}

// The figures of the typed session, typed triples typed one by one at each end.
export const typedFigures = (typed) => ({
  first: `console typed 300/1000, first ${typed}: median`, firstP95: `console typed 300/1000, first ${typed}: p95`,
  last: `console typed 300/1000, last ${typed}: median`, lastP95: `console typed 300/1000, last ${typed}: p95`,
  ratio: `console typed 300/1000, last-${typed} median / first-${typed} median`,
});

// The figures of the session typed with the memory view shown, its last typed triples typed.
export const memoryTypedFigures = (typed) => ({
  median: `console typed 100/300 with the memory view, last ${typed}: median`,
  p95: `console typed 100/300 with the memory view, last ${typed}: p95`,
});

// The console's groups for plan ({ viewerUrl, program, typed, memoryTyped }). Each run
// gives { figure: value }, extras as 'figure|what' (the native program's
// time as 'figure|native'); first prompts come with every group.
export const consoleGroups = (plan) => [
  {
    figures: Object.values(typedFigures(plan.typed)),
    async run(browser, inputs) {
      return withConsole(browser, plan.viewerUrl, 'console typed', async (page) => {
        const { first, last } = await typedSession(page, inputs.lines, plan.typed);
        return { 'typed|first': first, 'typed|last': last };
      });
    },
  },
  {
    figures: Object.values(memoryTypedFigures(plan.memoryTyped)),
    run: (browser, inputs) => withConsole(browser, plan.viewerUrl, 'console typed with the memory view', async (page) => ({
      'memory typed|last': await typedIntoMemory(page, inputs.memoryLines, plan.memoryTyped),
    })),
  },
  {
    figures: ['console paste 300/1000 to DONE'],
    async run(browser, inputs, round) {
      const page = () => withConsole(browser, plan.viewerUrl, 'console paste', async (p) => ({
        'console paste 300/1000 to DONE': await pasteTo(p, 'console-input', inputs.session, ['ended']),
      }));
      const native = async () => ({ 'console paste 300/1000 to DONE|native': await timeNative(plan.program, inputs.session) });
      // (the page and the native program take turns at going first)
      const [a, b] = round % 2 ? [await native(), await page()] : [await page(), await native()];
      return { ...a, ...b };
    },
  },
  ...LONG_LINES.map(([name, n]) => ({
    figures: [`console long line ${name}: shown`, `console long line ${name}: longest task`],
    long: n > 2 ** 20,
    run: (browser, inputs) => withConsole(browser, plan.viewerUrl, `console long line ${name}`, async (page) => {
      await startLongTasks(page);
      // (the program takes 3 vertices and x for undirected, then asks for the first edge)
      const shown = await pasteTo(page, 'console-input', `3${' '.repeat(n)}x\n`, ['waiting', 'ended']);
      return { [`console long line ${name}: shown`]: shown, [`console long line ${name}: longest task`]: await longestTask(page) };
    }),
  })),
  {
    figures: ['console paste 10,000 lines on 3 vertices to DONE', 'console paste 10,000 lines: longest task'],
    long: true,
    async run(browser, inputs, round) {
      const name = 'console paste 10,000 lines on 3 vertices to DONE';
      const page = () => withConsole(browser, plan.viewerUrl, 'console paste 10,000 lines', async (p) => {
        await startLongTasks(p);
        const done = await pasteTo(p, 'console-input', inputs.hostile, ['ended']);
        return { [name]: done, 'console paste 10,000 lines: longest task': await longestTask(p) };
      });
      const node = async () => ({ [`${name}|node`]: await timeWasm(plan.wasm, inputs.hostile) });
      const [a, b] = round % 2 ? [await node(), await page()] : [await page(), await node()];
      return { ...a, ...b };
    },
  },
  {
    figures: ['console a record of 3,000,000 vertices: printed', 'console a record of 3,000,000 vertices: longest task'],
    run: (browser, inputs) => withConsole(browser, plan.viewerUrl, 'console 3,000,000 vertices', async (page) => {
      await typeLine(page, '3000000');
      await typeLine(page, 'n');
      await startLongTasks(page);
      const started = Date.now();
      await page.fill('#console-input', '0 1 5');
      await page.press('#console-input', 'Enter');
      await page.waitForFunction(() => /DONE|then return\): $/.test(document.getElementById('console-output').textContent.slice(-80)) &&
        document.getElementById('console').dataset.state === 'waiting', null, { timeout: 120000, polling: 20 });
      return { 'console a record of 3,000,000 vertices: printed': Date.now() - started,
               'console a record of 3,000,000 vertices: longest task': await longestTask(page) };
    }),
  },
  {
    figures: ['console Continue 3000/5000: run started', 'console Continue 3000/5000: longest task', 'console Continue 3000/5000: JS heap and arrays'],
    long: true,
    run: (browser, inputs) => withConsole(browser, `${plan.viewerUrl}?${inputs.continueQuery}`, 'console Continue', async (page) => {
      await page.waitForSelector('#console-continue:not([disabled])', { timeout: 120000 });
      await startLongTasks(page);
      const started = Date.now();
      await page.click('#console-continue');
      await page.waitForFunction(() => /lines to go/.test(document.getElementById('console-status').textContent), null, { timeout: 120000, polling: 20 });
      const runStarted = Date.now() - started;
      await waiting(page);
      // (The heap and the arrays' contents, which hold the output.)
      const cdp = await page.context().newCDPSession(page);
      await cdp.send('HeapProfiler.collectGarbage');
      const { usedSize, backingStorageSize } = await cdp.send('Runtime.getHeapUsage');
      const heap = usedSize + (backingStorageSize || 0);
      return { 'console Continue 3000/5000: run started': runStarted, 'console Continue 3000/5000: longest task': await longestTask(page),
               'console Continue 3000/5000: JS heap and arrays': heap / 2 ** 20 };
    }),
  },
  {
    figures: ['link box: 4 MB output pasted, drawn'],
    run: (browser, inputs) => withConsole(browser, plan.viewerUrl, 'link box', async (page) => ({
      'link box: 4 MB output pasted, drawn': await pasteTo(page, 'link', inputs.output, 400),
    })),
  },
  {
    figures: ['memory view 100/300: link painted', 'memory view 100/300: a step'],
    run: (browser, inputs) => withConsole(browser, plan.viewerUrl, 'memory view', async (page) => page.evaluate(async (query) => {
      const box = document.getElementById('link'), slider = document.getElementById('step');
      const painted = await window.__paintedAfter(() => {
        box.value = query;
        box.dispatchEvent(new Event('input', { bubbles: true }));
      }, () => true);
      const steps = [];
      for (let k = 0; k < 8; k++) {
        steps.push(await window.__paintedAfter(() => {
          slider.value = Number(slider.max) - 1 - (k % 2);
          slider.dispatchEvent(new Event('input', { bubbles: true }));
        }, () => true));
      }
      steps.sort((a, b) => a - b);
      return { 'memory view 100/300: link painted': painted, 'memory view 100/300: a step': steps[steps.length >> 1] };
    }, inputs.memoryQuery)),
  },
];
